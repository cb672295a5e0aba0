#include "reports/CReportWriters.h"

#include "reports/CHistoryReportWriter.h"
#include "reports/CQuestionReportWriter.h"

CReportWriters::Write CReportWriters::Find(CReportCatalogue::Writer writer)
{
    using W = CReportCatalogue::Writer;
    switch (writer)
    {
    case W::QuestionReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CQuestionReportWriter(c).WriteQuestionReport(); };
    case W::QuestionReportNoGraphics:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CQuestionReportWriter(c).WriteQuestionReportNoGraphics(); };
    case W::QuestionTypeChart:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CQuestionReportWriter(c).WriteQuestionTypeChart(); };
    case W::ClassHistoryReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CHistoryReportWriter(c, *c.selection).WriteClassHistoryReport(); };
    case W::StudentHistoryReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CHistoryReportWriter(c, *c.selection).WriteStudentHistoryReport(); };
    default:
        // FIXME: the other writers (group, responses, scores, rush,
        // elimination, survey, vote, hand raise, roll call, class and
        // student history) land with their own work.
        return {};
    }
}
