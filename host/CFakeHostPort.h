#pragma once

#include "host/CHostPort.h"

#include <deque>
#include <vector>

// An in-memory port for tests of code above the port: bytes fed by the test
// are read back as host input, and every write is kept.
class CFakeHostPort : public CHostPort
{
public:
    int Read(uint8_t* buffer, int count) override;
    int Write(const uint8_t* buffer, int count) override;
    int BytesWaiting() override;
    int PurgeInput() override;
    int Close() override;
    int Open(int port, int baud) override;
    int Reopen() override;
    int SearchHost() override { return m_searchResult; }
    int GetBaudRate() override { return m_baudRate; }

    // Host input as if it had arrived on the line.
    void Feed(const std::vector<uint8_t>& bytes);
    // Everything written since the last call, then forgotten.
    std::vector<uint8_t> TakeWritten();
    const std::vector<std::vector<uint8_t>>& Writes() const { return m_writes; }

    bool m_failOpen = false; // Open fails, as for a missing port
    int m_searchResult = 0;  // what SearchHost answers
    int m_openCount = 0;     // opens that succeeded
    int m_openBaud = 0;      // baud rate of the current open

private:
    std::deque<uint8_t> m_input;
    std::vector<std::vector<uint8_t>> m_writes;
};
