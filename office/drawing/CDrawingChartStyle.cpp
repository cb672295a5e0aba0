#include "office/drawing/CDrawingChartStyle.h"

#include "office/drawing/CDrawingPaint.h"
#include "office/drawing/CDrawingTheme.h"

#include <algorithm>

namespace
{
constexpr const char* kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/main";

// The style's row (0..5) and column (0..7).
int Row(int style)
{
    return (style - 1) / 8;
}
int Column(int style)
{
    return (style - 1) % 8;
}

} // namespace

CDrawingChartStyle::CDrawingChartStyle(pugi::xml_node chartSpace, const CDrawingTheme* theme)
    : m_theme(theme)
{
    int style = chartSpace.child("c:style").attribute("val").as_int(0);
    for (pugi::xml_node alternate : chartSpace.children("mc:AlternateContent"))
    {
        // The newer element counts from 101; the fallback holds the plain one.
        if (int newer = alternate.child("mc:Choice").child("c14:style").attribute("val").as_int(0))
            style = newer - 100;
        else if (int plain =
                     alternate.child("mc:Fallback").child("c:style").attribute("val").as_int(0))
            style = plain;
    }
    if (style >= 1 && style <= 48)
        m_style = style;
}

std::string CDrawingChartStyle::Colour(int index, int count) const
{
    const int column = Column(m_style);
    if (column == 1)
    {
        // The six accents in turn; each further round of six darker or
        // lighter than the last.
        static const char* const rounds[] = {"",
                                             "<a:lumMod val=\"60000\"/>",
                                             "<a:lumMod val=\"80000\"/><a:lumOff val=\"20000\"/>",
                                             "<a:lumMod val=\"80000\"/>",
                                             "<a:lumMod val=\"60000\"/><a:lumOff val=\"40000\"/>",
                                             "<a:lumMod val=\"50000\"/>"};
        return "<a:schemeClr val=\"accent" + std::to_string(index % 6 + 1) + "\">" +
               rounds[(index / 6) % 6] + "</a:schemeClr>";
    }
    // One colour, its shades running from dark to light across the series.
    const std::string base = column == 0 ? "tx1" : "accent" + std::to_string(column - 1);
    count = std::max(count, 1);
    index = std::clamp(index, 0, count - 1);
    const double at = count == 1 ? 0 : (2.0 * index / (count - 1) - 1) * 0.37; // -0.37..0.37
    std::string transform;
    if (column == 0) // greys: the text colour lightened, never black
        transform =
            "<a:tint val=\"" + std::to_string(int(85000 - 70000 * (at + 0.37) / 0.74)) + "\"/>";
    else if (at < 0)
        transform = "<a:shade val=\"" + std::to_string(int(100000 * (1 + at))) + "\"/>";
    else if (at > 0)
        transform = "<a:tint val=\"" + std::to_string(int(100000 * (1 - at))) + "\"/>";
    return "<a:schemeClr val=\"" + base + "\">" + transform + "</a:schemeClr>";
}

CDrawingChartStyle::StyledFill CDrawingChartStyle::Fill(int index, int count)
{
    // Points of one colour share their fill: the accents come round every
    // 36 points however many a pie has.
    std::string key = Colour(index, count);
    if (auto made = m_made.find(key); made != m_made.end())
        return made->second;
    if (!m_fills.first_child())
        m_fills.append_child("fills").append_attribute("xmlns:a") = kDrawingNs;
    pugi::xml_node fills = m_fills.first_child();

    pugi::xml_document colour;
    const std::string xml = "<c xmlns:a=\"" + std::string(kDrawingNs) + "\">" + key + "</c>";
    colour.load_buffer(xml.data(), xml.size());
    pugi::xml_node element = colour.first_child().first_child();

    StyledFill fill;
    // The third, fourth and sixth rows take the theme's strongest fill in the
    // series' colour, which its placeholder colour stands for.
    const int row = Row(m_style);
    if (!m_themed && (row == 2 || row == 3 || row == 5) && m_theme)
        if (pugi::xml_node themed = m_theme->FillStyle(3))
            m_themed = CDrawingPaint::AppendFill(fills, themed);
    if (m_themed)
    {
        fill.node = m_themed;
        fill.colour = fills.append_copy(element);
    }
    else
        fill.node = fills.append_child("a:solidFill").append_copy(element).parent();
    m_made.emplace(std::move(key), fill);
    return fill;
}

double CDrawingChartStyle::LineWidth() const
{
    return Row(m_style) >= 2 ? 3.5 : 2.25;
}
