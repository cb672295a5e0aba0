#pragma once

#include "tests/support/OutsideReaders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// What openpyxl reads of a written report: "Sheet!A1" -> value as text
// (numbers rounded to four places), and "Sheet#charts" -> chart count.
using testing_support::BlockLayout;
using testing_support::HasOpenpyxl;
using testing_support::LayoutLines;
using testing_support::OpenpyxlLayout;

inline std::vector<std::map<std::string, std::string>>
OpenpyxlCellsOf(const std::vector<std::filesystem::path>& paths)
{
    static const char reader[] = R"(
def read(path):
    wb = openpyxl.load_workbook(path)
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
    std::vector<std::map<std::string, std::string>> books;
    for (const std::string& out : testing_support::OpenpyxlReadEach(reader, paths))
    {
        std::map<std::string, std::string>& cells = books.emplace_back();
        if (out.rfind("openpyxl failed", 0) == 0)
            continue;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
        {
            const size_t tab = line.find('\t');
            if (tab != std::string::npos)
                cells[line.substr(0, tab)] = line.substr(tab + 1);
        }
    }
    return books;
}

inline std::map<std::string, std::string> OpenpyxlCells(const std::filesystem::path& path)
{
    return OpenpyxlCellsOf({path}).at(0);
}

// The text cells of a workbook that an office suite would show cut: a text
// wider than its cell and the empty cells it may run into (a number or a
// wrapped text must fit its own cell), one "Sheet!A1\ttext" line each. The
// widths are estimated from the characters, the font size and bold, at
// about the width of the office suites' default font.
inline std::vector<std::string> OpenpyxlCutTextsOf(const std::vector<std::filesystem::path>& paths)
{
    static const char reader[] = R"(
def read(path):
    wb = openpyxl.load_workbook(path)
    def text_px(text, font):
        px = 0.0
        for ch in text:
            if ch.isdigit() or ch.isupper() or ch in "mw%":
                px += 7.5
            elif ch in " .,:;'|!iljt()-":
                px += 3.6
            else:
                px += 6.2
        return px * ((font.sz or 11) / 11.0) * (1.08 if font.b else 1.0)
    for ws in wb.worksheets:
        widths = {}
        for d in ws.column_dimensions.values():
            if d.customWidth and d.width:
                for c in range(d.min or 1, (d.max or d.min or 1) + 1):
                    widths[c] = d.width
        default = ws.sheet_format.defaultColWidth or 8.43
        px = lambda c: widths.get(c, default) * 7 + 5
        merged = {}
        for r in ws.merged_cells.ranges:
            merged[(r.min_row, r.min_col)] = sum(px(c) for c in range(r.min_col, r.max_col + 1))
        empty = lambda r, c: c < 1 or ws.cell(r, c).value in (None, "")
        for row in ws.iter_rows():
            for cell in row:
                v = cell.value
                if v is None or v == "":
                    continue
                text = v if isinstance(v, str) else ("%g" % v if isinstance(v, float) else str(v))
                wrap = cell.alignment is not None and cell.alignment.wrap_text
                if wrap and isinstance(v, str):
                    continue
                r, c = cell.row, cell.column
                avail = merged.get((r, c), px(c))
                if isinstance(v, str) and (r, c) not in merged:
                    h = cell.alignment.horizontal if cell.alignment is not None else None
                    right = 0 if h == "right" else 1
                    left = 1 if h in ("right", "center", "centerContinuous") else 0
                    k = c + 1
                    while right and k < c + 30 and empty(r, k):
                        avail += px(k); k += 1
                    k = c - 1
                    while left and k >= 1 and empty(r, k):
                        avail += px(k); k -= 1
                if text_px(text, cell.font) > avail:
                    print("%s!%s\t%s" % (ws.title, cell.coordinate, text))
)";
    return testing_support::OpenpyxlReadEach(reader, paths);
}

// The text LibreOffice prints of each workbook (converted in one run, then
// read with pdftotext); empty where a file was not converted.
inline std::vector<std::string>
LibreOfficePrintedTexts(const std::vector<std::filesystem::path>& books,
                        const testing_support::TempDir& dir)
{
    std::vector<std::string> texts;
    for (const auto& pdf : testing_support::ConvertWithLibreOffice(books, "pdf", dir))
    {
        std::string text;
        if (!pdf.empty())
            testing_support::RunProgram({"/usr/bin/pdftotext", "-layout", pdf.string(), "-"}, text);
        texts.push_back(text);
    }
    return texts;
}

// What a teacher sees of each workbook: nothing cut by openpyxl's reading,
// and LibreOffice prints every text of `expected` (one list per book) and no
// "###" of a number too wide for its column.
inline void ExpectPrintedWhole(const std::vector<std::filesystem::path>& books,
                               const std::vector<std::vector<std::string>>& expected,
                               const testing_support::TempDir& dir)
{
    if (!testing_support::HasLibreOffice())
        ADD_FAILURE() << testing_support::kNoLibreOffice;
    if (!HasOpenpyxl())
        ADD_FAILURE() << testing_support::kNoOpenpyxl;
    const auto cut = OpenpyxlCutTextsOf(books);
    for (size_t i = 0; i < books.size(); ++i)
        EXPECT_EQ(cut[i], "") << books[i];
    const auto printed = LibreOfficePrintedTexts(books, dir);
    for (size_t i = 0; i < books.size() && i < expected.size(); ++i)
    {
        SCOPED_TRACE(books[i].filename().string());
        for (const std::string& text : expected[i])
            EXPECT_NE(printed[i].find(text), std::string::npos) << text << "\n" << printed[i];
        EXPECT_EQ(printed[i].find("###"), std::string::npos) << printed[i];
    }
}
