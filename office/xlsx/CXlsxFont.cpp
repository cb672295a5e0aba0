/*
 * Reads and changes the font of a range through the shared styles of its workbook. A getter takes
 * the style number of the range's top-left cell and looks up its font. A setter goes through
 * EditFont, which hands the range a function that turns a style number into that of the edited
 * format. SetFlag and SetVal cover the elements that follow one pattern, while the colour has an
 * edit of its own.
 */
#include "office/xlsx/CXlsxFont.h"

#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "office/xlsx/CXlsxXml.h"

namespace
{

// Child and InsertInOrder are given this list so that a new child takes its place among those
// already in the font element.
const std::initializer_list<const char*> kFontOrder = {
    "b",         "i",  "strike", "condense", "extend", "outline", "shadow", "u",
    "vertAlign", "sz", "color",  "name",     "family", "charset", "scheme"};

const CXlsxStyles::FontLook& FontOf(const CXlsxRange& range)
{
    const CXlsxWorksheet& sheet = range.Worksheet();
    return sheet.Parent().Styles().FontOf(sheet.StyleAt(range.Row(), range.Column()));
}

// `same` names the edit for the styles to remember its results.
void EditFont(const CXlsxRange& range, const std::function<void(pugi::xml_node)>& edit,
              const std::string& same)
{
    CXlsxStyles& styles = range.Worksheet().Parent().Styles();
    range.EditFormat([&](int style) { return styles.Edit(style, "font", edit, same); });
}

void SetFlag(const CXlsxRange& range, const char* name, bool on)
{
    EditFont(
        range,
        [&](pugi::xml_node font)
        {
            // Removing first also clears an earlier element with attributes of its own, such as a
            // bold element with val 0, which means not bold.
            CXlsxXml::RemoveChildren(font, name);
            if (on)
                CXlsxXml::InsertInOrder(font, name, kFontOrder);
        },
        std::string(name) + (on ? " on" : " off"));
}

// Name and value both go into the remembered key, as in "sz 11", since two different edits of a
// font must not share one key.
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
    return FontOf(m_range).color;
}

void CXlsxFont::SetColor(uint32_t colorref)
{
    EditFont(
        m_range,
        [&](pugi::xml_node font)
        {
            pugi::xml_node color = CXlsxXml::Child(font, "color", kFontOrder);
            // A theme or indexed attribute left beside rgb would give the element two colours, so
            // it starts empty.
            color.remove_attributes();
            color.append_attribute("rgb") = CXlsxStyles::ArgbFromColorref(colorref).c_str();
        },
        "color " + std::to_string(colorref));
}

bool CXlsxFont::Bold() const
{
    return FontOf(m_range).bold;
}

void CXlsxFont::SetBold(bool bold)
{
    SetFlag(m_range, "b", bold);
}

bool CXlsxFont::Italic() const
{
    return FontOf(m_range).italic;
}

void CXlsxFont::SetItalic(bool italic)
{
    SetFlag(m_range, "i", italic);
}

bool CXlsxFont::Underline() const
{
    return FontOf(m_range).underline;
}

void CXlsxFont::SetUnderline(bool underline)
{
    SetFlag(m_range, "u", underline);
}

double CXlsxFont::Size() const
{
    return FontOf(m_range).Points();
}

void CXlsxFont::SetSize(double points)
{
    SetVal(m_range, "sz", CXlsxVariant::NumberText(points));
}

std::string CXlsxFont::Name() const
{
    return FontOf(m_range).name;
}

void CXlsxFont::SetName(const std::string& name)
{
    SetVal(m_range, "name", name);
}
