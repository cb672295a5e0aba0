// A chart axis's scale below the drawing: its automatic ends and step, the
// ends and step an axis fixes, the longer steps of a crowded axis, and where
// its ticks and categories stand on the page.
#include "office/drawing/CDrawingChartCategoryScale.h"
#include "office/drawing/CDrawingChartScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// A c:valAx holding `inner` (c:scaling, c:majorUnit, ...).
struct Axis
{
    pugi::xml_document doc;
    pugi::xml_node node;
    explicit Axis(const std::string& inner = "")
    {
        const std::string xml =
            "<c:valAx xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">" + inner +
            "</c:valAx>";
        EXPECT_TRUE(doc.load_string(xml.c_str()));
        node = doc.first_child();
    }
};

TEST(ChartScale, AutomaticAndFixedEndsAndSteps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CDrawingChartScale::Reach flat, deep{true, false}, x{false, true};
    struct Case
    {
        const char* what;
        std::string axis;
        double low, high;
        bool percent;
        int most;
        CDrawingChartScale::Reach reach;
        double wantLow, wantHigh, wantStep;
        int wantSteps;
    } cases[] = {
        // Data within a twenty-first of the top take a step more.
        {"a step above data at the top", "", 0, 90, false, 10, flat, 0, 100, 10, 10},
        {"not when the data fall short of it", "", 0, 94, false, 10, flat, 0, 100, 10, 10},
        {"nor in depth", "", 0, 90, false, 10, deep, 0, 90, 10, 9},
        // A short axis takes a longer step, which may pass the data.
        {"a short axis in depth", "", 0, 90, false, 5, deep, 0, 100, 20, 5},
        // Where the step above would make too many, a longer step.
        {"one too many", "", 0, 90, false, 9, flat, 0, 100, 20, 5},
        {"either side of zero", "", -20, 50, false, 10, flat, -30, 60, 10, 9},
        {"wide data reach zero", "", 30, 90, false, 10, flat, 0, 100, 10, 10},
        {"as below it", "", -90, -30, false, 10, flat, -100, 0, 10, 10},
        // Within the outer sixth of their span from zero: half the span on.
        {"narrow data", "", 95, 100, false, 10, flat, 92, 101, 1, 9},
        // An x axis keeps away from zero, a step past close points.
        {"an x axis", "", 140, 168, false, 7, x, 135, 170, 5, 7},
        // Shares of a whole keep their ends.
        {"percent", "", 0, 1, true, 10, flat, 0, 1, 0.1, 10},
        {"fewest steps", "", 0, 7, false, 2, deep, 0, 10, 5, 2},
        {"fixed ends and unit",
         "<c:scaling><c:min val=\"10\"/><c:max val=\"40\"/></c:scaling><c:majorUnit val=\"5\"/>", 0,
         90, false, 10, flat, 10, 40, 5, 6},
        // Steps counted down from a fixed top.
        {"fixed top only", "<c:scaling><c:max val=\"35\"/></c:scaling>", 0, 90, false, 10, flat, 0,
         35, 5, 7},
        // A unit giving more than five hundred steps is the file's mistake.
        {"unit too small", "<c:majorUnit val=\"0.000001\"/>", 0, 90, false, 10, flat, 0, 100, 10,
         10},
        // Both ends fixed the wrong way round: the top gives way to twice the
        // bottom.
        {"fixed ends reversed", "<c:scaling><c:min val=\"50\"/><c:max val=\"10\"/></c:scaling>", 0,
         90, false, 10, flat, 50, 100, 5, 10},
        {"no data range", "", 0, 0, false, 10, flat, 0, 1, 0.1, 10},
        {"not a number", "", nan, 5, false, 10, deep, 0, 1, 0.1, 10},
        {"no room", "", 0, 90, false, 0, deep, 0, 100, 100, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Axis axis(c.axis);
        const CDrawingChartScale scale =
            CDrawingChartScale::Over(axis.node, c.low, c.high, c.percent, c.most, c.reach);
        EXPECT_NEAR(scale.Low(), c.wantLow, 1e-9);
        EXPECT_NEAR(scale.High(), c.wantHigh, 1e-9);
        EXPECT_NEAR(scale.Step(), c.wantStep, 1e-12);
        EXPECT_EQ(scale.Steps(), c.wantSteps);
        EXPECT_NEAR(scale.Tick(scale.Steps()), scale.High(), 1e-9);
        EXPECT_EQ(scale.Axis(), axis.node);
    }
}

TEST(ChartScale, TicksStandEvenlyAlongThePlaceAndValuesPastTheEndsStayOnIt)
{
    const Axis axis;
    CDrawingChartScale scale = CDrawingChartScale::Over(axis.node, -20, 50, false);
    ASSERT_EQ(scale.Steps(), 9); // -30 to 60 by 10
    // Up a page: the low end at the plot's bottom.
    scale.Place(400, 130);
    EXPECT_DOUBLE_EQ(scale.At(-30), 400);
    EXPECT_DOUBLE_EQ(scale.At(60), 130);
    EXPECT_DOUBLE_EQ(scale.At(0), 310);
    for (int k = 0; k <= scale.Steps(); ++k)
        EXPECT_NEAR(scale.At(scale.Tick(k)), 400 - 30 * k, 1e-9) << k;
    EXPECT_DOUBLE_EQ(scale.At(1000), 130);
    EXPECT_DOUBLE_EQ(scale.At(-1e300), 400);
    // Across a page, as bars lying down or a scatter chart's x run.
    scale.Place(50, 140);
    EXPECT_DOUBLE_EQ(scale.At(0), 80);
    EXPECT_DOUBLE_EQ(scale.At(60), 140);
}

TEST(ChartScale, LabelsFollowTheTicksInTheirFormat)
{
    const Axis axis;
    EXPECT_EQ(CDrawingChartScale::Over(axis.node, 0, 1, true).Labels("0%"),
              (std::vector<std::string>{"0%", "10%", "20%", "30%", "40%", "50%", "60%", "70%",
                                        "80%", "90%", "100%"}));
    EXPECT_EQ(
        CDrawingChartScale::Over(axis.node, -20, 50, false).Labels(""),
        (std::vector<std::string>{"-30", "-20", "-10", "0", "10", "20", "30", "40", "50", "60"}));
}

TEST(ChartScale, AnAxisTakesAsManyStepsAsItsLabelsFitEndToEnd)
{
    // From two to ten.
    EXPECT_EQ(CDrawingChartScale::Fitting(100, 16), 6);
    EXPECT_EQ(CDrawingChartScale::Fitting(300, 16), 10);
    EXPECT_EQ(CDrawingChartScale::Fitting(10, 16), 2);
    // Without labels to measure, ten.
    EXPECT_EQ(CDrawingChartScale::Fitting(300, 0), 10);
    EXPECT_EQ(CDrawingChartScale::Fitting(-1, 16), 10);

    // The same data over fewer steps, their ends moved out, never in.
    const Axis automatic;
    const CDrawingChartScale scale = CDrawingChartScale::Over(automatic.node, 0, 90, false);
    ASSERT_EQ(scale.Steps(), 10);
    const CDrawingChartScale fewer = scale.Refit(4);
    EXPECT_DOUBLE_EQ(fewer.Step(), 50);
    EXPECT_DOUBLE_EQ(fewer.High(), 100);
    EXPECT_EQ(fewer.Steps(), 2);
    EXPECT_EQ(fewer.Axis(), automatic.node);

    // Ends the axis fixes stay.
    const Axis fixed("<c:scaling><c:min val=\"1\"/><c:max val=\"9\"/></c:scaling>");
    const CDrawingChartScale kept = CDrawingChartScale::Over(fixed.node, 0, 100, false).Refit(4);
    EXPECT_DOUBLE_EQ(kept.Low(), 1);
    EXPECT_DOUBLE_EQ(kept.High(), 9);
    EXPECT_EQ(kept.Steps(), 4); // 8 by 2
}

TEST(ChartCategoryScale, CategoriesStandAmidTheirSlotsOrOnTheTicks)
{
    // Four columns across 100 points: ticks on the five edges.
    CDrawingChartCategoryScale between(4, false);
    between.Place(20, 120);
    EXPECT_EQ(between.Edges(), 5);
    EXPECT_DOUBLE_EQ(between.Slot(), 25);
    const double edges[] = {20, 45, 70, 95, 120};
    for (int p = 0; p < between.Edges(); ++p)
        EXPECT_DOUBLE_EQ(between.Edge(p), edges[p]) << p;
    EXPECT_DOUBLE_EQ(between.Middle(0), 32.5);
    EXPECT_DOUBLE_EQ(between.Middle(3), 107.5);

    // Lines crossing mid-category: the first and last on the plot's ends.
    CDrawingChartCategoryScale onTicks(5, true);
    onTicks.Place(20, 120);
    EXPECT_EQ(onTicks.Edges(), 5);
    EXPECT_DOUBLE_EQ(onTicks.Slot(), 25);
    EXPECT_DOUBLE_EQ(onTicks.Middle(0), 20);
    EXPECT_DOUBLE_EQ(onTicks.Middle(4), 120);

    // Lying bars' categories run up the page, the first lowest.
    CDrawingChartCategoryScale up(2, false);
    up.Place(300, 100);
    EXPECT_DOUBLE_EQ(up.Slot(), 100);
    EXPECT_DOUBLE_EQ(up.Edge(1), 200);
    EXPECT_DOUBLE_EQ(up.Middle(0), 250);
    EXPECT_DOUBLE_EQ(up.Middle(1), 150);

    // One category on the ticks takes the whole length, not a division by
    // nothing.
    CDrawingChartCategoryScale one(1, true);
    one.Place(0, 50);
    EXPECT_DOUBLE_EQ(one.Slot(), 50);
    EXPECT_DOUBLE_EQ(one.Middle(0), 0);
}
} // namespace
