/*
 * Builds the grade table in two stages: the cells are first laid out from a template, then the
 * names, scores and totals are written into them. Items take the columns from C on with the total
 * right after them, and candidates take the rows from 9 on.
 */
#include "reports/CGradeReportWriter.h"

#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"

using namespace ReportCells;

CXlsxWorkbook& CGradeReportWriter::WriteGradeReport()
{
    CReportQueries& q = m_ctx.queries;
    CXlsxWorkbook& book = m_ctx.NewReport("Results of Grade");
    CXlsxWorksheet& out = book.Worksheets(1);
    CXlsxWorksheet& t = m_ctx.OpenTemplate("Results of Grade.xlt").Worksheets(1);
    Header(t, "A1:I5", out, q);
    Copy(t, "A8:B8", out, 8);

    const int m = q.GetGradeCandidateCount();
    const int w = q.GetGradeMaxItemCount();
    const int total = w + 3;
    // One step for each column (w + 1), each copied row (m - 1), each row of scores (m), each
    // total (m) and the end. With 4 items and 10 candidates that is 5 + 9 + 10 + 10 + 1 = 35.
    const int steps = w + 3 * m + 1;
    int done = 0;
    auto step = [&] { m_ctx.Progress(++done * 100 / steps); };
    for (int c = 3; c <= total; ++c)
    {
        Copy(t, "C8", out, 8, c);
        out.SetColumnWidth(c, t.ColumnWidth(3));
        Copy(t, "C9", out, 9, c);
        step();
    }
    // Row 9 has to be complete before the loop below, which copies it from the report itself for
    // the other candidates.
    Copy(t, "A9:B9", out, 9);
    const std::string row9 = "A9:" + CXlsxAddress::CellName(9, total);
    for (int j = 1; j < m; ++j)
    {
        Copy(out, row9, out, 9 + j);
        step();
    }

    const std::vector<std::string> candidates = q.GetGradeCandidates(m);
    const std::vector<std::string> items = q.GetGradeItems(w);
    const std::vector<int> counts = q.GetGradeItemCounts(m);
    const std::vector<float> scores = q.GetGradeScores();
    for (int i = 0; i < w; ++i)
        SetAt(out, 8, i + 3, items[size_t(i)]);
    SetAt(out, 8, total, "Total");
    for (int j = 0; j < m; ++j)
        Set(out, "A", 9 + j, candidates[size_t(j)]);
    // Each candidate's scores follow those of the candidates before, in
    // item-name order; the item columns past them hold 0.
    std::vector<double> totals(size_t(m), 0.0);
    // Runs on across candidates: with counts of 2 and 3, the first takes scores 0 and 1, the
    // second 2 to 4.
    size_t next = 0;
    for (int j = 0; j < m; ++j)
    {
        for (int i = 0; i < w; ++i)
        {
            double score = 0;
            if (i < counts[size_t(j)] && next < scores.size())
                score = scores[next++];
            SetAt(out, 9 + j, i + 3, score);
            totals[size_t(j)] += score;
        }
        step();
    }
    for (int j = 0; j < m; ++j)
    {
        SetAt(out, 9 + j, total, totals[size_t(j)]);
        step();
    }
    step();
    return book;
}
