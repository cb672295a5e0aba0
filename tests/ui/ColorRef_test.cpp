/*
 * Checks the change from a packed colour with red in its low byte to a wxColour and back.
 */
#include "ui/ColorRef.h"

#include <gtest/gtest.h>
#include <wx/colour.h>

TEST(ColorRef, ConvertsLowByteRedToWxColour)
{
    struct Case
    {
        COLORREF ref;
        unsigned red, green, blue;
        const char* why;
    };
    const Case cases[] = {
        {0xFFC0C0, 192, 192, 255, "dialog background is light blue, not pink"},
        {0x00FF00, 0, 255, 0, "state-on green"},
        {0x0000FF, 255, 0, 0, "low byte is red"},
        {0xFF0000, 0, 0, 255, "high of the three bytes is blue"},
        {0xFF7D00, 0, 125, 255, "colour-static default text"},
        {0xAB123456, 0x56, 0x34, 0x12, "the unused top byte is ignored"},
    };
    for (const Case& c : cases)
    {
        const wxColour colour = ColorFromRef(c.ref);
        EXPECT_EQ(colour.Red(), c.red) << c.why;
        EXPECT_EQ(colour.Green(), c.green) << c.why;
        EXPECT_EQ(colour.Blue(), c.blue) << c.why;
        // The way back gives a zero top byte: 0xAB123456 returns as 0x123456.
        EXPECT_EQ(ColorToRef(colour), c.ref & 0xFFFFFF) << c.why;
    }
    // 192 is 0xC0 and 255 is 0xFF, so this packs to 0xFFC0C0.
    EXPECT_EQ(MakeColorRef(192, 192, 255), kDialogBackColor);
}
