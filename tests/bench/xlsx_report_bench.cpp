// Writes a report of 400 rows by 200 columns (numbers, texts, a formatted
// header block copied from a template workbook, rates with a number format)
// and prints how long building, saving and reading it back took.
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdio>

// Builds a small formatted template and a large report in one application object, saves the report
// to a temporary directory and opens it again. Clock points taken between the stages give the
// printed times, so work moved across one of them is counted in another stage. The exit code
// depends on one cell of the workbook read back.
int main()
{
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b)
    { return std::chrono::duration<double, std::milli>(b - a).count(); };
    testing_support::TempDir dir;
    constexpr int kRows = 400, kColumns = 200;

    const auto start = Clock::now();
    CXlsxApplication app;
    CXlsxWorkbook& templ = app.Workbooks().Add();
    CXlsxWorksheet& t = templ.Worksheets(1);
    t.Range("A1").SetValue("Results");
    t.Range("A1:I1").Merge();
    t.Range("A1:I5").Font().SetBold(true);
    t.Range("A1:I5").Interior().SetColor(0xC0C0C0);
    t.Range("A6:I6").SetAllBorders("thin");
    t.Range("C6").SetNumberFormat("0.00%");

    CXlsxWorkbook& report = app.Workbooks().Add();
    CXlsxWorksheet& s = report.Worksheets(1);
    s.SetName("By question(No Graphics)");
    // The header block fills rows 1 to 5, which is why the data starts at row 6.
    t.Range("A1:I5").Copy(s.Range("A1"));
    for (int r = 0; r < kRows; ++r)
    {
        // Rows 6, 16 and so on up to 396 get the formatted cells, 40 copies in all. The copy comes
        // before the row's values are set, so it cannot overwrite them.
        if (r % 10 == 0)
            t.Range("A6:I6").Copy(s.Range("A" + std::to_string(6 + r)));
        for (int c = 1; c <= kColumns; ++c)
        {
            // Columns 1, 5, 9 up to 197 hold texts, the other 150 numbers: r = 1, c = 2 gives 202
            // / 1000 = 0.202.
            if (c % 4 == 1)
                s.Cells(6 + r, c).SetValue("Student " + std::to_string(r * kColumns + c));
            else
                s.Cells(6 + r, c).SetValue((r * kColumns + c) / 1000.0);
        }
    }
    const auto built = Clock::now();
    report.SaveAs(dir / "report.xlsx");
    const auto saved = Clock::now();
    auto back = CXlsxWorkbook::Open(dir / "report.xlsx");
    const auto read = Clock::now();

    std::printf("xlsx report %d x %d cells (%lld bytes)\n", kRows, kColumns,
                static_cast<long long>(std::filesystem::file_size(dir / "report.xlsx")));
    std::printf("  build %.1f ms\n  save  %.1f ms\n  read  %.1f ms\n  total %.1f ms\n",
                ms(start, built), ms(built, saved), ms(saved, read), ms(start, read));
    // The last cell is row 405, column 200. As 200 % 4 is 0 it was written as a number, 80000 /
    // 1000 = 80, so a text or an empty cell there gives exit code 1.
    return back->Worksheets(1).Value(6 + kRows - 1, kColumns).IsNumber() ? 0 : 1;
}
