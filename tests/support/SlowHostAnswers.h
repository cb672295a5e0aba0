#pragma once

#include "host/HostReplyWait.h"

namespace testing_support
{

// Simulated hosts are threads of a loaded test machine and may answer long
// after a receiver would: while this lives, every wait for a host's reply
// lasts up to `ms`. Waits for silence take the whole time.
class SlowHostAnswers
{
public:
    explicit SlowHostAnswers(int ms = 1000) { SetHostReplyWaitFloor(ms); }
    ~SlowHostAnswers() { SetHostReplyWaitFloor(0); }
    SlowHostAnswers(const SlowHostAnswers&) = delete;
    SlowHostAnswers& operator=(const SlowHostAnswers&) = delete;
};

} // namespace testing_support
