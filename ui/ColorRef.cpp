/*
 * Converts between COLORREF and wxColour, and scales colours.
 */
#include "ui/ColorRef.h"

#include <wx/colour.h>

#include <algorithm>

wxColour ColorFromRef(COLORREF color)
{
    return wxColour(RedOf(color), GreenOf(color), BlueOf(color));
}

COLORREF ColorToRef(const wxColour& color)
{
    return MakeColorRef(color.Red(), color.Green(), color.Blue());
}

COLORREF ScaleColorRef(COLORREF color, double factor)
{
    // Capped before packing: 200 times 1.5 gives 255, where 300 would be masked to 44.
    auto part = [factor](unsigned value)
    { return static_cast<unsigned>(std::min(255.0, value * factor)); };
    return MakeColorRef(part(RedOf(color)), part(GreenOf(color)), part(BlueOf(color)));
}
