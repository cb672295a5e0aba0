// Workbooks made to hurt the engine, each as a teacher's program meets it:
// opened, every used cell's value, font and fill read, saved, and the saved
// file opened again. Prints the time of each step, or the engine's message
// where the file is refused. Run one file at a time under /usr/bin/time -v
// for its peak memory; with no argument it takes the workbook reproducers
// of tests/data/hostile.
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <new>

namespace fs = std::filesystem;

namespace
{

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void Walk(CXlsxWorkbook& book)
{
    for (int s = 1; s <= book.Count(); ++s)
    {
        CXlsxRange used = book.Worksheets(s).UsedRange();
        for (int r = 1; r <= used.RowCount(); ++r)
            for (int c = 1; c <= used.ColumnCount(); ++c)
            {
                CXlsxRange cell = used.Item(r, c);
                cell.Value();
                CXlsxFont font = cell.Font();
                font.Bold();
                font.Size();
                font.Color();
                font.Name();
                cell.Interior().Color();
            }
    }
}

void Run(const fs::path& file, const testing_support::TempDir& dir)
{
    std::printf("%s\n", file.filename().string().c_str());
    const fs::path out = dir / "out.xlsx";
    auto t0 = Clock::now();
    try
    {
        auto book = CXlsxWorkbook::Open(file);
        auto t1 = Clock::now();
        Walk(*book);
        auto t2 = Clock::now();
        book->SaveAs(out);
        auto t3 = Clock::now();
        book.reset();
        auto again = CXlsxWorkbook::Open(out);
        Walk(*again);
        auto t4 = Clock::now();
        std::printf("  open %.3f s, read cells %.3f s, save %.3f s (%.1f MB), reopen and read "
                    "%.3f s; all %.3f s\n",
                    Seconds(t0, t1), Seconds(t1, t2), Seconds(t2, t3),
                    double(fs::file_size(out)) / 1e6, Seconds(t3, t4), Seconds(t0, t4));
    }
    catch (const CXlsxError& e)
    {
        std::printf("  refused after %.3f s: %s\n", Seconds(t0, Clock::now()), e.what());
    }
    catch (const std::bad_alloc&)
    {
        std::printf("  std::bad_alloc after %.3f s\n", Seconds(t0, Clock::now()));
    }
    catch (const std::exception& e)
    {
        std::printf("  %s after %.3f s\n", e.what(), Seconds(t0, Clock::now()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing_support::TempDir dir;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i)
        files.emplace_back(argv[i]);
    if (files.empty())
        for (const auto& entry : fs::directory_iterator(testing_support::TestData() / "hostile"))
            if (entry.path().extension() == ".xlsx")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        Run(file, dir);
    return 0;
}
