#pragma once

#include "host/CHostPort.h"

// A port that never opens: what the host tools talk to when the program has
// no host port at all, so they behave as with an unplugged host.
class CClosedHostPort : public CHostPort
{
public:
    int Read(uint8_t*, int) override { return 0; }
    int Write(const uint8_t*, int) override { return 0; }
    int BytesWaiting() override { return 0; }
    int PurgeInput() override { return 0; }
    int Close() override { return 1; }
    int Open(int, int) override { return 0; }
    int Reopen() override { return 0; }
    int SearchHost() override { return 0; }
    int GetBaudRate() override { return 0; }

    // The application's host port, or a closed one when there is none.
    static CHostPort& AppPortOrClosed();
};
