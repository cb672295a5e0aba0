// Where the device strip and its buttons go in each arrangement, and the
// docking decided while the strip is dragged.
#include "activity/runner/CDeviceStripLayout.h"

#include <gtest/gtest.h>

namespace
{

using L = CDeviceStripLayout;

// A 1280 x 1024 screen with 117 pixels kept for the answer timer and a
// template button 25 pixels high: the strip is 1163 wide, buttons 46 wide.
L Strip(int count, int sizeCounter = 0)
{
    L layout;
    layout.SetScreen(1280, 1024, 117);
    layout.SetTemplateHeight(25);
    layout.SetCount(count);
    layout.m_sizeCounter = sizeCounter;
    return layout;
}

TEST(DeviceStripLayout, ThirtyRemotesFillTwoRowsOfTheTopStrip)
{
    L layout = Strip(30);
    EXPECT_EQ(layout.InitialRect(30), (L::Rect{0, 0, 1163, 50}));
    L::Rect r = layout.LayoutTop();
    EXPECT_EQ(r, (L::Rect{0, 0, 1163, 50}));
    ASSERT_EQ(layout.GetButtons().size(), 30u);
    EXPECT_EQ(layout.GetButtons()[24], (L::Rect{24 * 46, 0, 46, 25}));
    EXPECT_EQ(layout.GetButtons()[25], (L::Rect{0, 25, 46, 25})); // the 26th starts row 2
}

TEST(DeviceStripLayout, SizeSwitchStartsCompactOnMT310AndNormalOnMT620)
{
    struct Case
    {
        int counter; // the strip's start value: 0 MT310/MI150, 1 MT620
        int mode;
        int rowHeight;
        int font;
    } cases[] = {
        {0, L::COMPACT, 13, 6}, // a compact row is 12 pixels lower, in 6 points
        {1, L::NORMAL, 25, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.counter);
        L layout = Strip(30, c.counter);
        L::Rect r = layout.Relayout({});
        EXPECT_EQ(layout.m_sizeMode, c.mode);
        EXPECT_EQ(r.height, 2 * c.rowHeight);
        EXPECT_EQ(layout.GetButtons()[25].y, c.rowHeight);
        EXPECT_EQ(layout.FontPoints(), c.font);
        // The next relayout switches back.
        layout.Relayout(r);
        EXPECT_NE(layout.m_sizeMode, c.mode);
    }
}

TEST(DeviceStripLayout, EdgeColumnsAreAsTallAsTheScreenAboveTheBar)
{
    // 989 / 25 = 39 buttons a column: 45 remotes make two columns.
    L layout = Strip(45, 1);
    layout.Relayout({}); // normal size
    L::Rect left = layout.LayoutLeft();
    EXPECT_EQ(left, (L::Rect{0, 0, 92, 989}));
    EXPECT_EQ(layout.GetButtons()[38], (L::Rect{0, 38 * 25, 46, 25}));
    EXPECT_EQ(layout.GetButtons()[39], (L::Rect{46, 0, 46, 25}));
    EXPECT_EQ(layout.m_vertical, 1);

    L::Rect right = layout.LayoutRight();
    EXPECT_EQ(right, (L::Rect{1280 - 92, 0, 92, 989}));
    // Columns fill from the right edge.
    EXPECT_EQ(layout.GetButtons()[0].x, 46);
    EXPECT_EQ(layout.GetButtons()[39].x, 0);
    EXPECT_EQ(layout.m_arrangement, L::RIGHT);
}

TEST(DeviceStripLayout, DraggingDocksAndUndocks)
{
    struct Step
    {
        int x, y;
        int arrangement;
    } steps[] = {
        {600, 500, L::FLOATING}, // a top strip dragged into the screen floats
        {1270, 500, L::RIGHT},   // within 20 pixels of the right edge
        {600, 500, L::FLOATING}, {5, 500, L::LEFT},      {600, 500, L::FLOATING},
        {600, 10, L::TOP},       {600, 30, L::FLOATING},
    };
    L layout = Strip(30);
    layout.LayoutTop();
    for (const Step& s : steps)
    {
        layout.OnMoving(s.x, s.y);
        EXPECT_EQ(layout.m_arrangement, s.arrangement) << s.x << "," << s.y;
    }
}

TEST(DeviceStripLayout, AFloatingStripLaysItsRowsFromWhereItWasDropped)
{
    L layout = Strip(30, 1);
    layout.LayoutTop();
    layout.OnMoving(600, 500);
    L::Rect r = layout.Relayout({300, 400, 1163, 50});
    EXPECT_EQ(r.x, 300);
    EXPECT_EQ(r.y, 400);
    EXPECT_EQ(r.height, 50);
    EXPECT_EQ(layout.GetButtons()[25], (L::Rect{0, 25, 46, 25}));
    // An undocked edge column keeps its columns, counted from its right.
    layout.LayoutLeft();
    layout.OnMoving(600, 500);
    EXPECT_EQ(layout.m_verticalBefore, 1);
    r = layout.LayoutFloating({300, 100, 46, 989});
    EXPECT_EQ(r.width, 46);
    EXPECT_EQ(layout.m_vertical, 1);
}

TEST(DeviceStripLayout, DockMessageAndTheEmptyMT620Strip)
{
    L layout = Strip(0);
    layout.m_layoutWithoutButtons = false; // MT620 before any login
    L::Rect now{0, 0, 1163, 25};
    L::Rect out;
    EXPECT_TRUE(layout.Dock(2, now, out));
    EXPECT_EQ(out, now) << "left edge waits for a login";
    EXPECT_EQ(layout.m_arrangement, L::TOP);
    EXPECT_TRUE(layout.Dock(3, now, out));
    for (int other : {0, 5, -1})
        EXPECT_FALSE(layout.Dock(other, now, out)) << other;
    layout.SetCount(3);
    EXPECT_TRUE(layout.Dock(1, now, out));
    EXPECT_EQ(layout.m_arrangement, L::RIGHT);
}

} // namespace
