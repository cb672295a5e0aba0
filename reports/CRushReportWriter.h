#pragma once

#include "reports/CReportContext.h"

#include <string>
#include <vector>

class CXlsxWorkbook;

// "Results by question and scores in rush": the sheet "Results in rush
// mode" has a row per question with the participant who won it, the answer
// in the colour for right, wrong or no answer, and the right answer; "Results
// in rush mode(Scores)" a row per participant with the points won in each
// question and the participant's total.
class CRushReportWriter
{
public:
    explicit CRushReportWriter(const CReportContext& context) : m_ctx(context) {}

    CXlsxWorkbook& WriteRushReport();

private:
    // Option letters as the option texts of question k (index k - 1), in the
    // order stored; the letters themselves in a free-style activity.
    std::string ShownLetters(const std::string& letters, size_t k) const;

    CReportContext m_ctx;
    std::vector<std::vector<std::string>> m_options;
};
