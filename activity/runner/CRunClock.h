#pragma once

// The timers and short waits of an activity. The run window implements them
// with window timers that call the core's tick handlers on the
// user-interface thread; tests record them and call the handlers themselves.
class CRunClock
{
public:
    enum TimerId
    {
        TIMER_HOST_POLL = 1001,   // MT620 poll, 10 ms: OnHostPoll
        TIMER_RECORD_POLL = 1002, // MT310/MI150 poll, 10 ms: OnHostRecords
        TIMER_SEND_TICK = 1003,   // paced sending, 250 ms: OnSendTick
        TIMER_SECOND = 1,         // the answer timer's second, 1000 ms
        TIMER_AUTO_ADVANCE = 2,   // F2 Auto, the slide's time
        TIMER_INFO_BOX = 100,     // closes the information box, 3000 ms
        TIMER_EXAM_CLOCK = 1004,  // the exam clock's second, 1000 ms
        TIMER_ORAL_PROMPT = 1005, // the oral prompt's second, 1000 ms
    };

    virtual ~CRunClock() = default;

    virtual void StartTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;
    // The short pauses between frames the host needs (2, 5 ms ...).
    virtual void Pause(int ms) = 0;
};
