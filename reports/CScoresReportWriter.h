#pragma once

#include "reports/CReportContext.h"

class CXlsxWorkbook;

// "Results by participants' scores": a row per participant with the mark,
// the share of right answers among the questions answered and the same as
// right/answered, then the class averages. Participants who never answered
// get a grey row marked " (Not register)".
class CScoresReportWriter
{
public:
    explicit CScoresReportWriter(const CReportContext& context) : m_ctx(context) {}

    CXlsxWorkbook& WriteScoresReport();

private:
    CReportContext m_ctx;
};
