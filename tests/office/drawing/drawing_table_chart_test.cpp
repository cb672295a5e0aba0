// Tables and charts of a slide drawn into an image: the table style's parts
// and the cells' own fills and lines, merged cells, charts' bars, slices,
// areas, points, bubbles and radar series, and hostile tables and chart
// parts drawn without harm.
#include "office/drawing/CBuiltInTableStyles.h"
#include "office/drawing/CDrawingChart.h"
#include "office/drawing/CDrawingChartStyle.h"
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingPaint.h"
#include "office/drawing/CDrawingTable.h"
#include "office/drawing/CDrawingText.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/package/COpcPackage.h"
#include "tests/support/HostileWork.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace
{
const char* kA = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
const std::string kC =
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" " + std::string(kA);

const char* kTheme =
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:themeElements>
<a:clrScheme name="t"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>
<a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>
<a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2>
<a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4>
<a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/></a:accent6>
<a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme>
<a:fontScheme name="t"><a:majorFont><a:latin typeface="Liberation Sans"/></a:majorFont>
<a:minorFont><a:latin typeface="Liberation Sans"/></a:minorFont></a:fontScheme>
</a:themeElements></a:theme>)";

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

bool Near(const Rgb& a, const Rgb& b, int tolerance = 6)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The pixels of one colour in a part of the page and the box around them.
struct Blob
{
    int count = 0, left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    double Fullness() const
    {
        return count / double(std::max(1, (right - left + 1) * (bottom - top + 1)));
    }
};

// A white page of points drawn 1:1 into pixels, and the parts of a deck.
class TableChartDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 480, 360);
        m_cr = cairo_create(m_surface);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        m_themeDoc.load_string(kTheme);
        m_theme = CDrawingTheme(m_themeDoc.child("a:theme"));
        m_parts["ppt/presentation.xml"] =
            std::string("<p:presentation "
                        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" ") +
            kA + "/>";
    }
    void TearDown() override
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }

    CDrawingContext& Context()
    {
        m_package = COpcPackage::FromParts(m_parts);
        m_context.package = &m_package;
        m_context.part = "ppt/slides/slide1.xml";
        m_context.theme = &m_theme;
        m_context.colourMap = {{"bg1", "lt1"}, {"tx1", "dk1"}, {"bg2", "lt2"}, {"tx2", "dk2"}};
        return m_context;
    }

    void DrawTable(const std::string& tbl, CShapeGeometry::Rect box = {20, 20, 460, 340})
    {
        m_tableDoc.load_string(tbl.c_str());
        CDrawingTable::Draw(m_cr, m_tableDoc.child("a:tbl"), box, Context());
    }

    void DrawChart(const std::string& chartSpace, CShapeGeometry::Rect box = {0, 0, 480, 360})
    {
        m_parts["ppt/charts/chart1.xml"] = chartSpace;
        CDrawingChart::Draw(m_cr, "ppt/charts/chart1.xml", box, Context());
    }

    Rgb At(int x, int y)
    {
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

    // The pixels near `colour` in the columns from x0 to x1.
    Blob InkOf(Rgb colour, int x0 = 0, int x1 = 480)
    {
        Blob b;
        for (int y = 0; y < 360; ++y)
            for (int x = x0; x < x1; ++x)
                if (Near(At(x, y), colour, 30))
                {
                    b.count++;
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                }
        return b;
    }

    void Clear()
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
    }

    // Each red bar's height, left to right: its red pixels down each column
    // of the frame, a new bar where the count changes.
    std::vector<int> RedBarHeights()
    {
        std::vector<int> heights;
        for (int x = 0; x < 480; ++x)
        {
            int n = 0;
            for (int y = 0; y < 360; ++y)
                n += At(x, y) == Rgb{255, 0, 0};
            if (n > 0 && (heights.empty() || std::abs(n - heights.back()) > 2))
                heights.push_back(n);
        }
        return heights;
    }

    std::map<std::string, std::string> m_parts;
    COpcPackage m_package;
    pugi::xml_document m_themeDoc, m_tableDoc;
    CDrawingTheme m_theme;
    CDrawingContext m_context;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

std::string Cell(const std::string& text, const std::string& attributes = "",
                 const std::string& props = "<a:tcPr/>")
{
    return "<a:tc" + attributes + "><a:txBody><a:bodyPr/><a:p><a:r><a:t>" + text +
           "</a:t></a:r></a:p></a:txBody>" + props + "</a:tc>";
}

std::string Fill(const char* rgb)
{
    return std::string("<a:solidFill><a:srgbClr val=\"") + rgb + "\"/></a:solidFill>";
}

// Four columns of 100 points and rows of 50: cell (r, c) lies at
// x 20 + 100c, y 20 + 50r.
std::string Table(const std::string& options, const std::string& style,
                  const std::vector<std::vector<std::string>>& rows, long rowHeight = 635000)
{
    std::string xml = std::string("<a:tbl ") + kA + "><a:tblPr " + options + ">" + style +
                      "</a:tblPr><a:tblGrid>";
    for (int c = 0; c < 4; ++c)
        xml += "<a:gridCol w=\"1270000\"/>";
    xml += "</a:tblGrid>";
    for (const auto& row : rows)
    {
        xml += "<a:tr h=\"" + std::to_string(rowHeight) + "\">";
        for (const std::string& cell : row)
            xml += cell;
        xml += "</a:tr>";
    }
    return xml + "</a:tbl>";
}

std::vector<std::vector<std::string>> Plain(int rows)
{
    std::vector<std::vector<std::string>> out(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            out[r].push_back(Cell("r" + std::to_string(r) + "c" + std::to_string(c)));
    return out;
}

// The centre of cell (r, c) in pixels.
int X(int c)
{
    return 20 + 100 * c + 50;
}
int Y(int r)
{
    return 20 + 50 * r + 25;
}

TEST_F(TableChartDrawing, TableStyleOfTheFileAppliesItsPartsInOrder)
{
    // Each part its own colour, so the one that wins shows in each cell.
    m_parts["ppt/tableStyles.xml"] = std::string("<a:tblStyleLst ") + kA +
                                     " def=\"{X}\"><a:tblStyle styleId=\"{AB}\" styleName=\"t\">"
                                     "<a:wholeTbl><a:tcStyle><a:fill>" +
                                     Fill("00FF00") +
                                     "</a:fill></a:tcStyle></a:wholeTbl>"
                                     "<a:band1H><a:tcStyle><a:fill>" +
                                     Fill("0000FF") +
                                     "</a:fill></a:tcStyle></a:band1H>"
                                     "<a:band1V><a:tcStyle><a:fill>" +
                                     Fill("00FFFF") +
                                     "</a:fill></a:tcStyle></a:band1V>"
                                     "<a:firstCol><a:tcStyle><a:fill>" +
                                     Fill("808080") +
                                     "</a:fill></a:tcStyle></a:firstCol>"
                                     "<a:lastRow><a:tcStyle><a:fill>" +
                                     Fill("FF00FF") +
                                     "</a:fill></a:tcStyle></a:lastRow>"
                                     "<a:firstRow><a:tcStyle><a:fill>" +
                                     Fill("FF0000") +
                                     "</a:fill></a:tcStyle></a:firstRow>"
                                     "</a:tblStyle></a:tblStyleLst>";
    auto rows = Plain(6);
    rows[3][3] = Cell("own", "", "<a:tcPr>" + Fill("FFFF00") + "</a:tcPr>");
    rows[4][3] = Cell("none", "", "<a:tcPr><a:noFill/></a:tcPr>");
    DrawTable(Table(R"(firstRow="1" lastRow="1" firstCol="1" bandRow="1" bandCol="1")",
                    "<a:tableStyleId>{AB}</a:tableStyleId>", rows));
    struct Case
    {
        int r, c;
        Rgb want;
        const char* why;
    } cases[] = {
        {0, 0, {255, 0, 0}, "the first row wins over the first column"},
        {0, 2, {255, 0, 0}, "the first row stands outside the bands"},
        {1, 0, {128, 128, 128}, "the first column wins over the bands"},
        {1, 1, {0, 0, 255}, "row bands come after column bands"},
        {2, 1, {0, 255, 255}, "an even row shows the column band"},
        {2, 2, {0, 255, 0}, "second bands of both kinds leave the whole table's fill"},
        {3, 3, {255, 255, 0}, "the cell's own fill wins"},
        {4, 3, {255, 255, 255}, "the cell's own noFill leaves the page"},
        {5, 1, {255, 0, 255}, "the last row wins over the bands"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(At(X(k.c), Y(k.r)), k.want) << k.why;
}

TEST_F(TableChartDrawing, MergedCellIsFilledOnceOverItsSpanAndCoveredCellsAreNotDrawn)
{
    auto rows = Plain(3);
    rows[0][1] =
        Cell("wide", R"( gridSpan="2" rowSpan="2")", "<a:tcPr>" + Fill("FFFF00") + "</a:tcPr>");
    rows[0][2] = Cell("hidden", R"( hMerge="1")", "<a:tcPr>" + Fill("FF0000") + "</a:tcPr>");
    rows[1][1] = Cell("hidden", R"( vMerge="1")", "<a:tcPr>" + Fill("FF0000") + "</a:tcPr>");
    rows[1][2] =
        Cell("hidden", R"( hMerge="1" vMerge="1")", "<a:tcPr>" + Fill("FF0000") + "</a:tcPr>");
    DrawTable(Table("", "", rows));
    for (auto [r, c] : {std::pair{0, 1}, {0, 2}, {1, 1}, {1, 2}})
        EXPECT_EQ(At(X(c), Y(r)), (Rgb{255, 255, 0})) << r << "," << c;
    // Between the merged slots no gap is left.
    EXPECT_EQ(At(220, 70), (Rgb{255, 255, 0}));
    EXPECT_EQ(At(X(3), Y(0)), (Rgb{255, 255, 255}));
}

TEST_F(TableChartDrawing, DefaultBuiltInStyleDrawsHeaderInAccentAndBands)
{
    // No tableStyles.xml at all: the built-in style is the program's own.
    DrawTable(Table(R"(firstRow="1" bandRow="1")",
                    "<a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId>",
                    Plain(4)));
    EXPECT_TRUE(Near(At(X(1), Y(0)), {79, 129, 189})) << At(X(1), Y(0));
    const Rgb band = At(X(1), Y(1)), plain = At(X(1), Y(2));
    EXPECT_FALSE(Near(band, plain)) << band << " " << plain;
    // Both are the accent lightened: blue above red and green.
    EXPECT_GT(band.b, band.r);
    EXPECT_GT(plain.b, plain.r);
    EXPECT_GT(plain.r, band.r) << "the band is the deeper tint";
    EXPECT_EQ(At(X(1), Y(3)), band);
}

TEST_F(TableChartDrawing, CellLinesAndStyleRulesAreDrawn)
{
    auto rows = Plain(3);
    rows[1][1] =
        Cell("x", "", "<a:tcPr><a:lnB w=\"50800\">" + Fill("FF0000") + "</a:lnB></a:tcPr>");
    DrawTable(
        Table("", "<a:tableStyleId>{5940675A-B579-460E-94D1-54222C63F5DA}</a:tableStyleId>", rows));
    // The grid style's thin dark rule between cells, and the cell's own
    // thick red line on its bottom edge, over the rule of the cell below.
    EXPECT_LT(At(119, Y(0)).r + At(120, Y(0)).r, 300) << At(119, Y(0)) << At(120, Y(0));
    EXPECT_EQ(At(X(1), 120), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(X(1), 118), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(X(1), 110), (Rgb{255, 255, 255}));
}

TEST_F(TableChartDrawing, CellsWithoutLinesMeetWithoutASeam)
{
    // Blue cells whose own side lines are none (w="0", no fill) under a
    // style with white inner rules, their edges part way across pixels:
    // no pale line shows between them.
    const std::string props = "<a:tcPr><a:lnL w=\"0\"><a:noFill/></a:lnL><a:lnR w=\"0\">"
                              "<a:noFill/></a:lnR>" +
                              Fill("0000FF") + "</a:tcPr>";
    std::vector<std::vector<std::string>> rows(1);
    for (int c = 0; c < 4; ++c)
        rows[0].push_back(Cell("", "", props));
    DrawTable(Table("firstRow=\"1\"",
                    "<a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId>",
                    rows),
              {20.4, 20, 420.4, 340});
    for (int x : {120, 220, 320})
        EXPECT_TRUE(Near(At(x, Y(0)), Rgb{0, 0, 255})) << x << ": " << At(x, Y(0));
}

TEST_F(TableChartDrawing, MergedCellTextIsDrawnOnceAndRowsGrowToTheirText)
{
    auto rows = Plain(2);
    // Large black text: its ink shows where it is drawn.
    const std::string big = "<a:txBody><a:bodyPr/><a:p><a:r><a:rPr sz=\"2400\"><a:solidFill>"
                            "<a:srgbClr val=\"000000\"/></a:solidFill></a:rPr><a:t>MMMMMMMMMMMM"
                            "</a:t></a:r></a:p></a:txBody><a:tcPr/>";
    for (auto& row : rows)
        for (auto& cell : row)
            cell = "<a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody><a:tcPr/></a:tc>";
    rows[0][0] = "<a:tc gridSpan=\"4\">" + big + "</a:tc>";
    rows[0][1] = rows[0][2] = rows[0][3] = "<a:tc hMerge=\"1\">" + big + "</a:tc>";
    DrawTable(Table("", "", rows));
    auto ink = [&](int x0, int x1, int y0, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y).r < 128;
        return n;
    };
    // Twelve wide letters run across the merged span, drawn once: the
    // covered cells' copies would darken the right-hand columns too.
    EXPECT_GT(ink(30, 120, 20, 70), 0);
    EXPECT_GT(ink(130, 220, 20, 70), 0);
    EXPECT_EQ(ink(400, 460, 20, 70), 0);

    // A 2-point row holding 24-point text grows to hold it: its fill
    // reaches well below the row's own height.
    const std::string grown = "<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:rPr sz=\"2400\"/><a:t>M"
                              "</a:t></a:r></a:p></a:txBody><a:tcPr>" +
                              Fill("00FF00") + "</a:tcPr></a:tc>";
    const std::string one = Table("", "", {{grown, grown, grown, grown}}, 25400);
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    DrawTable(one);
    EXPECT_EQ(At(X(1) + 40, 20 + 25), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(X(1) + 40, 20 + 60), (Rgb{255, 255, 255}));
}

// A cell's line spacing above 100 % adds to its first line as to the
// others, as LibreOffice lays cells out: text centred in its row moves down
// by half of what it adds.
TEST_F(TableChartDrawing, ACellsFirstLineTakesItsProportionalSpacing)
{
    auto inkTop = [&](const std::string& pPr)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        const std::string tbl =
            std::string("<a:tbl ") + kA +
            "><a:tblPr/><a:tblGrid><a:gridCol w='1270000'/></a:tblGrid><a:tr h='635000'><a:tc>"
            "<a:txBody><a:bodyPr/><a:p>" +
            pPr +
            "<a:r><a:rPr sz='1800'><a:solidFill><a:srgbClr val='000000'/></a:solidFill>"
            "<a:latin typeface='DejaVu Sans'/></a:rPr><a:t>Row</a:t></a:r></a:p></a:txBody>"
            "<a:tcPr anchor='ctr'/></a:tc></a:tr></a:tbl>";
        // Three pixels a point.
        cairo_save(m_cr);
        cairo_scale(m_cr, 3, 3);
        DrawTable(tbl, {0, 0, 100, 50});
        cairo_restore(m_cr);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 300; ++x)
                if (At(x, y).r < 128)
                    return y;
        return -1;
    };
    const int single = inkTop("");
    ASSERT_GE(single, 0);
    // 15 % of a line of DejaVu Sans (1.164 of its size), halved.
    EXPECT_NEAR(inkTop("<a:pPr><a:lnSpc><a:spcPct val='115000'/></a:lnSpc></a:pPr>") - single,
                3 * 0.15 * 18 * 1.164 / 2, 1.5);
}

// Text turned in its cell (a:tcPr vert) runs down the row, which grows to
// its whole length rather than breaking it letter by letter.
TEST_F(TableChartDrawing, TurnedCellTextGrowsItsRow)
{
    for (const char* vert : {"vert", "vert270", "eaVert"})
    {
        SCOPED_TRACE(vert);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        // Four 24-point capitals, some 80 points long, in a 2-point row.
        const std::string cell =
            "<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:rPr sz=\"2400\"><a:solidFill>"
            "<a:srgbClr val=\"000000\"/></a:solidFill></a:rPr><a:t>MMMM</a:t></a:r></a:p>"
            "</a:txBody><a:tcPr vert=\"" +
            std::string(vert) + "\">" + Fill("00FF00") + "</a:tcPr></a:tc>";
        DrawTable(Table("", "", {{cell, cell, cell, cell}}, 25400));
        EXPECT_TRUE(Near(At(X(0) + 45, 20 + 80), Rgb{0, 255, 0})) << "the row grew";
        int top = 360, bottom = -1, left = 480, right = -1;
        for (int y = 20; y < 360; ++y)
            for (int x = 20; x < 120; ++x)
                if (At(x, y).r < 128 && At(x, y).g < 128)
                {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        ASSERT_GE(bottom, top);
        EXPECT_GT(bottom - top, 2 * (right - left)) << "one turned line";
    }
}

// Rows stored shorter than their text (h="0", as some writers leave them)
// grow to their fonts' own ascent and descent and the cell's margins, as
// the office suite grows them (its figures at 960 pixels to a 720-point
// slide); a row taller than its text keeps its height.
TEST_F(TableChartDrawing, RowsGrowToTheirFontsHeight)
{
    const struct
    {
        long stored;         // EMU
        int size;            // hundredths of a point
        const char* margins; // a:tcPr attributes
        double height;       // points
        const char* why;
    } rows[] = {
        {0, 1400, "", 22.9, "14 pt: 30.5 pixels in the office suite's drawing"},
        {0, 2400, "", 34.1, "24 pt: 45.5 pixels"},
        {0, 1000, " marT='0' marB='0'", 11.25, "10 pt without margins: 15 pixels"},
        {457200, 2400, "", 36, "a row taller than its text"},
    };
    std::string tbl =
        std::string("<a:tbl ") + kA + "><a:tblPr/><a:tblGrid><a:gridCol w='1270000'/></a:tblGrid>";
    const char* fills[] = {"FF0000", "00FF00"};
    int k = 0;
    for (const auto& r : rows)
        tbl += "<a:tr h='" + std::to_string(r.stored) +
               "'><a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:rPr sz='" + std::to_string(r.size) +
               "'><a:latin typeface='Liberation Sans'/></a:rPr><a:t>Row</a:t></a:r></a:p>"
               "</a:txBody><a:tcPr" +
               r.margins + ">" + Fill(fills[k++ % 2]) + "</a:tcPr></a:tc></a:tr>";
    tbl += "</a:tbl>";
    // Three pixels a point, the table at the top left.
    cairo_scale(m_cr, 3, 3);
    DrawTable(tbl, {0, 0, 100, 120});
    double top = 0;
    k = 0;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.why);
        // The row's fill runs down the right-hand edge, clear of the text.
        const Rgb fill = k++ % 2 ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
        int y = static_cast<int>(top * 3) + 2;
        while (y < 360 && Near(At(290, y), fill, 40))
            ++y;
        EXPECT_NEAR(y / 3.0 - top, r.height, 0.5);
        top = y / 3.0;
    }
}

TEST_F(TableChartDrawing, HostileTablesDrawInBoundedTimeWithoutHarm)
{
    std::string wideGrid = std::string("<a:tbl ") + kA + "><a:tblGrid>";
    for (int c = 0; c < 20000; ++c)
        wideGrid += "<a:gridCol w=\"12700\"/>";
    wideGrid += "</a:tblGrid><a:tr h=\"12700\">" + Cell("x", R"( gridSpan="2000000000")") +
                "</a:tr></a:tbl>";
    const std::string cases[] = {
        // a span past the grid, and a row span of a billion rows
        Table("", "",
              {{Cell("a", R"( gridSpan="99")"), Cell("b", R"( rowSpan="1000000000")")},
               {Cell("c", R"( rowSpan="-5" gridSpan="-3")")}}),
        // no columns at all
        std::string("<a:tbl ") + kA + "><a:tblGrid/><a:tr h=\"100\">" + Cell("x") +
            "</a:tr></a:tbl>",
        // no rows, and no table element
        std::string("<a:tbl ") + kA + "><a:tblGrid><a:gridCol w=\"100\"/></a:tblGrid></a:tbl>",
        "<nothing/>",
        // sizes past any page, negative sizes, a style that is not there
        std::string("<a:tbl ") + kA +
            "><a:tblPr firstRow=\"1\"><a:tableStyleId>{nope}</a:tableStyleId></a:tblPr>"
            "<a:tblGrid><a:gridCol w=\"99999999999999999\"/><a:gridCol w=\"-5\"/></a:tblGrid>"
            "<a:tr h=\"-1e300\">" +
            Cell("x") + Cell("y") + Cell("z") + "</a:tr></a:tbl>",
        // a very wide grid of one cell spanning it all
        wideGrid,
    };
    for (const std::string& tbl : cases)
        DrawTable(tbl);
    EXPECT_EQ(cairo_status(m_cr), CAIRO_STATUS_SUCCESS);
}

TEST_F(TableChartDrawing, BuiltInStylesAreFoundByIdInAnyCase)
{
    EXPECT_TRUE(
        CBuiltInTableStyles::Find("{5c22544a-7ee6-4342-b048-85bdc9fd1c3a}").child("a:firstRow"));
    EXPECT_TRUE(
        CBuiltInTableStyles::Find("{5940675A-B579-460E-94D1-54222C63F5DA}").child("a:wholeTbl"));
    EXPECT_FALSE(CBuiltInTableStyles::Find("{00000000-0000-0000-0000-000000000000}"));
}

// A chart part with one group of series, each with its values and the
// colour given.
std::string Chart(const std::string& group, const std::string& extra = "")
{
    return "<c:chartSpace " + kC + "><c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea>" + group +
           extra + "</c:plotArea></c:chart></c:chartSpace>";
}

std::string Series(int index, const std::vector<double>& values, const char* rgb,
                   const std::string& more = "")
{
    std::string xml = "<c:ser><c:idx val=\"" + std::to_string(index) + "\"/><c:order val=\"" +
                      std::to_string(index) + "\"/><c:spPr>" + Fill(rgb) + "</c:spPr>" + more +
                      "<c:val><c:numRef><c:f>S!A1</c:f><c:numCache><c:ptCount val=\"" +
                      std::to_string(values.size()) + "\"/>";
    for (size_t k = 0; k < values.size(); ++k)
        xml += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>" + std::to_string(values[k]) +
               "</c:v></c:pt>";
    return xml + "</c:numCache></c:numRef></c:val></c:ser>";
}

TEST_F(TableChartDrawing, BarHeightsFollowTheirValues)
{
    DrawChart(Chart("<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>" +
                    Series(0, {1, 2, 4}, "FF0000") + "<c:gapWidth val=\"100\"/></c:barChart>"));
    const std::vector<int> heights = RedBarHeights();
    ASSERT_EQ(heights.size(), 3u);
    // Whole pixels only: each height may lose up to one to the bar's edge.
    EXPECT_NEAR(heights[1], 2.0 * heights[0], 3);
    EXPECT_NEAR(heights[2], 4.0 * heights[0], 5);
}

TEST_F(TableChartDrawing, SecondGroupStandsOnItsOwnValueAxis)
{
    // Red bars of 1 and 2 on the left axis, a blue line of 100 and 200 on
    // its own axis on the right: each point meets its bar's top. Drawn
    // on the bars' axis the line would run off the plot.
    const std::string axes =
        "<c:catAx><c:axId val=\"1\"/><c:crossAx val=\"2\"/></c:catAx>"
        "<c:valAx><c:axId val=\"2\"/><c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx>"
        "<c:valAx><c:axId val=\"4\"/><c:axPos val=\"r\"/><c:crossAx val=\"3\"/>"
        "<c:crosses val=\"max\"/></c:valAx>"
        "<c:catAx><c:axId val=\"3\"/><c:delete val=\"1\"/><c:crossAx val=\"4\"/></c:catAx>";
    DrawChart(
        Chart("<c:barChart><c:barDir val=\"col\"/>" + Series(0, {1, 2}, "FF0000") +
                  "<c:gapWidth val=\"50\"/><c:axId val=\"1\"/><c:axId val=\"2\"/>"
                  "</c:barChart><c:lineChart>" +
                  Series(1, {100, 200}, "0000FF", "<c:marker><c:symbol val=\"none\"/></c:marker>") +
                  "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>",
              axes));
    // Each bar's middle column and its top; then the blue line there.
    auto redTop = [&](int x)
    {
        for (int y = 0; y < 360; ++y)
            if (At(x, y) == Rgb{255, 0, 0})
                return y;
        return -1;
    };
    std::vector<std::pair<int, int>> bars; // middle column, top row
    for (int x = 0, first = -1; x < 480; ++x)
        if (redTop(x) >= 0 && first < 0)
            first = x;
        else if (redTop(x) < 0 && first >= 0)
        {
            bars.push_back({(first + x) / 2, redTop((first + x) / 2)});
            first = -1;
        }
    ASSERT_EQ(bars.size(), 2u);
    for (auto [x, top] : bars)
    {
        // The line's end covers its last column only in part.
        int blue = -1;
        for (int y = 0; y < 360 && blue < 0; ++y)
            for (int dx = -3; dx <= 0 && blue < 0; ++dx)
                if (At(x + dx, y) == Rgb{0, 0, 255})
                    blue = y;
        EXPECT_NEAR(blue, top, 3) << "at column " << x;
    }
}

TEST_F(TableChartDrawing, ValueAxisLeavesOutZeroOnlyForDataFarFromIt)
{
    // Bars of 112 and 124 stand on an axis from 106 to 126, as the office
    // suite ranges them: heights as 6 to 18; bars of 95 and 100 on one
    // from 92 (half their span below them, on a step) to 101 (a step above
    // the top bar), as LibreOffice ranges them. Bars of 60 and 124 (and any
    // axis whose c:min says 0) start at zero.
    struct Case
    {
        double low, high;
        std::string scaling;
        double ratio;
    };
    const Case cases[] = {{112, 124, "", 18.0 / 6},
                          {95, 100, "", 8.0 / 3},
                          {60, 124, "", 124.0 / 60},
                          {112, 124, "<c:scaling><c:min val=\"0\"/></c:scaling>", 124.0 / 112}};
    for (const Case& c : cases)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart(Chart("<c:barChart><c:barDir val=\"col\"/>" +
                            Series(0, {c.low, c.high}, "FF0000") + "</c:barChart>",
                        "<c:catAx/><c:valAx>" + c.scaling + "</c:valAx>"));
        const std::vector<int> heights = RedBarHeights();
        ASSERT_EQ(heights.size(), 2u) << c.low;
        EXPECT_NEAR(double(heights[1]) / heights[0], c.ratio, 0.1) << c.low;
    }
}

TEST_F(TableChartDrawing, StackedAndHorizontalBarsAndPieSlices)
{
    // Stacked bars: the second series sits on the first.
    DrawChart(Chart("<c:barChart><c:barDir val=\"bar\"/><c:grouping val=\"stacked\"/>" +
                    Series(0, {2}, "FF0000") + Series(1, {2}, "0000FF") + "</c:barChart>"));
    int red = 0, blue = 0, redEnd = 0, blueStart = 480;
    for (int x = 0; x < 480; ++x)
    {
        Rgb c = At(x, 180);
        if (c == Rgb{255, 0, 0})
            red++, redEnd = x;
        if (c == Rgb{0, 0, 255})
            blue++, blueStart = std::min(blueStart, x);
    }
    EXPECT_GT(red, 20);
    EXPECT_NEAR(red, blue, 2);
    EXPECT_LE(std::abs(blueStart - redEnd), 2) << "the blue bar starts where the red one ends";

    // A pie of a quarter and three quarters from twelve o'clock: the
    // quarter lies top right, its own colour from the point's properties.
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    DrawChart(Chart("<c:pieChart><c:varyColors val=\"1\"/>" +
                    Series(0, {1, 3}, "00FF00",
                           "<c:dPt><c:idx val=\"0\"/><c:spPr>" + Fill("FF0000") +
                               "</c:spPr></c:dPt><c:dPt><c:idx val=\"1\"/><c:spPr>" +
                               Fill("0000FF") + "</c:spPr></c:dPt>") +
                    "<c:firstSliceAng val=\"0\"/></c:pieChart>"));
    EXPECT_EQ(At(240 + 60, 180 - 60), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(240 - 60, 180 - 60), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(240 + 60, 180 + 60), (Rgb{0, 0, 255}));
}

TEST_F(TableChartDrawing, APieKeepsRoomBesideItForALabelThatWouldStandOutside)
{
    // A pie of one colour whose tenth, on the left below nine o'clock,
    // shows its share at 24 points by best fit; mirrored, that tenth
    // lies on the right. The label is settled on a pie of under half the
    // size, where it does not fit its slice, so the pie moves over to keep
    // room for it outside, though at full size it fits inside. The frame
    // is wider than high, so the pie keeps its size.
    auto pie = [&](const std::vector<double>& values, int labelled, bool label)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        const std::string dLbls =
            label ? "<c:dLbls><c:dLbl><c:idx val=\"" + std::to_string(labelled) +
                        "\"/><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"2400\"/></a:pPr>"
                        "</a:p></c:txPr><c:dLblPos val=\"bestFit\"/><c:showPercent "
                        "val=\"1\"/></c:dLbl><c:showPercent val=\"0\"/></c:dLbls>"
                  : "";
        DrawChart(Chart("<c:pieChart><c:varyColors val=\"0\"/>" +
                        Series(0, values, "FF0000", dLbls) +
                        "<c:firstSliceAng val=\"0\"/></c:pieChart>"));
        // The pie's red run across its middle row.
        int left = 480, right = -1;
        for (int x = 0; x < 480; ++x)
            if (At(x, 180) == Rgb{255, 0, 0})
                left = std::min(left, x), right = std::max(right, x);
        return std::make_pair((left + right) / 2.0, right - left);
    };
    const auto [middle, width] = pie({14, 5, 3, 8}, 2, false);
    EXPECT_GT(width, 300);
    EXPECT_NEAR(middle, 240, 2);
    const auto [leftMiddle, leftWidth] = pie({14, 5, 3, 8}, 2, true);
    EXPECT_GT(leftMiddle, 240 + 12) << "room on the left";
    EXPECT_NEAR(leftWidth, width, 2);
    const auto [rightMiddle, rightWidth] = pie({8, 3, 5, 14}, 1, true);
    EXPECT_LT(rightMiddle, 240 - 12) << "room on the right";
    EXPECT_NEAR(rightWidth, width, 2);
}

// A series of points at x values `xs` with values `ys` (and bubble sizes),
// drawn as markers of its colour without a line.
std::string XySeries(int index, const std::vector<double>& xs, const std::vector<double>& ys,
                     const char* rgb, const std::vector<double>& sizes = {})
{
    auto cache = [](const char* name, const std::vector<double>& values)
    {
        std::string xml = std::string("<") + name + "><c:numRef><c:numCache>";
        for (size_t k = 0; k < values.size(); ++k)
            xml += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>" + std::to_string(values[k]) +
                   "</c:v></c:pt>";
        return xml + "</c:numCache></c:numRef></" + name + ">";
    };
    return "<c:ser><c:idx val=\"" + std::to_string(index) + "\"/><c:spPr>" + Fill(rgb) +
           "<a:ln><a:noFill/></a:ln></c:spPr><c:marker><c:symbol val=\"square\"/><c:size "
           "val=\"6\"/></c:marker>" +
           cache("c:xVal", xs) + cache("c:yVal", ys) +
           (sizes.empty() ? "" : cache("c:bubbleSize", sizes)) + "</c:ser>";
}

const char* kXyAxes = "<c:valAx><c:axPos val=\"b\"/></c:valAx><c:valAx><c:axPos val=\"l\"/>"
                      "</c:valAx>";

TEST_F(TableChartDrawing, AreasStackOrOverlapFirstSeriesInFront)
{
    // Stacked: the blue area sits on the red one, as tall as it.
    DrawChart(Chart("<c:areaChart><c:grouping val=\"stacked\"/>" + Series(0, {2, 2}, "FF0000") +
                    Series(1, {2, 2}, "0000FF") + "</c:areaChart>"));
    int red = 0, blue = 0, redTop = 360, blueBottom = 0;
    for (int y = 0; y < 360; ++y)
    {
        Rgb c = At(240, y);
        if (c == Rgb{255, 0, 0})
            red++, redTop = std::min(redTop, y);
        if (c == Rgb{0, 0, 255})
            blue++, blueBottom = y;
    }
    EXPECT_GT(red, 20);
    EXPECT_NEAR(red, blue, 2);
    EXPECT_LE(std::abs(redTop - blueBottom), 2) << "the blue area starts where the red one ends";

    // Standard: each from the axis; the smaller first series in front.
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    DrawChart(Chart("<c:areaChart>" + Series(0, {1, 1}, "FF0000") + Series(1, {2, 2}, "0000FF") +
                    "</c:areaChart>"));
    red = blue = 0;
    for (int y = 0; y < 360; ++y)
    {
        red += At(240, y) == Rgb{255, 0, 0};
        blue += At(240, y) == Rgb{0, 0, 255};
    }
    EXPECT_GT(red, 20);
    EXPECT_NEAR(red, blue, 2);
}

TEST_F(TableChartDrawing, ScatterPointsAndBubblesStandAtTheirValues)
{
    // Markers at x 1, 2 and 4 on one height: the gaps between them are
    // as one to two.
    DrawChart(Chart("<c:scatterChart>" + XySeries(0, {1, 2, 4}, {3, 3, 3}, "FF0000") +
                        "</c:scatterChart>",
                    kXyAxes));
    auto runs = [&](const Rgb& colour)
    {
        std::vector<std::pair<int, int>> found; // each run's first and last column
        for (int x = 0; x < 480; ++x)
        {
            bool in = false;
            for (int y = 0; y < 360 && !in; ++y)
                in = At(x, y) == colour;
            if (in && (found.empty() || found.back().second < x - 1))
                found.push_back({x, x});
            else if (in)
                found.back().second = x;
        }
        return found;
    };
    std::vector<std::pair<int, int>> markers = runs({255, 0, 0});
    ASSERT_EQ(markers.size(), 3u);
    auto middle = [](std::pair<int, int> r) { return (r.first + r.second) / 2.0; };
    EXPECT_NEAR(middle(markers[2]) - middle(markers[1]),
                2 * (middle(markers[1]) - middle(markers[0])), 2);

    // Bubbles of sizes 1 and 4: areas in proportion, so twice as wide
    // (each side's smoothed pixel is not the bubble's colour).
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    DrawChart(Chart("<c:bubbleChart>" + XySeries(0, {1, 3}, {2, 2}, "0000FF", {1, 4}) +
                        "</c:bubbleChart>",
                    kXyAxes));
    std::vector<std::pair<int, int>> bubbles = runs({0, 0, 255});
    ASSERT_EQ(bubbles.size(), 2u);
    auto width = [](std::pair<int, int> r) { return r.second - r.first + 2; };
    EXPECT_NEAR(width(bubbles[1]), 2 * width(bubbles[0]), 2);
    EXPECT_LT(middle(bubbles[0]), middle(bubbles[1]));
}

TEST_F(TableChartDrawing, RadarSeriesReachOutInProportionToTheirValues)
{
    // Four spokes; blue at half red's reach in front of it, so up the
    // middle column red shows as much as blue does.
    DrawChart(Chart("<c:radarChart><c:radarStyle val=\"filled\"/>" +
                    Series(0, {4, 4, 4, 4}, "FF0000") + Series(1, {2, 2, 2, 2}, "0000FF") +
                    "</c:radarChart>"));
    int red = 0, blue = 0, firstBlue = -1, lastRed = -1;
    for (int y = 0; y < 360; ++y)
    {
        Rgb c = At(240, y);
        red += c == Rgb{255, 0, 0};
        blue += c == Rgb{0, 0, 255};
        if (c == Rgb{0, 0, 255} && firstBlue < 0)
            firstBlue = y;
        if (c == Rgb{255, 0, 0})
            lastRed = y;
    }
    EXPECT_GT(blue, 20);
    EXPECT_NEAR(red, blue, 3);
    EXPECT_GT(lastRed, firstBlue) << "red reaches below the blue as well as above it";
}

TEST_F(TableChartDrawing, RadarFillsItsFrameWithItsLabelsAtTheSpokesEnds)
{
    // Five spokes, the top and lowest at their full reach, and 20-point
    // category labels: rings and labels together fill the frame's height,
    // as much room above as below, each label standing off its spoke's end
    // by a sixth or so of the radius.
    std::string cats = "<c:cat><c:strRef><c:strCache>";
    for (int p = 0; p < 5; ++p)
        cats += "<c:pt idx=\"" + std::to_string(p) + "\"><c:v>Mm</c:v></c:pt>";
    cats += "</c:strCache></c:strRef></c:cat>";
    DrawChart("<c:chartSpace " + kC +
              "><c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea><c:radarChart>" +
              Series(0, {5, 1, 5, 5, 1}, "FF0000", cats) +
              "</c:radarChart><c:catAx/><c:valAx><c:delete val=\"1\"/></c:valAx></c:plotArea>"
              "</c:chart><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"2000\"/></a:pPr></a:p>"
              "</c:txPr></c:chartSpace>");
    const Blob rings = InkOf({255, 0, 0}), labels = InkOf({0, 0, 0});
    ASSERT_GT(rings.count, 0);
    ASSERT_GT(labels.count, 0);
    // The top spoke's end and the lowest corners: r (1 + cos 36 degrees).
    const double radius = (rings.bottom - rings.top) / (1 + std::cos(std::acos(-1.0) / 5));
    EXPECT_GT(labels.bottom - labels.top, 300) << "the radar leaves its frame empty";
    EXPECT_NEAR(labels.top, 360 - labels.bottom, 8) << "the radar stands off the middle";
    // The top label's capitals, 14 points high, stand on its box's foot.
    EXPECT_NEAR(rings.top - labels.top, 0.15 * radius + 14, 5) << "radius " << radius;
}

TEST_F(TableChartDrawing, ChartDetailsFollowTheFile)
{
    auto blob = [&](Rgb colour, int x0, int x1) { return InkOf(colour, x0, x1); };
    auto clear = [&] { Clear(); };
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};

    // A legend beside stacked columns lists the series upwards, as they stack.
    DrawChart(Chart("<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"stacked\"/>" +
                        Series(0, {2}, "FF0000") + Series(1, {2}, "0000FF") + "</c:barChart>",
                    "</c:plotArea><c:legend><c:legendPos val=\"r\"/></c:legend><c:plotArea>"));
    const Blob redKey = blob(red, 400, 480), blueKey = blob(blue, 400, 480);
    ASSERT_GT(redKey.count, 0);
    ASSERT_GT(blueKey.count, 0);
    EXPECT_LT(blueKey.top, redKey.top) << "the second series is listed first";

    // Series that name no marker symbol take the automatic ones in turn:
    // a square, then a diamond, which fills half its box.
    clear();
    const std::string marker = "<c:marker><c:size val=\"24\"/></c:marker>";
    DrawChart(Chart("<c:lineChart><c:marker val=\"1\"/>" + Series(0, {3}, "FF0000", marker) +
                    Series(1, {1}, "0000FF", marker) + "</c:lineChart>"));
    EXPECT_GT(blob(red, 0, 480).Fullness(), 0.9);
    EXPECT_LT(blob(blue, 0, 480).Fullness(), 0.7);

    // A dashed gridline is drawn in dashes.
    clear();
    DrawChart(Chart("<c:barChart>" + Series(0, {1}, "FF0000") + "</c:barChart>",
                    "<c:valAx><c:majorGridlines><c:spPr><a:ln w=\"25400\">" + Fill("00FF00") +
                        "<a:prstDash val=\"dash\"/></a:ln></c:spPr></c:majorGridlines>"
                        "</c:valAx>"));
    // The most dashes any row shows.
    int runs = 0;
    for (int y = 0; y < 360; ++y)
    {
        int row = 0;
        for (int x = 1; x < 480; ++x)
            row += Near(At(x, y), green, 30) && !Near(At(x - 1, y), green, 30);
        runs = std::max(runs, row);
    }
    EXPECT_GT(runs, 10);

    // With no size of its own a title is a fifth larger than the chart's
    // text where the chart names a size.
    auto titleHeight = [&](const std::string& chartText)
    {
        clear();
        DrawChart("<c:chartSpace " + kC + "><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>HHH" +
                  "</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea/></c:chart>" +
                  chartText + "</c:chartSpace>");
        const Blob ink = blob({0, 0, 0}, 0, 480);
        return ink.bottom - ink.top + 1;
    };
    const int plain = titleHeight("");
    const int sized = titleHeight(
        "<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"2000\"/></a:pPr></a:p></c:txPr>");
    EXPECT_NEAR(sized, plain * 24.0 / 18, 2);
}

TEST_F(TableChartDrawing, DataLabelsShowTheKeyAndStayInsideTheFrame)
{
    // Bars labelled with their category, series and value and the series'
    // key, the longer reaching the plot's end, in a frame of 240 points:
    // the labels are broken into lines and kept in the frame, each with a
    // red key standing apart from its bar.
    const std::string labels = "<c:dLbls><c:showLegendKey val=\"1\"/><c:showVal val=\"1\"/>"
                               "<c:showCatName val=\"1\"/><c:showSerName val=\"1\"/></c:dLbls>"
                               "<c:tx><c:v>A series of a long name</c:v></c:tx>";
    DrawChart(Chart("<c:barChart><c:barDir val=\"bar\"/>" + Series(0, {4, 10}, "FF0000", labels) +
                    "</c:barChart>"),
              {0, 0, 240, 360});
    int inkOutside = 0, keyEdges = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 20; x < 480; ++x)
        {
            // The frame cuts what runs out of it: nothing may reach its edge.
            inkOutside += x >= 239 && At(x, y) != Rgb{255, 255, 255};
            // Bars begin at the plot's left; red begun further right is a key.
            keyEdges += Near(At(x, y), {255, 0, 0}, 40) && Near(At(x - 2, y), {255, 255, 255}, 10);
        }
    EXPECT_EQ(inkOutside, 0) << "a label is cut at the frame's edge";
    EXPECT_GE(keyEdges, 3) << "no key beside the labels";

    // A hostile label of 100,000 characters is cut short and kept in too.
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    const std::string huge = "<c:dLbls><c:showSerName val=\"1\"/></c:dLbls><c:tx><c:v>" +
                             std::string(100000, 'W') + "</c:v></c:tx>";
    DrawChart(Chart("<c:barChart><c:barDir val=\"bar\"/>" + Series(0, {4, 10}, "FF0000", huge) +
                    "</c:barChart>"),
              {0, 0, 240, 360});
    for (int y = 0; y < 360; ++y)
        EXPECT_EQ(At(239, y), (Rgb{255, 255, 255})) << "row " << y;
}

TEST_F(TableChartDrawing, AreasOnMidCatAxesPutTheirPointsOnTheCategoryLines)
{
    // Between the categories the area begins half a slot in; on them it
    // begins at the plot's left edge and reaches its right one.
    auto area = [&](const char* crossBetween)
    {
        Clear();
        DrawChart(Chart("<c:areaChart>" + Series(0, {2, 2, 2}, "FF0000") + "</c:areaChart>",
                        std::string("<c:catAx/><c:valAx><c:crossBetween val=\"") + crossBetween +
                            "\"/></c:valAx>"));
        return InkOf({255, 0, 0});
    };
    const Blob between = area("between"), on = area("midCat");
    ASSERT_GT(between.count, 0);
    ASSERT_GT(on.count, 0);
    const int slot = (between.right - between.left) / 2; // two slots between three points
    EXPECT_NEAR(on.right - on.left, (between.right - between.left) * 3 / 2.0, 4);
    EXPECT_LT(on.left, between.left - slot / 3);
    EXPECT_EQ(on.top, between.top);
}

TEST_F(TableChartDrawing, ALegendsPaddingGrowsWithItsTextAndItsLineKeysDoNot)
{
    // A level red line on the category lines runs from the plot's left
    // edge to its right one; the legend beside it draws the line's key.
    // Columns holding red split into the line and, last, the key.
    auto draw = [&](int size)
    {
        Clear();
        DrawChart(Chart(
            "<c:lineChart>" +
                Series(0, {2, 2, 2}, "FF0000", "<c:marker><c:symbol val=\"none\"/></c:marker>") +
                "</c:lineChart>",
            "<c:catAx/><c:valAx><c:crossBetween val=\"midCat\"/></c:valAx>"
            "</c:plotArea><c:legend><c:legendPos val=\"r\"/><c:txPr><a:bodyPr/>"
            "<a:p><a:pPr><a:defRPr sz=\"" +
                std::to_string(size * 100) + "\"/></a:pPr></a:p></c:txPr></c:legend><c:plotArea>"));
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < 480; ++x)
            if (InkOf({255, 0, 0}, x, x + 1).count > 0)
            {
                if (runs.empty() || runs.back().second != x - 1)
                    runs.push_back({x, x});
                runs.back().second = x;
            }
        return runs;
    };
    const struct
    {
        int size;
        double gap; // from the plot's right edge to the key, beyond 10-point text's
    } cases[] = {{10, 0}, {18, 8 / 3.0}, {28, 6}};
    int gap10 = 0;
    for (const auto& c : cases)
    {
        const auto runs = draw(c.size);
        ASSERT_GE(runs.size(), 2u) << c.size;
        const int key = runs.back().second - runs.back().first + 1;
        const int gap = runs.back().first - runs.front().second;
        EXPECT_NEAR(key, 22.5, 1.5) << c.size;
        if (c.size == 10)
            gap10 = gap;
        EXPECT_NEAR(gap - gap10, c.gap, 1.5) << c.size;
    }
}

TEST_F(TableChartDrawing, XyMarksOfASeriesWithNoLineAndNoFillArePaleBlueDiamonds)
{
    // One point, its series naming no marker: the first XY series' symbol
    // is a diamond (half its box filled), in the line's colour, or pale
    // blue where the line is not drawn and the series names no fill. The
    // legend's key is the same mark.
    const struct
    {
        std::string spPr;
        Rgb colour;
    } cases[] = {
        {"<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>", {0x99, 0xCC, 0xFF}},
        {"<c:spPr><a:ln>" + Fill("FF0000") + "</a:ln></c:spPr>", {255, 0, 0}},
    };
    for (const auto& c : cases)
    {
        Clear();
        DrawChart(Chart("<c:scatterChart><c:ser><c:idx val=\"0\"/>" + c.spPr +
                            "<c:xVal><c:numLit><c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numLit>"
                            "</c:xVal><c:yVal><c:numLit><c:pt idx=\"0\"><c:v>1</c:v></c:pt>"
                            "</c:numLit></c:yVal></c:ser></c:scatterChart>",
                        "</c:plotArea><c:legend><c:legendPos val=\"r\"/></c:legend><c:plotArea>"));
        const Blob plot = InkOf(c.colour, 0, 380), key = InkOf(c.colour, 380, 480);
        ASSERT_GT(plot.count, 0) << c.spPr;
        ASSERT_GT(key.count, 0) << c.spPr;
        EXPECT_LT(plot.Fullness(), 0.75) << c.spPr;
        EXPECT_LT(key.Fullness(), 0.75) << c.spPr;
    }
}

TEST_F(TableChartDrawing, ScatterXAxisLeavesOutZero)
{
    // Unlike a value axis, x does not reach to zero, as LibreOffice draws
    // it: from 140 to 168 it runs from 135 to 170, from 100 to 168 from 90
    // to 180, the first point near the plot's left either way (from 0 it
    // would stand past the middle).
    const struct
    {
        double first;
        bool left; // the first point stands in the plot's left third
    } cases[] = {{140, true}, {100, true}};
    for (const auto& c : cases)
    {
        Clear();
        DrawChart(Chart("<c:scatterChart>" + XySeries(0, {c.first}, {1}, "FF0000") +
                            XySeries(1, {168}, {1}, "0000FF") + "</c:scatterChart>",
                        kXyAxes));
        const Blob first = InkOf({255, 0, 0});
        ASSERT_GT(first.count, 0);
        EXPECT_EQ(first.right < 160, c.left) << c.first << " stands at " << first.left;
    }
}

TEST_F(TableChartDrawing, AxisTitlesThatNameNoWeightAreBold)
{
    auto titleWidth = [&](const std::string& runProperties)
    {
        Clear();
        DrawChart(Chart("<c:barChart>" + Series(0, {1}, "FFFFFF") + "</c:barChart>",
                        "<c:catAx><c:delete val=\"1\"/></c:catAx><c:valAx><c:title><c:tx><c:rich>"
                        "<a:bodyPr rot=\"0\"/><a:p><a:r>" +
                            runProperties +
                            "<a:t>mmmmmmmmmm</a:t></a:r></a:p></c:rich></c:tx></c:title>"
                            "<c:tickLblPos val=\"none\"/></c:valAx>"));
        // Turned or level, the title's length is its ink's longer side.
        const Blob ink = InkOf({0, 0, 0});
        return std::max(ink.right - ink.left, ink.bottom - ink.top);
    };
    const int plain = titleWidth("<a:rPr b=\"0\"/>");
    EXPECT_GT(titleWidth(""), plain + 3);
    EXPECT_EQ(titleWidth(""), titleWidth("<a:rPr b=\"1\"/>"));
}

TEST_F(TableChartDrawing, MarkersThatNameNoSizeAreDrawnAtLibreOfficesSize)
{
    // A square marker of no size of its own is 6 points on the plot; in a
    // legend of 20-point text it fills the key as a square key does.
    const struct
    {
        std::string marker;
        double plot, key;
    } cases[] = {
        {"<c:marker><c:symbol val=\"square\"/></c:marker>", 6, 13},
        {"<c:marker><c:symbol val=\"square\"/><c:size val=\"10\"/></c:marker>", 10, 10},
    };
    for (const auto& c : cases)
    {
        Clear();
        DrawChart(Chart(
            "<c:lineChart><c:marker val=\"1\"/>" +
                Series(0, {3}, "FF0000", "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>" + c.marker) +
                "</c:lineChart>",
            "</c:plotArea><c:legend><c:legendPos val=\"r\"/><c:txPr><a:bodyPr/><a:p>"
            "<a:pPr><a:defRPr sz=\"2000\"/></a:pPr></a:p></c:txPr></c:legend>"
            "<c:plotArea>"));
        const Blob plot = InkOf({255, 0, 0}, 0, 300), key = InkOf({255, 0, 0}, 300, 480);
        EXPECT_NEAR(plot.right - plot.left + 1, c.plot, 1.5) << c.marker;
        EXPECT_NEAR(key.bottom - key.top + 1, c.key, 1.5) << c.marker;
    }
}

TEST_F(TableChartDrawing, StackedLinesStandOnTheLinesBeforeThem)
{
    // Three level lines: where each crosses the plot's middle column.
    const std::string none = "<c:marker><c:symbol val=\"none\"/></c:marker>";
    const struct
    {
        const char* grouping;
        double values[3];
        double ratio; // the upper gap over the lower one
    } cases[] = {
        // 1, 2 and 3: evenly apart; unstacked all three would lie as one
        {"stacked", {1, 1, 1}, 1},
        // 25 %, 50 % and 100 % of each stack; unstacked red and blue meet
        {"percentStacked", {1, 1, 2}, 2},
    };
    for (const auto& c : cases)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart(Chart(std::string("<c:lineChart><c:grouping val=\"") + c.grouping + "\"/>" +
                        Series(0, {c.values[0], c.values[0]}, "FF0000", none) +
                        Series(1, {c.values[1], c.values[1]}, "0000FF", none) +
                        Series(2, {c.values[2], c.values[2]}, "00FF00", none) + "</c:lineChart>"));
        auto row = [&](const Rgb& colour)
        {
            for (int y = 0; y < 360; ++y)
                if (Near(At(240, y), colour, 60))
                    return y;
            return -1;
        };
        const int red = row({255, 0, 0}), blue = row({0, 0, 255}), green = row({0, 255, 0});
        ASSERT_GE(red, 0) << c.grouping;
        ASSERT_LT(blue, red - 5) << c.grouping;
        ASSERT_LT(green, blue - 5) << c.grouping;
        EXPECT_NEAR(double(blue - green) / (red - blue), c.ratio, 0.15) << c.grouping;
    }
}

TEST_F(TableChartDrawing, ExplodedSlicesArePulledOutFromTheMiddle)
{
    // Two halves of a pie, red on the right and blue on the left, meeting
    // at the middle unless pulled out.
    const std::string blueDot =
        "<c:dPt><c:idx val=\"1\"/><c:spPr>" + Fill("0000FF") + "</c:spPr></c:dPt>";
    const struct
    {
        std::string more; // in the series
        bool redOut, blueOut;
    } cases[] = {
        {"", false, false},
        // the series' pull moves both
        {"<c:explosion val=\"25\"/>" + blueDot, true, true},
        // a point's own pull moves only its slice, over the series' none
        {"<c:dPt><c:idx val=\"0\"/><c:explosion val=\"40\"/></c:dPt>" + blueDot, true, false},
        // a point's own nought keeps it in place against the series' pull
        {"<c:explosion val=\"30\"/><c:dPt><c:idx val=\"1\"/><c:explosion val=\"0\"/><c:spPr>" +
             Fill("0000FF") + "</c:spPr></c:dPt>",
         true, false},
    };
    for (const auto& c : cases)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart(Chart("<c:pieChart><c:varyColors val=\"0\"/>" +
                        Series(0, {1, 1}, "FF0000", c.more.empty() ? blueDot : c.more) +
                        "</c:pieChart>"));
        // The pie's middle row: where red begins and blue ends.
        int redFrom = -1, blueTo = -1;
        const int y = 180;
        for (int x = 0; x < 480; ++x)
        {
            if (redFrom < 0 && At(x, y) == Rgb{255, 0, 0})
                redFrom = x;
            if (At(x, y) == Rgb{0, 0, 255})
                blueTo = x;
        }
        ASSERT_GE(redFrom, 0) << c.more;
        ASSERT_GE(blueTo, 0) << c.more;
        const int middle = 240; // the frame's
        SCOPED_TRACE(c.more);
        // Pulled out, a slice stands off the middle by a tenth of the
        // radius at least; in place it meets it.
        EXPECT_EQ(redFrom - middle > 10, c.redOut) << redFrom << " " << middle;
        EXPECT_EQ(middle - blueTo > 10, c.blueOut) << blueTo << " " << middle;
        if (c.redOut != c.blueOut)
            EXPECT_GT(redFrom - blueTo, 20) << "the slices part";
    }
}

TEST_F(TableChartDrawing, NumberCategoriesAreNamedInTheirFormat)
{
    // A pie's legend names its categories: numbers in a format are drawn
    // as the text that format gives them.
    auto cache = [](const char* kind, const char* code, const char* value)
    {
        return std::string("<c:cat><c:") + kind + "Ref><c:f>S!A1</c:f><c:" + kind +
               "Cache><c:formatCode>" + code + "</c:formatCode><c:pt idx=\"0\"><c:v>" + value +
               "</c:v></c:pt></c:" + kind + "Cache></c:" + kind + "Ref></c:cat>";
    };
    const struct
    {
        const char* code;
        const char* number;
        const char* text;
    } cases[] = {
        {"m/d/yy", "37261.0", "1/5/02"},
        {"0.0", "2", "2.0"},
        {"General", "3.0", "3"},
        {"m/d/yy", "-5", "-5"}, // before the calendar's first day
    };
    auto draw = [&](const std::string& cat)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart(Chart("<c:pieChart>" + Series(0, {1}, "FF0000", cat) + "</c:pieChart>",
                        "</c:plotArea><c:legend><c:legendPos val=\"r\"/></c:legend><c:plotArea>"));
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        return std::vector<unsigned char>(data,
                                          data + cairo_image_surface_get_stride(m_surface) *
                                                     cairo_image_surface_get_height(m_surface));
    };
    for (const auto& c : cases)
        EXPECT_TRUE(draw(cache("num", c.code, c.number)) == draw(cache("str", "", c.text)))
            << c.number << " in " << c.code << " is not drawn as " << c.text;
}

// A chart part whose `group` is seen as `view` (a c:view3D) turns it,
// with `walls` (c:floor, c:sideWall, c:backWall) and `head` before the chart.
std::string DepthChart(const std::string& group, const std::string& view,
                       const std::string& walls = "", const std::string& head = "")
{
    return "<c:chartSpace " + kC + ">" + head + "<c:chart><c:autoTitleDeleted val=\"1\"/>" + view +
           walls + "<c:plotArea>" + group + "</c:plotArea></c:chart></c:chartSpace>";
}

std::string View(const std::string& rotX, const std::string& rotY, const std::string& more = "")
{
    return "<c:view3D><c:rotX val=\"" + rotX + "\"/><c:rotY val=\"" + rotY + "\"/>" + more +
           "</c:view3D>";
}

// The shades of red that cover more than a few pixels: one for a flat
// chart, one per face turned its own way for a chart in depth.
std::map<int, int> RedShades(const std::function<Rgb(int, int)>& at, int& left, int& right,
                             int& top, int& bottom)
{
    std::map<int, int> shades;
    left = top = 1 << 20;
    right = bottom = -1;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 480; ++x)
        {
            const Rgb c = at(x, y);
            if (c.r > 60 && c.g * 4 < c.r && c.b * 4 < c.r)
            {
                ++shades[c.r];
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    std::map<int, int> kept;
    for (const auto& [shade, n] : shades)
        if (n > 40)
            kept[shade] = n;
    return kept;
}

TEST_F(TableChartDrawing, ChartsInDepthShowTheirFacesShadedAsTheViewTurnsThem)
{
    const std::string columns = "<c:bar3DChart><c:barDir val=\"col\"/><c:grouping "
                                "val=\"clustered\"/>" +
                                Series(0, {1, 2, 3}, "C00000") + "</c:bar3DChart>";
    const std::string pie =
        "<c:pie3DChart><c:varyColors val=\"0\"/>" + Series(0, {1, 2}, "C00000") + "</c:pie3DChart>";
    const std::string area = "<c:area3DChart><c:grouping val=\"standard\"/>" +
                             Series(0, {1, 3, 2}, "C00000") + "</c:area3DChart>";
    const std::string lines = "<c:line3DChart><c:grouping val=\"standard\"/>" +
                              Series(0, {1, 3, 2}, "C00000") + "</c:line3DChart>";
    const std::string perspective = "<c:rAngAx val=\"0\"/><c:perspective val=\"30\"/>";
    const struct
    {
        const char* what;
        std::string chart;
        double wide; // the least the red's width may be over its height
    } cases[] = {
        {"columns in perspective", DepthChart(columns, View("15", "20", perspective)), 0},
        {"columns at right angles", DepthChart(columns, View("15", "20")), 0},
        {"columns from below and behind", DepthChart(columns, View("-20", "200", perspective)), 0},
        {"bars lying along the floor",
         DepthChart("<c:bar3DChart><c:barDir val=\"bar\"/><c:grouping val=\"stacked\"/>" +
                        Series(0, {1, 2, 3}, "C00000") + Series(1, {1, 1, 1}, "0000C0") +
                        "</c:bar3DChart>",
                    View("15", "20")),
         0},
        {"a pie tilted back", DepthChart(pie, View("30", "0")), 1.5},
        {"a pie seen from below", DepthChart(pie, View("-40", "90")), 1.2},
        {"areas as slabs", DepthChart(area, View("15", "20", perspective)), 0},
        {"lines as ribbons", DepthChart(lines, View("30", "40", perspective)), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart(c.chart);
        int left, right, top, bottom;
        const auto shades =
            RedShades([&](int x, int y) { return At(x, y); }, left, right, top, bottom);
        EXPECT_GE(shades.size(), 2u) << "one flat face";
        if (c.wide > 0)
            EXPECT_GT(right - left, c.wide * (bottom - top));
    }
}

TEST_F(TableChartDrawing, SlabsKeepTheirDepthAndReachFurtherRightThanColumns)
{
    // The bounds of what is drawn (not white) of a chart in depth.
    auto drawn = [&](const std::string& group, const std::string& view)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart(DepthChart(group, view));
        int left, right, top, bottom;
        RedShades([&](int x, int y) { return At(x, y); }, left, right, top, bottom);
        int edge = -1;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 480; ++x)
                if (At(x, y) != Rgb{255, 255, 255})
                    edge = std::max(edge, x);
        return std::array<int, 5>{left, right, top, bottom, edge};
    };
    const std::string area = "<c:area3DChart><c:grouping val=\"standard\"/>" +
                             Series(0, {1, 3, 2}, "C00000") + Series(1, {2, 1, 3}, "0000C0") +
                             "</c:area3DChart>";
    const std::string columns = "<c:bar3DChart><c:barDir val=\"col\"/><c:grouping "
                                "val=\"clustered\"/>" +
                                Series(0, {1, 3, 2}, "C00000") + "</c:bar3DChart>";
    const std::string perspective = "<c:rAngAx val=\"0\"/><c:perspective val=\"30\"/>";
    // Slabs keep their depth whatever the file's depth asks.
    for (const char* depth : {"20", "400"})
        EXPECT_EQ(
            drawn(area, View("15", "20", perspective)),
            drawn(area, View("15", "20", perspective + "<c:depthPercent val=\"" + depth + "\"/>")))
            << depth;
    // Turned a little, slabs reach further right than columns do; turned
    // further, as far.
    const struct
    {
        const char* rotY;
        int further; // the least, and the most, pixels further
        int most;
    } cases[] = {{"20", 12, 30}, {"45", -2, 2}};
    for (const auto& c : cases)
    {
        const int slabs = drawn(area, View("15", c.rotY, perspective))[4];
        const int boxes = drawn(columns, View("15", c.rotY, perspective))[4];
        EXPECT_GE(slabs - boxes, c.further) << c.rotY;
        EXPECT_LE(slabs - boxes, c.most) << c.rotY;
    }
}

TEST_F(TableChartDrawing, ColumnsInDepthTakeTheShapeTheFileNames)
{
    // One column of 3 on an axis to 3: its widths near its foot and its top,
    // and how many faces a row across it meets.
    const struct
    {
        const char* shape;
        bool round;   // shaded round, in many shades
        bool pointed; // its top narrower than its foot
    } cases[] = {
        {"box", false, false},
        {"cylinder", true, false},
        {"cone", true, true},
        {"pyramid", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shape);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart(DepthChart("<c:bar3DChart><c:barDir val=\"col\"/><c:gapWidth val=\"20\"/>" +
                                 Series(0, {3}, "C00000") + "<c:shape val=\"" + c.shape +
                                 "\"/></c:bar3DChart><c:catAx><c:axId val=\"1\"/><c:delete "
                                 "val=\"1\"/></c:catAx><c:valAx><c:axId val=\"2\"/><c:scaling>"
                                 "<c:min val=\"0\"/></c:scaling><c:delete val=\"1\"/></c:valAx>",
                             View("15", "20", "<c:rAngAx val=\"0\"/>")));
        int left, right, top, bottom;
        RedShades([&](int x, int y) { return At(x, y); }, left, right, top, bottom);
        ASSERT_LT(top, bottom);
        auto width = [&](int y)
        {
            int n = 0;
            for (int x = 0; x < 480; ++x)
                n += At(x, y).r > 60 && At(x, y).g * 4 < At(x, y).r;
            return n;
        };
        const int high = width(top + (bottom - top) / 5), low = width(bottom - (bottom - top) / 5);
        // The faces a row across the middle meets: runs of one shade.
        const int y = (top + bottom) / 2;
        int faces = 0, run = 0;
        for (int x = 1; x < 480; ++x)
        {
            const Rgb p = At(x, y);
            run = p == At(x - 1, y) ? run + 1 : 0;
            faces += run == 2 && p.r > 60 && p.g * 4 < p.r;
        }
        EXPECT_EQ(faces > 3, c.round) << faces;
        EXPECT_EQ(high < low * 2 / 3, c.pointed) << high << " " << low;
    }
}

TEST_F(TableChartDrawing, ValueLabelsInDepthFollowTheSlantOfTheirEdge)
{
    // Columns in depth seen with perspective: the side wall's front edge
    // slants, and each value label stands off it at its own height, the
    // labels evenly spaced down the edge's picture, not foreshortened. The
    // first row and the right end of each label's dark ink, top to bottom.
    DrawChart(DepthChart("<c:bar3DChart><c:barDir val=\"col\"/>" + Series(0, {4, 2}, "C00000") +
                             "</c:bar3DChart><c:catAx><c:axId val=\"1\"/><c:delete val=\"1\"/>"
                             "</c:catAx><c:valAx><c:axId val=\"2\"/><c:scaling><c:min val=\"0\"/>"
                             "<c:max val=\"4\"/></c:scaling><c:delete val=\"0\"/></c:valAx>",
                         View("15", "20", "<c:rAngAx val=\"0\"/><c:perspective val=\"60\"/>")));
    // A label's thin strokes may leave a few rows without dark ink.
    std::vector<int> ends, tops;
    int last = -10;
    for (int y = 0; y < 360; ++y)
    {
        int end = -1;
        for (int x = 0; x < 120; ++x)
            if (At(x, y).r < 90 && At(x, y).g < 90 && At(x, y).b < 90)
                end = x;
        if (end < 0)
            continue;
        if (y - last > 8)
            ends.push_back(end), tops.push_back(y);
        else
            ends.back() = std::max(ends.back(), end);
        last = y;
    }
    ASSERT_GE(ends.size(), 3u);
    for (size_t k = 1; k < ends.size(); ++k)
        EXPECT_GE(ends[k], ends[k - 1] - 1) << k;
    EXPECT_GE(ends.back(), ends.front() + 4) << "the lowest label stands furthest right";
    for (size_t k = 2; k < tops.size(); ++k)
        EXPECT_NEAR(tops[k] - tops[k - 1], tops[1] - tops[0], 1) << k;
}

TEST_F(TableChartDrawing, WallsAndFloorOfAChartInDepthTakeTheirOwnFormat)
{
    auto wall = [](const char* name, const char* rgb)
    { return std::string("<c:") + name + "><c:spPr>" + Fill(rgb) + "</c:spPr></c:" + name + ">"; };
    DrawChart(DepthChart(
        "<c:bar3DChart><c:barDir val=\"col\"/>" + Series(0, {1, 2}, "C00000") +
            "</c:bar3DChart><c:catAx><c:axId val=\"1\"/><c:delete val=\"1\"/>"
            "</c:catAx><c:valAx><c:axId val=\"2\"/><c:delete val=\"1\"/></c:valAx>",
        View("20", "30", "<c:rAngAx val=\"0\"/>"),
        wall("floor", "0000FF") + wall("sideWall", "FFFF00") + wall("backWall", "00FF00")));
    int floor = 0, side = 0, back = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 480; ++x)
        {
            const Rgb c = At(x, y);
            floor += c == Rgb{0, 0, 255};
            side += c == Rgb{255, 255, 0};
            back += c == Rgb{0, 255, 0};
        }
    EXPECT_GT(back, 20000);
    EXPECT_GT(side, 500);
    EXPECT_GT(floor, 500);
}

// The test theme with a format scheme whose strongest fill is a gradient
// from the placeholder colour darkened to itself.
std::string ThemeWithGradientFill()
{
    std::string theme = kTheme;
    theme.insert(theme.find("</a:themeElements>"),
                 R"(<a:fmtScheme name="t"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/>
</a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:gradFill rotWithShape="1">
<a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:shade val="40000"/></a:schemeClr></a:gs>
<a:gs pos="100000"><a:schemeClr val="phClr"/></a:gs></a:gsLst><a:lin ang="16200000" scaled="0"/>
</a:gradFill></a:fillStyleLst></a:fmtScheme>)");
    return theme;
}

// The chart part of `group` in `style`.
std::string Styled(const std::string& style, const std::string& group)
{
    return "<c:chartSpace " + kC +
           " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">" + style +
           "<c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea>" + group +
           "</c:plotArea></c:chart></c:chartSpace>";
}

// A series that names no format of its own.
std::string Unformatted(int index, const std::vector<double>& values)
{
    std::string xml = Series(index, values, "000000");
    const size_t from = xml.find("<c:spPr>"), to = xml.find("</c:spPr>") + 9;
    return xml.erase(from, to - from);
}

TEST_F(TableChartDrawing, AChartsStyleGivesSeriesWithoutAFormatItsLook)
{
    m_themeDoc.load_string(ThemeWithGradientFill().c_str());
    m_theme = CDrawingTheme(m_themeDoc.child("a:theme"));
    const std::string columns = "<c:barChart><c:barDir val=\"col\"/><c:grouping "
                                "val=\"clustered\"/><c:gapWidth val=\"50\"/>" +
                                Unformatted(0, {4}) + Unformatted(1, {4}) + "</c:barChart>";
    const std::string c14 =
        "<mc:AlternateContent><mc:Choice Requires=\"c14\" xmlns:c14=\"http://schemas.microsoft."
        "com/office/drawing/2007/8/2/chart\"><c14:style val=\"118\"/></mc:Choice><mc:Fallback>"
        "<c:style val=\"18\"/></mc:Fallback></mc:AlternateContent>";
    const struct
    {
        const char* what;
        std::string style;
        bool gradient;
        bool secondBlue; // the second series a shade of accent 1, not accent 2
    } cases[] = {
        {"none: the accents, flat", "", false, false},
        {"2: the accents, flat", "<c:style val=\"2\"/>", false, false},
        {"3: shades of accent 1, flat", "<c:style val=\"3\"/>", false, true},
        {"18 chosen in its newer form: the accents in the strongest fill", c14, true, false},
        {"27: shades of accent 1 in the strongest fill", "<c:style val=\"27\"/>", true, true},
        {"34: the accents, flat", "<c:style val=\"34\"/>", false, false},
        {"99, out of range: as 2", "<c:style val=\"99\"/>", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart(Styled(c.style, columns));
        // The first column's colours down its middle, and the second's.
        auto column = [&](int from, int to)
        {
            std::vector<Rgb> colours;
            for (int x = from; x < to; ++x)
            {
                std::vector<Rgb> down;
                for (int y = 0; y < 360; ++y)
                    if (Rgb p = At(x, y);
                        std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 20)
                        down.push_back(p);
                if (down.size() > 100)
                    return std::vector<Rgb>{down.front(), down[down.size() / 2], down.back()};
            }
            return colours;
        };
        const std::vector<Rgb> first = column(0, 240), second = column(250, 480);
        ASSERT_EQ(first.size(), 3u);
        ASSERT_EQ(second.size(), 3u);
        EXPECT_EQ(!Near(first[0], first[2], 12), c.gradient) << first[0] << " " << first[2];
        EXPECT_EQ(second[1].b > second[1].r, c.secondBlue) << second[1];
    }
}

TEST_F(TableChartDrawing, AChartsStyleWidensLinesThatNameNoWidth)
{
    auto thickness = [&](const std::string& style)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        // Three pixels to the point, so that a width shows in whole pixels.
        cairo_save(m_cr);
        cairo_scale(m_cr, 3, 3);
        DrawChart(Styled(style, "<c:lineChart><c:marker val=\"0\"/>" + Unformatted(0, {2, 2}) +
                                    "</c:lineChart>"),
                  {0, 0, 160, 120});
        cairo_restore(m_cr);
        int most = 0;
        for (int x = 100; x < 380; x += 20)
        {
            int n = 0;
            for (int y = 0; y < 360; ++y)
                n += At(x, y).b > At(x, y).r + 40;
            most = std::max(most, n);
        }
        return most;
    };
    const int plain = thickness("<c:style val=\"2\"/>");
    EXPECT_GE(plain, 2);
    EXPECT_GE(thickness("<c:style val=\"18\"/>"), plain * 1.4);
}

TEST_F(TableChartDrawing, AGradientFillsEachSliceOverItsOwnBox)
{
    // A quarter from black at its top to blue at its foot, the rest red:
    // beside the pie's middle, the quarter's foot is blue, not the
    // gradient's middle.
    const std::string gradient =
        "<c:dPt><c:idx val=\"0\"/><c:spPr><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr "
        "val=\"000000\"/></a:gs><a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs>"
        "</a:gsLst><a:lin ang=\"5400000\" scaled=\"0\"/></a:gradFill></c:spPr></c:dPt>";
    DrawChart(Chart("<c:pieChart><c:varyColors val=\"0\"/>" +
                    Series(0, {1, 3}, "FF0000", gradient) + "</c:pieChart>"));
    int left = 480, right = 0, top = 360, bottom = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 480; ++x)
            if (At(x, y) == Rgb{255, 0, 0})
            {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right);
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    EXPECT_GT(At(cx + 6, cy - 4).b, 200) << At(cx + 6, cy - 4);
}

// Category names for a series: "Category 1", "Category 2", ...
std::string Categories(int count)
{
    std::string xml = "<c:cat><c:strRef><c:f>S!A1</c:f><c:strCache>";
    for (int k = 0; k < count; ++k)
        xml += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>Category " + std::to_string(k + 1) +
               "</c:v></c:pt>";
    return xml + "</c:strCache></c:strRef></c:cat>";
}

TEST_F(TableChartDrawing, CrowdedAxisLabelsAreSteppedTurnedOrThinned)
{
    const std::string axes =
        "<c:catAx><c:axId val=\"1\"/><c:crossAx val=\"2\"/></c:catAx>"
        "<c:valAx><c:axId val=\"2\"/><c:crossAx val=\"1\"/><c:majorGridlines><c:spPr>"
        "<a:ln w=\"12700\">" +
        Fill("00FF00") + "</a:ln></c:spPr></c:majorGridlines></c:valAx>";
    auto clear = [&]
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
    };
    // Green gridlines across a row of the plot.
    auto gridlines = [&](int y)
    {
        int n = 0;
        for (int x = 1; x < 480; ++x)
            n += Near(At(x, y), {0, 255, 0}, 60) && !Near(At(x - 1, y), {0, 255, 0}, 60);
        return n;
    };
    // Lying bars stacked to a hundred percent: a step of a tenth where the
    // labels fit, of a fifth where the frame is narrow.
    const struct
    {
        double width;
        int lines;
    } steps[] = {{480, 10}, {170, 5}}; // the first under the category axis
    for (const auto& s : steps)
    {
        clear();
        DrawChart(Chart("<c:barChart><c:barDir val=\"bar\"/><c:grouping val=\"percentStacked\"/>" +
                            Series(0, {1, 2}, "FF0000") + Series(1, {2, 1}, "0000FF") +
                            "</c:barChart>",
                        axes),
                  {0, 0, s.width, 300});
        EXPECT_EQ(gridlines(40), s.lines) << s.width;
    }

    // Black ink of the category labels below the columns' plot: its rows,
    // and the bands it makes down a column of labels beside lying bars.
    auto inkRows = [&](int x0, int x1, int y0, int y1)
    {
        std::vector<bool> rows(y1 - y0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y).r < 100 && At(x, y).g < 100 && At(x, y).b < 100)
                    rows[y - y0] = true;
        return rows;
    };
    auto inkHeight = [&](int width)
    {
        clear();
        DrawChart(Chart("<c:barChart><c:barDir val=\"col\"/>" +
                            Series(0, {1, 2, 3, 4}, "FF0000", Categories(4)) + "</c:barChart>",
                        axes),
                  {0, 0, double(width), 300});
        const std::vector<bool> rows = inkRows(width / 2, width, 150, 300);
        const auto first = std::find(rows.begin(), rows.end(), true);
        const auto last = std::find(rows.rbegin(), rows.rend(), true);
        return first == rows.end() ? 0 : int(rows.rend() - last - (first - rows.begin()));
    };
    // Names with a word wider than their columns are turned to rise at 45
    // degrees: their ink reaches down about as far as they are long, much
    // further than two rows of them would.
    const int oneRow = inkHeight(480);
    ASSERT_GT(oneRow, 5);
    EXPECT_GT(inkHeight(170), oneRow * 3) << oneRow << " " << inkHeight(170);

    // Twenty names beside short lying bars: only some are shown, apart.
    clear();
    DrawChart(Chart("<c:barChart><c:barDir val=\"bar\"/>" +
                        Series(0, std::vector<double>(20, 1), "FF0000", Categories(20)) +
                        "</c:barChart>",
                    axes),
              {0, 0, 480, 150});
    const std::vector<bool> rows = inkRows(0, 60, 0, 130);
    int bands = 0;
    for (size_t y = 1; y < rows.size(); ++y)
        bands += rows[y] && !rows[y - 1];
    EXPECT_GE(bands, 3) << "the names run into one another";
}

TEST_F(TableChartDrawing, CategoriesOfColumnsInDepthHangWellBelowTheFloor)
{
    // Columns in depth with 20-point categories: the rows from the floor's
    // front edge (the first ink above a label's middle) down to the label.
    DrawChart(DepthChart("<c:bar3DChart><c:barDir val=\"col\"/>" +
                             Series(0, {4, 2}, "C00000", Categories(2)) +
                             "</c:bar3DChart><c:catAx><c:axId val=\"1\"/><c:delete val=\"0\"/>"
                             "<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"2000\"/></a:pPr>"
                             "</a:p></c:txPr></c:catAx><c:valAx><c:axId val=\"2\"/><c:delete "
                             "val=\"1\"/></c:valAx>",
                         View("15", "20", "<c:rAngAx val=\"0\"/>")));
    auto dark = [&](int x, int y) { return At(x, y).r < 90 && At(x, y).g < 90 && At(x, y).b < 90; };
    int top = -1, left = 480, right = -1;
    for (int y = 180; y < 360 && top < 0; ++y)
        for (int x = 0; x < 240; ++x)
            if (dark(x, y))
                top = y;
    ASSERT_GE(top, 0);
    for (int y = top; y < top + 10; ++y)
        for (int x = 0; x < 240; ++x)
            if (dark(x, y))
                left = std::min(left, x), right = std::max(right, x);
    const int middle = (left + right) / 2;
    int edge = top - 1;
    while (edge > 0 && At(middle, edge) == (Rgb{255, 255, 255}))
        --edge;
    // A third of the text's size further down than a flat chart hangs them.
    EXPECT_GE(top - edge, 6) << "well below the floor";
    EXPECT_LE(top - edge, 16);
}

TEST_F(TableChartDrawing, TitlesAndLegendsWiderThanTheChartWrap)
{
    // Bands of dark text down the frame's rows from y0 to y1.
    auto bands = [&](int y0, int y1, int width)
    {
        int n = 0;
        bool before = false;
        for (int y = y0; y < y1; ++y)
        {
            bool ink = false;
            for (int x = 0; x < width && !ink; ++x)
                ink = At(x, y).r < 90 && At(x, y).g < 90 && At(x, y).b < 90;
            n += ink && !before;
            before = ink;
        }
        return n;
    };
    const struct
    {
        int width;
        int lines; // of the title and of the legend each
    } cases[] = {{480, 1}, {200, 2}};
    for (const auto& c : cases)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart("<c:chartSpace " + kC +
                      "><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>Marks-of-the-class-"
                      "term-2</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea>"
                      "<c:pieChart>" +
                      Series(0, {1, 1, 1, 1}, "FF0000", Categories(4)) +
                      "</c:pieChart></c:plotArea><c:legend><c:legendPos val=\"b\"/></c:legend>"
                      "</c:chart></c:chartSpace>",
                  {0, 0, double(c.width), 300});
        EXPECT_EQ(bands(0, 60, c.width), c.lines) << "title, " << c.width;
        EXPECT_EQ(bands(250, 300, c.width), c.lines) << "legend, " << c.width;
    }
}

TEST_F(TableChartDrawing, ATitleOfParagraphsInSeveralSizesTakesItsFirstRunsSize)
{
    // The title's ink over the plot's white bar.
    auto title = [&](const char* first, const char* second)
    {
        Clear();
        DrawChart("<c:chartSpace " + kC +
                  "><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:rPr sz=\"" + first +
                  "\"/><a:t>MMMM</a:t></a:r></a:p><a:p><a:r><a:rPr sz=\"" + second +
                  "\"/><a:t>MMMM</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea>"
                  "<c:barChart>" +
                  Series(0, {1}, "FFFFFF") + "</c:barChart></c:plotArea></c:chart></c:chartSpace>");
        return InkOf({0, 0, 0});
    };
    const struct
    {
        const char *first, *second;
    } cases[] = {
        {"2000", "1000"}, // the second paragraph is not drawn smaller
        {"1000", "2000"}, // nor larger
    };
    for (const auto& c : cases)
    {
        const Blob mixed = title(c.first, c.second), even = title(c.first, c.first);
        EXPECT_NEAR(mixed.right - mixed.left, even.right - even.left, 1) << c.second;
        EXPECT_NEAR(mixed.bottom - mixed.top, even.bottom - even.top, 1) << c.second;
    }
}

TEST_F(TableChartDrawing, ThePlotsRoomUnderItsTitleGrowsWithTheChartsHeight)
{
    // From the title's ink to the top of the plot, filled magenta.
    auto gap = [&](double height)
    {
        Clear();
        DrawChart("<c:chartSpace " + kC +
                      "><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>Marks</a:t></a:r></a:p>"
                      "</c:rich></c:tx></c:title><c:plotArea><c:barChart>" +
                      Series(0, {1}, "FFFFFF") + "</c:barChart><c:spPr>" + Fill("FF00FF") +
                      "</c:spPr></c:plotArea></c:chart></c:chartSpace>",
                  {0, 0, 480, height});
        return InkOf({255, 0, 255}).top - InkOf({0, 0, 0}, 200, 280).bottom;
    };
    // LibreOffice keeps a fiftieth of the chart's height under the title.
    const double heights[][2] = {{150, 300}, {200, 350}};
    for (const auto& h : heights)
        EXPECT_NEAR(gap(h[1]) - gap(h[0]), (h[1] - h[0]) / 50, 1) << h[0] << " to " << h[1];
}

TEST_F(TableChartDrawing, APiesTitleAndLegendStandWhereABarChartsDo)
{
    // A titled chart of one red series with a legend of `size`-point text
    // on its right.
    auto draw = [&](const std::string& group, int size)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        DrawChart("<c:chartSpace " + kC +
                  "><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>Marks</a:t></a:r></a:p>"
                  "</c:rich></c:tx></c:title><c:plotArea>" +
                  group +
                  "</c:plotArea><c:legend><c:legendPos val=\"r\"/><c:txPr><a:bodyPr/>"
                  "<a:p><a:pPr><a:defRPr sz=\"" +
                  std::to_string(size * 100) +
                  "\"/></a:pPr></a:p></c:txPr></c:legend></c:chart></c:chartSpace>");
    };
    // The first row of dark ink: the title's top.
    auto titleTop = [&]
    {
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 480; ++x)
                if (At(x, y).r < 90 && At(x, y).g < 90 && At(x, y).b < 90)
                    return y;
        return -1;
    };
    const std::string ring = "<c:doughnutChart><c:varyColors val=\"0\"/>" +
                             Series(0, {1}, "FF0000") +
                             "<c:holeSize val=\"50\"/></c:doughnutChart>";
    draw("<c:barChart><c:barDir val=\"col\"/>" + Series(0, {1}, "FF0000") + "</c:barChart>", 10);
    const int barTitle = titleTop();
    draw(ring, 10);
    EXPECT_NEAR(titleTop(), barTitle, 1);
    // The ring keeps further from a legend of larger text: it stands amid
    // the room from the frame's fiftieth on its left to some way short of
    // the legend. Along the row through the legend's key the first red run
    // is the ring's left side, the last the key, the one before it the
    // ring's right side.
    for (int size : {10, 24})
    {
        draw(ring, size);
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < 480; ++x)
            if (Near(At(x, 180), {255, 0, 0}, 30))
            {
                if (runs.empty() || runs.back().second != x - 1)
                    runs.push_back({x, x});
                runs.back().second = x;
            }
        ASSERT_GE(runs.size(), 3u) << size;
        const double middle = (runs[0].first + runs[runs.size() - 2].second + 1) / 2.0;
        const double room = 2 * middle - 480 / 50.0;
        EXPECT_GE(runs.back().first - room, 0.8 * size + 3) << size;
        EXPECT_LE(runs.back().first - room, 0.8 * size + 7) << size;
    }
}

TEST_F(TableChartDrawing, HostileChartsDrawInBoundedTimeWithoutHarm)
{
    std::string many = "<c:lineChart><c:ser><c:idx val=\"0\"/><c:val><c:numRef><c:numCache>"
                       "<c:ptCount val=\"2000000000\"/>";
    for (int k = 0; k < 50000; ++k)
        many += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>" + std::to_string(k % 7) +
                "</c:v></c:pt>";
    many += "<c:pt idx=\"1999999999\"><c:v>1</c:v></c:pt></c:numCache></c:numRef></c:val>"
            "</c:ser></c:lineChart>";
    // Ten thousand slices, each pulled out by its own point and outlined.
    std::string exploded = "<c:pieChart><c:ser><c:idx val=\"0\"/><c:explosion val=\"1e9\"/>";
    for (int k = 0; k < 10000; ++k)
        exploded += "<c:dPt><c:idx val=\"" + std::to_string(k) + "\"/><c:explosion val=\"" +
                    std::to_string(k * 7 % 500 - 50) + "\"/><c:spPr><a:ln/></c:spPr></c:dPt>";
    exploded += "<c:val><c:numLit>";
    for (int k = 0; k < 10000; ++k)
        exploded += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>1</c:v></c:pt>";
    exploded += "</c:numLit></c:val></c:ser></c:pieChart>";
    const std::string cases[] = {
        // no cache at all
        Chart("<c:barChart><c:ser><c:idx val=\"0\"/><c:val><c:numRef><c:f>S!A1</c:f>"
              "</c:numRef></c:val></c:ser></c:barChart>"),
        // more points than any slide shows, one at an index of two billion
        Chart(many),
        // ... each with a label in a format of absurd precision
        Chart("<c:lineChart><c:dLbls><c:numFmt formatCode=\"0." + std::string(300, '0') +
              "\" sourceLinked=\"0\"/><c:showVal/></c:dLbls>" + many.substr(13)),
        // a pie of many slices, each labelled outside it in a huge size
        Chart("<c:pieChart><c:dLbls><c:dLblPos val=\"outEnd\"/><c:showPercent/><c:txPr><a:p>"
              "<a:pPr><a:defRPr sz=\"40000\"/></a:pPr></a:p></c:txPr></c:dLbls>" +
              many.substr(13, many.size() - 13 - 14) + "</c:pieChart>"),
        // values that are no numbers, and infinities
        Chart("<c:barChart><c:ser><c:val><c:numLit><c:pt idx=\"0\"><c:v>x</c:v></c:pt>"
              "<c:pt idx=\"1\"><c:v>1e999</c:v></c:pt><c:pt idx=\"2\"><c:v>-1e308</c:v></c:pt>"
              "</c:numLit></c:val></c:ser></c:barChart>",
              "<c:valAx><c:scaling><c:min val=\"5\"/><c:max val=\"5\"/></c:scaling>"
              "<c:majorUnit val=\"1e-300\"/></c:valAx>"),
        // stacks whose sums overflow, and sizes that are no numbers
        Chart("<c:barChart><c:grouping val=\"stacked\"/><c:gapWidth val=\"nan\"/>" +
                  Series(0, {1e308, -1e308}, "FF0000") + Series(1, {1e308, -1e308}, "0000FF") +
                  "</c:barChart>",
              "<c:valAx><c:majorUnit val=\"inf\"/><c:txPr><a:p><a:pPr><a:defRPr sz=\"nan\"/>"
              "</a:pPr></a:p></c:txPr></c:valAx>"),
        // a doughnut with a hole past its rim, and a radar of one spoke
        Chart("<c:doughnutChart><c:holeSize val=\"400\"/>" + Series(0, {1, -1, 0}, "FF0000") +
              "</c:doughnutChart>"),
        Chart("<c:radarChart>" + Series(0, {1}, "FF0000") + "</c:radarChart>"),
        // scatter x values and bubble sizes that are no numbers or out of
        // all measure, a radar of two spokes, an area of one point
        Chart("<c:scatterChart><c:ser><c:xVal><c:numLit><c:pt idx=\"0\"><c:v>nan</c:v>"
              "</c:pt><c:pt idx=\"1\"><c:v>1e308</c:v></c:pt></c:numLit></c:xVal><c:yVal>"
              "<c:numLit><c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"1\"><c:v>-1e308</c:v>"
              "</c:pt></c:numLit></c:yVal><c:smooth val=\"1\"/></c:ser></c:scatterChart>",
              kXyAxes),
        Chart("<c:bubbleChart><c:bubbleScale val=\"1e9\"/>" +
                  XySeries(0, {1, 2, 3}, {1, 2, 3}, "FF0000", {-5, 1e308, 0}) + "</c:bubbleChart>",
              kXyAxes),
        Chart("<c:radarChart>" + Series(0, {1, -1}, "FF0000") + "</c:radarChart>"),
        Chart("<c:areaChart><c:grouping val=\"percentStacked\"/>" + Series(0, {0}, "FF0000") +
              "</c:areaChart>"),
        Chart(exploded),
        // date categories before, beyond and outside the calendar
        Chart("<c:lineChart><c:grouping val=\"percentStacked\"/>" +
                  Series(0, {1, 2, 3, 4}, "FF0000",
                         "<c:cat><c:numRef><c:numCache><c:formatCode>dddd mmmm d yyyy h:mm:ss "
                         "AM/PM</c:formatCode><c:pt idx=\"0\"><c:v>-1e308</c:v></c:pt>"
                         "<c:pt idx=\"1\"><c:v>1e308</c:v></c:pt><c:pt idx=\"2\"><c:v>nan</c:v>"
                         "</c:pt><c:pt idx=\"3\"><c:v>2958465.99999999</c:v></c:pt></c:numCache>"
                         "</c:numRef></c:cat>") +
                  "</c:lineChart>",
              "<c:dateAx><c:numFmt formatCode=\"[$-409]mmmmm\\\\\" sourceLinked=\"0\"/>"
              "</c:dateAx>"),
        // a title of a hundred thousand hyphens and words to wrap
        "<c:chartSpace " + kC + "><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>" +
            std::string(50000, '-') +
            []
            {
                std::string words;
                for (int k = 0; k < 10000; ++k)
                    words += "word ";
                return words;
            }() +
            "</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea/></c:chart>"
            "</c:chartSpace>",
        "<not a chart",
        "",
    };
    for (const std::string& chart : cases)
        DrawChart(chart);
    // Charts in depth turned every way, and sizes out of all measure.
    const std::string groups[] = {
        "<c:bar3DChart><c:grouping val=\"standard\"/><c:gapDepth val=\"1e308\"/>" +
            Series(0, {1, -2}, "FF0000") + Series(1, {3}, "0000FF") + "</c:bar3DChart>",
        "<c:bar3DChart><c:grouping val=\"percentStacked\"/>" + Series(0, {0, -1}, "FF0000") +
            "</c:bar3DChart>",
        "<c:pie3DChart>" + Series(0, {1, 1e308, -1}, "FF0000") + "</c:pie3DChart>",
        "<c:area3DChart>" + Series(0, {1}, "FF0000") + "</c:area3DChart>",
        "<c:line3DChart>" + Series(0, {1, 2, 1}, "FF0000") + "</c:line3DChart>",
    };
    const std::string views[] = {
        View("90", "90", "<c:rAngAx val=\"0\"/><c:perspective val=\"240\"/>"),
        View("-90", "360", "<c:rAngAx val=\"0\"/><c:depthPercent val=\"2000\"/>"),
        View("1e308", "-1e308", "<c:rAngAx val=\"1\"/><c:depthPercent val=\"0\"/>"),
        View("nan", "inf", "<c:perspective val=\"-5\"/><c:hPercent val=\"1e9\"/>"),
        View("0", "0", "<c:rAngAx val=\"0\"/>"),
    };
    for (const std::string& group : groups)
        for (const std::string& view : views)
            DrawChart(DepthChart(group, view));
    // Columns in depth of as many series and points as a chart keeps.
    std::vector<double> thousands(4000, 1);
    std::string crowd = "<c:bar3DChart><c:grouping val=\"standard\"/>";
    for (int k = 0; k < 40; ++k)
        crowd += Series(k, thousands, "FF0000");
    DrawChart(DepthChart(crowd + "</c:bar3DChart>", View("10", "10")));
    // A part the package does not hold.
    CDrawingChart::Draw(m_cr, "ppt/charts/missing.xml", {0, 0, 480, 360}, Context());
    EXPECT_EQ(cairo_status(m_cr), CAIRO_STATUS_SUCCESS);
}
} // namespace

// Charts whose drawing once grew faster than the file (each label laid out
// again, each point's settings walking the whole list, rings and ticks past
// what pixels show): each is drawn whole well within the time a slide may
// take, the time guard never asked to stop it.
using testing_support::Repeat;

TEST_F(TableChartDrawing, ChartWorkGrowsNoFasterThanTheFile)
{
    auto strings = [](const char* element, int count, const std::string& text)
    {
        std::string xml = std::string("<") + element + "><c:strRef><c:strCache><c:ptCount val=\"" +
                          std::to_string(count) + "\"/>";
        for (int k = 0; k < count; ++k)
            xml += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>" + text + std::to_string(k) +
                   "</c:v></c:pt>";
        return xml + "</c:strCache></c:strRef></" + element + ">";
    };
    const std::vector<double> many(4000, 3), thousand(1000, 3);
    std::string steps;
    for (int k = 0; k < 1000; ++k)
        steps += std::to_string(k) + ",";
    const struct
    {
        const char* what;
        std::string chart;
    } cases[] = {
        {"a title of 20,000 lines",
         "<c:chartSpace " + kC + "><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>" +
             Repeat("line\n", 20000) +
             "</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea/></c:chart></c:chartSpace>"},
        {"4,000 categories of 1,000 characters",
         Chart("<c:barChart><c:barDir val=\"col\"/>" +
               Series(0, many, "FF0000", strings("c:cat", 4000, std::string(1000, 'y'))) +
               "</c:barChart>")},
        {"a series name of 5,000 characters labelled on 1,000 points",
         Chart("<c:lineChart>" +
               Series(0, thousand, "FF0000",
                      strings("c:tx", 1, std::string(5000, 'W')) +
                          "<c:dLbls><c:showSerName val=\"1\"/></c:dLbls>") +
               "</c:lineChart>")},
        {"10,000 point labels before the series' settings, on 4,000 points",
         Chart("<c:lineChart>" +
               Series(0, many, "FF0000",
                      "<c:dLbls>" + Repeat("<c:dLbl><c:idx val=\"9999\"/></c:dLbl>", 10000) +
                          "<c:showVal val=\"1\"/></c:dLbls>") +
               "</c:lineChart>")},
        {"columns in depth of 20 series of 1,000 points, their group holding 50,000 other "
         "elements",
         DepthChart(
             "<c:bar3DChart><c:grouping val=\"stacked\"/>" +
                 Repeat("<c:gapWidth val=\"150\"/>", 50000) +
                 [&]
                 {
                     std::string series;
                     for (int k = 0; k < 20; ++k)
                         series += Series(k, thousand, k % 2 ? "FF0000" : "0000FF");
                     return series;
                 }() +
                 "</c:bar3DChart>",
             View("15", "20"))},
        {"a slice filled with a gradient of 100,000 stops",
         Chart("<c:pieChart><c:ser><c:idx val=\"0\"/><c:spPr><a:gradFill><a:gsLst>" +
               Repeat("<a:gs pos=\"50000\"><a:srgbClr val=\"FF0000\"/></a:gs>"
                      "<a:gs pos=\"60000\"><a:srgbClr val=\"0000FF\"/></a:gs>",
                      50000) +
               "</a:gsLst></a:gradFill></c:spPr><c:val><c:numLit><c:pt idx=\"0\"><c:v>1</c:v>"
               "</c:pt></c:numLit></c:val></c:ser></c:pieChart>")},
        {"a radar of 1,000 spokes and 1,000 steps",
         Chart("<c:radarChart><c:radarStyle val=\"marker\"/>" + Series(0, thousand, "FF0000") +
                   "</c:radarChart>",
               "<c:valAx><c:scaling><c:max val=\"1000\"/><c:min val=\"0\"/></c:scaling>"
               "<c:majorUnit val=\"1\"/></c:valAx>")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool stopped = false;
        const std::clock_t start = std::clock();
        m_context.outOfTime = [&]
        {
            // Work that grows faster than the file takes many times this;
            // the margin is for a sanitizer build on busy cores, where the
            // columns in depth once took more than 1.5 s a unit.
            return stopped = stopped || std::clock() - start >
                                            3 * testing_support::BuildSlowdown() * CLOCKS_PER_SEC;
        };
        DrawChart(c.chart);
        m_context.outOfTime = nullptr;
        EXPECT_FALSE(stopped);
        EXPECT_EQ(cairo_status(m_cr), CAIRO_STATUS_SUCCESS);
    }
}

// A chart style's fill over the theme's is kept once: a pie of thousands of
// slices, each a shade of its own, over a theme whose strongest fill is a
// gradient of tens of thousands of stops, once held a copy of it per slice
// (gigabytes). Its drawing is held to a time share as the slide's would be.
TEST_F(TableChartDrawing, AStylesThemeFillIsKeptOnceHoweverManySlicesTakeIt)
{
    std::string theme = ThemeWithGradientFill();
    theme.insert(theme.find("</a:gsLst>"),
                 Repeat("<a:gs pos=\"50000\"><a:schemeClr val=\"phClr\"><a:tint val=\"5000\"/>"
                        "</a:schemeClr></a:gs>",
                        20000));
    m_themeDoc.load_string(theme.c_str());
    m_theme = CDrawingTheme(m_themeDoc.child("a:theme"));
    const std::string pie =
        Styled("<c:style val=\"43\"/>", "<c:pieChart><c:varyColors val=\"1\"/>" +
                                            Unformatted(0, std::vector<double>(4000, 1)) +
                                            "</c:pieChart>");
    // The fill is read once with the stops that paint: the two ends and the
    // one stop repeated between them.
    pugi::xml_document part;
    part.load_string(pie.c_str());
    CDrawingChartStyle style(part.child("c:chartSpace"), &m_theme);
    const auto stops = style.Fill(17, 4000).node.child("a:gsLst").children("a:gs");
    EXPECT_EQ(std::distance(stops.begin(), stops.end()), 3);
    EXPECT_TRUE(testing_support::WithinMemory(300,
                                              [&]
                                              {
                                                  const std::clock_t start = std::clock();
                                                  m_context.outOfTime = [start] {
                                                      return std::clock() - start >
                                                             1.0 *
                                                                 testing_support::BuildSlowdown() *
                                                                 CLOCKS_PER_SEC;
                                                  };
                                                  DrawChart(pie);
                                              }));
}

// Charts in depth ask the slide's time guard as they paint their faces: the
// cap on faces bounds how many there are, not what each costs. Each scene
// below took seconds to minutes; each stops soon after its time is spent.
TEST_F(TableChartDrawing, ChartsInDepthStopWhenTheirTimeIsSpent)
{
    std::string stops;
    for (int k = 0; k < 5000; ++k)
        stops += "<a:gs pos=\"" + std::to_string(k * 20) + "\"><a:srgbClr val=\"" +
                 (k % 2 ? "FF0000" : "0000FF") + "\"/></a:gs>";
    const std::string gradient = "<c:spPr><a:gradFill><a:gsLst>" + stops +
                                 "</a:gsLst><a:lin ang=\"0\"/></a:gradFill></c:spPr>";
    std::string graded = "<c:bar3DChart><c:grouping val=\"clustered\"/>";
    for (int k = 0; k < 20; ++k)
    {
        std::string ser = Unformatted(k, std::vector<double>(200, k + 1));
        graded += ser.insert(ser.find("<c:val>"), gradient);
    }
    std::string areas = "<c:area3DChart><c:grouping val=\"percentStacked\"/>";
    for (int k = 0; k < 50; ++k)
        areas += Series(k, std::vector<double>(4000, k % 7 + 1), k % 2 ? "FF0000" : "0000FF");
    const struct
    {
        const char* what;
        std::string chart;
    } cases[] = {
        {"columns whose faces each fill with a gradient of 5,000 stops",
         DepthChart(graded + "</c:bar3DChart>", View("15", "20"))},
        {"percent areas of 50 series of 4,000 points",
         DepthChart(areas + "</c:area3DChart>", View("15", "20"))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Far less than either scene takes, so the guard always has its say.
        const double budget = 0.05 * testing_support::BuildSlowdown();
        const std::clock_t start = std::clock();
        std::clock_t spent = 0; // when the guard first said the time was spent
        m_context.outOfTime = [&]
        {
            if (!spent && std::clock() - start > budget * CLOCKS_PER_SEC)
                spent = std::clock();
            return spent != 0;
        };
        DrawChart(c.chart);
        m_context.outOfTime = nullptr;
        ASSERT_NE(spent, 0);
        EXPECT_LT(double(std::clock() - spent) / CLOCKS_PER_SEC,
                  0.5 * testing_support::BuildSlowdown());
        EXPECT_EQ(cairo_status(m_cr), CAIRO_STATUS_SUCCESS);
    }
}

// A chart part may carry a theme override (the workbook's theme): its
// colours give the series' automatic fills.
TEST_F(TableChartDrawing, AChartsThemeOverrideGivesItsColours)
{
    m_parts["ppt/charts/_rels/chart1.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/themeOverride\" Target=\"../theme/themeOverride1.xml\"/></Relationships>";
    m_parts["ppt/theme/themeOverride1.xml"] =
        std::string("<a:themeOverride ") + kA +
        "><a:clrScheme name=\"o\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr "
        "val=\"FFFFFF\"/></a:lt1><a:accent1><a:srgbClr val=\"00C000\"/></a:accent1></a:clrScheme>"
        "</a:themeOverride>";
    std::string series = Series(0, {1, 2}, "FF0000");
    series.erase(series.find("<c:spPr>"), series.find("</c:spPr>") + 9 - series.find("<c:spPr>"));
    DrawChart(Chart("<c:barChart><c:barDir val=\"col\"/>" + series + "</c:barChart>"));
    EXPECT_GT(InkOf({0, 192, 0}).count, 2000);
}

// A chart's own drawing part lays its shapes over the chart, each in the
// shares of the frame its anchor gives.
TEST_F(TableChartDrawing, TheChartsOwnDrawingIsDrawnOverIt)
{
    m_parts["ppt/charts/_rels/chart1.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/chartUserShapes\" Target=\"../drawings/drawing1.xml\"/></Relationships>";
    auto anchor =
        [](const char* x0, const char* y0, const char* x1, const char* y1, const std::string& shape)
    {
        return std::string("<cdr:relSizeAnchor><cdr:from><cdr:x>") + x0 + "</cdr:x><cdr:y>" + y0 +
               "</cdr:y></cdr:from><cdr:to><cdr:x>" + x1 + "</cdr:x><cdr:y>" + y1 +
               "</cdr:y></cdr:to>" + shape + "</cdr:relSizeAnchor>";
    };
    m_parts["ppt/drawings/drawing1.xml"] =
        "<c:userShapes " + kC +
        " xmlns:cdr=\"http://schemas.openxmlformats.org/drawingml/2006/chartDrawing\">" +
        // A red line rising from the lower left corner of its frame.
        anchor("0.1", "0.1", "0.5", "0.3",
               "<cdr:cxnSp><cdr:spPr><a:xfrm flipV=\"1\"/><a:prstGeom prst=\"line\"/><a:ln "
               "w=\"38100\">" +
                   Fill("FF0000") + "</a:ln></cdr:spPr></cdr:cxnSp>") +
        // A blue box.
        anchor("0.6", "0.5", "0.9", "0.9",
               "<cdr:sp><cdr:spPr><a:prstGeom prst=\"rect\"/>" + Fill("0000FF") +
                   "</cdr:spPr></cdr:sp>") +
        "</c:userShapes>";
    DrawChart(Chart("<c:barChart>" + Series(0, {1}, "FFFFFF") + "</c:barChart>"));
    const Blob line = InkOf({255, 0, 0}), box = InkOf({0, 0, 255});
    EXPECT_NEAR(line.left, 48, 3);
    EXPECT_NEAR(line.right, 240, 3);
    EXPECT_NEAR(line.top, 36, 3);
    EXPECT_NEAR(line.bottom, 108, 3);
    // Flipped, its left end stands low.
    EXPECT_TRUE(Near(At(52, 106), {255, 0, 0}, 60));
    EXPECT_FALSE(Near(At(52, 38), {255, 0, 0}, 60));
    EXPECT_NEAR(box.left, 288, 1);
    EXPECT_NEAR(box.top, 180, 1);
    EXPECT_NEAR(box.right, 431, 1);
    EXPECT_NEAR(box.bottom, 323, 1);
    EXPECT_GT(box.Fullness(), 0.95);
}

// A point of a line may turn its marker off (c:dPt c:marker c:symbol none).
TEST_F(TableChartDrawing, APointMayLeaveItsMarkerOut)
{
    auto marks = [&](const std::string& points)
    {
        Clear();
        DrawChart(Chart("<c:lineChart>" +
                        Series(0, {1, 2, 3}, "0000FF",
                               "<c:marker><c:symbol val=\"square\"/><c:size val=\"9\"/>"
                               "<c:spPr>" +
                                   Fill("FF0000") + "</c:spPr></c:marker>" + points) +
                        "</c:lineChart>"));
        return InkOf({255, 0, 0}).count;
    };
    const int all = marks("");
    ASSERT_GT(all, 60);
    EXPECT_NEAR(marks("<c:dPt><c:idx val=\"1\"/><c:marker><c:symbol val=\"none\"/></c:marker>"
                      "</c:dPt>"),
                all * 2.0 / 3, all / 6.0);
}

// A chart of one series is titled with its name; one series in each of
// two groups makes two, and no title.
TEST_F(TableChartDrawing, TheAutomaticTitleCountsTheSeriesOfEveryGroup)
{
    const std::string axes =
        "<c:catAx><c:axId val=\"1\"/><c:delete val=\"1\"/><c:crossAx val=\"2\"/></c:catAx>"
        "<c:valAx><c:axId val=\"2\"/><c:delete val=\"1\"/><c:crossAx val=\"1\"/></c:valAx>"
        "<c:valAx><c:axId val=\"4\"/><c:delete val=\"1\"/><c:crossAx val=\"3\"/></c:valAx>"
        "<c:catAx><c:axId val=\"3\"/><c:delete val=\"1\"/><c:crossAx val=\"4\"/></c:catAx>";
    auto titled = [&](const std::string& line, const std::string& title = "")
    {
        Clear();
        DrawChart("<c:chartSpace " + kC + "><c:chart>" + title + "<c:plotArea><c:barChart>" +
                  Series(0, {1, 2}, "FF0000", "<c:tx><c:v>Sales</c:v></c:tx>") +
                  "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>" + line + axes +
                  "</c:plotArea></c:chart></c:chartSpace>");
        return InkOf({0, 0, 0}).count > 0;
    };
    EXPECT_TRUE(titled(""));
    EXPECT_FALSE(titled("<c:lineChart>" + Series(1, {100, 200}, "0000FF") +
                        "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>"));
    // A title whose text the file gives empty shows nothing, not the
    // series' name; one that gives no text takes the name.
    EXPECT_FALSE(titled("", "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:endParaRPr/></a:p>"
                            "</c:rich></c:tx></c:title>"));
    EXPECT_TRUE(titled("", "<c:title/>"));
}

// Columns in depth with each series in a row of its own name the rows
// beside the floor's side edge, clear of the columns, and hang their
// categories from the floor's front edge, below the front row.
TEST_F(TableChartDrawing, ColumnsInRowsNameTheirRowsBesideTheFloorAndCategoriesBelowIt)
{
    auto draw = [&](const char* catDeleted, const char* serDeleted)
    {
        Clear();
        DrawChart(DepthChart(
            "<c:bar3DChart><c:barDir val=\"col\"/><c:grouping val=\"standard\"/>" +
                Series(0, {4, 2, 3}, "FF0000", Categories(3)) + Series(1, {2, 4, 2}, "00FF00") +
                Series(2, {2, 2, 4}, "0000FF") +
                "</c:bar3DChart><c:catAx><c:axId val=\"1\"/><c:delete val=\"" + catDeleted +
                "\"/></c:catAx><c:valAx><c:axId val=\"2\"/><c:delete val=\"1\"/></c:valAx>"
                "<c:serAx><c:axId val=\"3\"/><c:delete val=\"" +
                serDeleted + "\"/></c:serAx>",
            View("15", "20")));
        Blob columns, ink;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 480; ++x)
            {
                const Rgb c = At(x, y);
                Blob& b = c.r < 90 && c.g < 90 && c.b < 90                              ? ink
                          : std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 120 ? columns
                                                                                        : ink;
                if (&b == &ink && !(c.r < 90 && c.g < 90 && c.b < 90))
                    continue;
                b.count++;
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
        return std::make_pair(columns, ink);
    };
    auto [columns, names] = draw("1", "0");
    ASSERT_GT(names.count, 20) << "the rows' names are left out";
    EXPECT_GT(names.left, (columns.left + 3 * columns.right) / 4);
    EXPECT_GT(names.bottom - names.top, 30) << "one name a row, each higher than the last";
    auto [columns2, categories] = draw("0", "1");
    ASSERT_GT(categories.count, 20);
    // The first category's name stands below its front column's foot.
    int foot = -1;
    for (int y = 0; y < 360; ++y)
        for (int x = columns2.left; x < (2 * columns2.left + columns2.right) / 3; ++x)
            if (At(x, y) == Rgb{255, 0, 0})
                foot = y;
    EXPECT_GE(categories.top, foot - 2);
}

// Category names too wide for their slots are broken onto lines within
// them, as LibreOffice breaks them, unless a word cannot fit or the file
// turns them: then they are turned, at its angle where it gives one.
TEST_F(TableChartDrawing, WideCategoryNamesBreakOntoLinesOrTurnAsTheFileSays)
{
    auto categories = [](const std::vector<std::string>& names)
    {
        std::string xml = "<c:cat><c:strRef><c:f>S!A1</c:f><c:strCache>";
        for (size_t k = 0; k < names.size(); ++k)
            xml += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>" + names[k] + "</c:v></c:pt>";
        return xml + "</c:strCache></c:strRef></c:cat>";
    };
    // The dark ink below the bars: its box.
    auto draw = [&](const std::vector<std::string>& names, const std::string& rot)
    {
        Clear();
        DrawChart(Chart("<c:barChart><c:barDir val=\"col\"/>" +
                            Series(0, {1, 2, 3}, "FF0000", categories(names)) + "</c:barChart>",
                        "<c:catAx><c:txPr><a:bodyPr" + rot +
                            "/><a:p><a:pPr><a:defRPr sz=\"1600\"/></a:pPr></a:p></c:txPr>"
                            "</c:catAx><c:valAx/>"));
        const Blob bars = InkOf({255, 0, 0});
        Blob ink;
        for (int y = bars.bottom + 8; y < 360; ++y)
            for (int x = 0; x < 480; ++x)
                if (At(x, y).r < 100 && At(x, y).g < 100 && At(x, y).b < 100)
                {
                    ink.count++;
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                }
        return std::make_pair(bars, ink);
    };
    const std::vector<std::string> phrases = {"High School or Less", "Some College or Associates",
                                              "Bachelors Degree or More"};
    // Broken: two or three lines of 16-point text, all within the plot's width.
    auto [bars, ink] = draw(phrases, "");
    EXPECT_GE(ink.left, bars.left - 30);
    const Blob single = draw({"High", "Some", "Bachelors"}, "").second;
    const int oneLine = single.bottom - single.top;
    EXPECT_GT(ink.bottom - ink.top, oneLine + 10);
    EXPECT_LT(ink.bottom - ink.top, 70);
    // A word wider than its slot: turned, reaching left of the plot.
    auto [bars2, turned] =
        draw({"Extraordinarilylongword", "Incomprehensibilities", "Counterrevolutionaries"}, "");
    EXPECT_LT(turned.left, bars2.left - 40);
    // Turned upright by the file: taller than any name's lines, none left
    // of its slot.
    auto [bars3, upright] = draw(phrases, " rot=\"-5400000\"");
    EXPECT_GT(upright.bottom - upright.top, 120);
    EXPECT_GE(upright.left, bars3.left - 40);
    // Past a right angle the file leaves the turn to the chart: broken again.
    auto [bars4, automatic] = draw(phrases, " rot=\"-60000000\"");
    EXPECT_LT(automatic.bottom - automatic.top, 70);
}

// A line group on the bars' own value axis is drawn over them on the same
// scale; a point whose marker the file turns off shows none; a chart of
// two series across its groups takes no automatic title.
TEST_F(TableChartDrawing, ALineGroupOnTheBarsAxisIsDrawnOverThemOnTheirScale)
{
    const std::string axes =
        "<c:catAx><c:axId val=\"1\"/><c:crossAx val=\"2\"/></c:catAx>"
        "<c:valAx><c:axId val=\"2\"/><c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx>";
    const std::string markers = "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr><c:marker>"
                                "<c:symbol val=\"circle\"/><c:size val=\"8\"/><c:spPr>" +
                                Fill("0000FF") +
                                "</c:spPr></c:marker><c:dPt><c:idx val=\"1\"/><c:marker>"
                                "<c:symbol val=\"none\"/></c:marker></c:dPt>";
    std::string line = Series(1, {1, 2, 4}, "0000FF");
    line.replace(line.find("<c:spPr>"), line.find("</c:spPr>") + 9 - line.find("<c:spPr>"),
                 markers);
    DrawChart("<c:chartSpace " + kC + "><c:chart><c:plotArea><c:barChart><c:barDir val=\"col\"/>" +
              Series(0, {1, 2, 4}, "FF0000") +
              "<c:gapWidth val=\"50\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"
              "<c:lineChart><c:grouping val=\"standard\"/>" +
              line + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>" + axes +
              "</c:plotArea></c:chart></c:chartSpace>");
    // The markers, each centred on its bar's top: the first and the last.
    std::vector<Blob> marks;
    for (int x = 0; x < 480; ++x)
    {
        const Blob column = InkOf({0, 0, 255}, x, x + 1);
        if (column.count == 0)
            continue;
        if (marks.empty() || x > marks.back().right + 1)
            marks.push_back(column);
        Blob& b = marks.back();
        b.count += column.count;
        b.right = x;
        b.top = std::min(b.top, column.top), b.bottom = std::max(b.bottom, column.bottom);
    }
    ASSERT_EQ(marks.size(), 2u);
    for (const Blob& mark : marks)
    {
        // The bar's top just beside the marker, which covers it.
        int top = -1;
        for (int y = 0; y < 360 && top < 0; ++y)
            if (At(mark.left - 3, y) == Rgb{255, 0, 0})
                top = y;
        EXPECT_NEAR((mark.top + mark.bottom) / 2.0, top, 2) << "at column " << mark.left;
    }
    // Nothing dark above the plot's top gridline but the value axis's top label.
    EXPECT_EQ(InkOf({0, 0, 0}, 60, 480).top > 20, true);
}

// A legend the file places stands in its place, wherever its position
// names: here beside the plot by name, above it by its layout.
TEST_F(TableChartDrawing, ALegendTheFilePlacesStandsInItsPlace)
{
    std::string chart =
        Chart("<c:barChart><c:barDir val=\"col\"/>" + Series(0, {1, 2, 3}, "FF0000") +
                  Series(1, {3, 2, 1}, "0000FF") + "</c:barChart>",
              "<c:catAx/><c:valAx/>");
    chart.replace(chart.find("</c:plotArea>"), 13,
                  "</c:plotArea><c:legend><c:legendPos val=\"r\"/><c:layout><c:manualLayout>"
                  "<c:xMode val=\"edge\"/><c:yMode val=\"edge\"/><c:x val=\"0.25\"/>"
                  "<c:y val=\"0.02\"/><c:w val=\"0.5\"/><c:h val=\"0.08\"/></c:manualLayout>"
                  "</c:layout></c:legend>");
    DrawChart(chart);
    // The keys in the strip the layout gives at the top, none at the
    // frame's right where a legend beside the plot stands.
    const Blob keys = InkOf({0, 0, 255}, 120, 360);
    EXPECT_LE(keys.top, 36);
    EXPECT_GE(keys.top, 4);
    EXPECT_EQ(InkOf({0, 0, 255}, 440, 480).count, 0);
}

// A value axis's title that the file keeps level (a:bodyPr rot="0") is not
// turned: it breaks onto lines a fifth of the chart wide, and the plot
// keeps its width; without the turn it stands upright.
TEST_F(TableChartDrawing, AnAxisTitleKeptLevelIsNotTurned)
{
    auto draw = [&](const std::string& bodyPr)
    {
        Clear();
        DrawChart(Chart("<c:barChart>" + Series(0, {1, 2}, "FF0000") + "</c:barChart>",
                        "<c:catAx><c:delete val=\"1\"/></c:catAx><c:valAx><c:title><c:tx>"
                        "<c:rich>" +
                            bodyPr +
                            "<a:p><a:r><a:t>Height of the layer of bubbles</a:t></a:r></a:p>"
                            "</c:rich></c:tx></c:title><c:tickLblPos val=\"none\"/></c:valAx>"));
        return std::make_pair(InkOf({0, 0, 0}), InkOf({255, 0, 0}));
    };
    const auto [level, bars] = draw("<a:bodyPr rot=\"0\" vert=\"horz\"/>");
    EXPECT_GT(level.right - level.left, level.bottom - level.top);
    EXPECT_GT(level.bottom - level.top, 14) << "broken onto lines";
    EXPECT_LE(level.right - level.left, 480 / 5);
    EXPECT_LT(level.right, bars.left);
    const auto [upright, bars2] = draw("<a:bodyPr/>");
    EXPECT_GT(upright.bottom - upright.top, 3 * (upright.right - upright.left));
    EXPECT_LT(upright.right, bars2.left);
}

// Turned category names whose first would run off the chart's left edge:
// the plot gives up the room, so the name's start stays inside the frame.
TEST_F(TableChartDrawing, TheFirstTurnedCategoryNameStaysInsideTheFrame)
{
    std::string names = "<c:cat><c:strRef><c:f>S!A1</c:f><c:strCache>";
    const char* texts[] = {"Extraordinarilylongname", "Two", "Three", "Four", "Five", "Six"};
    for (int k = 0; k < 6; ++k)
        names += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>" + texts[k] + "</c:v></c:pt>";
    names += "</c:strCache></c:strRef></c:cat>";
    DrawChart(Chart("<c:barChart><c:barDir val=\"col\"/>" +
                        Series(0, {1, 2, 3, 4, 5, 6}, "FF0000", names) + "</c:barChart>",
                    "<c:catAx><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"1400\"/></a:pPr>"
                    "</a:p></c:txPr></c:catAx><c:valAx><c:delete val=\"1\"/></c:valAx>"));
    const Blob bars = InkOf({255, 0, 0});
    // The names' dark ink below the bars: turned (reaching well down), its
    // leftmost pixel clear of the frame's edge.
    int left = 480, bottom = -1;
    for (int y = bars.bottom + 2; y < 360; ++y)
        for (int x = 0; x < 480; ++x)
            if (At(x, y).r < 100 && At(x, y).g < 100 && At(x, y).b < 100)
                left = std::min(left, x), bottom = std::max(bottom, y);
    EXPECT_GT(bottom - bars.bottom, 80) << "turned";
    EXPECT_GE(left, 3);
}

// A placed legend too narrow for its entries in one row stacks them in
// columns within its place, none cut off at the frame's edge.
TEST_F(TableChartDrawing, APlacedLegendTooNarrowForOneRowStacksItsEntries)
{
    std::string chart =
        Chart("<c:barChart><c:barDir val=\"col\"/>" + Series(0, {0, 0}, "FF0000") +
                  Series(1, {0, 0}, "00FF00") + Series(2, {0, 0}, "0000FF") + "</c:barChart>",
              "<c:catAx/><c:valAx/>");
    chart.replace(chart.find("</c:plotArea>"), 13,
                  "</c:plotArea><c:legend><c:legendPos val=\"b\"/><c:layout><c:manualLayout>"
                  "<c:xMode val=\"edge\"/><c:yMode val=\"edge\"/><c:x val=\"0.3\"/>"
                  "<c:y val=\"0.7\"/><c:w val=\"0.4\"/><c:h val=\"0.3\"/></c:manualLayout>"
                  "</c:layout><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"2400\"/></a:pPr>"
                  "</a:p></c:txPr></c:legend>");
    DrawChart(chart);
    // The keys (the bars have no height) in the place, x 144 to 336 and y
    // 252 to 360, one above another.
    Blob redKey, blueKey;
    for (int y = 260; y < 360; ++y)
        for (int x = 140; x < 340; ++x)
            for (auto [colour, key] : {std::make_pair(Rgb{255, 0, 0}, &redKey),
                                       std::make_pair(Rgb{0, 0, 255}, &blueKey)})
                if (At(x, y) == colour)
                {
                    key->count++;
                    key->left = std::min(key->left, x), key->right = std::max(key->right, x);
                    key->top = std::min(key->top, y), key->bottom = std::max(key->bottom, y);
                }
    ASSERT_GT(redKey.count, 20);
    ASSERT_GT(blueKey.count, 20);
    EXPECT_GT(blueKey.top, redKey.bottom) << "one entry above another";
    EXPECT_NEAR(blueKey.left, redKey.left, 1);
}

// Columns in depth whose category names are wider than their slots along
// the floor's front edge turn them to rise at 45 degrees, as flat columns
// do, rather than laying them over one another.
TEST_F(TableChartDrawing, WideCategoryNamesOfColumnsInDepthAreTurned)
{
    std::string names = "<c:cat><c:strRef><c:f>S!A1</c:f><c:strCache>";
    // The first much longer than the others.
    for (int k = 0; k < 8; ++k)
        names += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>" +
                 (k == 0 ? "The very first category, named at length" : "Category number ") +
                 std::to_string(k + 1) + "</c:v></c:pt>";
    names += "</c:strCache></c:strRef></c:cat>";
    DrawChart(DepthChart("<c:bar3DChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>" +
                             Series(0, {8, 7, 6, 5, 4, 3, 2, 1}, "C00000", names) +
                             "</c:bar3DChart><c:catAx><c:axId val=\"1\"/></c:catAx><c:valAx>"
                             "<c:axId val=\"2\"/><c:delete val=\"1\"/></c:valAx>",
                         View("15", "20", "<c:rAngAx val=\"1\"/>")));
    int left, right, top, bottom;
    RedShades([&](int x, int y) { return At(x, y); }, left, right, top, bottom);
    ASSERT_LT(top, bottom);
    // The names' dark ink below the columns' feet: several lines deep, as
    // a turned name of 17 characters reaches, and the first's leftmost
    // pixel clear of the frame's edge: the scene gives up the room.
    int first = -1, last = -1, leftmost = 480;
    for (int y = bottom + 1; y < 360; ++y)
        for (int x = 0; x < 480; ++x)
            if (At(x, y).r < 100 && At(x, y).g < 100 && At(x, y).b < 100)
                last = y, first = first < 0 ? y : first, leftmost = std::min(leftmost, x);
    ASSERT_GE(first, 0);
    EXPECT_GT(last - first, 40);
    EXPECT_GE(leftmost, 3);
}

// Titles the file places stand there, their frames padding the text; the
// plot keeps the room an automatic title of that size would take, which
// grows with the title's size beyond its text: its padding.
TEST_F(TableChartDrawing, TitlesStandWhereTheFilePlacesThemAndThePlotKeepsTheirRoom)
{
    auto title = [](const std::string& text, int size, const std::string& layout)
    {
        return "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:rPr sz=\"" +
               std::to_string(size * 100) + "\"/><a:t>" + text + "</a:t></a:r></a:p></c:rich>" +
               "</c:tx>" + layout + "</c:title>";
    };
    auto at = [](double x, double y)
    {
        return "<c:layout><c:manualLayout><c:xMode val=\"edge\"/><c:yMode val=\"edge\"/><c:x "
               "val=\"" +
               std::to_string(x) + "\"/><c:y val=\"" + std::to_string(y) +
               "\"/></c:manualLayout></c:layout>";
    };
    // One red column as tall as its axis, under a title of `size` points,
    // with a category title at `footLayout`.
    auto draw = [&](int size, const std::string& layout, const std::string& footLayout)
    {
        Clear();
        DrawChart("<c:chartSpace " + kC + "><c:chart>" + title("Marks", size, layout) +
                  "<c:plotArea><c:barChart><c:barDir val=\"col\"/>" + Series(0, {1}, "FF0000") +
                  "</c:barChart><c:catAx>" + title("Hours", 10, footLayout) +
                  "<c:tickLblPos "
                  "val=\"none\"/><c:spPr><a:ln><a:noFill/></a:ln></c:spPr></"
                  "c:catAx><c:valAx><c:scaling><c:max val=\"1\"/></c:scaling>"
                  "<c:delete val=\"1\"/></c:valAx></c:plotArea></c:chart></c:chartSpace>");
    };
    // A placed title's ink starts just inside its frame's padding.
    draw(18, at(0.05, 0.5), at(0.7, 0.85));
    const Blob main = InkOf({0, 0, 0}, 0, 200);
    EXPECT_GE(main.left, 24 + 3);
    EXPECT_LE(main.left, 24 + 8);
    EXPECT_GE(main.top, 180 + 5);
    EXPECT_LE(main.top, 180 + 12);
    const Blob foot = InkOf({0, 0, 0}, 300, 480);
    EXPECT_GE(foot.left, 336 + 1);
    EXPECT_LE(foot.left, 336 + 5);
    EXPECT_GE(foot.top, 306 + 3);
    // The plot stands where it would under an automatic title.
    const int placedTop = InkOf({255, 0, 0}).top;
    draw(18, "", "");
    EXPECT_EQ(InkOf({255, 0, 0}).top, placedTop);
    // From a 10-point title to a 32-point one, the plot gives up the
    // larger text and its larger padding.
    draw(10, "", "");
    const int small = InkOf({255, 0, 0}).top;
    draw(32, "", "");
    EXPECT_GE(InkOf({255, 0, 0}).top - small, 22 * 1.5);
}

// Columns in depth whose plot the file places without its labels fill that
// place, however much room the chart's frame leaves around it.
TEST_F(TableChartDrawing, ColumnsInDepthFillThePlaceTheFileGivesTheirScene)
{
    DrawChart(DepthChart("<c:layout><c:manualLayout><c:layoutTarget val=\"inner\"/>"
                         "<c:xMode val=\"edge\"/><c:yMode val=\"edge\"/><c:x val=\"0.5\"/>"
                         "<c:y val=\"0.25\"/><c:w val=\"0.4\"/><c:h val=\"0.5\"/>"
                         "</c:manualLayout></c:layout><c:bar3DChart><c:barDir val=\"col\"/>" +
                             Series(0, {3, 2}, "C00000") +
                             "</c:bar3DChart><c:catAx><c:axId val=\"1\"/></c:catAx><c:valAx>"
                             "<c:axId val=\"2\"/><c:scaling><c:min val=\"0\"/><c:max val=\"3\"/>"
                             "</c:scaling><c:delete val=\"1\"/></c:valAx>",
                         View("15", "20", "<c:rAngAx val=\"1\"/>")));
    int left, right, top, bottom;
    RedShades([&](int x, int y) { return At(x, y); }, left, right, top, bottom);
    EXPECT_GE(left, 240);
    EXPECT_LE(right, 432 + 1);
    EXPECT_GE(top, 90 - 1);
    EXPECT_LE(bottom, 270 + 1);
    // The taller column reaches most of the place's height.
    EXPECT_GT(bottom - top, 180 * 0.6);
}
