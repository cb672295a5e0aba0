#pragma once

#include "reports/CReportContext.h"

#include <string>

class CXlsxWorkbook;
class CXlsxWorksheet;

// "Results of elimination": a column per participant and two rows per
// question, the names above and every participant's answer below in the
// colour for right, wrong or no answer. A participant out of the game shows
// "---" from then on; one who joined later shows "Not register" before.
// Participants beyond column IV continue in a second block of rows below.
class CEliminationReportWriter
{
public:
    explicit CEliminationReportWriter(const CReportContext& context) : m_ctx(context) {}

    CXlsxWorkbook& WriteEliminationReport();

private:
    // The cell of participant column c in the row that is `row` in the
    // first block; false beyond the last column the layout holds.
    bool CellOf(int c, int row, int& outRow, int& outColumn) const;
    void SetAtColumn(int c, int row, const std::string& text);

    CReportContext m_ctx;
    CXlsxWorksheet* m_out = nullptr;
    int m_shift = 0; // rows between a row of the first block and its twin in the second
};
