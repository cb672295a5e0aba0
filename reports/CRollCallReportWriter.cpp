/*
 * Fills a two-sheet workbook from the query results and from row blocks copied out of a template.
 * The first sheet stacks the absent names, the present names and a summary, so the place of each
 * block depends on the counts above it. The second has a row per class member with absences,
 * presences and a rate. Rates on both sheets go through RateOrDashes, which avoids a division by
 * zero.
 */
#include "reports/CRollCallReportWriter.h"

#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"

using namespace ReportCells;

namespace
{

// A rate with nothing to divide by shows as text, never as a number.
void RateOrDashes(CXlsxWorksheet& sheet, const std::string& cells, int part, int whole)
{
    if (whole != 0)
    {
        sheet.Range(cells).Item(1, 1).SetValue(double(part) / whole);
        return;
    }
    // The text format covers the whole range, while the dashes go into its first cell only, as the
    // number does above.
    sheet.Range(cells).SetNumberFormat("@");
    sheet.Range(cells).Item(1, 1).SetValue("--");
}

} // namespace

CXlsxWorkbook& CRollCallReportWriter::WriteRollCallReport()
{
    CReportQueries& q = m_ctx.queries;
    CXlsxWorkbook& book = m_ctx.NewReport("This day");
    CXlsxWorksheet& day = book.Worksheets(1);
    CXlsxWorksheet& history = book.Worksheets(2);
    history.SetName("Historical data");
    CXlsxWorksheet& t = m_ctx.OpenTemplate("Results by roll call.xlt").Worksheets(1);

    Header(t, "A1:I5", day, q);
    Copy(t, "A7:B7", day, 7);
    const int total = q.GetPresentCount();
    int absent = 0, present = 0;
    const std::vector<std::string> names = q.GetPresentStudentNames(absent, present);
    // The list holds the absent first and the present from index absent on. A count larger than
    // the list gives blank names instead of a read past its end.
    auto name = [&](size_t i) { return i < names.size() ? names[i] : std::string(); };
    for (int i = 0; i < absent; ++i)
    {
        Copy(t, "A8:B8", day, 8 + i);
        Set(day, "A", 8 + i, name(size_t(i)));
    }
    Copy(t, "A9:B9", day, 8 + absent);
    for (int i = 0; i < present; ++i)
    {
        Copy(t, "A10:B10", day, 9 + absent + i);
        Set(day, "A", 9 + absent + i, name(size_t(absent + i)));
    }
    // With 2 absent and 3 present, the absent take rows 8 and 9, row 10 lies between, the present
    // take 11 to 13, row 14 stays free and the summary starts at 15.
    const int s = 10 + absent + present;
    Copy(t, "A12:D16", day, s);
    Set(day, "D", s, double(total));
    Set(day, "D", s + 1, double(absent));
    RateOrDashes(day, "D" + std::to_string(s + 2), absent, total);
    Set(day, "D", s + 3, double(present));
    RateOrDashes(day, "D" + std::to_string(s + 4), present, total);

    Copy(t, "A19:J22", history, 1);
    Copy(t, "A24:J24", history, 6);
    Set(history, "A", 3, q.GetPresenceTimeRange());
    Set(history, "A", 4, q.GetActivityClassName());
    const int members = q.GetClassMemberCount();
    // Progress is otherwise reported by the member loop, which would not run here.
    if (members == 0)
    {
        m_ctx.Progress(100);
        return book;
    }
    std::vector<int> numbers;
    const std::vector<std::string> memberNames = q.GetClassMembers(&numbers, members);
    for (int i = 0; i < members; ++i)
    {
        const int r = 7 + i;
        Copy(t, "A25:J25", history, r);
        int a = 0, p = 0;
        q.GetPresenceCount(numbers[size_t(i)], a, p);
        Set(history, "A", r, memberNames[size_t(i)]);
        Set(history, "C", r, double(a));
        Set(history, "E", r, double(p));
        Set(history, "G", r, double(a + p));
        const std::string rate = "I" + std::to_string(r);
        // The rate is that of absence: 1 absence and 3 presences give 0.25.
        RateOrDashes(history, rate + ":J" + std::to_string(r), a, a + p);
        m_ctx.Progress((i + 1) * 100 / members);
    }
    return book;
}
