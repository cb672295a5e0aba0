#pragma once

#include "reports/CReportContext.h"

class CXlsxWorkbook;

// "Results of vote": a block per question with its title, the number of
// voters, the votes and share of each option, and the voters who chose no
// listed option.
class CVoteReportWriter
{
public:
    explicit CVoteReportWriter(const CReportContext& context) : m_ctx(context) {}

    CXlsxWorkbook& WriteVoteReport();

private:
    CReportContext m_ctx;
};
