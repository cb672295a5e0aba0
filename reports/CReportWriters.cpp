/*
 * Turns a catalogue writer name into a function that builds that report. Looking a name up runs
 * nothing: the caller gets a function without captures and calls it later with a context. That
 * call makes the writer object as a temporary, runs its one report method and hands back the
 * workbook by reference. The writer is gone by then, so the workbook has to belong to something
 * that lives longer, such as the context's application.
 */
#include "reports/CReportWriters.h"

#include "reports/CEliminationReportWriter.h"
#include "reports/CGroupReportWriter.h"
#include "reports/CHandRaiseReportWriter.h"
#include "reports/CHistoryReportWriter.h"
#include "reports/COralQuizReportWriter.h"
#include "reports/CQuestionReportWriter.h"
#include "reports/CResponsesReportWriter.h"
#include "reports/CRollCallReportWriter.h"
#include "reports/CRushReportWriter.h"
#include "reports/CScoresReportWriter.h"
#include "reports/CSurveyReportWriter.h"
#include "reports/CVoteReportWriter.h"

CReportWriters::Write CReportWriters::Find(CReportCatalogue::Writer writer)
{
    using W = CReportCatalogue::Writer;
    switch (writer)
    {
    // The return type is spelled out because a lambda's deduced type would drop the reference, and
    // the caller would no longer get the workbook the writer filled.
    case W::QuestionReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CQuestionReportWriter(c).WriteQuestionReport(); };
    case W::QuestionReportNoGraphics:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CQuestionReportWriter(c).WriteQuestionReportNoGraphics(); };
    case W::QuestionTypeChart:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CQuestionReportWriter(c).WriteQuestionTypeChart(); };
    // Both history writers dereference the context's selection, so a context without one must not
    // reach them.
    case W::ClassHistoryReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CHistoryReportWriter(c, *c.selection).WriteClassHistoryReport(); };
    case W::StudentHistoryReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CHistoryReportWriter(c, *c.selection).WriteStudentHistoryReport(); };
    case W::ScoresReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CScoresReportWriter(c).WriteScoresReport(); };
    case W::ResponsesReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CResponsesReportWriter(c).WriteResponsesReport(); };
    case W::VoteReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CVoteReportWriter(c).WriteVoteReport(); };
    case W::HandRaiseReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CHandRaiseReportWriter(c).WriteHandRaiseReport(); };
    case W::RollCallReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CRollCallReportWriter(c).WriteRollCallReport(); };
    case W::RushReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CRushReportWriter(c).WriteRushReport(); };
    case W::EliminationReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CEliminationReportWriter(c).WriteEliminationReport(); };
    case W::GroupReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CGroupReportWriter(c).WriteGroupReport(); };
    case W::SurveyReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return CSurveyReportWriter(c).WriteSurveyReport(); };
    // Two names share one writer class and method; the flag is true for OralQuizReport and false
    // for LibQuizReport.
    case W::OralQuizReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return COralQuizReportWriter(c, true).WriteOralQuizReport(); };
    case W::LibQuizReport:
        return [](const CReportContext& c) -> CXlsxWorkbook&
        { return COralQuizReportWriter(c, false).WriteOralQuizReport(); };
    case W::None:
        break; // a pair of mode and kind that no report serves
    }
    // An empty function, which tests false. Calling it would throw std::bad_function_call, so
    // callers test it first.
    return {};
}
