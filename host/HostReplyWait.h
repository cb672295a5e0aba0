#pragma once

class CHostPort;

// Waits on the user-interface thread for a host's reply: returns as soon as
// `count` bytes are waiting, or after `maxMs` milliseconds; true when they
// are there. Replies travel through USB adapters that hold bytes for up to
// 16 ms, so callers give ceilings, not exact delays.
bool WaitForHostBytes(CHostPort& port, int count, int maxMs);
