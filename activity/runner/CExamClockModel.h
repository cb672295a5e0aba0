#pragma once

#include <string>

// The exam clock of Homework and Paper Quiz: hours, minutes and seconds left.
class CExamClockModel
{
public:
    void SetTime(int hours, int minutes, int seconds);
    // One second; true when the clock had already reached 0:00:00 (the exam
    // ends and the clock stops).
    bool Tick();
    // "hh:mm:ss", each part two digits.
    std::string GetText() const;

    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
};
