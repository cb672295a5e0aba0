/*
 * Polls a host port about once a millisecond until a condition holds, the port closes or the time
 * runs out. WaitForHostBytes is the same loop with a byte count as its condition.
 */
#include "host/HostReplyWait.h"

#include "host/CHostPort.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{

std::atomic<int> g_waitFloorMs{0};

} // namespace

void SetHostReplyWaitFloor(int ms)
{
    g_waitFloorMs = ms;
}

bool WaitForHostBytes(CHostPort& port, int count, int maxMs)
{
    return WaitForHostReply(port, maxMs, [&port, count] { return port.Holds(count); });
}

bool WaitForHostReply(CHostPort& port, int maxMs, const std::function<bool()>& done)
{
    maxMs = std::max(maxMs, g_waitFloorMs.load());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    for (;;)
    {
        // Tested before the deadline, so the condition is checked at least once even with a wait
        // of 0.
        if (done())
            return true;
        if (!port.IsOpen() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
