/*
 * Checks documents with programs other than the one under test: LibreOffice converts them and
 * openpyxl, through Python, reads them back. Both run as child processes through one helper that
 * captures their standard output. Results keep the order of the input files, with an empty path or
 * a failure text where a file gave nothing. The openpyxl layout comes back as tab-separated lines,
 * which can be filtered by kind and sheet or reduced to facts relative to one block of cells.
 */
#include "tests/support/OutsideReaders.h"

#include <algorithm>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace testing_support
{

// Appends the child's standard output to `out` without clearing it and drops its error output. The
// first argument must be a path, since execv does not search PATH. The result is 127 when the
// program could not be executed, and -1 when the pipe failed or a signal ended the child.
int RunProgram(const std::vector<std::string>& args, std::string& out)
{
    // Made before the fork: a child of a program with threads may not allocate.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(pipeFds[0]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's own copy of the write end would otherwise keep the pipe open, and the read loop
    // would never see its end.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    // Reads to the end before waiting: a child blocked on a full pipe would never exit.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasLibreOffice()
{
    return access("/usr/bin/libreoffice", X_OK) == 0;
}

bool HasOpenpyxl()
{
    std::string out;
    return access("/usr/bin/python3", X_OK) == 0 &&
           RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}, out) == 0;
}

namespace
{

// Converts all files in one LibreOffice run. The exit status is ignored; whether the expected file
// exists decides each result, and a missing one becomes an empty path at the same index.
std::vector<std::filesystem::path> Convert(const std::vector<std::filesystem::path>& files,
                                           const std::string& format,
                                           const std::filesystem::path& profile,
                                           const std::filesystem::path& outDir)
{
    std::filesystem::create_directories(outDir);
    std::vector<std::string> args = {"/usr/bin/libreoffice",
                                     "-env:UserInstallation=file://" + profile.string(),
                                     "--headless",
                                     "--convert-to",
                                     format,
                                     "--outdir",
                                     outDir.string()};
    for (const auto& file : files)
        args.push_back(file.string());
    std::string out;
    RunProgram(args, out);
    std::vector<std::filesystem::path> results;
    for (const auto& file : files)
    {
        // `format` also serves as the extension, so it has to be a bare one: "a.xlsx" with "pdf"
        // is looked for as "a.pdf". Files in one call need different stems, or they would share a
        // result.
        const std::filesystem::path result = outDir / (file.stem().string() + "." + format);
        results.push_back(std::filesystem::exists(result) ? result : std::filesystem::path());
    }
    return results;
}

} // namespace

// Calls with the same `dir` share one profile, so they must run one after another; the
// side-by-side variant exists for parallel runs.
std::vector<std::filesystem::path>
ConvertWithLibreOffice(const std::vector<std::filesystem::path>& files, const std::string& format,
                       const TempDir& dir)
{
    return Convert(files, format, dir / "profile", dir / ("lo-" + format));
}

std::vector<std::vector<std::filesystem::path>>
ConvertWithLibreOfficeSideBySide(const std::vector<LibreOfficeConversion>& conversions,
                                 const TempDir& dir)
{
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<std::vector<std::filesystem::path>> results(conversions.size());
    std::vector<std::thread> runs;
    // Every run gets its own profile because LibreOffice allows one running instance per profile.
    // The index is also part of the output folder, which keeps equal file names from different
    // runs apart.
    for (size_t i = 0; i < conversions.size(); ++i)
        runs.emplace_back(
            [&, i]
            {
                const std::string run = std::to_string(i);
                results[i] =
                    Convert(conversions[i].files, conversions[i].format, dir / ("profile-" + run),
                            dir / ("lo-" + run + "-" + conversions[i].format));
            });
    for (std::thread& run : runs)
        run.join();
    return results;
}

// Counts the cores this process may use, not those of the machine, and falls back to 1 if that
// fails. With 8 cores and `most` 4 the result is 4. `most` must be at least 1 for the clamp to be
// valid.
size_t SideBySide(size_t most)
{
    cpu_set_t cores;
    const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::clamp<size_t>(static_cast<size_t>(usable), 1, most);
}

// Counts page objects in the raw bytes, so it sees only those written uncompressed and without a
// space inside "/Type/Page". The eleventh character tells a page from a "/Type/Pages" tree node,
// which adds 0. An unreadable file gives 0.
size_t PdfPageCount(const std::filesystem::path& pdf)
{
    std::ifstream in(pdf, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pages = 0;
    for (size_t at = bytes.find("/Type/Page"); at != std::string::npos;
         at = bytes.find("/Type/Page", at + 1))
        pages += bytes.compare(at, 11, "/Type/Pages") != 0;
    return pages;
}

// `reader` is Python source that defines read(path) and prints its findings. The script captures
// that output per file and turns an exception into a text starting with "openpyxl failed: ".
std::vector<std::string> OpenpyxlReadEach(const std::string& reader,
                                          const std::vector<std::filesystem::path>& files)
{
    // Each file's output is kept apart and follows a separator line, so a
    // file that fails leaves the others whole.
    static const char kSeparator[] = "\x1e\n";
    const std::string script = "import io, sys, traceback, openpyxl\n" + reader + R"(
out = sys.stdout
for path in sys.argv[1:]:
    sys.stdout = io.StringIO()
    try:
        read(path)
        text = sys.stdout.getvalue()
    except Exception:
        text = "openpyxl failed: " + traceback.format_exc()
    sys.stdout = out
    out.write("\x1e\n" + text)
)";
    std::vector<std::string> args = {"/usr/bin/python3", "-c", script};
    for (const auto& file : files)
        args.push_back(file.string());
    std::string out;
    const int status = RunProgram(args, out);
    std::vector<std::string> texts;
    // Output before the first separator is skipped. For two files, separator, "A", separator, "B"
    // becomes the texts "A" and "B".
    for (size_t at = out.find(kSeparator); at != std::string::npos;)
    {
        const size_t from = at + 2;
        at = out.find(kSeparator, from);
        texts.push_back(out.substr(from, at == std::string::npos ? std::string::npos : at - from));
    }
    // If Python itself failed, or the number of pieces is off, texts can no longer be matched to
    // files. Each file then gets the whole output as a failure, so the result always has one text
    // per file.
    if (status != 0 || texts.size() != files.size())
        texts.assign(files.size(), "openpyxl failed: " + out);
    return texts;
}

std::vector<std::string> OpenpyxlLayouts(const std::vector<std::filesystem::path>& paths)
{
    // Each line is kind, sheet title and details, separated by tabs; LayoutLines depends on this
    // form. A width stored for a span is printed per column, so one covering columns 2 to 4 gives
    // lines for B, C and D.
    static const char reader[] = R"(
from openpyxl.utils import get_column_letter
def read(path):
    wb = openpyxl.load_workbook(path)
    for ws in wb.worksheets:
        t = ws.title
        for key, d in sorted(ws.column_dimensions.items()):
            if d.customWidth and d.width:
                for c in range(d.min or 1, (d.max or d.min or 1) + 1):
                    print("width\t%s\t%s\t%g" % (t, get_column_letter(c), d.width))
        for r, d in sorted(ws.row_dimensions.items()):
            if d.height:
                print("height\t%s\t%d\t%g" % (t, r, d.height))
        for m in sorted(str(r) for r in ws.merged_cells.ranges):
            print("merge\t%s\t%s" % (t, m))
        for row in ws.iter_rows():
            for c in row:
                a = c.alignment
                if a is None:
                    continue
                if a.wrap_text:
                    print("wrap\t%s\t%s" % (t, c.coordinate))
                if a.horizontal or a.vertical or a.wrap_text:
                    print("align\t%s\t%s\t%s %s %s" % (t, c.coordinate, a.horizontal or "general",
                          a.vertical or "bottom", "wrap" if a.wrap_text else "nowrap"))
        ps = ws.page_setup
        print("page\t%s\t%s %s %s %s" % (t, ps.orientation, ps.fitToWidth, ps.fitToHeight,
              ws.sheet_properties.pageSetUpPr.fitToPage if ws.sheet_properties.pageSetUpPr else None))
        area = ws.print_area
        if area:
            print("area\t%s\t%s" % (t, ",".join(area) if isinstance(area, (list, tuple)) else area))
        if ws.print_title_rows:
            print("titles\t%s\t%s" % (t, ws.print_title_rows))
        for b in ws.row_breaks.brk:
            print("break\t%s\t%d" % (t, b.id))
        for c in ws._charts:
            print("chart\t%s\t%d %d" % (t, c.anchor._from.row + 1, c.anchor.to.row + 1))
)";
    return OpenpyxlReadEach(reader, paths);
}

std::string OpenpyxlLayout(const std::filesystem::path& path)
{
    return OpenpyxlLayouts({path}).at(0);
}

std::set<std::string> LayoutLines(const std::string& view, const std::string& kind,
                                  const std::string& sheet)
{
    std::set<std::string> lines;
    // The closing tab makes the sheet title match as a whole, so "Data" does not pick up lines of
    // "Data2".
    const std::string prefix = kind + "\t" + sheet + "\t";
    std::istringstream in(view);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.insert(line.substr(prefix.size()));
    return lines;
}

// Describes heights, merges and alignments by their offset from the block's top left cell, so that
// equal blocks at different places, or on different sheets, give equal sets. Column widths are not
// included.
std::set<std::string> BlockLayout(const std::string& view, const std::string& sheet,
                                  const CXlsxRect& block)
{
    std::set<std::string> facts;
    auto at = [&](int row, int col)
    { return std::to_string(row - block.row1) + " " + std::to_string(col - block.col1); };
    for (const std::string& line : LayoutLines(view, "height", sheet))
    {
        // stoi stops at the tab. With a block starting at row 4, the line for row 5 with height 20
        // becomes "height 1 0 20".
        const int row = std::stoi(line);
        if (row >= block.row1 && row <= block.row2)
            facts.insert("height " + at(row, block.col1) + " " + line.substr(line.find('\t') + 1));
    }
    for (const std::string& line : LayoutLines(view, "merge", sheet))
    {
        CXlsxRect merge;
        if (!CXlsxAddress::ParseRect(line, merge) || !merge.Overlaps(block))
            continue;
        // Only the part of a merge inside the block counts. One in the block's first row that
        // begins a column to its left and spans three columns is cut to "merge 0 0 0 1". If a
        // single cell remains, it is dropped.
        const CXlsxRect cut{std::max(merge.row1, block.row1), std::max(merge.col1, block.col1),
                            std::min(merge.row2, block.row2), std::min(merge.col2, block.col2)};
        if (cut.Rows() * cut.Columns() > 1)
            facts.insert("merge " + at(cut.row1, cut.col1) + " " + at(cut.row2, cut.col2));
    }
    for (const std::string& line : LayoutLines(view, "align", sheet))
    {
        int row = 0, col = 0;
        const size_t tab = line.find('\t');
        if (CXlsxAddress::ParseCell(line.substr(0, tab), row, col) && block.Contains(row, col))
            facts.insert("align " + at(row, col) + " " + line.substr(tab + 1));
    }
    return facts;
}

} // namespace testing_support
