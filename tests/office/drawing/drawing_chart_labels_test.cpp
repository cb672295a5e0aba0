// Chart data labels below the drawing: what a point's label shows through
// its group, series and point, its text in its number format, and where it
// stands against a point, a bar or a slice.
#include "office/drawing/CDrawingChartLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using Labels = CDrawingChartLabels;
using Position = CDrawingChartLabels::Position;

struct Chart
{
    pugi::xml_document doc;
    pugi::xml_node group, ser;
    explicit Chart(const std::string& groupLabels, const std::string& seriesLabels)
    {
        const std::string xml =
            "<c:barChart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
            "<c:ser>" +
            seriesLabels + "</c:ser>" + groupLabels + "</c:barChart>";
        EXPECT_TRUE(doc.load_string(xml.c_str()));
        group = doc.first_child();
        ser = group.child("c:ser");
    }
};

TEST(ChartLabels, EachSettingComesFromThePointThenTheSeriesThenTheGroup)
{
    Chart chart("<c:dLbls><c:numFmt formatCode=\"0.0\" sourceLinked=\"0\"/>"
                "<c:dLblPos val=\"inEnd\"/><c:showVal val=\"1\"/><c:showCatName val=\"1\"/>"
                "</c:dLbls>",
                "<c:dLbls>"
                "<c:dLbl><c:idx val=\"1\"/><c:numFmt formatCode=\"0%\" sourceLinked=\"0\"/>"
                "<c:showPercent val=\"1\"/></c:dLbl>"
                "<c:dLbl><c:idx val=\"2\"/><c:delete val=\"1\"/></c:dLbl>"
                "<c:dLbl><c:idx val=\"3\"/><c:numFmt formatCode=\"0.00\" sourceLinked=\"1\"/>"
                "</c:dLbl>"
                "<c:showCatName val=\"0\"/><c:showSerName/></c:dLbls>");
    const Labels::Settings first = Labels::Read(chart.group, chart.ser, 0);
    EXPECT_TRUE(first.value);     // the group's
    EXPECT_FALSE(first.category); // the series turns it off
    EXPECT_TRUE(first.series);    // an empty val is true
    EXPECT_FALSE(first.percent);
    EXPECT_EQ(first.format, "0.0");
    EXPECT_EQ(first.position, Position::InsideEnd);

    const Labels::Settings second = Labels::Read(chart.group, chart.ser, 1);
    EXPECT_TRUE(second.percent);
    EXPECT_EQ(second.format, "0%");
    EXPECT_TRUE(second.value);

    EXPECT_FALSE(Labels::Read(chart.group, chart.ser, 2).Shown());
    // A format linked to the source gives way to the values' own.
    EXPECT_EQ(Labels::Read(chart.group, chart.ser, 3).format, "");

    Chart none("", "");
    EXPECT_FALSE(Labels::Read(none.group, none.ser, 0).Shown());
    EXPECT_EQ(Labels::Read(none.group, none.ser, 0).position, Position::Auto);
}

TEST(ChartLabels, TextShowsItsPartsInOrderAndInTheirFormats)
{
    struct Case
    {
        bool value, percent, category, series;
        std::string format, separator;
        double v, share;
        std::string source, expected;
    };
    const Case cases[] = {
        {true, false, false, false, "#,##0", "", 1234.5, 0, "General", "1,235"},
        {true, false, false, false, "#,##0.0", "", 61.25, 0, "General", "61.3"},
        // No format of its own: the values' (General: as exact as it is).
        {true, false, false, false, "", "", 0.1 + 0.2, 0, "General", "0.3"},
        {true, false, false, false, "", "", 7, 0, "0.00", "7.00"},
        {false, true, false, false, "0.0%", "", 14, 14.0 / 30, "General", "46.7%"},
        // A percent wanted without a percent format still reads as one.
        {false, true, false, false, "General", "", 3, 0.1, "General", "10%"},
        {false, true, true, false, "0%", "", 14, 14.0 / 30, "General", "A\n47%"},
        // The category comes before the series, as LibreOffice orders them.
        {true, true, true, true, "0%", "; ", 14, 14.0 / 30, "General", "A; Quiz; 14; 47%"},
        // A value rounded to zero carries no sign.
        {true, false, false, false, "0.0", "", -0.04, 0, "General", "0.0"},
        {true, false, false, false, "#,##0", "", -1234567, 0, "General", "-1,234,567"},
    };
    for (const Case& c : cases)
    {
        Labels::Settings settings;
        settings.value = c.value;
        settings.percent = c.percent;
        settings.category = c.category;
        settings.series = c.series;
        settings.format = c.format;
        settings.separator = c.separator;
        settings.separated = !c.separator.empty();
        Labels::Point point;
        point.value = c.v;
        point.share = c.share;
        point.category = "A";
        point.series = "Quiz";
        point.sourceFormat = c.source;
        EXPECT_EQ(Labels::Text(settings, point, "\n"), c.expected) << c.expected;
    }
}

TEST(ChartLabels, FormatsShowTheirTextAroundTheNumberAndASectionForEachSign)
{
    const std::string money = "_(\"\u20bd\"* #,##0_);_(\"\u20bd\"* \\(#,##0\\);"
                              "_(\"\u20bd\"* \"-\"_);_(@_)";
    const struct
    {
        double value;
        std::string code, text;
    } cases[] = {
        // Room for a character is a space; a fill has no cell to fill.
        {72.66, money, " \u20bd73 "}, {-5, money, " \u20bd(5)"},
        {0, money, " \u20bd- "},      {1234.5, "#,##0.0 \"kg\"", "1,234.5 kg"},
        {-3, "0;[Red]\\-0", "-3"},    {0.256, "0.0%", "25.6%"},
        {7, "\"n=\"General", "n=7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Labels::Format(c.value, c.code), c.text) << c.code << " " << c.value;
}

TEST(ChartLabels, ALabelWrittenAsRichTextFillsInItsFields)
{
    Chart chart("<c:dLbls><c:showVal val=\"1\"/></c:dLbls>",
                "<c:dLbls><c:dLbl><c:idx val=\"0\"/>"
                "<c:layout><c:manualLayout><c:x val=\"0.25\"/><c:y val=\"-0.5\"/>"
                "</c:manualLayout></c:layout>"
                "<c:tx><c:rich><a:bodyPr/><a:p><a:fld type=\"CATEGORYNAME\"><a:t>[CAT]</a:t>"
                "</a:fld><a:r><a:t>: </a:t></a:r><a:fld type=\"VALUE\"><a:t>[VALUE]</a:t></a:fld>"
                "<a:r><a:t> kg</a:t></a:r></a:p><a:p><a:fld type=\"SERIESNAME\">"
                "<a:t>[SER]</a:t></a:fld><a:br/><a:fld type=\"other\"><a:t>as is</a:t></a:fld>"
                "</a:p></c:rich></c:tx>"
                "<c:numFmt formatCode=\"0.0\" sourceLinked=\"0\"/>"
                "<c:showLegendKey val=\"1\"/></c:dLbl></c:dLbls>");
    const Labels::Settings own = Labels::Read(chart.group, chart.ser, 0);
    ASSERT_TRUE(own.rich);
    EXPECT_TRUE(own.key);
    EXPECT_DOUBLE_EQ(own.dx, 0.25);
    EXPECT_DOUBLE_EQ(own.dy, -0.5);
    Labels::Point point;
    point.value = 7.46;
    point.category = "A";
    point.series = "Quiz";
    EXPECT_EQ(Labels::Text(own, point, "; "), "A: 7.5 kg\nQuiz\nas is");

    // The other points keep the text their settings give.
    const Labels::Settings other = Labels::Read(chart.group, chart.ser, 1);
    EXPECT_FALSE(other.rich);
    EXPECT_FALSE(other.key);
    EXPECT_EQ(Labels::Text(other, point, "; "), "7.46");
}

TEST(ChartLabels, DatesAndTimesAreShownInTheirFormat)
{
    const struct
    {
        double serial;
        const char* code;
        const char* text;
    } cases[] = {
        {37261, "m/d/yy", "1/5/02"},
        {37261, "mm/dd/yyyy", "01/05/2002"},
        {37261, "d-mmm-yy", "5-Jan-02"},
        {37261, "dddd, mmmm d", "Saturday, January 5"},
        {37261.75, "h:mm AM/PM", "6:00 PM"},
        {37261.5 + 61.0 / 86400, "hh:mm:ss", "12:01:01"},
        {37261, "yyyy\\ \"Q\"m;@", "2002 Q1"}, // quoted and escaped text, a second section
        {59, "d mmm yyyy", "28 Feb 1900"},
        {60, "d mmm yyyy", "29 Feb 1900"}, // the day counted that never was
        {61, "d mmm yyyy", "1 Mar 1900"},
        // no day of the calendar: the number
        {-5, "m/d/yy", "-5"},
        {1e300, "m/d/yy", "1e+300"},
        {2958466, "m/d/yy", "2958466"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Labels::Format(c.serial, c.code), c.text) << c.code << " " << c.serial;
    // NaN and infinities end as numbers too, whatever their text.
    EXPECT_FALSE(Labels::Format(std::nan(""), "m/d/yy").empty());
    EXPECT_FALSE(Labels::Format(INFINITY, "m/d/yy").empty());
}

TEST(ChartLabels, BarLabelsStandAtTheEndTheFileNames)
{
    const CShapeGeometry::Rect column{100, 50, 120, 200}; // grows upwards to 50
    const double w = 16, h = 10;
    // Clustered: above the end; stacked: in the middle.
    CShapeGeometry::Rect r = Labels::OnBar(Position::Auto, column, false, true, false, w, h);
    EXPECT_NEAR((r.left + r.right) / 2, 110, 1e-9);
    EXPECT_LE(r.bottom, 50);
    EXPECT_GT(r.bottom, 45);
    r = Labels::OnBar(Position::Auto, column, false, true, true, w, h);
    EXPECT_NEAR((r.top + r.bottom) / 2, 125, 1e-9);
    // A negative column's outside end is below it.
    r = Labels::OnBar(Position::OutsideEnd, column, false, false, false, w, h);
    EXPECT_GE(r.top, 200);
    // A bar grows to the right: its inside end is inside its right edge.
    const CShapeGeometry::Rect bar{20, 100, 180, 120};
    r = Labels::OnBar(Position::InsideEnd, bar, true, true, false, w, h);
    EXPECT_LE(r.right, 180);
    EXPECT_GT(r.right, 175);
    EXPECT_NEAR((r.top + r.bottom) / 2, 110, 1e-9);
    r = Labels::OnBar(Position::InsideBase, bar, true, true, false, w, h);
    EXPECT_GE(r.left, 20);
    EXPECT_LT(r.left, 25);
}

TEST(ChartLabels, PointAndSliceLabelsKeepClearOfWhatTheyLabel)
{
    // Above a marker of 8 points: its bottom on the marker's top.
    CShapeGeometry::Rect r = Labels::AtPoint(Position::Above, 100, 100, 8, 20, 12);
    EXPECT_NEAR(r.bottom, 96, 1e-9);
    EXPECT_NEAR(r.left, 90, 1e-9);
    // By default to the right, clear of the marker.
    r = Labels::AtPoint(Position::Auto, 100, 100, 8, 20, 12);
    EXPECT_GT(r.left, 104);
    EXPECT_NEAR((r.top + r.bottom) / 2, 100, 1e-9);

    // A slice whose middle points straight down from (200, 200), radius 100.
    auto distance = [](const CShapeGeometry::Rect& box)
    { return std::hypot((box.left + box.right) / 2 - 200, (box.top + box.bottom) / 2 - 200); };
    const double down = M_PI / 2;
    r = Labels::OnSlice(Position::OutsideEnd, 200, 200, 100, 0, down, M_PI / 2, 14, 10, 16);
    EXPECT_NEAR((r.left + r.right) / 2, 200, 1e-9);
    EXPECT_GT(distance(r), 100);
    r = Labels::OnSlice(Position::BestFit, 200, 200, 100, 0, down, M_PI / 2, 14, 10, 16);
    EXPECT_LT(distance(r), 100);
    EXPECT_GT(distance(r), 60);
    // A doughnut's labels stand in the middle of its ring.
    r = Labels::OnSlice(Position::Auto, 200, 200, 100, 50, down, M_PI / 2, 14, 10, 16);
    EXPECT_NEAR(distance(r), 75, 1e-9);
}

TEST(ChartLabels, ABestFitLabelStandsOutsideASliceItDoesNotFitIn)
{
    // Labels on a pie of radius 100: whether each fits its slice.
    const struct
    {
        double angle, sweep, width, height;
        bool fits;
    } cases[] = {
        {M_PI / 4, M_PI / 2, 30, 16, true},     // a quarter holds a short label
        {M_PI, M_PI / 20, 30, 16, false},       // a twentieth is too thin near the rim
        {M_PI, M_PI / 20, 8, 8, true},          // but holds a small one
        {-M_PI / 2, 2 * M_PI, 120, 60, true},   // a whole pie holds what the circle does
        {-M_PI / 2, 2 * M_PI, 180, 120, false}, // not what reaches out of it
        {M_PI / 2, M_PI / 3, 40, 40, true},     // a sixth facing down
        {M_PI / 2, M_PI / 3, 80, 80, false},    // not a label of most of its radius
    };
    for (const auto& c : cases)
        EXPECT_EQ(Labels::FitsInSlice(100, c.angle, c.sweep, c.width, c.height), c.fits)
            << "angle " << c.angle << " sweep " << c.sweep << " " << c.width << "x" << c.height;

    // Best fit in that twentieth stands outside as the outside end does; in
    // the quarter, inside.
    const CShapeGeometry::Rect out =
        Labels::OnSlice(Position::BestFit, 200, 200, 100, 0, M_PI, M_PI / 20, 14, 30, 16);
    const CShapeGeometry::Rect end =
        Labels::OnSlice(Position::OutsideEnd, 200, 200, 100, 0, M_PI, M_PI / 20, 14, 30, 16);
    EXPECT_LT(out.right, 100);
    EXPECT_NEAR(out.left, end.left, 1e-9);
    EXPECT_NEAR(out.top, end.top, 1e-9);
    const CShapeGeometry::Rect in =
        Labels::OnSlice(Position::BestFit, 200, 200, 100, 0, M_PI / 4, M_PI / 2, 14, 30, 16);
    EXPECT_LT(std::hypot(in.right - 200, in.bottom - 200), 100);

    // Outside a slice facing down to the right, the label's corner nearest
    // the pie stands on the slice's middle line a little out of the rim.
    const CShapeGeometry::Rect corner =
        Labels::OnSlice(Position::OutsideEnd, 200, 200, 100, 0, M_PI / 4, M_PI / 2, 14, 30, 16);
    EXPECT_NEAR(corner.left - 200, corner.top - 200, 1e-9);
    EXPECT_GT(std::hypot(corner.left - 200, corner.top - 200), 101);
    EXPECT_LT(std::hypot(corner.left - 200, corner.top - 200), 110);
}

TEST(ChartLabels, LabelsInsideAPieKeepTheSameRoomFromItsRimWhicheverWayTheyFace)
{
    // A wide label (40 by 14) on a pie of radius 100 about (200, 200): the
    // edge it turns to the rim stands as far in, so the label stands
    // further in where it faces the rim with its long side's end.
    const double inside[] = {0, M_PI / 2, M_PI, -M_PI / 2};
    double edges[4];
    for (int k = 0; k < 4; ++k)
    {
        const CShapeGeometry::Rect r =
            Labels::OnSlice(Position::InsideEnd, 200, 200, 100, 0, inside[k], M_PI / 2, 12, 40, 14);
        edges[k] = k == 0   ? r.right - 200
                   : k == 1 ? r.bottom - 200
                   : k == 2 ? 200 - r.left
                            : 200 - r.top;
    }
    for (double edge : edges)
    {
        EXPECT_LT(edge, 100);
        EXPECT_NEAR(edge, edges[0], 1e-9);
    }
    EXPECT_GT(edges[0], 90);
}
} // namespace
