#include "ui/CWorkArea.h"

#include <gtest/gtest.h>

TEST(WorkArea, AWindowIsMovedAndIfNeedBeMadeSmallerToLieInside)
{
    const wxRect area(0, 30, 1280, 994); // a panel above
    const struct
    {
        wxRect window, inside;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}}, // already inside
        {{100, 900, 400, 300}, {100, 724, 400, 300}}, // below the bottom edge
        {{1100, 0, 400, 300}, {880, 30, 400, 300}},   // off the right, under the panel
        {{-50, -50, 400, 300}, {0, 30, 400, 300}},    // off the top left
        {{10, 10, 1400, 1100}, {0, 30, 1280, 994}},   // larger than the area
        {{600, 500, 300, 1000}, {600, 30, 300, 994}}, // taller than the area
    };
    for (const auto& c : cases)
    {
        const wxRect inside = CWorkArea::Inside(c.window, area);
        EXPECT_EQ(inside, c.inside) << c.window.x << "," << c.window.y;
        EXPECT_TRUE(area.Contains(inside));
    }
}

TEST(WorkArea, AWindowOpensBesideTheOneKeptOnTop)
{
    const wxRect area(0, 0, 1280, 1024);
    const wxSize editor(960, 640);
    const struct
    {
        wxRect avoid, place;
    } cases[] = {
        // A bar across the top: the window opens below it, whole.
        {{0, 0, 540, 95}, {0, 95, 960, 640}},
        // A bar at the bottom: above it.
        {{300, 930, 540, 94}, {0, 0, 960, 640}},
        // A tall window on the left: beside it, on the right.
        {{0, 0, 400, 1024}, {400, 0, 880, 640}},
        // Covering the whole area: no room beside it, the window goes inside.
        {{0, 0, 1280, 1024}, {0, 0, 960, 640}},
    };
    for (const auto& c : cases)
    {
        const wxRect place = CWorkArea::Beside(c.avoid, editor, area);
        EXPECT_EQ(place, c.place) << c.avoid.x << "," << c.avoid.y;
        EXPECT_TRUE(area.Contains(place));
        if (c.avoid != area)
            EXPECT_FALSE(place.Intersects(c.avoid));
    }
}
