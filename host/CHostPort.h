#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The one link to the host receiver as every caller sees it. Callers poll it
// from the user-interface thread; it never reads on its own.
class CHostPort
{
public:
    CHostPort() = default;
    CHostPort(const CHostPort&) = delete;
    CHostPort& operator=(const CHostPort&) = delete;

    // At most `count` of the bytes already waiting; 0 when closed or none wait.
    virtual int Read(uint8_t* buffer, int count) = 0;
    // Writes when open; always 0 (callers ignore it).
    virtual int Write(const uint8_t* buffer, int count) = 0;
    virtual int BytesWaiting() = 0;
    // The part of what waits that the port took off the line already, known
    // without asking the line; a port that takes nothing in ahead counts all
    // that waits.
    virtual int BytesTakenIn() { return BytesWaiting(); }
    // Whether at least `count` bytes wait. A poll takes frame after frame out
    // of what the port took in, and asks the line (a system call) only when
    // that does not hold the next one.
    bool Holds(int count) { return BytesTakenIn() >= count || BytesWaiting() >= count; }
    virtual int PurgeInput() = 0;
    virtual int GetPortNumber() { return m_portNumber; }
    virtual int IsOpen() { return m_open; }
    virtual int Close() = 0;
    // 1 on success or when already open (the open port keeps its baud rate).
    virtual int Open(int port, int baud) = 0;
    // Open with the stored port number and baud rate; 0 when none is stored.
    virtual int Reopen() = 0;
    virtual int SearchHost() = 0;
    virtual int GetBaudRate() = 0;
    virtual ~CHostPort() = default;

    // Only detection and host selection store where the host is.
    void SetPortNumber(int port) { m_portNumber = port; }
    void SetBaudRate(int baud) { m_baudRate = baud; }

    // Bytes a reader took off the port and leaves unhandled, because the
    // window it read for has ended: they go back in front of what waits, so
    // the reader that follows reads them first, in their order, as though
    // they had never left the port. A close and reopen of the line keeps
    // them; a purge drops them with the rest, and so does a search that
    // opens other ports.
    void HandBack(const uint8_t* bytes, int count)
    {
        if (count > 0)
            m_handedBack.insert(m_handedBack.begin(), bytes, bytes + count);
    }

protected:
    // What the ports' Read, BytesWaiting and PurgeInput serve first.
    int HandedBack() const { return static_cast<int>(m_handedBack.size()); }
    int ReadHandedBack(uint8_t* buffer, int count)
    {
        const int n = std::clamp(HandedBack(), 0, std::max(count, 0));
        std::copy_n(m_handedBack.begin(), n, buffer);
        m_handedBack.erase(m_handedBack.begin(), m_handedBack.begin() + n);
        return n;
    }
    void DropHandedBack() { m_handedBack.clear(); }

    int m_portNumber = 0;
    int m_baudRate = 0;
    int m_open = 0;

private:
    std::vector<uint8_t> m_handedBack;
};
