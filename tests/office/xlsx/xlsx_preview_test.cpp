// The report previews: a worksheet drawn as a spreadsheet shows it, its
// text laid out in the cells' own faces as the slides' text is.
#include "office/drawing/CPlainTextLayout.h"
#include "office/drawing/CTextBodyLayout.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxPreview.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace
{

// A sheet whose columns A, B and C are `a`, `b` and `c` characters wide,
// drawn at 100%: a column of width w is w * 7 + 5 pixels, a row of 15 points
// 20 pixels.
struct Sheet
{
    CXlsxWorkbook book;
    CXlsxWorksheet& sheet = book.Worksheets(1);
    int edges[4] = {};

    Sheet(double a, double b, double c)
    {
        const double widths[] = {a, b, c};
        for (int col = 1; col <= 3; ++col)
        {
            sheet.SetColumnWidth(col, widths[col - 1]);
            edges[col] = edges[col - 1] + int(widths[col - 1] * 7 + 5);
        }
    }
    CXlsxPreview::Picture Draw() { return CXlsxPreview::Render(sheet, edges[3], 200, 3); }
};

// The ink of one row of the picture, between pixel columns `x0` and `x1`:
// pixels well away from white, which the grid's light grey is not.
struct Ink
{
    int count = 0, left = INT_MAX, right = -1;
    int reddish = 0; // of them, those clearly red
    Ink(const CXlsxPreview::Picture& p, int row, int x0 = 0, int x1 = INT_MAX)
    {
        for (int y = (row - 1) * 20 + 1; y < row * 20; ++y)
            for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x)
            {
                const uint8_t* px = &p.rgb[(size_t(y) * p.width + x) * 3];
                if (std::min({px[0], px[1], px[2]}) > 160)
                    continue;
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                reddish += px[0] > px[1] + 80 && px[0] > px[2] + 80;
            }
    }
    int Width() const { return right - left + 1; }
};

// Advance width in pixels at 100% of a text as the slides lay it out.
double Measured(const std::u32string& text, const std::string& face, bool bold)
{
    CPlainTextLayout::Paragraph paragraph{text, 11, face};
    paragraph.bold = bold;
    return CPlainTextLayout::Of({paragraph}, 0, false)->Width() * 4 / 3;
}

} // namespace

TEST(XlsxPreview, CellTextIsDrawnInItsOwnFace)
{
    Sheet s(40, 10, 10);
    const char* text = "Hamburgefonstiv";
    struct Case
    {
        const char* face;
        bool bold;
        uint32_t colour; // COLORREF
    } cases[] = {
        {"Calibri", false, 0x000000},     // the workbooks' default face
        {"Calibri", true, 0x000000},      // the same, bold
        {"Courier New", false, 0x000000}, // a fixed-pitch face, much wider
        {"Calibri", false, 0x0000C0},     // in red
    };
    for (int row = 1; row <= 4; ++row)
    {
        const Case& c = cases[row - 1];
        CXlsxRange cell = s.sheet.Cells(row, 1);
        cell.SetValue(text);
        cell.Font().SetName(c.face);
        cell.Font().SetBold(c.bold);
        cell.Font().SetColor(c.colour);
    }
    const CXlsxPreview::Picture picture = s.Draw();
    Ink ink[4] = {{picture, 1}, {picture, 2}, {picture, 3}, {picture, 4}};
    for (int row = 1; row <= 4; ++row)
    {
        const Case& c = cases[row - 1];
        SCOPED_TRACE(std::string(c.face) + (c.bold ? " bold" : "") + " row " + std::to_string(row));
        const Ink& i = ink[row - 1];
        ASSERT_GT(i.count, 0);
        // Left-aligned a little in from the cell's edge, as wide as the face lays it out.
        EXPECT_GE(i.left, 1);
        EXPECT_LE(i.left, 5);
        EXPECT_NEAR(i.Width(), Measured(U"Hamburgefonstiv", c.face, c.bold), 3);
    }
    EXPECT_GT(ink[1].count, ink[0].count * 5 / 4); // bold is darker
    EXPECT_GT(ink[1].Width(), ink[0].Width());     // and wider
    EXPECT_GT(ink[2].Width(), ink[0].Width() * 5 / 4);
    EXPECT_EQ(ink[0].reddish, 0);
    EXPECT_GT(ink[3].reddish, ink[3].count / 2);
}

// Text that does not wrap runs on over empty cells beside it, as far as the
// next cell with a value; numbers, wrapped text and merged areas keep to their cells.
TEST(XlsxPreview, TextRunsOnOverEmptyNeighboursOnly)
{
    Sheet s(25, 8, 25);
    const int bLeft = s.edges[1], bRight = s.edges[2];
    const std::string longText = "A long heading that runs on";
    struct Case
    {
        const char* what;
        int align;                // CXlsxRange::Align
        const char* left;         // value in column A, or null
        const char* right;        // value in column C, or null
        bool wrap, number;        // B wraps; B holds a number
        bool pastLeft, pastRight; // ink outside B
    } cases[] = {
        {"left, C empty", CXlsxRange::kAlignGeneral, nullptr, nullptr, false, false, false, true},
        {"left, C holds a value", CXlsxRange::kAlignLeft, nullptr, "x", false, false, false, false},
        {"right, A empty", CXlsxRange::kAlignRight, nullptr, nullptr, false, false, true, false},
        {"centred, A and C empty", CXlsxRange::kAlignCenter, nullptr, nullptr, false, false, true,
         true},
        {"centred, A holds a value", CXlsxRange::kAlignCenter, "x", nullptr, false, false, false,
         true},
        {"wrapped", CXlsxRange::kAlignGeneral, nullptr, nullptr, true, false, false, false},
        {"a number", CXlsxRange::kAlignGeneral, nullptr, nullptr, false, true, false, false},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        ++row;
        CXlsxRange b = s.sheet.Cells(row, 2);
        if (c.number)
            b.SetValue(1234567890123.0);
        else
            b.SetValue(longText);
        b.SetHorizontalAlignment(c.align);
        b.SetWrapText(c.wrap);
        if (c.left)
            s.sheet.Cells(row, 1).SetValue(c.left);
        if (c.right)
        {
            s.sheet.Cells(row, 3).SetValue(c.right);
            s.sheet.Cells(row, 3).SetHorizontalAlignment(CXlsxRange::kAlignRight);
        }
    }
    const CXlsxPreview::Picture picture = s.Draw();
    row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // B's text alone: A's and C's values are an "x" at their far sides.
        const Ink ink(picture, ++row, bLeft - 40, bRight + 40);
        ASSERT_GT(ink.count, 0);
        EXPECT_EQ(ink.left < bLeft, c.pastLeft) << ink.left;
        EXPECT_EQ(ink.right > bRight, c.pastRight) << ink.right;
    }
}
