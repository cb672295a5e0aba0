#pragma once

// Colours of the gradient tab strip, apart from any window so they can be
// checked without a display.

#include "ui/ColorRef.h"

#include <vector>

// Tab colour meaning "the system's button face".
inline constexpr COLORREF kNoTabColor = 0xFFFFFFFF;

// Style flags shared by every gradient tab strip.
inline constexpr int kTabUseTabColor = 0x02;     // unselected tabs in the tab colour
inline constexpr int kTabGradient = 0x08;        // tabs filled with a gradient
inline constexpr int kTabSelectedBorders = 0x10; // every tab bordered like the selected one

// The colour every gradient starts from at the top of a tab, and the flat
// fill of tabs without a gradient.
inline constexpr COLORREF kTabGradientStart = MakeColorRef(192, 192, 255);

// Gradients need more than 15 bits per pixel; a poorer screen gets flat tabs.
bool TabUsesGradient(int styleFlags, int screenDepth);

// The colour a tab's gradient runs to: the button face for the selected
// tab; for the others the tab colour (with kTabUseTabColor and a colour
// set) or the button face, darkened to 70 %.
COLORREF TabBaseColor(bool selected, COLORREF tabColor, int styleFlags, COLORREF buttonFace);

// One colour per 2-pixel band from the tab's top: band i (at offset 2i)
// runs from the start colour toward `base` in proportion to its offset.
std::vector<COLORREF> TabGradientBands(int tabHeight, COLORREF base);

// The page frame: lighter (x1.5, at most 255) top and left, darker (x0.75)
// bottom and right.
COLORREF TabFrameLight(COLORREF tabColor);
COLORREF TabFrameDark(COLORREF tabColor);
