/*
 * Wraps a theme's XML node, a pugixml handle that does not own its document, so the document must
 * outlive the node's use.
 */
#include "office/CDrawingTheme.h"

CDrawingTheme::CDrawingTheme(pugi::xml_node theme) : m_theme(theme) {}

bool CDrawingTheme::SchemeColour(const std::string&, CDrawingRgba&) const
{
    return false; // FIXME: stub until the theme is read
}

std::string CDrawingTheme::Font(bool, const std::string&) const
{
    return {};
}

pugi::xml_node CDrawingTheme::FillStyle(unsigned) const
{
    return {};
}

pugi::xml_node CDrawingTheme::LineStyle(unsigned) const
{
    return {};
}
