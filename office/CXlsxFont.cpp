/*
 * Reads and changes the font of a range through the styles of its workbook. The getters parse the
 * font XML of one cell into a temporary document and look at a single child element there, so a
 * range with mixed fonts answers for that cell alone. The setters describe a change to the font
 * element and give it to EditFont, which passes it to the range as a function from old style
 * number to new.
 */
#include "office/CXlsxFont.h"

#include "office/CXlsxStyles.h"
#include "office/CXlsxWorkbook.h"
#include "office/CXlsxWorksheet.h"
#include "office/CXlsxXml.h"

namespace
{

// Passed along wherever an element may be added to a font, so that it is placed by this order and
// not just appended.
const std::initializer_list<const char*> kFontOrder = {
    "b",         "i",  "strike", "condense", "extend", "outline", "shadow", "u",
    "vertAlign", "sz", "color",  "name",     "family", "charset", "scheme"};

pugi::xml_document FontOf(const CXlsxRange& range)
{
    const CXlsxWorksheet& sheet = range.Worksheet();
    const std::string xml =
        sheet.Parent().Styles().Get(sheet.StyleAt(range.Row(), range.Column())).font;
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    return doc;
}

// `same` names the edit for the styles to remember its results.
void EditFont(const CXlsxRange& range, const std::function<void(pugi::xml_node)>& edit,
              const std::string& same)
{
    CXlsxStyles& styles = range.Worksheet().Parent().Styles();
    // `same` has to differ between edits with different results, as "b on" and "b off" do;
    // otherwise a remembered result could be handed out for the wrong edit.
    range.EditFormat([&](int style) { return styles.Edit(style, "font", edit, same); });
}

// A flag element such as <b/>, which may carry val="0".
bool Flag(const pugi::xml_node& font, const char* name)
{
    pugi::xml_node node = font.child(name);
    // A missing element gives false and one without val gives true; only a val such as "0" makes a
    // present element false.
    return node && node.attribute("val").as_bool(true);
}

void SetFlag(const CXlsxRange& range, const char* name, bool on)
{
    EditFont(
        range,
        [&](pugi::xml_node font)
        {
            // The old element goes first, so a leftover val="0" cannot keep the flag off. Off is
            // stored as absence.
            CXlsxXml::RemoveChildren(font, name);
            if (on)
                CXlsxXml::InsertInOrder(font, name, kFontOrder);
        },
        std::string(name) + (on ? " on" : " off"));
}

void SetVal(const CXlsxRange& range, const char* name, const std::string& value)
{
    EditFont(
        range,
        [&](pugi::xml_node font)
        {
            pugi::xml_node node = CXlsxXml::Child(font, name, kFontOrder);
            node.remove_attributes();
            node.append_attribute("val") = value.c_str();
        },
        std::string(name) + " " + value);
}

} // namespace

CXlsxFont::CXlsxFont(const CXlsxRange& range) : m_range(range) {}

uint32_t CXlsxFont::Color() const
{
    return CXlsxStyles::ColorrefOf(FontOf(m_range).first_child().child("color"), 0);
}

void CXlsxFont::SetColor(uint32_t colorref)
{
    EditFont(
        m_range,
        [&](pugi::xml_node font)
        {
            pugi::xml_node color = CXlsxXml::Child(font, "color", kFontOrder);
            // Drops a theme, indexed or tint attribute that would otherwise stand beside the new
            // rgb.
            color.remove_attributes();
            color.append_attribute("rgb") = CXlsxStyles::ArgbFromColorref(colorref).c_str();
        },
        "color " + std::to_string(colorref));
}

bool CXlsxFont::Bold() const
{
    return Flag(FontOf(m_range).first_child(), "b");
}

void CXlsxFont::SetBold(bool bold)
{
    SetFlag(m_range, "b", bold);
}

bool CXlsxFont::Italic() const
{
    return Flag(FontOf(m_range).first_child(), "i");
}

void CXlsxFont::SetItalic(bool italic)
{
    SetFlag(m_range, "i", italic);
}

bool CXlsxFont::Underline() const
{
    pugi::xml_node u = FontOf(m_range).first_child().child("u");
    return u && std::string(u.attribute("val").as_string("single")) != "none";
}

void CXlsxFont::SetUnderline(bool underline)
{
    SetFlag(m_range, "u", underline);
}

double CXlsxFont::Size() const
{
    // A font without a size reads as 11 points.
    return FontOf(m_range).first_child().child("sz").attribute("val").as_double(11);
}

void CXlsxFont::SetSize(double points)
{
    SetVal(m_range, "sz", CXlsxVariant::NumberText(points));
}

std::string CXlsxFont::Name() const
{
    return FontOf(m_range).first_child().child("name").attribute("val").value();
}

void CXlsxFont::SetName(const std::string& name)
{
    SetVal(m_range, "name", name);
}
