/*
 * Reads and changes the cell fill of a range through the shared styles of its workbook. The getter
 * looks up the fill of the top-left cell's style. SetColor and Clear have the range pass its style
 * numbers through an edit of the "fill" part, each with a key that lets the styles remember the
 * result.
 */
#include "office/xlsx/CXlsxInterior.h"

#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"

CXlsxInterior::CXlsxInterior(const CXlsxRange& range) : m_range(range) {}

uint32_t CXlsxInterior::Color() const
{
    const CXlsxWorksheet& sheet = m_range.Worksheet();
    return sheet.Parent().Styles().FillOf(sheet.StyleAt(m_range.Row(), m_range.Column())).color;
}

void CXlsxInterior::SetColor(uint32_t colorref)
{
    CXlsxStyles& styles = m_range.Worksheet().Parent().Styles();
    m_range.EditFormat(
        [&](int style)
        {
            return styles.Edit(
                style, "fill",
                [&](pugi::xml_node fill)
                {
                    // Any earlier pattern or gradient goes first, so the fill element holds a
                    // single description.
                    fill.remove_children();
                    pugi::xml_node pattern = fill.append_child("patternFill");
                    // In a solid pattern the foreground colour is the one that shows, so the
                    // chosen colour goes into fgColor.
                    pattern.append_attribute("patternType") = "solid";
                    pattern.append_child("fgColor").append_attribute("rgb") =
                        CXlsxStyles::ArgbFromColorref(colorref).c_str();
                    pattern.append_child("bgColor").append_attribute("indexed") = 64;
                },
                "solid " + std::to_string(colorref));
        });
}

void CXlsxInterior::Clear()
{
    CXlsxStyles& styles = m_range.Worksheet().Parent().Styles();
    m_range.EditFormat(
        [&](int style)
        {
            return styles.Edit(
                style, "fill",
                [&](pugi::xml_node fill)
                {
                    fill.remove_children();
                    // The pattern is written as "none" rather than leaving the fill element empty.
                    fill.append_child("patternFill").append_attribute("patternType") = "none";
                },
                "none");
        });
}
