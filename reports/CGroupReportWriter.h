#pragma once

#include "reports/CGroupQueries.h"
#include "reports/CReportContext.h"

#include <array>
#include <string>
#include <vector>

class CXlsxWorkbook;
class CXlsxWorksheet;

// "Results by question in group mode": a block per question in which every
// group and its members appear with each member's answer in the colour for
// correct, wrong or no answer, the points of the question, the member's
// running points and rate, and the group's points and extra points. On
// MT310 and MI150 activities every block lists every member; on the others
// only the members who answered the question.
class CGroupReportWriter
{
public:
    explicit CGroupReportWriter(const CReportContext& context)
        : m_ctx(context), m_groups(context.queries)
    {
    }

    // Picks the writer of the activity's host family.
    CXlsxWorkbook& WriteGroupReport();
    CXlsxWorkbook& WriteGroupReportMT310();
    CXlsxWorkbook& WriteGroupReportMT620();

private:
    // The report workbook with its header; reads the questions.
    CXlsxWorkbook& Start();
    // The question's right answer as the title row shows it.
    std::string RightText(size_t q, bool mt310) const;
    // Writes an answer into D of `row` with its fill; returns the verdict:
    // 1 correct, 0 wrong, -1 no answer.
    int WriteAnswer(int row, size_t q, const std::string& answer, bool mt310, int trueFalse);
    // A question's three-row head at row s with its title and right answer.
    void QuestionHead(int s, size_t q, bool mt310);
    // The cells of a block's member rows from row `top`, before any value
    // goes in: a group's first row as the template's A10:J10, each further
    // member's as its B10:G10.
    void LayMemberRows(int top, const std::vector<CGroupQueries::MemberAnswer>& answers);
    void SetWidths();

    CReportContext m_ctx;
    CGroupQueries m_groups;
    CXlsxWorksheet* m_out = nullptr;
    CXlsxWorksheet* m_t = nullptr;
    std::array<uint32_t, 3> m_colours{};
    int m_questions = 0;
    std::vector<std::string> m_titles, m_rights;
    std::vector<int> m_types;
    std::vector<std::vector<std::string>> m_options;
};
