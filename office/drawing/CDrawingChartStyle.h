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

    int Number() const { return m_style; }
    // The fill of automatic colour `index` of `count` (the series, or the
    // slices of a pie whose colours vary): an a:solidFill or a:gradFill
    // element that lives as long as this object.
    pugi::xml_node Fill(int index, int count);
    // The width in points of a line series that names none.
    double LineWidth() const;

private:
    // The colour element, as XML, of automatic colour `index` of `count`.
    std::string Colour(int index, int count) const;

    int m_style = 2;
    const CDrawingTheme* m_theme;
    pugi::xml_document m_fills;
    std::map<std::pair<int, int>, pugi::xml_node> m_made;
};
