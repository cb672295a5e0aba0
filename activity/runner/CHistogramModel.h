#pragma once

#include <string>
#include <vector>

class CQuizSession;
struct CRunResultsInput;

// The question statistics of the item that just stopped (right, wrong and
// missing counts and rates, average answer time, participants and, in
// Elimination, students retained and eliminated) and what the histogram
// window shows of them. No window code.
class CHistogramModel
{
public:
    // Recomputes the statistics of item m_currentQuestion of `session` from
    // its participants (the device strip's login list; in Elimination their
    // strip colours decide).
    static void ComputeQuestionStatistics(CQuizSession& session, const CRunResultsInput& input);

    struct Bar
    {
        float rate = 0; // 0 to 1
        int count = 0;
        int height = 0;    // pixels above the bar's starting height
        std::string label; // the percentage over the count in brackets
    };
    struct View
    {
        std::string title;
        Bar right, wrong, missing;
        std::string averageTime, attendants, absentees, retained, eliminated;
        bool showElimination = false; // "Retained" and "Eliminated" shown
    };
    // What the histogram of the current item shows; `fullScale` is the
    // height in pixels of 100 %. Like the window, it moves the current
    // question to a teacher-remote question when one was asked.
    static View Build(CQuizSession& session, const CRunResultsInput& input, int fullScale);

    static std::string BarLabel(float rate, int count);
};
