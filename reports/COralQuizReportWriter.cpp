/*
 * Builds the points table by copying styled cells from a template into a new report and then
 * writing the values. The question columns and the total column must be in place first, because
 * row 8 is copied whole to make the row of each further participant.
 */
#include "reports/COralQuizReportWriter.h"

#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"

using namespace ReportCells;

CXlsxWorkbook& COralQuizReportWriter::WriteOralQuizReport()
{
    CReportQueries& q = m_ctx.queries;
    CXlsxWorkbook& book =
        m_ctx.NewReport(m_isOralQuiz ? "Results of oral quiz" : "Results of lib quiz");
    CXlsxWorksheet& out = book.Worksheets(1);
    CXlsxWorksheet& t = m_ctx.OpenTemplate("Results of Oral Quiz.xlt").Worksheets(1);
    Header(t, "A1:I5", out, q);
    if (!m_isOralQuiz)
        Set(out, "A", 1, std::string("Results of lib quiz"));
    const int questions = q.GetMaxAnsweredQuestionNo();
    const int k = q.GetParticipantCount();
    // Without participants the report keeps only its header, and progress still has to reach the
    // end.
    if (k == 0)
    {
        m_ctx.Progress(100);
        return book;
    }
    const std::vector<std::string> names = q.GetStudentNames(k);
    const std::vector<int> totals = q.GetStudentMarks(k);
    // One flat list, student after student: with 5 questions, the second student's second question
    // is at 1 * 5 + 1 = 6.
    const std::vector<int> points = q.GetAnswerMarksByStudent(k, questions);

    // One step per question column, k - 1 row copies and k filled rows: 5 questions and 3
    // participants make 10. With k at least 1 the divisor is never 0.
    const int steps = questions + 2 * k - 1;
    int done = 0;
    Copy(t, "A7:B8", out, 7);
    for (int i = 0; i < questions; ++i)
    {
        Copy(t, "C7:C8", out, 7, 3 + i);
        out.SetColumnWidth(3 + i, t.ColumnWidth(3));
        SetAt(out, 7, 3 + i, "Q" + std::to_string(i + 1) + "(Points)");
        m_ctx.Progress(++done * 100 / steps);
    }
    const int total = 3 + questions;
    Copy(t, "D7:D8", out, 7, total);
    out.SetColumnWidth(total, t.ColumnWidth(4));
    // Spans the name to the total: 5 questions put the total in column 8, giving A8:H8.
    const std::string firstRow = "A8:" + CXlsxAddress::CellName(8, total);
    for (int j = 1; j < k; ++j)
    {
        Copy(out, firstRow, out, 8 + j);
        m_ctx.Progress(++done * 100 / steps);
    }
    for (int j = 0; j < k; ++j)
    {
        const int r = 8 + j;
        Set(out, "A", r, names[size_t(j)]);
        for (int c = 0; c < questions; ++c)
            SetAt(out, r, 3 + c, points[size_t(j * questions + c)]);
        SetAt(out, r, total, totals[size_t(j)]);
        m_ctx.Progress(++done * 100 / steps);
    }
    return book;
}
