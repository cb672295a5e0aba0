#pragma once

#include "ui/ColorRef.h"

#include <array>
#include <string>
#include <vector>

// What the survey result and the answer histogram show of one question: a
// column per option with its share of the participants and its count, and
// a last column for the rest ("Give Up" in a survey, "Other" in an answer
// histogram), with the total, attendance and average points. No window code.
class CSurveyResultModel
{
public:
    static constexpr COLORREF kBarColor = 0xB52EC1;
    static constexpr COLORREF kCorrectColor = 0x208546;

    struct Column
    {
        std::string letter;
        std::string percent; // "25.00%"
        std::string count;   // "(5)"
        double value = 0;    // percent of the participants, 0 to 100
        COLORREF color = kBarColor;
    };
    struct View
    {
        std::string caption;
        std::vector<Column> columns; // the options, then the rest
        std::string total, attendance, average;
    };

    // `optionCount` options (1..10) of which option k was chosen
    // `counts[k-1]` times by `participants`; `correctOption` (1..10) is
    // green, any other value marks none.
    static View Build(int optionCount, const std::array<int, 10>& counts, double totalPoints,
                      int participants, int correctOption, bool surveyMode);
};
