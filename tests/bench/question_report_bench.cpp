// Writes the results-by-question reports of a free-style quiz of 400
// participants and 199 questions (every block a participant list with each
// answer marked: 79,600 answers) and prints how long each report took to
// build and to save, against openpyxl writing the same cells, merges and
// charts (read from the written report beforehand, not timed) in one run.
#include "activity/runner/RunModes.h"
#include "app/HeapPolicy.h"
#include "app/db/CAdoDatabase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CQuestionReportWriter.h"
#include "reports/CReportOutput.h"
#include "reports/CReportQueries.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{

// Reads what the report holds (values and formats of its cells, merges,
// charts with their anchors and series), then times writing all of it into
// a new workbook.
const char* const kPythonWrite = R"py(
import sys, time, zipfile, re, posixpath, openpyxl
from copy import copy
from openpyxl.chart import BarChart, Reference
from openpyxl.chart.series import SeriesLabel
path, out = sys.argv[1], sys.argv[2]
src = openpyxl.load_workbook(path)
z = zipfile.ZipFile(path)
def rels(part):
    name = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
    if name not in z.namelist():
        return {}
    return {i: posixpath.normpath(posixpath.join(posixpath.dirname(part), t))
            for i, t in re.findall(r'Id="([^"]+)"[^>]*Target="([^"]+)"', z.read(name).decode())}
book = rels("xl/workbook.xml")
sheetParts = dict(re.findall(r'<sheet [^>]*name="([^"]+)"[^>]*r:id="([^"]+)"',
                             z.read("xl/workbook.xml").decode()))
sheets = []
for ws in src.worksheets:
    cells = [(c.row, c.column, c.value, copy(c._style)) for row in ws.iter_rows() for c in row
             if c.value is not None or c.has_style]
    charts = []
    part = book[sheetParts[ws.title]]
    for drawing in [t for t in rels(part).values() if "/drawings/" in t]:
        drels = rels(drawing)
        for col, row, rid in re.findall(
                r'<xdr:from><xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>.*?'
                r'<c:chart [^>]*r:id="([^"]+)"', z.read(drawing).decode(), re.S):
            chart = z.read(drels[rid]).decode()
            series = re.findall(r'<c:ser>(.*?)</c:ser>', chart, re.S)
            charts.append((int(col) + 1, int(row) + 1,
                           [re.findall(r'<c:f>([^<]*)</c:f>', s) for s in series]))
    sheets.append((ws.title, cells, [str(m) for m in ws.merged_cells.ranges], charts))
start = time.perf_counter()
wb = openpyxl.Workbook()
wb.remove(wb.active)
# The cells' format numbers index the report's own style tables.
for table in ("_fonts", "_fills", "_borders", "_number_formats", "_alignments", "_protections",
              "_cell_styles", "_named_styles"):
    setattr(wb, table, getattr(src, table))
for title, cells, merges, charts in sheets:
    ws = wb.create_sheet(title)
    for r, c, v, style in cells:
        ws.cell(r, c, v)._style = copy(style)
    for m in merges:
        ws.merge_cells(m)
for (title, cells, merges, charts), ws in zip(sheets, wb.worksheets):
    for col, row, series in charts:
        chart = BarChart()
        for refs in series:
            values = [f for f in refs if "$" in f]
            if not values:
                continue
            chart.add_data(Reference(wb[values[-1].split("!")[0].strip("'")],
                                     range_string=values[-1]), titles_from_data=False)
            if len(values) > 1:
                chart.set_categories(Reference(wb[values[0].split("!")[0].strip("'")],
                                               range_string=values[0]))
        ws.add_chart(chart, ws.cell(row, col).coordinate)
wb.save(out)
print(time.perf_counter() - start, sum(len(s[1]) for s in sheets),
      sum(len(s[2]) for s in sheets), sum(len(s[3]) for s in sheets))
)py";

} // namespace

// The order is setup, one saved quiz, then both reports three times each. Only the report calls
// and the save are timed here, and a setup failure returns 1 before anything is measured.
int main(int, char** argv)
{
    // Both heap calls come before the database and the workbooks allocate anything, so the
    // settings cover all that is timed below.
    UseHugePagesForHeap(argv); // as the program starts
    KeepFreedMemoryForReuse();
    using Clock = std::chrono::steady_clock;
    // Takes the earlier point first. A double-based duration keeps the fraction, so 1,250 ms comes
    // back as 1.25.
    auto seconds = [](Clock::time_point from, Clock::time_point to)
    { return std::chrono::duration<double>(to - from).count(); };
    // Declared before the database object, so on return the database is destroyed first and the
    // directory holding its file afterwards.
    testing_support::TempDir dir;
    // A copy of the database the program ships.
    const auto path = dir.Path() / "data470.db";
    // The fixture writes a class and a quiz, so it must work on a copy. copy_file throws if the
    // source is missing, which ends the run here.
    std::filesystem::copy_file(testing_support::BinDir() / "Systems/Database/data470.db", path);
    CAdoDatabase db;
    if (!db.OpenFile(path.string()))
        return 1;
    testing_support::ActivityFixture fixture(db);
    fixture.AddClass(400, 8);
    // Asked equals questions, so the quiz uses all 199. With the 400 participants added above,
    // that gives the 79,600 answers.
    testing_support::ActivityFixture::Activity a;
    a.mode = RunModes::NormalQuiz;
    a.hostType = 2;
    a.questions = 199;
    a.asked = 199;
    a.groupMode = true;
    a.freeStyle = true;
    const int act = fixture.Add(a);
    // Add reports failure as 0. The query reads back the name under which the quiz was stored,
    // because the report queries select an activity by name and not by number.
    if (act == 0 || !db.OpenSql("SELECT ACT_NAME FROM ACTION_TABLE WHERE ACT_NO=?", {act}))
    {
        std::printf("cannot save the quiz: %s\n", fixture.Error().c_str());
        return 1;
    }
    CReportQueries queries(db);
    queries.SetActivity(db.GetString("ACT_NAME"));
    // The name has to be fetched before this call, since GetString reads from the open recordset.
    // Closing it leaves the connection free for the report queries, which use the same db.
    db.CloseRecordset();
    // These two repeat by hand what the fixture was given: host type 2 and free style on. Change
    // them together with the activity above, or the reports would be built for another kind of
    // quiz than the one stored.
    queries.m_machineType = 2;
    queries.m_isFreeStyle = 1;

    using Write = CXlsxWorkbook& (CQuestionReportWriter::*)();
    // Each entry pairs the printed label with a member function of the writer, so both variants go
    // through the same loop and are measured alike.
    const struct
    {
        const char* name;
        Write write;
    } reports[] = {{"Graphics", &CQuestionReportWriter::WriteQuestionReport},
                   {"No Graphics", &CQuestionReportWriter::WriteQuestionReportNoGraphics}};
    for (const auto& report : reports)
    {
        // Best of three on each side: the machine is shared.
        double built = 1e9, saved = 1e9, whole = 1e9, theirs = 1e9;
        int cells = 0, merges = 0, charts = 0;
        for (int run = 0; run < 3; ++run)
        {
            // Application, context and writer are new in each run, so no workbook carries over
            // from the run before. They are built before the clock starts and are not part of the
            // build time.
            CXlsxApplication app;
            CReportContext context{
                queries, app, (testing_support::BinDir() / "Systems/module/").string(), true, {}};
            CQuestionReportWriter writer(context);
            const auto start = Clock::now();
            // The workbook comes back by reference and is used only inside this pass, while the
            // application and the writer still exist.
            CXlsxWorkbook& book = (writer.*report.write)();
            const auto builtAt = Clock::now();
            // This runs after builtAt was taken, so fitting the pages counts as saving time, not
            // as building time.
            CReportOutput::FitToPageWidth(book); // as the program saves a report
            book.SaveAs(dir.Path() / "report.xlsx");
            const auto savedAt = Clock::now();
            built = std::min(built, seconds(start, builtAt));
            saved = std::min(saved, seconds(builtAt, savedAt));
            // Each minimum is taken on its own, so the best build and best save may come from
            // different runs and need not add up to the best whole. Runs of 1.0 + 0.5 s and 1.2 +
            // 0.2 s give built 1.0, saved 0.2 and whole 1.4.
            whole = std::min(whole, seconds(start, savedAt));
            std::string out;
            // The script opens the report just saved, so the save must come first. It prints its
            // own elapsed time, which leaves the start of Python and the loading of the report out
            // of the comparison.
            testing_support::RunProgram({"/usr/bin/python3", "-c", kPythonWrite,
                                         (dir.Path() / "report.xlsx").string(),
                                         (dir.Path() / "theirs.xlsx").string()},
                                        out);
            double t = 0;
            // The script prints the time, then cells, merges and charts. A run whose output does
            // not yield all four numbers leaves the best time untouched.
            if (std::sscanf(out.c_str(), "%lf %d %d %d", &t, &cells, &merges, &charts) == 4)
                theirs = std::min(theirs, t);
        }
        // The factor divides by the whole time because the script's figure also covers both
        // filling and saving: 12.0 s against 1.5 s prints 8.0x.
        std::printf("%-12s 400 x 199: built in %.2f s, saved in %.2f s; openpyxl writing its %d "
                    "cells, %d merges and %d charts %.2f s; engine %.1fx faster\n",
                    report.name, built, saved, cells, merges, charts, theirs, theirs / whole);
    }
    return 0;
}
