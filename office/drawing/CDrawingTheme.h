#pragma once

#include "office/drawing/CDrawingRgba.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

// The theme of a slide master: its twelve scheme colours, its major and
// minor fonts, and its format scheme, whose fill, line and background styles
// shapes and backgrounds refer to by index. Holds nodes of the theme's
// document, which outlives it (the package keeps its parsed parts).
class CDrawingTheme
{
public:
    CDrawingTheme() : CDrawingTheme(pugi::xml_node()) {}
    // `theme` is the a:theme element; a null node gives the office default
    // theme's colours and fonts.
    explicit CDrawingTheme(pugi::xml_node theme);

    // This theme with the colour, font and format schemes that an
    // a:themeOverride (a chart's own) gives in place of its own.
    CDrawingTheme Overridden(pugi::xml_node themeOverride) const;

    // The plain theme (colours, fonts, fill and line styles) of a new
    // presentation; workbooks take it too, as the source of their charts'
    // automatic colours.
    static std::string PlainXml();

    // dk1, lt1, dk2, lt2, accent1..accent6, hlink, folHlink (no colour map).
    bool SchemeColour(const std::string& name, CDrawingRgba& out) const;
    // `major` the headings' font, else the body's; `script` "latin", "ea" or "cs".
    std::string Font(bool major, const std::string& script = "latin") const;
    // As a:fillRef, a:bgRef and a:lnRef number them: 0 none, 1..999 the fill
    // style list, 1001.. the background fill style list. Null when absent.
    pugi::xml_node FillStyle(unsigned index) const;
    pugi::xml_node LineStyle(unsigned index) const;
    // The a:effectStyle an a:effectRef names, 1-based; null for 0 and past
    // the list.
    pugi::xml_node EffectStyle(unsigned index) const;

private:
    // Indexes the format scheme's style lists.
    void ReadFormats(pugi::xml_node scheme);

    // The schemes in force: the theme's, or an override's.
    pugi::xml_node m_colours, m_fonts;
    // The format scheme's style lists, indexed once: a shape's reference is
    // then found at once, however long the lists.
    std::vector<pugi::xml_node> m_fills, m_backgrounds, m_lines, m_effects;
};
