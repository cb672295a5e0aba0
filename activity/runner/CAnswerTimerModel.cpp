#include "activity/runner/CAnswerTimerModel.h"

void CAnswerTimerModel::SetState(int state)
{
    m_state = state;
    if (state >= STOPPED && state <= RUNNING)
        m_color = STATE_COLORS[state];
}

bool CAnswerTimerModel::Tick()
{
    // A limit of 30 s runs 29 ticks before time-up.
    if (m_seconds - 1 > 0)
    {
        --m_seconds;
        return false;
    }
    m_seconds = 0;
    return true;
}
