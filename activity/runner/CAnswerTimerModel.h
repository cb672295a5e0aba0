#pragma once

#include <cstdint>

// The answer timer's state and seconds (the timer window shows them): 0
// stopped (red), 1 paused (yellow, also after creation), 2 running (green).
class CAnswerTimerModel
{
public:
    enum State
    {
        STOPPED = 0,
        PAUSED = 1,
        RUNNING = 2,
    };
    static constexpr uint32_t STATE_COLORS[3] = {0x0000FF, 0x00FFFF, 0x00FF00};

    void SetState(int state);
    int GetState() const { return m_state; }
    void SetSeconds(int seconds) { m_seconds = seconds; }
    int GetSeconds() const { return m_seconds; }
    // Back colour of the title button for the current state.
    uint32_t GetColor() const { return m_color; }
    void SetColor(uint32_t color) { m_color = color; }

    // One second: true when time is up (the seconds were 1 or fewer); the
    // seconds then read 0 and the caller runs the mode's time-up.
    bool Tick();

private:
    int m_state = PAUSED;
    int m_seconds = 0;
    uint32_t m_color = STATE_COLORS[PAUSED];
};
