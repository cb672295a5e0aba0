/*
 * Writes a small set of table styles as one string of DrawingML, parses it a single time and looks
 * styles up in the result by id. Helpers return text fragments that nest: lines go into edges,
 * edges and fills into parts, parts into a style, styles into the list. The parsed document is a
 * function-local static, so the nodes handed out stay valid while the program runs. Arguments are
 * pasted in unescaped, so they must already be valid XML text.
 */
#include "office/drawing/CBuiltInTableStyles.h"

#include <algorithm>
#include <cctype>

namespace
{
// A border line of `w` EMU in scheme colour `colour`, or none.
std::string BorderLine(const char* w, const std::string& colour)
{
    // Without a colour the line is still written, with its width and an explicit a:noFill.
    std::string fill = colour.empty()
                           ? "<a:noFill/>"
                           : "<a:solidFill><a:schemeClr val=\"" + colour + "\"/></a:solidFill>";
    return std::string("<a:ln w=\"") + w + "\" cmpd=\"sng\">" + fill + "</a:ln>";
}

std::string Border(const char* edge, const std::string& line)
{
    return std::string("<a:") + edge + ">" + line + "</a:" + edge + ">";
}

std::string Text(const char* bold, const std::string& colour)
{
    // `bold` is pasted straight after the element name, so it must be empty or start with a space,
    // as " b=\"on\"" does.
    return std::string("<a:tcTxStyle") + bold +
           "><a:fontRef idx=\"minor\"><a:prstClr val=\"black\"/></a:fontRef><a:schemeClr val=\"" +
           colour + "\"/></a:tcTxStyle>";
}

std::string SolidFill(const std::string& colour, const char* tint)
{
    // `tint` is dereferenced, so it may be empty but not null; empty leaves the scheme colour at
    // full strength. Tints count thousandths of a percent: "20000" is 20%.
    std::string inner = *tint ? std::string("<a:tint val=\"") + tint + "\"/>" : "";
    return "<a:fill><a:solidFill><a:schemeClr val=\"" + colour + "\">" + inner +
           "</a:schemeClr></a:solidFill></a:fill>";
}

std::string Part(const char* name, const std::string& text, const std::string& borders,
                 const std::string& fill)
{
    // Borders come before the fill because the schema fixes that order. Empty arguments still give
    // a well-formed part that sets nothing, as for band2H.
    return std::string("<a:") + name + ">" + text + "<a:tcStyle><a:tcBdr>" + borders +
           "</a:tcBdr>" + fill + "</a:tcStyle></a:" + name + ">";
}

// The "Medium Style 2" family: a tinted body in `c` with white rules,
// bands a shade deeper, and header, total and side columns solid `c` with
// bold white text; a heavier white rule under the header and over the total.
std::string MediumStyle2(const char* id, const char* name, const std::string& c)
{
    // 12700 EMU make one point, so the 38100 rules below are three points wide.
    const std::string rule = BorderLine("12700", "lt1");
    std::string all;
    for (const char* edge : {"left", "right", "top", "bottom", "insideH", "insideV"})
        all += Border(edge, rule);
    const std::string band = Part("band1H", "", "", SolidFill(c, "40000"));
    const std::string side = Text(" b=\"on\"", "lt1");
    // The parts follow the sequence the schema sets for a:tblStyle, so a new one has to go in at
    // its proper place.
    return std::string("<a:tblStyle styleId=\"") + id + "\" styleName=\"" + name + "\">" +
           Part("wholeTbl", Text("", "dk1"), all, SolidFill(c, "20000")) + band +
           Part("band2H", "", "", "") + Part("band1V", "", "", SolidFill(c, "40000")) +
           Part("band2V", "", "", "") + Part("lastCol", side, "", SolidFill(c, "")) +
           Part("firstCol", side, "", SolidFill(c, "")) +
           Part("lastRow", side, Border("top", BorderLine("38100", "lt1")), SolidFill(c, "")) +
           Part("firstRow", side, Border("bottom", BorderLine("38100", "lt1")), SolidFill(c, "")) +
           "</a:tblStyle>";
}

// The plain styles: text in tx1 on no fill, with thin tx1 rules on every
// edge ("Table Grid") or none.
std::string NoStyle(const char* id, const char* name, bool grid)
{
    const std::string rule = BorderLine("12700", grid ? "tx1" : "");
    std::string all;
    for (const char* edge : {"left", "right", "top", "bottom", "insideH", "insideV"})
        all += Border(edge, rule);
    return std::string("<a:tblStyle styleId=\"") + id + "\" styleName=\"" + name + "\">" +
           Part("wholeTbl", Text("", "tx1"), all, "<a:fill><a:noFill/></a:fill>") + "</a:tblStyle>";
}

pugi::xml_document Build()
{
    std::string xml = "<a:tblStyleLst "
                      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
    xml += MediumStyle2("{073A0DAA-6AF3-43AB-8588-CEC1D06C72B9}", "Medium Style 2", "dk1");
    // The order matters: ids[n - 1] belongs to accent n, so the first id is paired with "accent1".
    const char* ids[] = {
        "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}", "{21E4AEA4-8DFA-4A89-87EB-49C32662AFE0}",
        "{F5AB1C69-6EDB-4FF4-983F-18BD219EF322}", "{00A15C55-8517-42AA-B614-E9B94910E393}",
        "{7DF18680-E054-41AD-8BC1-D1AEF772440D}", "{93296810-A885-4BE3-A3E7-6D5BEEA58F35}"};
    for (int n = 1; n <= 6; ++n)
    {
        std::string accent = "accent" + std::to_string(n);
        std::string name = "Medium Style 2 - Accent " + std::to_string(n);
        xml += MediumStyle2(ids[n - 1], name.c_str(), accent);
    }
    xml += NoStyle("{5940675A-B579-460E-94D1-54222C63F5DA}", "No Style, Table Grid", true);
    xml += NoStyle("{2D5ABB26-0587-4C30-8999-92F81FD0307C}", "No Style, No Grid", false);
    xml += "</a:tblStyleLst>";
    pugi::xml_document doc;
    // load_buffer parses a copy of its own, so the document outlives `xml`.
    doc.load_buffer(xml.data(), xml.size());
    return doc;
}

std::string Upper(std::string text)
{
    // Taking each character as unsigned char keeps toupper defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
} // namespace

pugi::xml_node CBuiltInTableStyles::Find(const std::string& id)
{
    // Initialised on the first call; C++ makes concurrent first calls wait for it.
    static const pugi::xml_document styles = Build();
    // Both sides are upper-cased, so letter case is ignored, but the braces must be there.
    const std::string wanted = Upper(id);
    for (pugi::xml_node style : styles.first_child().children("a:tblStyle"))
        if (Upper(style.attribute("styleId").value()) == wanted)
            return style;
    return {};
}
