/*
 * Computes tab strip colours as plain values, keeping no state. The result of TabBaseColor serves
 * as the end colour for TabGradientBands, which blends each channel through Band. Frame colours
 * are scaled straight from the tab colour.
 */
#include "ui/TabGradient.h"

#include <algorithm>

namespace
{

// From 192 to 100 at offset 2 of 20: 192 + (-184 / 20) = 183.
int Band(int start, int base, int offset, int height)
{
    // Integer arithmetic truncating toward zero, as the strip always drew.
    return start + offset * (base - start) / height;
}

} // namespace

bool TabUsesGradient(int styleFlags, int screenDepth)
{
    return (styleFlags & kTabGradient) != 0 && screenDepth > 15;
}

COLORREF TabBaseColor(bool selected, COLORREF tabColor, int styleFlags, COLORREF buttonFace)
{
    if (selected)
        return buttonFace & 0xFFFFFF;
    // Compared before the mask below, which would turn kNoTabColor into plain white.
    const bool own = (styleFlags & kTabUseTabColor) != 0 && tabColor != kNoTabColor;
    return ScaleColorRef((own ? tabColor : buttonFace) & 0xFFFFFF, 0.7);
}

std::vector<COLORREF> TabGradientBands(int tabHeight, COLORREF base)
{
    std::vector<COLORREF> bands;
    // Height 20 gives 10 bands, the last at offset 18, short of `base`; 0 or less gives none, so
    // Band never divides by 0.
    for (int offset = 0; offset < tabHeight; offset += 2)
        bands.push_back(
            MakeColorRef(Band(RedOf(kTabGradientStart), RedOf(base), offset, tabHeight),
                         Band(GreenOf(kTabGradientStart), GreenOf(base), offset, tabHeight),
                         Band(BlueOf(kTabGradientStart), BlueOf(base), offset, tabHeight)));
    return bands;
}

COLORREF TabFrameLight(COLORREF tabColor)
{
    return ScaleColorRef(tabColor & 0xFFFFFF, 1.5);
}

COLORREF TabFrameDark(COLORREF tabColor)
{
    return ScaleColorRef(tabColor & 0xFFFFFF, 0.75);
}
