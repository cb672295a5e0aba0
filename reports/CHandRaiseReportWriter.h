#pragma once

#include "reports/CReportContext.h"

class CXlsxWorkbook;

// "Results of hand raise": a block per question with its title and a row
// per raised hand (in student-ID order) with the participant's name, the
// points of that hand and the participant's running total up to it.
class CHandRaiseReportWriter
{
public:
    explicit CHandRaiseReportWriter(const CReportContext& context) : m_ctx(context) {}

    CXlsxWorkbook& WriteHandRaiseReport();

private:
    CReportContext m_ctx;
};
