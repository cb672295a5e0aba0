#pragma once

// Colours arrive as COLORREF values (0x00BBGGRR: red in the low byte), the
// form every stored setting and every dialog description uses. This is the
// one place that turns them into wx colours and back.

#include <cstdint>

class wxColour;

using COLORREF = std::uint32_t;

constexpr COLORREF MakeColorRef(unsigned red, unsigned green, unsigned blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

constexpr unsigned RedOf(COLORREF color)
{
    return color & 0xFF;
}
constexpr unsigned GreenOf(COLORREF color)
{
    return (color >> 8) & 0xFF;
}
constexpr unsigned BlueOf(COLORREF color)
{
    return (color >> 16) & 0xFF;
}

// The program's dialog background (light blue) and the "state set" colour of
// command buttons (a loaded quiz, a chosen class).
inline constexpr COLORREF kDialogBackColor = 0xFFC0C0;
inline constexpr COLORREF kStateOnColor = 0x00FF00;
inline constexpr COLORREF kBlackColor = 0x000000;
// The shaded cells of the result grids.
inline constexpr COLORREF kShadedCellColor = 0xE4A390;

// Each part multiplied by `factor`, truncated and capped at 255.
COLORREF ScaleColorRef(COLORREF color, double factor);

// The high byte is ignored, as the drawing calls of the original platform did.
wxColour ColorFromRef(COLORREF color);
COLORREF ColorToRef(const wxColour& color);
