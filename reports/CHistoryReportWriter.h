#pragma once

#include "reports/CReportContext.h"

class CReportsModel;
class CXlsxWorkbook;

// The two history reports of the reports dialog: "Result by class" sets the
// marks of the checked activities side by side, a block of four columns per
// activity; "Result by student" stacks the answers of one student, a block
// of rows per checked activity. Both read the dialog's selection from its
// model.
class CHistoryReportWriter
{
public:
    CHistoryReportWriter(const CReportContext& context, const CReportsModel& selection)
        : m_ctx(context), m_selection(selection)
    {
    }

    CXlsxWorkbook& WriteClassHistoryReport();
    CXlsxWorkbook& WriteStudentHistoryReport();

    // The leading number of a list cell's text, 0 when it has none.
    static double LeadingNumber(const std::string& text);
    static int LeadingInteger(const std::string& text);

private:
    CReportContext m_ctx;
    const CReportsModel& m_selection;
};
