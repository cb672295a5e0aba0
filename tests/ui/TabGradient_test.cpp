/*
 * Checks the colour arithmetic for tabs as plain values, with no window or drawing involved. It
 * covers the bands that shade a tab, the base colour they run towards, the choice between a shaded
 * and a flat tab, and the two frame colours. Expected values are whole channel numbers after
 * truncation, so switching to rounding shows up here as a difference of one.
 */
#include "ui/TabGradient.h"

#include <gtest/gtest.h>

TEST(TabGradient, BandsRunFromTheStartColourInTwoPixelSteps)
{
    const COLORREF base = MakeColorRef(100, 150, 200);
    const auto bands = TabGradientBands(21, base);
    ASSERT_EQ(bands.size(), 11u); // offsets 0, 2, ..., 20
    EXPECT_EQ(bands.front(), MakeColorRef(192, 192, 255));
    // Offset 20 of 21: 192 + 20 * (100 - 192) / 21 = 192 - 87 (truncated toward zero).
    EXPECT_EQ(bands.back(), MakeColorRef(192 - 87, 192 - 40, 255 - 52));
    // Offset 2: 192 + 2 * -92 / 21 = 192 - 8.
    EXPECT_EQ(RedOf(bands[1]), 184u);

    EXPECT_EQ(TabGradientBands(1, base).size(), 1u);
    EXPECT_TRUE(TabGradientBands(0, base).empty());
}

TEST(TabGradient, BaseColourPerTab)
{
    const COLORREF face = MakeColorRef(200, 100, 50);
    struct Case
    {
        bool selected;
        COLORREF tabColor;
        int flags;
        COLORREF expected;
        const char* why;
    };
    // An unselected channel is cut to 70 %: 192 gives 134.4, so 134, and 255 gives 178.5, so 178.
    const Case cases[] = {
        {true, kDialogBackColor, 0x0E, face, "selected tab runs to the button face"},
        {false, kDialogBackColor, 0x0E, MakeColorRef(134, 134, 178),
         "unselected: tab colour at 70 %, truncated"},
        {false, kDialogBackColor, 0x08, MakeColorRef(140, 70, 35),
         "without the tab-colour flag the face is darkened"},
        {false, kNoTabColor, 0x0E, MakeColorRef(140, 70, 35), "no tab colour set: the face"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabBaseColor(c.selected, c.tabColor, c.flags, face), c.expected) << c.why;
}

TEST(TabGradient, PoorScreensAndMissingFlagGetFlatTabs)
{
    // Both conditions must hold: bit 0x08 in the flags and a depth of at least 16.
    EXPECT_TRUE(TabUsesGradient(0x0E, 24));
    EXPECT_TRUE(TabUsesGradient(0x08, 16));
    EXPECT_FALSE(TabUsesGradient(0x0E, 8)) << "256 colours";
    EXPECT_FALSE(TabUsesGradient(0x0E, 15));
    EXPECT_FALSE(TabUsesGradient(0x06, 32)) << "gradient bit not set";
}

TEST(TabGradient, FrameColours)
{
    EXPECT_EQ(TabFrameLight(kDialogBackColor), MakeColorRef(255, 255, 255)) << "capped at 255";
    EXPECT_EQ(TabFrameLight(MakeColorRef(100, 20, 0)), MakeColorRef(150, 30, 0));
    // Three quarters of each channel: 255 gives 191.25, kept as 191.
    EXPECT_EQ(TabFrameDark(kDialogBackColor), MakeColorRef(144, 144, 191));
}
