#pragma once

#include "reports/CReportContext.h"

class CXlsxWorkbook;

// "Results by roll call": the sheet "This day" lists who was absent and who
// was present at the roll call with the counts and rates; "Historical data"
// gives every current member of the class the absences and presences over
// every roll call stored for the class.
class CRollCallReportWriter
{
public:
    explicit CRollCallReportWriter(const CReportContext& context) : m_ctx(context) {}

    CXlsxWorkbook& WriteRollCallReport();

private:
    CReportContext m_ctx;
};
