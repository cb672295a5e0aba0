/*
 * Builds the survey workbook from the GRADE rows of the current activity. The rows are read into
 * memory first; then one pass copies a template row per candidate and a second fills in names and
 * scores. Without an activity, the report has the header alone.
 */
#include "reports/CSurveyReportWriter.h"

#include "app/db/CAdoDatabase.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"

#include <cstdio>
#include <utility>
#include <vector>

using namespace ReportCells;

namespace
{

// Strips spaces at both ends, but no other white space: in "  Ann " the first letter is at 2 and
// the last at 4, so 3 characters are kept.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    // Text of spaces alone must leave here, as substr throws for a start of npos.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

CXlsxWorkbook& CSurveyReportWriter::WriteSurveyReport()
{
    CReportQueries& q = m_ctx.queries;
    CXlsxWorkbook& book = m_ctx.NewReport("Results of Grade");
    CXlsxWorksheet& out = book.Worksheets(1);
    CXlsxWorksheet& t = m_ctx.OpenTemplate("Results of Survey.xlt").Worksheets(1);
    Header(t, "A1:I8", out, q);

    // Every graded row of the activity, a candidate with several rows once per row.
    std::vector<std::pair<std::string, float>> rows;
    CAdoDatabase& db = q.Db();
    if (q.HasActivity() &&
        db.OpenSql("SELECT G.CANDIDATE_NAME, G.SCORE FROM GRADE G JOIN ACTION_TABLE A ON "
                   "A.ACT_NO=G.ACT_NO WHERE A.ACT_NAME=? ORDER BY G.SCORE DESC;",
                   {q.Activity()}))
    {
        for (bool more = !db.IsEOF(); more; more = db.MoveNext() && !db.IsEOF())
            rows.emplace_back(db.GetString("CANDIDATE_NAME"), float(db.GetDouble("SCORE")));
        db.CloseRecordset();
    }
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i)
    {
        Copy(t, "A9:C9", out, 9 + i);
        // The two passes share one scale: with 4 rows this one reports 12, 25, 37 and 50, the next
        // 62 to 100.
        m_ctx.Progress((i + 1) * 100 / (2 * n));
    }
    for (int i = 0; i < n; ++i)
    {
        char score[64];
        std::snprintf(score, sizeof score, "%f", double(rows[size_t(i)].second));
        Set(out, "A", 9 + i, Trim(rows[size_t(i)].first));
        Set(out, "C", 9 + i, std::string(score));
        m_ctx.Progress((n + i + 1) * 100 / (2 * n));
    }
    return book;
}
