#pragma once

#include "office/xlsx/CXlsxAddress.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace testing_support
{

// Runs a program with an argument vector (no shell); its standard output
// goes to `out`. Returns its exit status, -1 when it did not exit normally.
int RunProgram(const std::vector<std::string>& args, std::string& out);

// A test that needs an outside program fails when it is missing: dev.sh
// installs every one, so a quiet skip would only hide a broken set-up.
inline constexpr const char* kNoLibreOffice =
    "LibreOffice is missing (bash dev.sh test installs it)";
inline constexpr const char* kNoOpenpyxl =
    "python3-openpyxl is missing (bash dev.sh test installs it)";

bool HasLibreOffice();
bool HasOpenpyxl();

// Converts files with LibreOffice in one run, with a profile of its own under
// `dir` (two conversions sharing a profile lose files). The results, each
// empty where that file was not converted.
std::vector<std::filesystem::path>
ConvertWithLibreOffice(const std::vector<std::filesystem::path>& files, const std::string& format,
                       const TempDir& dir);

// Several conversions at once, each one LibreOffice run with a profile of
// its own under `dir`, side by side: each conversion's results as
// ConvertWithLibreOffice gives them.
struct LibreOfficeConversion
{
    std::vector<std::filesystem::path> files;
    std::string format;
};
std::vector<std::vector<std::filesystem::path>>
ConvertWithLibreOfficeSideBySide(const std::vector<LibreOfficeConversion>& conversions,
                                 const TempDir& dir);

// How many programs to run side by side: the cores this process may use,
// at most `most` (a two-core machine gets two, not the four a test asks).
size_t SideBySide(size_t most);

// The number of pages of a PDF file (its page objects).
size_t PdfPageCount(const std::filesystem::path& pdf);

// Reads several workbooks in one python process (python and openpyxl start
// once, however many files): `reader` is python that defines read(path),
// which prints what it reads of one file; sys and openpyxl are imported.
// What it printed of each file, in order, or "openpyxl failed: ..." for a
// file it could not read.
std::vector<std::string> OpenpyxlReadEach(const std::string& reader,
                                          const std::vector<std::filesystem::path>& files);

// What openpyxl reads of the layout of a workbook, one line per fact:
// "width\tSheet\tA\t18" for each column given a width, "height\tSheet\t7\t30"
// for each row given a height, "merge\tSheet\tA7:I7", "wrap\tSheet\tA7" for
// each cell that wraps, "align\tSheet\tA7\tcenter top wrap" for each cell
// aligned otherwise than by default, and the page set-up:
// "page\tSheet\tlandscape 1 0 True", "area\tSheet\t$A$1:$K$30",
// "titles\tSheet\t$1:$5", "break\tSheet\t40" for a page break after row 40,
// and "chart\tSheet\t8 21" for the rows of a chart. "openpyxl failed: ..."
// when it could not read the file.
std::string OpenpyxlLayout(const std::filesystem::path& path);
// The layouts of several workbooks, read in one python process.
std::vector<std::string> OpenpyxlLayouts(const std::vector<std::filesystem::path>& paths);

// The lines of an openpyxl layout view that start with `kind` and `sheet`,
// without them: "A\t18" for the widths, "A7:I7" for the merges.
std::set<std::string> LayoutLines(const std::string& view, const std::string& kind,
                                  const std::string& sheet);

// The facts of an openpyxl layout view of `sheet` that fall in `block`, with
// rows and columns counted from its corner: "height r c h" for a row given a
// height (c is 0), "merge r1 c1 r2 c2" for a merged area cut to the block,
// and "align r c how" for a cell's alignment. Two blocks laid out alike
// give equal sets wherever they stand.
std::set<std::string> BlockLayout(const std::string& view, const std::string& sheet,
                                  const CXlsxRect& block);

} // namespace testing_support
