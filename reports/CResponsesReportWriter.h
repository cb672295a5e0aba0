#pragma once

#include "reports/CReportContext.h"

#include <array>
#include <string>
#include <vector>

class CXlsxWorkbook;
class CXlsxWorksheet;

// "Results by participants' responses": a block of rows per participant, a
// row per question with its title, the right answer and the participant's
// answer filled in the colour for correct, wrong or no answer, then the
// correct rate, the no-answer rate and the mark. On MT310 and MI150
// activities every participant has a row for every question; on the others
// only for the run of questions the participant answered.
class CResponsesReportWriter
{
public:
    explicit CResponsesReportWriter(const CReportContext& context) : m_ctx(context) {}

    // Picks the writer of the activity's host family.
    CXlsxWorkbook& WriteResponsesReport();
    CXlsxWorkbook& WriteResponsesReportMT310();
    CXlsxWorkbook& WriteResponsesReportMT620();

private:
    // One participant's block: header row, question rows, what was counted.
    struct Block
    {
        int header = 0;
        int first = 1; // question of the first question row
        int rows = 0;
        int correct = 0, none = 0;
    };

    // The report workbook with its header and colour key; opens the template.
    CXlsxWorkbook& Start();
    void ReadLists();
    // The right answer as column J shows it; `invalid` stands for the whole
    // text when a letter lies outside the options.
    std::string ShownRight(int question, const char* invalid) const;
    // The question rows of a block from `row`, with titles and right answers.
    void QuestionRows(const Block& block, const std::vector<std::string>& rights);
    // Writes an answer into its block's row with its fill and counts it.
    void WriteAnswer(Block& block, int question, const std::string& answer, int mark, bool mt310);
    void Summary(const Block& block, int mark);

    CReportContext m_ctx;
    CXlsxWorksheet* m_out = nullptr;
    CXlsxWorksheet* m_t = nullptr;
    std::array<uint32_t, 3> m_colours{};
    int m_n = 0, m_p = 0;
    std::vector<std::string> m_names, m_ids, m_titles, m_rights;
    std::vector<std::vector<std::string>> m_records;
    std::vector<int> m_types, m_marks;
};
