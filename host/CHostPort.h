#pragma once

#include <cstdint>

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

protected:
    int m_portNumber = 0;
    int m_baudRate = 0;
    int m_open = 0;
};
