/*
 * Counts an exam's time down one second per Tick, borrowing from minutes and hours, and formats
 * what is left.
 */
#include "activity/runner/CExamClockModel.h"

#include <cstdio>

void CExamClockModel::SetTime(int hours, int minutes, int seconds)
{
    // Negative values from a damaged setting count as zero.
    m_hours = hours > 0 ? hours : 0;
    m_minutes = minutes > 0 ? minutes : 0;
    m_seconds = seconds > 0 ? seconds : 0;
}

bool CExamClockModel::Tick()
{
    // 1:00:00 becomes 0:59:59. The step from 0:00:01 to 0:00:00 still returns false; the next call
    // returns true.
    if (m_seconds > 0)
        --m_seconds;
    else if (m_minutes > 0)
    {
        --m_minutes;
        m_seconds = 59;
    }
    else if (m_hours > 0)
    {
        --m_hours;
        m_minutes = 59;
        m_seconds = 59;
    }
    else
        return true;
    return false;
}

std::string CExamClockModel::GetText() const
{
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", m_hours, m_minutes, m_seconds);
    return text;
}
