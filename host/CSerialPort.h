#pragma once

#include "host/CHostPort.h"

// The host port over a POSIX serial device: raw 8N1 without flow control,
// opened exclusively and without blocking, so a read returns what is waiting
// and a write gives up after a bounded time.
class CSerialPort : public CHostPort
{
public:
    CSerialPort() = default;

    int Read(uint8_t* buffer, int count) override;
    int Write(const uint8_t* buffer, int count) override;
    int BytesWaiting() override;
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
    int m_fd = -1;
    int m_writeLength = 0;
};
