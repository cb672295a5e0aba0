// The layout of a workbook as it prints: column widths, row heights, merged
// areas and page set-up, kept as blocks are copied from a template into the
// workbook being written, and rows grown to their wrapped text.
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxChart.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxPageSetup.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxTextFit.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

using testing_support::BlockLayout;
using testing_support::LayoutLines;
using testing_support::TempDir;

TEST(XlsxCopyLayout, WidthsHeightsAndMergesFollowTheBlockIntoAnotherWorkbook)
{
    TempDir dir;
    CXlsxApplication app;
    {
        CXlsxWorkbook templ;
        CXlsxWorksheet& t = templ.Worksheets(1);
        t.SetColumnWidth(1, 30);
        t.SetColumnWidth(2, 12);
        t.SetColumnWidth(4, 3); // narrower than the target's own
        t.SetRowHeight(6, 30);
        t.Range("A6").SetValue("Question title");
        t.Range("A6:I6").Merge(); // wider than the blocks copied below
        t.Range("B7:D7").Merge();
        t.Range("A9:B10").Merge(); // outside every block copied
        templ.SaveAs(dir / "templ.xltx");
    }
    CXlsxWorkbook& out = app.Workbooks().Add();
    CXlsxWorksheet& templ = app.Workbooks().Add(dir / "templ.xltx").Worksheets(1);
    CXlsxWorksheet& o = out.Worksheets(1);
    o.SetColumnWidth(4, 20);
    o.SetColumnWidth(2, 40);
    templ.Range("A6:G7").Copy(o.Range("A20"));
    // A block copied one column to the right carries its widths with it.
    templ.Range("A6:B6").Copy(o.Range("K30"));

    out.SaveAs(dir / "out.xlsx");
    auto back = CXlsxWorkbook::Open(dir / "out.xlsx");
    CXlsxWorksheet& r = back->Worksheets(1);
    struct Width
    {
        int column;
        double width;
    };
    for (const Width& w : std::initializer_list<Width>{
             {1, 30},                                  // the template's
             {2, 40},                                  // wider already: kept
             {3, CXlsxWorksheet::kDefaultColumnWidth}, // the template has none of its own
             {4, 20},                                  // the template's narrower one gives way
             {11, 30},
             {12, 12}})
        EXPECT_DOUBLE_EQ(r.ColumnWidth(w.column), w.width) << w.column;
    EXPECT_DOUBLE_EQ(r.RowHeight(20), 30);
    EXPECT_DOUBLE_EQ(r.RowHeight(21), CXlsxWorksheet::kDefaultRowHeight);
    EXPECT_DOUBLE_EQ(r.RowHeight(30), 30);
    std::vector<CXlsxRect> merges = r.MergedAreas();
    std::sort(merges.begin(), merges.end(),
              [](const CXlsxRect& a, const CXlsxRect& b)
              { return std::tie(a.row1, a.col1) < std::tie(b.row1, b.col1); });
    const std::vector<CXlsxRect> expected = {
        {20, 1, 20, 7},   // A6:I6 cut to the block's A:G
        {21, 2, 21, 4},   // B7:D7 whole
        {30, 11, 30, 12}, // A6:I6 cut to A:B, moved to K:L
    };
    EXPECT_EQ(merges, expected);
    EXPECT_EQ(r.Value(20, 1).Text(), "Question title");
}

TEST(XlsxCopyLayout, ACopyWithinOneSheetAndOverItselfKeepsItsLayout)
{
    CXlsxWorkbook book;
    CXlsxWorksheet& s = book.Worksheets(1);
    s.SetRowHeight(2, 40);
    s.SetColumnWidth(1, 25);
    s.Range("A2:C2").Merge();
    // Overlapping source and destination.
    s.Range("A1:C3").Copy(s.Range("A2"));
    EXPECT_DOUBLE_EQ(s.RowHeight(3), 40);
    EXPECT_DOUBLE_EQ(s.RowHeight(2), 40); // the destination's own height is not lowered
    EXPECT_DOUBLE_EQ(s.ColumnWidth(1), 25);
    ASSERT_EQ(s.MergedAreas().size(), 1u);
    EXPECT_EQ(s.MergedAreas()[0], (CXlsxRect{3, 1, 3, 3}));
    // A one-cell piece of a merged area is no merged area.
    s.Range("B3").Copy(s.Range("E5"));
    EXPECT_FALSE(s.Range("E5").MergeCells());
}

TEST(XlsxPageSetup, SetUpAndPrintNamesSurviveASaveAndFollowTheCopiedBlocks)
{
    TempDir dir;
    CXlsxApplication app;
    {
        CXlsxWorkbook templ;
        CXlsxPageSetup page = templ.Worksheets(1).PageSetup();
        EXPECT_FALSE(page.IsSet());
        page.SetOrientation(CXlsxPageSetup::kLandscape);
        page.SetFitToPages(1, 0);
        page.SetPrintArea("A1:K13");
        page.SetPrintTitleRows("1:5");
        templ.Worksheets(1).SetName("It's");
        templ.SaveAs(dir / "templ.xltx");
    }
    CXlsxWorksheet& templ = app.Workbooks().Add(dir / "templ.xltx").Worksheets(1);
    CXlsxPageSetup read = templ.PageSetup();
    EXPECT_EQ(read.GetOrientation(), CXlsxPageSetup::kLandscape);
    EXPECT_EQ(read.FitToPagesWide(), 1);
    EXPECT_EQ(read.FitToPagesTall(), 0);
    EXPECT_EQ(read.PrintArea(), "$A$1:$K$13");
    EXPECT_EQ(read.PrintTitleRows(), "$1:$5");

    CXlsxWorkbook& out = app.Workbooks().Add();
    CXlsxWorksheet& o = out.Worksheets(1);
    CXlsxWorksheet& own = out.Worksheets(2);
    own.PageSetup().SetOrientation(CXlsxPageSetup::kPortrait);
    templ.Range("A1:K5").Copy(o.Range("A1"));
    templ.Range("A7:K11").Copy(o.Range("A20"));
    templ.Range("A7:K11").Copy(own.Range("C3"));
    // A block outside the print area leaves the area as it is.
    templ.Range("A20:B21").Copy(o.Range("A40"));

    out.SaveAs(dir / "out.xlsx");
    auto back = CXlsxWorkbook::Open(dir / "out.xlsx");
    CXlsxPageSetup copied = back->Worksheets(1).PageSetup();
    EXPECT_EQ(copied.GetOrientation(), CXlsxPageSetup::kLandscape);
    EXPECT_EQ(copied.FitToPagesWide(), 1);
    EXPECT_EQ(copied.FitToPagesTall(), 0);
    EXPECT_EQ(copied.PrintArea(), "$A$1:$K$24");
    EXPECT_EQ(copied.PrintTitleRows(), "$1:$5");
    // A sheet with a set-up of its own keeps it; the print area still follows.
    CXlsxPageSetup kept = back->Worksheets(2).PageSetup();
    EXPECT_EQ(kept.GetOrientation(), CXlsxPageSetup::kPortrait);
    EXPECT_FALSE(kept.FitsToPages());
    EXPECT_EQ(kept.PrintArea(), "$C$3:$M$7");
    EXPECT_EQ(kept.PrintTitleRows(), "");
    EXPECT_FALSE(back->Worksheets(3).PageSetup().IsSet());

    EXPECT_THROW(copied.SetPrintArea("A1:"), CXlsxError);
    EXPECT_THROW(copied.SetPrintTitleRows("A:B"), CXlsxError);
    EXPECT_THROW(copied.SetOrientation(3), CXlsxError);
}

TEST(XlsxTextFit, LinesOfWrappedText)
{
    struct Case
    {
        const char* text;
        double width; // in digit widths
        int lines;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", 10, 1},
             {"Paris", 10, 1},
             {"one two three four", 30, 1},
             {"one two three four", 9, 2}, // "one two", "three four"
             {"one two three four", 6, 4},
             {"one\ntwo", 30, 2},                  // a line feed always breaks
             {"one\n\ntwo", 30, 3},                // an empty line counts
             {"0123456789012345678901234", 10, 3}, // a word longer than a line
             {"   leading spaces", 30, 1},
             {"\xe4\xb8\xad\xe6\x96\x87\xe4\xb8\xad\xe6\x96\x87\xe4\xb8\xad\xe6\x96\x87", 4, 3},
         })
        EXPECT_EQ(CXlsxTextFit::LineCount(c.text, c.width, 11, false), c.lines) << c.text;
    // Bold and larger letters take more room.
    EXPECT_GT(CXlsxTextFit::TextWidth("Correct rate", 11, true),
              CXlsxTextFit::TextWidth("Correct rate", 11, false));
    EXPECT_DOUBLE_EQ(CXlsxTextFit::TextWidth("0000", 22, false), 8);
}

TEST(XlsxTextFit, RowsGrowToTheirWrappedTextOnSaving)
{
    TempDir dir;
    CXlsxWorkbook book;
    CXlsxWorksheet& s = book.Worksheets(1);
    const std::string longText(40, 'x');
    const std::string words = "a long option text that needs several lines in its cell";
    s.SetColumnWidth(1, 10);
    s.Range("A1").SetValue(words); // wraps in one column
    s.Range("A1").SetWrapText(true);
    s.Range("A2").SetValue(words); // no wrap: runs over, the row stays
    s.Range("A3:C3").Merge();      // wraps in three columns: fewer lines
    s.Range("A3").SetValue(words);
    s.Range("A3").SetWrapText(true);
    s.Range("A4").SetValue("short");
    s.Range("A4").SetWrapText(true);
    s.SetRowHeight(5, 200); // higher than its text needs: kept
    s.Range("A5").SetValue(words);
    s.Range("A5").SetWrapText(true);
    s.Range("A6:A7").Merge(); // two rows high: the last one grows
    s.Range("A6").SetValue(longText + " " + longText);
    s.Range("A6").SetWrapText(true);
    book.SaveAs(dir / "fit.xlsx");

    auto back = CXlsxWorkbook::Open(dir / "fit.xlsx");
    CXlsxWorksheet& r = back->Worksheets(1);
    EXPECT_GE(r.RowHeight(1), CXlsxTextFit::LinesHeight(6, 11));
    EXPECT_DOUBLE_EQ(r.RowHeight(2), CXlsxWorksheet::kDefaultRowHeight);
    EXPECT_GT(r.RowHeight(3), CXlsxWorksheet::kDefaultRowHeight);
    EXPECT_LT(r.RowHeight(3), r.RowHeight(1));
    EXPECT_DOUBLE_EQ(r.RowHeight(4), CXlsxWorksheet::kDefaultRowHeight);
    EXPECT_DOUBLE_EQ(r.RowHeight(5), 200);
    EXPECT_DOUBLE_EQ(r.RowHeight(6), CXlsxWorksheet::kDefaultRowHeight);
    EXPECT_GE(r.RowHeight(6) + r.RowHeight(7), CXlsxTextFit::LinesHeight(8, 11));
    // A second save finds nothing more to grow.
    const double grown = r.RowHeight(1);
    back->SaveAs(dir / "again.xlsx");
    EXPECT_DOUBLE_EQ(CXlsxWorkbook::Open(dir / "again.xlsx")->Worksheets(1).RowHeight(1), grown);
}

TEST(XlsxPageSetup, PageBreaksKeepEveryChartOnOnePage)
{
    TempDir dir;
    CXlsxWorkbook book;
    CXlsxWorksheet& s = book.Worksheets(1);
    for (int c = 1; c <= 17; ++c)
        s.SetColumnWidth(c, 10);
    // A chart of 14 rows every 17 rows, as the question reports place them.
    std::vector<std::pair<int, int>> charts; // first and last row of each
    for (int block = 0; block < 12; ++block)
    {
        const int g = 7 + 17 * block;
        s.Range("A" + std::to_string(g)).SetValue("Question " + std::to_string(block + 1));
        s.SetRowHeight(g, 30);
        auto chart = std::make_unique<CXlsxChart>(CXlsxChart::kColumnClustered);
        chart->GetAnchor() = {9, g, 16, g + 13};
        s.AddChart(std::move(chart)).SetSourceData(s.Name(), {g, 1, g + 3, 1}, 2);
        charts.emplace_back(g + 1, g + 14); // below its caption in row g
    }
    CXlsxPageSetup page = s.PageSetup();
    page.SetOrientation(CXlsxPageSetup::kLandscape);
    page.SetFitToPages(1, 0);
    page.KeepChartsWhole();
    page.KeepChartsWhole(); // again: the breaks are replaced, not added
    book.SaveAs(dir / "breaks.xlsx");

    auto back = CXlsxWorkbook::Open(dir / "breaks.xlsx");
    std::vector<int> breaks; // rows that end a page
    for (pugi::xml_node brk = back->Worksheets(1).Xml().child("rowBreaks").child("brk"); brk;
         brk = brk.next_sibling("brk"))
        breaks.push_back(brk.attribute("id").as_int());
    ASSERT_GE(breaks.size(), 3u);
    EXPECT_TRUE(std::is_sorted(breaks.begin(), breaks.end()));
    for (int end : breaks)
        for (const auto& [first, last] : charts)
            EXPECT_FALSE(end >= first - 1 && end < last) << "break after row " << end;

    // Without fitting to one page wide the reader breaks the pages.
    page.SetFitToPages(0, 0);
    page.KeepChartsWhole();
    EXPECT_FALSE(s.Xml().child("rowBreaks"));
}

TEST(XlsxCopyLayout, OpenpyxlReadsTheTemplatesLayoutInEveryCopiedBlock)
{
    ASSERT_TRUE(testing_support::HasOpenpyxl()) << testing_support::kNoOpenpyxl;
    TempDir dir;
    {
        // A template laid out as the report templates are, and more: a
        // title merged and centred, a head that wraps, a merged text cell
        // aligned to the top, a number to the right, print titles and area.
        CXlsxWorkbook templ;
        CXlsxWorksheet& t = templ.Worksheets(1);
        t.SetName("Block");
        for (auto [column, width] : {std::pair{1, 30.0}, {2, 12.0}, {3, 9.0}, {4, 9.0}, {5, 11.0}})
            t.SetColumnWidth(column, width);
        t.SetRowHeight(1, 24);
        t.SetRowHeight(2, 30);
        t.Range("A1").SetValue("Title");
        t.Range("A1:E1").Merge();
        t.Range("A1").SetHorizontalAlignment(CXlsxRange::kAlignCenter);
        t.Range("A2:E2").SetWrapText(true);
        t.Range("A2:E2").SetHorizontalAlignment(CXlsxRange::kAlignCenter);
        t.Range("A2:E2").SetVerticalAlignment(CXlsxRange::kAlignCenter);
        t.Range("B3:D3").Merge();
        t.Range("B3").SetWrapText(true);
        t.Range("B3").SetVerticalAlignment(CXlsxRange::kAlignTop);
        t.Range("E3").SetHorizontalAlignment(CXlsxRange::kAlignRight);
        CXlsxPageSetup page = t.PageSetup();
        page.SetOrientation(CXlsxPageSetup::kLandscape);
        page.SetFitToPages(1, 0);
        page.SetPrintArea("A1:E3");
        page.SetPrintTitleRows("1:2");
        templ.SaveAs(dir / "templ.xltx");
    }
    {
        CXlsxApplication app;
        CXlsxWorkbook& out = app.Workbooks().Add();
        CXlsxWorksheet& templ = app.Workbooks().Add(dir / "templ.xltx").Worksheets(1);
        out.Worksheets(1).SetName("Copied");
        out.Worksheets(2).SetName("Moved");
        templ.Range("A1:E3").Copy(out.Worksheets(1).Range("A1"));
        templ.Range("A2:E3").Copy(out.Worksheets(1).Range("A10"));
        templ.Range("A3:E3").Copy(out.Worksheets(1).Range("A12"));
        templ.Range("A1:E3").Copy(out.Worksheets(2).Range("C4"));
        out.SaveAs(dir / "out.xlsx");
    }
    const auto both = testing_support::OpenpyxlLayouts({dir / "templ.xltx", dir / "out.xlsx"});
    const std::string& templ = both[0];
    const std::string& view = both[1];
    ASSERT_EQ(LayoutLines(templ, "width", "Block").size(), 5u) << templ;
    EXPECT_EQ(LayoutLines(view, "width", "Copied"), LayoutLines(templ, "width", "Block")) << view;
    // Moved two columns right, each width goes with its column.
    EXPECT_EQ(LayoutLines(view, "width", "Moved"),
              (std::set<std::string>{"C\t30", "D\t12", "E\t9", "F\t9", "G\t11"}))
        << view;
    struct Copied
    {
        const char* from;
        const char* sheet;
        const char* to;
    };
    for (const Copied& c : std::initializer_list<Copied>{{"A1:E3", "Copied", "A1:E3"},
                                                         {"A2:E3", "Copied", "A10:E11"},
                                                         {"A3:E3", "Copied", "A12:E12"},
                                                         {"A1:E3", "Moved", "C4:G6"}})
    {
        CXlsxRect from, to;
        ASSERT_TRUE(CXlsxAddress::ParseRect(c.from, from) && CXlsxAddress::ParseRect(c.to, to));
        const auto expected = BlockLayout(templ, "Block", from);
        ASSERT_GE(expected.size(), 3u) << templ;
        EXPECT_EQ(BlockLayout(view, c.sheet, to), expected) << c.from << " " << c.to << "\n"
                                                            << view;
    }
    // The set-up is the template's; the print titles and each print area
    // follow the blocks copied from within the template's.
    for (const char* sheet : {"Copied", "Moved"})
        EXPECT_EQ(LayoutLines(view, "page", sheet), LayoutLines(templ, "page", "Block")) << sheet;
    EXPECT_EQ(*LayoutLines(templ, "page", "Block").begin(), "landscape 1 0 True");
    EXPECT_EQ(LayoutLines(templ, "titles", "Block"), (std::set<std::string>{"$1:$2"}));
    EXPECT_EQ(LayoutLines(view, "titles", "Copied"), (std::set<std::string>{"$1:$2"}));
    EXPECT_EQ(LayoutLines(view, "titles", "Moved"), (std::set<std::string>{"$4:$5"}));
    EXPECT_EQ(LayoutLines(templ, "area", "Block"), (std::set<std::string>{"$A$1:$E$3"}));
    EXPECT_EQ(LayoutLines(view, "area", "Copied"), (std::set<std::string>{"$A$1:$E$12"}));
    EXPECT_EQ(LayoutLines(view, "area", "Moved"), (std::set<std::string>{"$C$4:$G$6"}));
}
