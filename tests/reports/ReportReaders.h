#pragma once

#include "tests/support/OutsideReaders.h"

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

// What openpyxl reads of a written report: "Sheet!A1" -> value as text
// (numbers rounded to four places), and "Sheet#charts" -> chart count.
using testing_support::BlockLayout;
using testing_support::HasOpenpyxl;
using testing_support::LayoutLines;
using testing_support::OpenpyxlLayout;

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
