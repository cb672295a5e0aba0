/*
 * Turns colour elements of drawing XML into RGBA values from 0 to 1; typeface names pass through
 * unchanged.
 */
#include "office/CDrawingContext.h"

#include <string_view>

bool CDrawingContext::Colour(pugi::xml_node colour, CDrawingRgba& out) const
{
    // FIXME: stub until colours are resolved; literal RGB only.
    std::string_view value = colour.attribute("val").value();
    if (std::string_view(colour.name()) != "a:srgbClr" || value.size() != 6)
        return false;
    // "FF8000" gives red 255/255 = 1, green 128/255 = about 0.5 and blue 0; alpha is fixed at 1.
    unsigned long rgb = std::stoul(std::string(value), nullptr, 16);
    out = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
    return true;
}

bool CDrawingContext::ColourIn(pugi::xml_node parent, CDrawingRgba& out) const
{
    // The first child that yields a colour wins; when none does, out keeps its value.
    for (pugi::xml_node c : parent.children())
        if (Colour(c, out))
            return true;
    return false;
}

std::string CDrawingContext::Typeface(const std::string& name) const
{
    return name;
}
