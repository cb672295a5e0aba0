#pragma once

#include "host/CHostPort.h"

#include <array>
#include <cstdint>

// The host port over a POSIX serial device: raw 8N1 without flow control,
// opened exclusively and without blocking, so a read returns what is waiting
// and a write gives up after a bounded time. What waits is counted up to the
// 4 kB the port takes in at a time.
class CSerialPort : public CHostPort
{
public:
    CSerialPort() = default;

    int Read(uint8_t* buffer, int count) override;
    int Write(const uint8_t* buffer, int count) override;
    int BytesWaiting() override;
    int BytesTakenIn() override { return m_open ? HandedBack() + Buffered() : 0; }
    int PurgeInput() override;
    int Close() override;
    int Open(int port, int baud) override;
    int Reopen() override;
    int SearchHost() override;
    int GetBaudRate() override { return m_baudRate; }
    ~CSerialPort() override;
    // Opens the first of COM1 to COM31 that echoes the framed probe at `baud`
    // and keeps it open; 1 when one answered.
    virtual int FindPortAtBaud(int baud);

    // Bytes that the last Write got onto the line (Write itself returns 0).
    int GetLastWriteCount() const { return m_writeLength; }

    // How long a write may wait for room on the line.
    static constexpr int WRITE_TIMEOUT_MS = 1000;

private:
    // Takes in what waits on the line, as far as the input has room.
    void TakeIn();
    int Buffered() const { return m_inEnd - m_inStart; }
    void DropInput() { m_inStart = m_inEnd = 0; }

    int m_fd = -1;
    int m_writeLength = 0;
    // Bytes taken off the line and not yet read: one system call brings in
    // all that waits, and a poll's frames are read from here, not from the
    // line a few bytes at a time.
    std::array<uint8_t, 4096> m_in{};
    int m_inStart = 0;
    int m_inEnd = 0;
};
