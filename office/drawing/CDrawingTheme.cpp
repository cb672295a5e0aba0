/*
 * Resolves a presentation theme's colours, fonts and numbered styles from its XML. Construction
 * picks the given theme, or the built-in one when the node is null, and keeps node handles to its
 * colour and font schemes plus four lists of style nodes; every later lookup reads those handles
 * and parses nothing. An override yields a second theme object that mixes handles from two
 * documents, so both must stay alive while it is used. Lookups that find nothing return false, an
 * empty string or a null node and do not throw for it. The plain theme is separate: it is only
 * text, to be written out as a theme part.
 */
#include "office/drawing/CDrawingTheme.h"

#include <cstring>

namespace
{

// The office default theme, for decks whose master names none.
const char* const kDefaultTheme =
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office Theme"><a:themeElements>
<a:clrScheme name="Office"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2><a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2><a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4><a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/></a:accent6><a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme>
<a:fontScheme name="Office"><a:majorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>
<a:fmtScheme name="Office"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"><a:tint val="50000"/></a:schemeClr></a:solidFill><a:solidFill><a:schemeClr val="phClr"><a:shade val="80000"/></a:schemeClr></a:solidFill></a:fillStyleLst>
<a:lnStyleLst><a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"><a:shade val="95000"/><a:satMod val="105000"/></a:schemeClr></a:solidFill><a:prstDash val="solid"/></a:ln><a:ln w="25400"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="solid"/></a:ln><a:ln w="38100"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="solid"/></a:ln></a:lnStyleLst>
<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>
<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"><a:tint val="40000"/></a:schemeClr></a:solidFill><a:solidFill><a:schemeClr val="phClr"><a:shade val="80000"/></a:schemeClr></a:solidFill></a:bgFillStyleLst></a:fmtScheme>
</a:themeElements></a:theme>)";

// Parsed once, on the first call, into a static document, so the nodes handed out stay valid for
// the rest of the program. A failed parse gives a null node, from which later child lookups get
// null nodes too.
pugi::xml_node DefaultTheme()
{
    static pugi::xml_document doc;
    static const bool parsed = static_cast<bool>(doc.load_string(kDefaultTheme));
    return parsed ? doc.child("a:theme") : pugi::xml_node();
}

// The element children of `list`.
std::vector<pugi::xml_node> Elements(pugi::xml_node list)
{
    std::vector<pugi::xml_node> out;
    // Text or comment nodes between the styles are skipped, as counting them would shift the
    // numbers by which shapes refer to the styles.
    for (pugi::xml_node child = list.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            out.push_back(child);
    return out;
}

// The index-th (1-based) of `list`.
pugi::xml_node Nth(const std::vector<pugi::xml_node>& list, unsigned index)
{
    // The lower bound is tested first because 0 minus 1 would wrap round to a huge unsigned index.
    // With three entries, 3 gives list[2], while 0 and 4 give a null node.
    return index >= 1 && index <= list.size() ? list[index - 1] : pugi::xml_node();
}

} // namespace

CDrawingTheme::CDrawingTheme(pugi::xml_node theme)
{
    // The default replaces only a null theme as a whole. A theme that lacks one scheme keeps that
    // scheme null, and its lookups come back empty instead of borrowing from the default.
    pugi::xml_node elements = (theme ? theme : DefaultTheme()).child("a:themeElements");
    m_colours = elements.child("a:clrScheme");
    m_fonts = elements.child("a:fontScheme");
    ReadFormats(elements.child("a:fmtScheme"));
}

// Works on a copy, so the master's theme is unchanged for its other users. A scheme is replaced
// whole or not at all, and a null override returns an equal theme.
CDrawingTheme CDrawingTheme::Overridden(pugi::xml_node themeOverride) const
{
    CDrawingTheme out = *this;
    if (pugi::xml_node colours = themeOverride.child("a:clrScheme"))
        out.m_colours = colours;
    if (pugi::xml_node fonts = themeOverride.child("a:fontScheme"))
        out.m_fonts = fonts;
    // All four style lists are replaced together: one that the override's format scheme omits
    // becomes empty and does not keep the base theme's entries.
    if (pugi::xml_node formats = themeOverride.child("a:fmtScheme"))
        out.ReadFormats(formats);
    return out;
}

void CDrawingTheme::ReadFormats(pugi::xml_node scheme)
{
    m_fills = Elements(scheme.child("a:fillStyleLst"));
    m_backgrounds = Elements(scheme.child("a:bgFillStyleLst"));
    m_lines = Elements(scheme.child("a:lnStyleLst"));
    m_effects = Elements(scheme.child("a:effectStyleLst"));
}

bool CDrawingTheme::SchemeColour(const std::string& name, CDrawingRgba& out) const
{
    // The name must already be a scheme slot: "accent1" looks up a:accent1. An unknown name gives
    // a null node, whose search below is null as well, and so ends in false.
    pugi::xml_node colour = m_colours.child(("a:" + name).c_str());
    pugi::xml_node value =
        colour.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!value)
        return false;
    // Writes `out` only for text of exactly six characters, so a failed attempt leaves the
    // caller's colour as it was. For "4F81BD" the bytes are 79, 129 and 189, giving about 0.31,
    // 0.51 and 0.74, with alpha 1.
    auto hex = [&](const char* text)
    {
        if (std::strlen(text) != 6)
            return false;
        unsigned long rgb = std::strtoul(text, nullptr, 16);
        out = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
        return true;
    };
    if (std::strcmp(value.name(), "a:srgbClr") == 0)
        return hex(value.attribute("val").value());
    if (std::strcmp(value.name(), "a:sysClr") == 0)
    {
        // The colour recorded in the file wins, so the result does not depend on the machine's own
        // system colours. Without a six-character lastClr, the two light system colours become
        // white and every other name black.
        if (hex(value.attribute("lastClr").value()))
            return true;
        std::string system = value.attribute("val").value();
        return hex(system == "window" || system == "highlightText" ? "FFFFFF" : "000000");
    }
    // Other ways of writing a colour, such as a:prstClr or a:hslClr, are not resolved here; `out`
    // stays untouched.
    return false;
}

// A missing font, script or typeface attribute falls through pugixml's null nodes to an empty
// string, so callers need to handle that result.
std::string CDrawingTheme::Font(bool major, const std::string& script) const
{
    return m_fonts.child(major ? "a:majorFont" : "a:minorFont")
        .child(("a:" + script).c_str())
        .attribute("typeface")
        .value();
}

pugi::xml_node CDrawingTheme::FillStyle(unsigned index) const
{
    // Background styles start at 1001: 1002 becomes 2, the second background fill. 1000 itself
    // still goes to the ordinary fill list.
    return index >= 1001 ? Nth(m_backgrounds, index - 1000) : Nth(m_fills, index);
}

pugi::xml_node CDrawingTheme::LineStyle(unsigned index) const
{
    return Nth(m_lines, index);
}

pugi::xml_node CDrawingTheme::EffectStyle(unsigned index) const
{
    return Nth(m_effects, index);
}

std::string CDrawingTheme::PlainXml()
{
    // phClr is the placeholder that takes the colour given by the shape's style reference, so one
    // style serves every accent.
    auto fill = [](const char* c)
    { return std::string("<a:solidFill><a:schemeClr val=\"") + c + "\"/></a:solidFill>"; };
    // Widths are in EMU, 12700 to the point, so 9525 is a line of 0.75 points.
    std::string line = "<a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
                       "</a:ln>";
    // Each style list gets three entries, the fewest the theme schema accepts. They are alike
    // within a list, so references 1 to 3 all look the same. The schema also fixes the order of
    // colours, fonts and formats.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n") +
           "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "name=\"Plain\"><a:themeElements><a:clrScheme name=\"Plain\">"
           "<a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
           "<a:dk2><a:srgbClr val=\"1F2A44\"/></a:dk2><a:lt2><a:srgbClr val=\"E7E6E6\"/></a:lt2>"
           "<a:accent1><a:srgbClr val=\"2F6EBA\"/></a:accent1>"
           "<a:accent2><a:srgbClr val=\"D9822B\"/></a:accent2>"
           "<a:accent3><a:srgbClr val=\"8C8C8C\"/></a:accent3>"
           "<a:accent4><a:srgbClr val=\"E8B400\"/></a:accent4>"
           "<a:accent5><a:srgbClr val=\"4A90C8\"/></a:accent5>"
           "<a:accent6><a:srgbClr val=\"5EA33B\"/></a:accent6>"
           "<a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink>"
           "<a:folHlink><a:srgbClr val=\"954F72\"/></a:folHlink></a:clrScheme>"
           "<a:fontScheme name=\"Plain\"><a:majorFont><a:latin typeface=\"Arial\"/>"
           "<a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont><a:minorFont>"
           "<a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont>"
           "</a:fontScheme><a:fmtScheme name=\"Plain\"><a:fillStyleLst>" +
           fill("phClr") + fill("phClr") + fill("phClr") + "</a:fillStyleLst><a:lnStyleLst>" +
           line + line + line +
           "</a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle>"
           "<a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/>"
           "</a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>" +
           fill("phClr") + fill("phClr") + fill("phClr") +
           "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/>"
           "<a:extraClrSchemeLst/></a:theme>";
}
