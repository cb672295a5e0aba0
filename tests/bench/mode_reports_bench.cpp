// The largest reports of participants and of group activities against
// openpyxl writing the same cells: the responses report of an MT310 quiz of
// 400 participants and 199 questions (its other reports of that activity are
// timed beside it), and the group-mode report of 400 participants in 40
// groups answering 100 questions. Each report is timed from its first query
// to its saved file; openpyxl is timed writing the report's cells (values,
// borders, wrap) and merged areas, read from a dump beforehand. Prints the
// times and the ratios.
#include "activity/runner/RunModes.h"
#include "app/HeapPolicy.h"
#include "app/db/CAdoDatabase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CEliminationReportWriter.h"
#include "reports/CGroupReportWriter.h"
#include "reports/CReportQueries.h"
#include "reports/CResponsesReportWriter.h"
#include "reports/CRushReportWriter.h"
#include "reports/CScoresReportWriter.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{

using Clock = std::chrono::steady_clock;
using Write = std::function<CXlsxWorkbook&(const CReportContext&)>;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

const char* const kPythonWrite = R"(
import sys, time, openpyxl
from openpyxl.styles import Border, Side, Alignment
cells, merges = [], []
for line in open(sys.argv[1], encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if f[0] == "c":
        v = f[5].replace("\\n", "\n")
        cells.append((f[1], int(f[2]), int(f[3]), float(v) if f[4] == "n" else v))
    else:
        merges.append((f[1], f[2]))
start = time.perf_counter()
wb = openpyxl.Workbook()
wb.remove(wb.active)
sheets = {}
thin = Side(style="thin")
border = Border(left=thin, right=thin, top=thin, bottom=thin)
align = Alignment(wrap_text=True, vertical="center")
for name, r, c, v in cells:
    ws = sheets.get(name) or sheets.setdefault(name, wb.create_sheet(name))
    cell = ws.cell(r, c, v)
    cell.border = border
    cell.alignment = align
for name, ref in merges:
    sheets[name].merge_cells(ref)
wb.save(sys.argv[2])
print(time.perf_counter() - start)
)";

// openpyxl's time to write the cells and merged areas of `book`.
double OpenpyxlSeconds(CXlsxWorkbook& book, const std::filesystem::path& dir)
{
    const auto dump = dir / "cells.tsv";
    {
        std::ofstream out(dump);
        for (int s = 1; s <= book.Count(); ++s)
        {
            CXlsxWorksheet& sheet = book.Worksheets(s);
            for (const auto& [r, row] : sheet.Rows())
                for (const auto& [c, cell] : row.cells)
                {
                    if (cell.IsEmpty())
                        continue;
                    const bool isNumber = cell.Kind() == CXlsxVariant::Kind::Number;
                    std::string text =
                        isNumber ? CXlsxVariant::NumberText(cell.Number()) : cell.Text();
                    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
                    for (size_t i = 0; (i = text.find('\n', i)) != std::string::npos; i += 2)
                        text.replace(i, 1, "\\n");
                    out << "c\t" << sheet.Name() << '\t' << r << '\t' << c << '\t'
                        << (isNumber ? 'n' : 's') << '\t' << text << '\n';
                }
            for (const CXlsxRect& m : sheet.MergedAreas())
                out << "m\t" << sheet.Name() << '\t' << CXlsxAddress::RectName(m) << '\n';
        }
    }
    std::string out;
    testing_support::RunProgram(
        {"/usr/bin/python3", "-c", kPythonWrite, dump.string(), (dir / "theirs.xlsx").string()},
        out);
    return std::atof(out.c_str());
}

// Times a report from its first query to its saved file, best of `runs`,
// and prints it beside openpyxl writing its cells.
void Compare(const char* name, CReportQueries& queries, const Write& write,
             const std::filesystem::path& dir, int runs)
{
    double ours = 1e9, theirs = 1e9;
    long cells = 0;
    for (int run = 0; run < runs; ++run)
    {
        CXlsxApplication app;
        CReportContext context{
            queries, app, (testing_support::BinDir() / "Systems/module/").string(), true, {}};
        const auto start = Clock::now();
        CXlsxWorkbook& book = write(context);
        book.SaveAs(dir / "ours.xlsx");
        ours = std::min(ours, Seconds(start, Clock::now()));
        theirs = std::min(theirs, OpenpyxlSeconds(book, dir));
        cells = 0;
        for (int s = 1; s <= book.Count(); ++s)
            for (const auto& [r, row] : book.Worksheets(s).Rows())
                cells += long(row.cells.size());
    }
    std::printf("%-38s %7ld cells: report %.3f s, openpyxl %.3f s, report %.1fx faster\n", name,
                cells, ours, theirs, theirs / ours);
}

// A fresh copy of the shipped database with one class of `students` in `groups`.
struct Database
{
    testing_support::TempDir dir;
    CAdoDatabase db;
    std::unique_ptr<testing_support::ActivityFixture> fixture;

    bool Open(int students, int groups)
    {
        const auto path = dir.Path() / "data470.db";
        std::filesystem::copy_file(testing_support::BinDir() / "Systems/Database/data470.db", path);
        if (!db.OpenFile(path.string()))
            return false;
        fixture = std::make_unique<testing_support::ActivityFixture>(db);
        fixture->AddClass(students, groups);
        return true;
    }
    // Saves the activity and points the queries at it.
    bool Select(const testing_support::ActivityFixture::Activity& a, CReportQueries& queries)
    {
        const int act = fixture->Add(a);
        if (act == 0 || !db.OpenSql("SELECT ACT_NAME FROM ACTION_TABLE WHERE ACT_NO=?", {act}))
        {
            std::printf("cannot save the activity: %s\n", fixture->Error().c_str());
            return false;
        }
        queries.SetActivity(db.GetString("ACT_NAME"));
        db.CloseRecordset();
        const auto row = queries.FindActivity();
        queries.m_machineType = row ? row->machineType : 2;
        queries.m_isFreeStyle = row ? row->isFreeStyle : 0;
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    UseHugePagesForHeap(argv); // as the program starts
    KeepFreedMemoryForReuse();
    // Best of three runs unless told otherwise (the machine is shared);
    // smaller classes and papers may be given for a quick look.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int students = argc > 2 ? std::atoi(argv[2]) : 400;
    const int questions = argc > 3 ? std::atoi(argv[3]) : 199;
    {
        Database data;
        if (!data.Open(students, 0))
            return 1;
        testing_support::ActivityFixture::Activity a;
        a.mode = RunModes::NormalQuiz;
        a.hostType = 1;
        a.questions = questions;
        CReportQueries queries(data.db);
        if (!data.Select(a, queries))
            return 1;
        Compare(
            "responses, MT310 400 x 199", queries,
            [](const CReportContext& c) -> CXlsxWorkbook&
            { return CResponsesReportWriter(c).WriteResponsesReport(); },
            data.dir.Path(), runs);
        Compare(
            "scores, MT310 400 x 199", queries,
            [](const CReportContext& c) -> CXlsxWorkbook&
            { return CScoresReportWriter(c).WriteScoresReport(); },
            data.dir.Path(), runs);
        a.mode = RunModes::RushQuiz;
        if (!data.Select(a, queries))
            return 1;
        Compare(
            "rush, MT310 400 x 199", queries,
            [](const CReportContext& c) -> CXlsxWorkbook&
            { return CRushReportWriter(c).WriteRushReport(); },
            data.dir.Path(), runs);
        a.mode = RunModes::Elimination;
        if (!data.Select(a, queries))
            return 1;
        Compare(
            "elimination, MT310 400 x 199", queries,
            [](const CReportContext& c) -> CXlsxWorkbook&
            { return CEliminationReportWriter(c).WriteEliminationReport(); },
            data.dir.Path(), runs);
    }
    for (int host : {1, 2})
    {
        Database data;
        if (!data.Open(students, students / 10))
            return 1;
        testing_support::ActivityFixture::Activity a;
        a.mode = RunModes::NormalQuiz;
        a.participation = "Group";
        a.groupMode = true;
        a.hostType = host;
        a.questions = (questions + 1) / 2;
        CReportQueries queries(data.db);
        if (!data.Select(a, queries))
            return 1;
        Compare(
            host == 1 ? "group mode, MT310 400 in 40 x 100" : "group mode, MT620 400 in 40 x 100",
            queries,
            [](const CReportContext& c) -> CXlsxWorkbook&
            { return CGroupReportWriter(c).WriteGroupReport(); },
            data.dir.Path(), runs);
    }
    return 0;
}
