// The workbook engine against openpyxl doing the same work, in one run:
// writing the 400 x 200 report and reading a 100,000 x 10 sheet, whole and
// as a stream of values (the sheet-as-table reader and the value reader,
// against openpyxl's read-only mode). Prints the times, the peak memory of
// each reader process and the ratios.
//   xlsx_vs_openpyxl_bench             the comparison
//   xlsx_vs_openpyxl_bench --read F    (internal) reads F whole, prints its time
//   xlsx_vs_openpyxl_bench --values F  (internal) streams F's values
//   xlsx_vs_openpyxl_bench --table F   (internal) reads F as a table
#include "app/db/CAdoDatabase.h"
#include "app/db/CXlsxTableSource.h"
#include "office/xlsx/CXlsxCellReader.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

// Runs as a parent that compares and, when given a mode and a file, as a child that does one read.
// The parent times its own report writing in process, then saves one big sheet and starts a fresh
// process for each reader, so that each peak memory figure belongs to that read alone. Children,
// this program and Python alike, print one line which the parent parses: seconds, and for readers
// the peak in kB as well. The modes, the Python scripts and the parsing therefore have to keep the
// same output layout.
extern char** environ;

namespace
{

using Clock = std::chrono::steady_clock;
// The Python writer has 400, 201 and 200 written out in its text, so a change here must be made
// there too.
constexpr int kReportRows = 400, kReportColumns = 200;
// The reading modes check their counts against these: 100,000 x 10 makes 1,000,000 cells.
constexpr int kReadRows = 100000, kReadColumns = 10;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The report of the writers' shape: a header block, formatted rows copied
// every ten rows, texts and numbers.
void WriteReport(const std::filesystem::path& path)
{
    // The template is built anew on each call and so counts in the measured time, as it does in
    // the Python script.
    CXlsxWorkbook templ(nullptr, 1);
    CXlsxWorksheet& t = templ.Worksheets(1);
    t.Range("A1").SetValue("Results");
    t.Range("A1:I1").Merge();
    t.Range("A1:I5").Font().SetBold(true);
    t.Range("A6:I6").SetAllBorders("thin");
    CXlsxWorkbook report(nullptr, 1);
    CXlsxWorksheet& s = report.Worksheets(1);
    t.Range("A1:I5").Copy(s.Range("A1"));
    for (int r = 0; r < kReportRows; ++r)
    {
        if (r % 10 == 0)
            t.Range("A6:I6").Copy(s.Range("A" + std::to_string(6 + r)));
        for (int c = 1; c <= kReportColumns; ++c)
            if (c % 4 == 1)
                s.Cells(6 + r, c).SetValue("Student " + std::to_string(r * kReportColumns + c));
            else
                s.Cells(6 + r, c).SetValue((r * kReportColumns + c) / 1000.0);
    }
    report.SaveAs(path);
}

// The clock starts after the imports, so neither the interpreter's start nor loading openpyxl is
// counted. With -c, the first argument after the script is sys.argv[1], the path to save to.
const char* const kPythonWrite = R"(
import sys, time, openpyxl
from openpyxl.styles import Font, Border, Side
start = time.perf_counter()
t = openpyxl.Workbook().active
t["A1"] = "Results"; t.merge_cells("A1:I1")
for row in t["A1:I5"]:
    for c in row: c.font = Font(bold=True)
thin = Side(style="thin")
for c in t["A6:I6"][0]: c.border = Border(left=thin, right=thin, top=thin, bottom=thin)
wb = openpyxl.Workbook(); s = wb.active
for r in range(1, 6):
    for col in range(1, 10):
        src = t.cell(r, col); dst = s.cell(r, col); dst.value = src.value; dst.font = src.font.copy()
s.merge_cells("A1:I1")
for r in range(400):
    if r % 10 == 0:
        for col in range(1, 10): s.cell(6 + r, col).border = t.cell(6, col).border.copy()
    for c in range(1, 201):
        s.cell(6 + r, c).value = ("Student %d" % (r * 200 + c)) if c % 4 == 1 else (r * 200 + c) / 1000.0
wb.save(sys.argv[1])
print(time.perf_counter() - start)
)";

// The time is taken before the memory is looked up. The line "VmHWM: 12345 kB" splits into words,
// of which the second is the number, giving the same "seconds kB" line as this program's own
// modes.
const char* const kPythonRead = R"(
import sys, time, openpyxl
start = time.perf_counter()
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
total = 0
for row in ws.iter_rows(values_only=True):
    total += len(row)
elapsed = time.perf_counter() - start
hwm = [l.split()[1] for l in open("/proc/self/status") if l.startswith("VmHWM")][0]
print(elapsed, hwm)
)";

// Differs from the script above only in read_only=True, with which openpyxl streams the rows
// instead of keeping all cells in memory.
const char* const kPythonReadOnly = R"(
import sys, time, openpyxl
start = time.perf_counter()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
ws = wb.worksheets[0]
total = 0
for row in ws.iter_rows(values_only=True):
    total += len(row)
elapsed = time.perf_counter() - start
hwm = [l.split()[1] for l in open("/proc/self/status") if l.startswith("VmHWM")][0]
print(elapsed, hwm)
)";

// The peak resident size of this process (its own memory map, so nothing
// of the parent's counts).
long PeakKb()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = 0;
    // If the file cannot be opened the loop is skipped and the result is 0. Adding 6 steps over
    // "VmHWM:"; atol then skips the blanks and stops before "kB".
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::atol(line + 6);
    if (f)
        std::fclose(f);
    return kb;
}

// Runs a program and returns the first line of its output.
std::string Run(const std::vector<std::string>& args)
{
    // These pointers lead into the strings of args, which must live until the program has been
    // started. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The directory object lasts only for this statement; just its path is used, and the output
    // file lies beside that directory, not in it.
    const std::string out = testing_support::TempDir().Path().string() + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to the file, so there is no pipe to drain while it runs.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a full path.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return "";
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The output is read only once the child has ended, when the line is complete.
    waitpid(pid, &status, 0);
    std::FILE* f = std::fopen(out.c_str(), "r");
    // Zeroed, so a missing file gives an empty string, as does empty output.
    char line[256] = {};
    if (f)
    {
        if (!std::fgets(line, sizeof line, f))
            line[0] = 0;
        std::fclose(f);
    }
    std::remove(out.c_str());
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
    {
        const auto start = Clock::now();
        auto book = CXlsxWorkbook::Open(argv[2]);
        long cells = 0;
        // Counts the cells each row holds; the exit code is 0 only when all 1,000,000 are there.
        for (const auto& [r, row] : book->Worksheets(1).Rows())
            cells += long(row.cells.size());
        std::printf("%f %ld\n", Seconds(start, Clock::now()), PeakKb());
        return cells == long(kReadRows) * kReadColumns ? 0 : 1;
    }

    if (argc == 3 && std::strcmp(argv[1], "--values") == 0)
    {
        const auto start = Clock::now();
        long cells = 0;
        // The callback just counts, keeping no value, so the peak shows what the reader itself
        // needs.
        CXlsxCellReader(argv[2]).ReadCells(0, [&cells](int, int, const CXlsxVariant&) { ++cells; });
        std::printf("%f %ld\n", Seconds(start, Clock::now()), PeakKb());
        return cells == long(kReadRows) * kReadColumns ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--table") == 0)
    {
        const auto start = Clock::now();
        CXlsxTableSource::Register();
        CAdoDatabase db;
        // HDR=No makes the first row data instead of column names; otherwise one row fewer than
        // kReadRows would be counted.
        db.SetDatabasePath(std::string(argv[2]) + ";Extended Properties='Excel 8.0;HDR=No'");
        long rows = 0;
        // The query relies on the default sheet name, as the big workbook is saved without naming
        // its sheet. If opening or the query fails, rows stays 0 and the exit code is 1.
        if (db.Open() && db.OpenSql("SELECT * FROM [Sheet1$]"))
            rows = db.GetRecordCount();
        std::printf("%f %ld\n", Seconds(start, Clock::now()), PeakKb());
        return rows == kReadRows ? 0 : 1;
    }

    testing_support::TempDir dir;
    // Writing the report, each side timed on its own work, best of five
    // runs (the machine is shared).
    double oursWrite = 1e9, theirsWrite = 1e9;
    // The two sides take turns within each run, so a busy spell of the machine tends to fall on
    // both.
    for (int run = 0; run < 5; ++run)
    {
        const auto start = Clock::now();
        WriteReport(dir / "ours.xlsx");
        oursWrite = std::min(oursWrite, Seconds(start, Clock::now()));
        theirsWrite = std::min(theirsWrite, std::atof(Run({"/usr/bin/python3", "-c", kPythonWrite,
                                                           (dir / "theirs.xlsx").string()})
                                                          .c_str()));
    }

    // The sheet to read: numbers and texts by turns.
    {
        // The block frees this workbook before the readers start, leaving the memory to them.
        CXlsxWorkbook book(nullptr, 1);
        CXlsxWorksheet& s = book.Worksheets(1);
        for (int r = 1; r <= kReadRows; ++r)
            for (int c = 1; c <= kReadColumns; ++c)
                if (c % 2)
                    s.Cells(r, c).SetValue(r * 10.0 + c);
                else
                    s.Cells(r, c).SetValue("Name " + std::to_string(r % 5000));
        book.SaveAs(dir / "big.xlsx");
    }
    double oursRead = 0, theirsRead = 0;
    long oursPeak = 0, theirsPeak = 0;
    // /proc/self/exe is the running program itself, started again in a reading mode whatever path
    // it was called by.
    std::sscanf(Run({"/proc/self/exe", "--read", (dir / "big.xlsx").string()}).c_str(), "%lf %ld",
                &oursRead, &oursPeak);
    std::sscanf(Run({"/usr/bin/python3", "-c", kPythonRead, (dir / "big.xlsx").string()}).c_str(),
                "%lf %ld", &theirsRead, &theirsPeak);

    double valuesRead = 0, tableRead = 0, readOnlyRead = 0;
    long valuesPeak = 0, tablePeak = 0, readOnlyPeak = 0;
    std::sscanf(Run({"/proc/self/exe", "--values", (dir / "big.xlsx").string()}).c_str(), "%lf %ld",
                &valuesRead, &valuesPeak);
    std::sscanf(Run({"/proc/self/exe", "--table", (dir / "big.xlsx").string()}).c_str(), "%lf %ld",
                &tableRead, &tablePeak);
    // Run once; both the value stream and the table are compared with this result.
    std::sscanf(
        Run({"/usr/bin/python3", "-c", kPythonReadOnly, (dir / "big.xlsx").string()}).c_str(),
        "%lf %ld", &readOnlyRead, &readOnlyPeak);

    // Time ratios are openpyxl's over the engine's: 2.0 s against 0.5 s prints 4.0x.
    std::printf("write %d x %d report: engine %.3f s, openpyxl %.3f s, engine %.1fx faster\n",
                kReportRows, kReportColumns, oursWrite, theirsWrite, theirsWrite / oursWrite);
    std::printf("read %d x %d sheet: engine %.3f s, openpyxl %.3f s, engine %.2fx faster\n",
                kReadRows, kReadColumns, oursRead, theirsRead, theirsRead / oursRead);
    // Memory goes the other way, the engine's over openpyxl's, so a figure below 1 means the
    // engine needed less.
    std::printf("read peak memory: engine %ld kB, openpyxl %ld kB, engine %.2fx openpyxl's\n",
                oursPeak, theirsPeak, double(oursPeak) / double(theirsPeak));
    std::printf("stream %d x %d values: engine %.3f s %ld kB, openpyxl read-only %.3f s %ld kB: "
                "%.1fx faster, %.2fx its memory\n",
                kReadRows, kReadColumns, valuesRead, valuesPeak, readOnlyRead, readOnlyPeak,
                readOnlyRead / valuesRead, double(valuesPeak) / double(readOnlyPeak));
    std::printf("sheet as a table: engine %.3f s %ld kB, openpyxl read-only %.3f s %ld kB: "
                "%.1fx faster, %.2fx its memory\n",
                tableRead, tablePeak, readOnlyRead, readOnlyPeak, readOnlyRead / tableRead,
                double(tablePeak) / double(readOnlyPeak));
    return 0;
}
