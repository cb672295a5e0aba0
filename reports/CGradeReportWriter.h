#pragma once

#include "reports/CReportContext.h"

class CXlsxWorkbook;

// The table of an activity's graded objects: a row per candidate, a column
// per graded item with the candidate's scores, and the candidate's total.
// No report kind of the dialog leads here; the survey report shows the same
// rows.
class CGradeReportWriter
{
public:
    explicit CGradeReportWriter(const CReportContext& context) : m_ctx(context) {}

    CXlsxWorkbook& WriteGradeReport();

private:
    CReportContext m_ctx;
};
