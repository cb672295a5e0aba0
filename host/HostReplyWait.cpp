#include "host/HostReplyWait.h"

#include "host/CHostPort.h"

#include <chrono>
#include <thread>

bool WaitForHostBytes(CHostPort& port, int count, int maxMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    for (;;)
    {
        if (port.BytesWaiting() >= count)
            return true;
        if (!port.IsOpen() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
