#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>

class CDrawingTheme;

// The automatic look a chart's style number gives the series and slices that
// name no format of their own. Styles 1 to 48 run in rows of eight: the
// column picks the colours (greys, the accents in turn, or shades of one
// accent), the row the effect: flat fills in the first, second and fifth
// rows, the theme's strongest fill in the others; lines of 2.25 pt in the
// first two rows and 3.5 pt below them.
class CDrawingChartStyle
{
public:
    // Reads c:style of a c:chartSpace, or the c14:style that an
    // mc:AlternateContent chooses; style 2 when it gives none or none in range.
    CDrawingChartStyle(pugi::xml_node chartSpace, const CDrawingTheme* theme);
    CDrawingChartStyle(const CDrawingChartStyle&) = delete;
    CDrawingChartStyle& operator=(const CDrawingChartStyle&) = delete;

    // A fill as a chart paints it: `node` (a:solidFill, a:gradFill, ...)
    // and, where it is the theme's fill in a colour of the style's,
    // `colour`, the colour element the theme's placeholder colour stands
    // for. The theme's fill is kept once however many series and points
    // take it: a fill of a million nodes on thousands of slices costs one.
    struct StyledFill
    {
        pugi::xml_node node, colour;
        StyledFill() = default;
        StyledFill(pugi::xml_node fill) : node(fill) {}
        explicit operator bool() const { return bool(node); }
    };

    int Number() const { return m_style; }
    // The fill of automatic colour `index` of `count` (the series, or the
    // slices of a pie whose colours vary); its elements live as long as
    // this object.
    StyledFill Fill(int index, int count);
    // The width in points of a line series that names none.
    double LineWidth() const;

private:
    // The colour element, as XML, of automatic colour `index` of `count`.
    std::string Colour(int index, int count) const;

    int m_style = 2;
    const CDrawingTheme* m_theme;
    pugi::xml_document m_fills;
    pugi::xml_node m_themed;                  // the theme's fill, copied once
    std::map<std::string, StyledFill> m_made; // by the colour's XML
};
