#pragma once

#include <functional>

class CHostPort;

// Waits on the user-interface thread for a host's reply: returns as soon as
// `count` bytes are waiting, or after `maxMs` milliseconds; true when they
// are there. Replies travel through USB adapters that hold bytes for up to
// 16 ms, so callers give ceilings, not exact delays.
bool WaitForHostBytes(CHostPort& port, int count, int maxMs);

// The same wait until `done` says the reply is in (it may read the port).
bool WaitForHostReply(CHostPort& port, int maxMs, const std::function<bool()>& done);

// Simulated hosts are threads of a loaded test machine and may answer long
// after a receiver would: their tests make every wait above at least `ms`
// long (0, the default: the waits as the callers give them).
void SetHostReplyWaitFloor(int ms);
