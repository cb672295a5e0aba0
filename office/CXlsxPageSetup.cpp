/*
 * Keeps the print settings of a worksheet in two places. Orientation and fit to pages are read and
 * written directly in the sheet's XML, while the print area and title rows are held as numbers in
 * the sheet's Print names. TakeNames moves the latter out of the workbook's definedNames element
 * into the sheets, and WriteNames turns them back into such elements. CopyForBlock carries both
 * kinds along when a block of cells goes to another sheet.
 */
#include "office/CXlsxPageSetup.h"

#include "office/CXlsxError.h"
#include "office/CXlsxWorksheet.h"
#include "office/CXlsxXml.h"

#include <algorithm>
#include <cstring>

namespace
{

const char kPrintArea[] = "_xlnm.Print_Area";
const char kPrintTitles[] = "_xlnm.Print_Titles";
// The parts of a sheet that say how it prints, copied together.
const char* const kPageParts[] = {"printOptions", "pageMargins", "pageSetup"};

// The fitToPage flag sits under sheetPr, apart from the page counts in pageSetup. When either
// element is missing pugixml gives a null node, whose attributes read as their defaults.
pugi::xml_node FitNode(const CXlsxWorksheet& sheet)
{
    return sheet.Xml().child("sheetPr").child("pageSetUpPr");
}

// "$3:$5" (or "3:5") -> rows 3 to 5.
bool ParseRows(const std::string& text, int& first, int& last)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    auto number = [](std::string part, int& value)
    {
        if (!part.empty() && part[0] == '$')
            part.erase(0, 1);
        // At most seven digits keeps std::stoi within the range of int; the comparison with
        // kMaxRows then decides whether the row exists.
        if (part.empty() || part.size() > 7 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoi(part);
        return value >= 1 && value <= CXlsxAddress::kMaxRows;
    };
    // `first` may already be changed when the second number fails, so the results count only after
    // a true return.
    if (!number(text.substr(0, colon), first) || !number(text.substr(colon + 1), last))
        return false;
    // Reversed input is accepted: "$5:$3" gives first 3 and last 5.
    if (first > last)
        std::swap(first, last);
    return true;
}

// The reference part of "'Sheet'!$1:$5".
std::string AfterSheet(const std::string& text)
{
    // Searches from the end because a quoted sheet name may hold an exclamation mark itself:
    // "'Hi!'!$1:$5" gives "$1:$5".
    const size_t bang = text.rfind('!');
    return bang == std::string::npos ? text : text.substr(bang + 1);
}

} // namespace

bool CXlsxPageSetup::IsSet() const
{
    const pugi::xml_node setup = m_sheet->Xml().child("pageSetup");
    // Looks for the attributes, not their values: an explicit portrait counts as set, although
    // GetOrientation also gives portrait for a sheet that says nothing. Margins alone do not
    // count.
    for (const char* name : {"orientation", "scale", "fitToWidth", "fitToHeight"})
        if (setup.attribute(name))
            return true;
    return FitsToPages();
}

int CXlsxPageSetup::GetOrientation() const
{
    // Anything but "landscape", a missing attribute included, reads as portrait.
    return std::strcmp(m_sheet->Xml().child("pageSetup").attribute("orientation").value(),
                       "landscape") == 0
               ? kLandscape
               : kPortrait;
}

void CXlsxPageSetup::SetOrientation(int orientation)
{
    if (orientation != kPortrait && orientation != kLandscape)
        throw CXlsxError("unknown page orientation " + std::to_string(orientation));
    pugi::xml_node setup = m_sheet->XmlChild("pageSetup");
    // append_attribute adds without looking for an existing one, so the old attribute has to go
    // first or the element would carry two.
    setup.remove_attribute("orientation");
    setup.append_attribute("orientation") = orientation == kLandscape ? "landscape" : "portrait";
}

bool CXlsxPageSetup::FitsToPages() const
{
    return FitNode(*m_sheet).attribute("fitToPage").as_bool(false);
}

int CXlsxPageSetup::FitToPagesWide() const
{
    // Without the fitToPage flag the stored counts have no effect and read as 0. With it, an
    // absent count reads as 1.
    return FitsToPages() ? m_sheet->Xml().child("pageSetup").attribute("fitToWidth").as_int(1) : 0;
}

int CXlsxPageSetup::FitToPagesTall() const
{
    return FitsToPages() ? m_sheet->Xml().child("pageSetup").attribute("fitToHeight").as_int(1) : 0;
}

void CXlsxPageSetup::SetFitToPages(int wide, int tall)
{
    if (wide < 0 || tall < 0 || wide > 32767 || tall > 32767)
        throw CXlsxError("invalid pages to fit to");
    pugi::xml_node setup = m_sheet->XmlChild("pageSetup");
    setup.remove_attribute("fitToWidth");
    setup.remove_attribute("fitToHeight");
    // Two zeros switch fitting off. A single zero is written out and leaves that direction free:
    // wide 1 and tall 0 fits the width to one page and uses as many pages down as needed.
    if (wide == 0 && tall == 0)
    {
        FitNode(*m_sheet).remove_attribute("fitToPage");
        return;
    }
    setup.append_attribute("fitToWidth") = wide;
    setup.append_attribute("fitToHeight") = tall;
    pugi::xml_node fit = CXlsxXml::Child(m_sheet->XmlChild("sheetPr"), "pageSetUpPr",
                                         {"tabColor", "outlinePr", "pageSetUpPr"});
    fit.remove_attribute("fitToPage");
    fit.append_attribute("fitToPage") = 1;
}

std::string CXlsxPageSetup::PrintArea() const
{
    const CXlsxWorksheet::PrintNames& print = m_sheet->Print();
    return print.hasArea ? CXlsxAddress::RectName(print.area, true) : "";
}

void CXlsxPageSetup::SetPrintArea(const std::string& area)
{
    CXlsxWorksheet::PrintNames& print = m_sheet->Print();
    if (area.empty())
    {
        // Only the flag is cleared; `area` keeps its old value, so readers have to check hasArea
        // first.
        print.hasArea = false;
        return;
    }
    CXlsxRect rect;
    // Parsed into a local first, so a bad reference throws with the former print area still in
    // place.
    if (!CXlsxAddress::ParseRect(AfterSheet(area), rect))
        throw CXlsxError("invalid print area \"" + area + "\"");
    print.area = rect;
    print.hasArea = true;
}

std::string CXlsxPageSetup::PrintTitleRows() const
{
    const CXlsxWorksheet::PrintNames& print = m_sheet->Print();
    // A titleRow1 of 0 means no title rows, since rows count from 1.
    return print.titleRow1
               ? "$" + std::to_string(print.titleRow1) + ":$" + std::to_string(print.titleRow2)
               : "";
}

void CXlsxPageSetup::SetPrintTitleRows(const std::string& rows)
{
    CXlsxWorksheet::PrintNames& print = m_sheet->Print();
    int first = 0, last = 0;
    // Empty text skips the parsing and leaves both numbers 0, which clears the title rows.
    if (!rows.empty() && !ParseRows(AfterSheet(rows), first, last))
        throw CXlsxError("invalid print title rows \"" + rows + "\"");
    print.titleRow1 = first;
    print.titleRow2 = last;
}

// `from` is the block in the source sheet; `rows` and `columns` are the offsets that take it to
// its place in the target.
void CXlsxPageSetup::CopyForBlock(CXlsxWorksheet& source, const CXlsxRect& from,
                                  CXlsxWorksheet& target, int rows, int columns)
{
    if (&source == &target)
        return;
    // The target takes these settings only while it has none of its own, so a later block does not
    // override what an earlier one brought.
    if (!target.PageSetup().IsSet() && source.PageSetup().IsSet())
    {
        for (const char* part : kPageParts)
        {
            // Removes the target's element even if the source has none, so the three parts come
            // from one sheet and are not mixed.
            target.Xml().remove_child(part);
            if (pugi::xml_node node = source.Xml().child(part))
            {
                pugi::xml_node copy = target.XmlChild(part);
                // An r:id names a relationship of the source sheet and would point to nothing, or
                // to something else, in the target.
                for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                    if (std::strcmp(a.name(), "r:id") != 0) // printer settings stay behind
                        copy.append_attribute(a.name()) = a.value();
            }
        }
        // The fitToPage flag belongs to sheetPr, which is not among the copied parts, so it has to
        // be set separately.
        if (source.PageSetup().FitsToPages())
            target.PageSetup().SetFitToPages(source.PageSetup().FitToPagesWide(),
                                             source.PageSetup().FitToPagesTall());
    }

    const CXlsxWorksheet::PrintNames& in = source.Print();
    CXlsxWorksheet::PrintNames& out = target.Print();
    if (in.hasArea && in.area.Overlaps(from))
    {
        // Clips the print area to the block, then shifts it. An area over rows 1 to 40 and a block
        // of rows 11 to 20 moved by 100 give rows 111 to 120.
        const CXlsxRect moved{
            std::max(in.area.row1, from.row1) + rows, std::max(in.area.col1, from.col1) + columns,
            std::min(in.area.row2, from.row2) + rows, std::min(in.area.col2, from.col2) + columns};
        // Several blocks copied to one sheet widen its print area to the rectangle around them
        // all.
        if (!out.hasArea)
            out.area = moved;
        else
            out.area = {std::min(out.area.row1, moved.row1), std::min(out.area.col1, moved.col1),
                        std::max(out.area.row2, moved.row2), std::max(out.area.col2, moved.col2)};
        out.hasArea = true;
    }
    // Title rows are not joined as the area is: the target's own rows win, and the source's are
    // taken only where they meet the block.
    if (in.titleRow1 && !out.titleRow1 && in.titleRow1 <= from.row2 && in.titleRow2 >= from.row1)
    {
        out.titleRow1 = std::max(in.titleRow1, from.row1) + rows;
        out.titleRow2 = std::min(in.titleRow2, from.row2) + rows;
    }
}

void CXlsxPageSetup::TakeNames(pugi::xml_node workbook, const std::vector<CXlsxWorksheet*>& sheets)
{
    pugi::xml_node names = workbook.child("definedNames");
    for (pugi::xml_node name = names.child("definedName"); name;)
    {
        // Fetched before the element may be removed, since a removed node no longer leads to its
        // sibling.
        pugi::xml_node next = name.next_sibling("definedName");
        const std::string kind = name.attribute("name").value();
        const pugi::xml_attribute local = name.attribute("localSheetId");
        const int tab = local.as_int(-1);
        // localSheetId is the 0-based position in `sheets`. A name without it, or with a position
        // outside the list, gets no sheet and stays in the XML.
        CXlsxWorksheet* sheet =
            local && tab >= 0 && size_t(tab) < sheets.size() ? sheets[size_t(tab)] : nullptr;
        // Names this cannot hold (several blocks, title columns) stay as they are.
        const std::string text = name.text().get();
        CXlsxRect rect;
        int first = 0, last = 0;
        if (sheet && text.find(',') == std::string::npos)
        {
            CXlsxWorksheet::PrintNames& print = sheet->Print();
            if (kind == kPrintArea && CXlsxAddress::ParseRect(AfterSheet(text), rect))
            {
                print.area = rect;
                print.hasArea = true;
                names.remove_child(name);
            }
            else if (kind == kPrintTitles && ParseRows(AfterSheet(text), first, last))
            {
                print.titleRow1 = first;
                print.titleRow2 = last;
                names.remove_child(name);
            }
        }
        name = next;
    }
    // Removes the container only once it is empty; other defined names keep it.
    if (names && !names.first_child())
        workbook.remove_child(names);
}

void CXlsxPageSetup::WriteNames(pugi::xml_node names, const std::vector<CXlsxWorksheet*>& sheets)
{
    for (size_t tab = 0; tab < sheets.size(); ++tab)
    {
        // A null entry is skipped but keeps its number, so the localSheetId of later sheets still
        // matches their position.
        if (!sheets[tab])
            continue;
        const CXlsxWorksheet::PrintNames& print = sheets[tab]->Print();
        const std::string sheet = CXlsxAddress::QuoteSheetName(sheets[tab]->Name());
        auto add = [&](const char* kind, const std::string& text)
        {
            pugi::xml_node name = names.append_child("definedName");
            name.append_attribute("name") = kind;
            name.append_attribute("localSheetId") = tab;
            name.text().set(text.c_str());
        };
        if (print.hasArea)
            add(kPrintArea, sheet + "!" + CXlsxAddress::RectName(print.area, true));
        if (print.titleRow1)
            add(kPrintTitles, sheet + "!$" + std::to_string(print.titleRow1) + ":$" +
                                  std::to_string(print.titleRow2));
    }
}
