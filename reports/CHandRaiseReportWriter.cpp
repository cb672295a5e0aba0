/*
 * Fills a template-based sheet with one block per question, stacked downwards, and a row per hand
 * in each. The hands of all questions come as one flat list that the response counts cut into
 * questions, so list and counts must keep the same order. Participants' totals pass from block to
 * block through two vectors.
 */
#include "reports/CHandRaiseReportWriter.h"

#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"

using namespace ReportCells;

CXlsxWorkbook& CHandRaiseReportWriter::WriteHandRaiseReport()
{
    CReportQueries& q = m_ctx.queries;
    CXlsxWorkbook& book = m_ctx.NewReport("Results of handraise");
    CXlsxWorksheet& out = book.Worksheets(1);
    CXlsxWorksheet& t = m_ctx.OpenTemplate("Results of handraise.xlt").Worksheets(1);
    Header(t, "A1:I5", out, q);
    const double width = t.ColumnWidth(4);
    out.SetColumnWidth(4, width);
    out.SetColumnWidth(5, width);

    const int questions = q.GetQuestionCount();
    const std::vector<std::string> titles = q.GetQuestionTitles(questions);
    const std::vector<int> hands = q.GetResponseCounts(questions);
    // The sum of the counts is the length asked of the flat list below.
    int total = 0;
    for (int h : hands)
        total += h;
    std::vector<std::string> handIds, handNames;
    std::vector<int> handMarks;
    q.GetAnswerMarks(handIds, handNames, handMarks, total);
    const int n = q.GetParticipantCount();
    const std::vector<std::string> ids = q.GetStudentIds(n);

    // Running points per participant, carried from question to question.
    std::vector<int> before(size_t(n), 0), now(size_t(n), 0);
    const double titleHeight = t.RowHeight(8);
    int b = 7, e = 0;
    for (int k = 1; k <= questions; ++k)
    {
        Copy(t, "A7:E9", out, b);
        out.SetRowHeight(b + 1, titleHeight);
        Set(out, "A", b + 1, titles[size_t(k - 1)]);
        now = before;
        const int count = hands[size_t(k - 1)];
        // e runs on across questions: with counts 2 and 3, the second question takes entries 2 to
        // 4.
        for (int i = 0; i < count; ++i, ++e)
        {
            const int r = b + 3 + i;
            Copy(t, "A10:E10", out, r);
            Set(out, "A", r, handNames[size_t(e)]);
            Set(out, "D", r, double(handMarks[size_t(e)]));
            // An ID that matches no participant leaves E as the template row has it.
            for (int j = 0; j < n; ++j)
                if (EqualNoCase(ids[size_t(j)], handIds[size_t(e)]))
                {
                    now[size_t(j)] = handMarks[size_t(e)] + before[size_t(j)];
                    Set(out, "E", r, double(now[size_t(j)]));
                    break;
                }
        }
        before = now;
        // Three head rows, the hands and one spare row: 3 hands under a head at row 7 put the next
        // head at row 14.
        b += count + 4;
        m_ctx.Progress(k * 100 / questions);
    }
    return book;
}
