#pragma once

#include "tests/support/OutsideReaders.h"

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

// What openpyxl reads of a written report: "Sheet!A1" -> value as text
// (numbers rounded to four places), and "Sheet#charts" -> chart count.
using testing_support::HasOpenpyxl;

inline std::map<std::string, std::string> OpenpyxlCells(const std::filesystem::path& path)
{
    static const char script[] = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print("%s#charts\t%d" % (ws.title, len(ws._charts)))
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None:
                continue
            if isinstance(v, float):
                v = ("%.4f" % v).rstrip("0").rstrip(".")
            print("%s!%s\t%s" % (ws.title, c.coordinate, v))
)";
    std::string out;
    std::map<std::string, std::string> cells;
    if (testing_support::RunProgram({"/usr/bin/python3", "-c", script, path.string()}, out) != 0)
        return cells;
    size_t start = 0;
    while (start < out.size())
    {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            cells[line.substr(0, tab)] = line.substr(tab + 1);
        start = end + 1;
    }
    return cells;
}

// What openpyxl reads of the layout of a workbook, one line per fact:
// "width\tSheet\tA\t18" for each column given a width, "height\tSheet\t7\t30"
// for each row given a height, "merge\tSheet\tA7:I7", "wrap\tSheet\tA7" for
// each cell that wraps, and the page set-up: "page\tSheet\tlandscape 1 0",
// "area\tSheet\t$A$1:$K$30", "titles\tSheet\t$1:$5", "break\tSheet\t40" for a
// page break after row 40, and "chart\tSheet\t8 21" for the rows of a chart.
inline std::string OpenpyxlLayout(const std::filesystem::path& path)
{
    static const char script[] = R"(
import sys, openpyxl
from openpyxl.utils import get_column_letter
wb = openpyxl.load_workbook(sys.argv[1])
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
            if c.alignment is not None and c.alignment.wrap_text:
                print("wrap\t%s\t%s" % (t, c.coordinate))
    ps = ws.page_setup
    print("page\t%s\t%s %s %s %s" % (t, ps.orientation, ps.fitToWidth, ps.fitToHeight,
          ws.sheet_properties.pageSetUpPr.fitToPage if ws.sheet_properties.pageSetUpPr else None))
    if ws.print_area:
        print("area\t%s\t%s" % (t, ws.print_area))
    if ws.print_title_rows:
        print("titles\t%s\t%s" % (t, ws.print_title_rows))
    for b in ws.row_breaks.brk:
        print("break\t%s\t%d" % (t, b.id))
    for c in ws._charts:
        print("chart\t%s\t%d %d" % (t, c.anchor._from.row + 1, c.anchor.to.row + 1))
)";
    std::string out;
    if (testing_support::RunProgram({"/usr/bin/python3", "-c", script, path.string()}, out) != 0)
        return "openpyxl failed: " + out;
    return out;
}
