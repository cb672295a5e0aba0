/*
 * Turns one question's raw counts into the finished texts, percentages and colours of a result
 * view, the options first and the rest column last.
 */
#include "activity/runner/CSurveyResultModel.h"

#include <algorithm>
#include <cstdio>

namespace
{
std::string Format(const char* format, double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}
} // namespace

CSurveyResultModel::View CSurveyResultModel::Build(int optionCount,
                                                   const std::array<int, 10>& counts,
                                                   double totalPoints, int participants,
                                                   int correctOption, bool surveyMode)
{
    View v;
    v.caption = surveyMode ? "Survey Result" : "Answer Histogram";
    v.total = Format("%.2f", totalPoints);
    v.attendance = std::to_string(participants);
    v.average = Format("%.2f", participants > 0 ? totalPoints / participants : 0.0);
    const int n = std::clamp(optionCount, 0, 10);
    // Builds one column: a count of 5 among 20 participants gives the value 25, "25.00%" and
    // "(5)".
    auto column = [participants](std::string letter, int count)
    {
        Column c;
        c.letter = std::move(letter);
        // Without participants every bar is empty.
        if (participants <= 0)
            count = 0;
        c.value = participants > 0 ? count * 100.0 / participants : 0.0;
        c.percent = Format("%.2f", c.value) + "%";
        c.count = "(" + std::to_string(count) + ")";
        return c;
    };
    int chosen = 0;
    for (int k = 0; k < n; ++k)
    {
        const int count = counts[static_cast<std::size_t>(k)];
        // Summed from the raw counts, since the rest column is the participants minus this total.
        chosen += count;
        v.columns.push_back(column(std::string(1, static_cast<char>('A' + k)), count));
        // correctOption counts from 1, k from 0. A value past the shown options colours nothing.
        if (k + 1 == correctOption)
            v.columns.back().color = kCorrectColor;
    }
    // Without participants the difference passed here may be negative; the lambda replaces it with
    // 0.
    v.columns.push_back(column(surveyMode ? "Give Up" : "Other", participants - chosen));
    return v;
}
