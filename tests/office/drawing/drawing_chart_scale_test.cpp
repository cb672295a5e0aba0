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
    struct Case
    {
        const char* what;
        std::string axis;
        double low, high;
        bool percent;
        int most;
        bool headroom;
        double wantLow, wantHigh, wantStep;
        int wantSteps;
    } cases[] = {
        // A twentieth above the data takes 90 to 94.5, which rounds up to 100.
        {"headroom above the data", "", 0, 90, false, 10, true, 0, 100, 10, 10},
        {"no headroom ends at the data", "", 0, 90, false, 10, false, 0, 90, 10, 9},
        {"headroom either side of zero", "", -20, 50, false, 10, true, -30, 60, 10, 9},
        // Shares of a whole keep no headroom.
        {"percent", "", 0, 1, true, 10, true, 0, 1, 0.1, 10},
        // Data far above zero: the most steps stand below the top.
        {"far above zero", "", 95, 100, false, 10, true, 91, 101, 1, 10},
        {"fewest steps", "", 0, 7, false, 2, false, 0, 10, 5, 2},
        {"fixed ends and unit",
         "<c:scaling><c:min val=\"10\"/><c:max val=\"40\"/></c:scaling><c:majorUnit val=\"5\"/>", 0,
         90, false, 10, true, 10, 40, 5, 6},
        {"fixed top only", "<c:scaling><c:max val=\"35\"/></c:scaling>", 0, 90, false, 10, true, 0,
         35, 5, 7},
        // A unit giving more than a thousand steps is the file's mistake.
        {"unit too small", "<c:majorUnit val=\"0.000001\"/>", 0, 90, false, 10, true, 0, 100, 10,
         10},
        {"fixed ends reversed", "<c:scaling><c:min val=\"50\"/><c:max val=\"10\"/></c:scaling>", 0,
         90, false, 10, true, 50, 51, 0.1, 10},
        {"no data range", "", 0, 0, false, 10, false, 0, 1, 0.1, 10},
        {"not a number", "", nan, 5, false, 10, false, 0, 1, 0.1, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Axis axis(c.axis);
        const CDrawingChartScale scale =
            CDrawingChartScale::Over(axis.node, c.low, c.high, c.percent, c.most, c.headroom);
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

TEST(ChartScale, ACrowdedAxisTakesLongerStepsOutToTheDataUnlessAnEndIsFixed)
{
    const Axis automatic;
    CDrawingChartScale scale = CDrawingChartScale::Over(automatic.node, 0, 9.5, false, 10, false);
    ASSERT_EQ(scale.Steps(), 10);
    const double steps[] = {2, 5, 10};
    for (double step : steps)
    {
        ASSERT_TRUE(scale.Lengthen(0, 10));
        EXPECT_DOUBLE_EQ(scale.Step(), step);
        EXPECT_DOUBLE_EQ(scale.High(), 10);
        EXPECT_EQ(scale.Steps(), static_cast<int>(10 / step));
    }
    // Ends moved out past the data, never in.
    CDrawingChartScale odd = CDrawingChartScale::Over(automatic.node, 0, 9.5, false, 10, false);
    ASSERT_TRUE(odd.Lengthen(-1, 10.5));
    EXPECT_DOUBLE_EQ(odd.Low(), -2);
    EXPECT_DOUBLE_EQ(odd.High(), 12);
    EXPECT_EQ(odd.Steps(), 7);

    const Axis fixed("<c:scaling><c:min val=\"1\"/><c:max val=\"9\"/></c:scaling>");
    CDrawingChartScale kept = CDrawingChartScale::Over(fixed.node, 0, 100, false);
    ASSERT_TRUE(kept.Lengthen(kept.Low(), kept.High()));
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
