/*
 * Reads and writes how a worksheet prints. Orientation and page fitting live in the sheet's XML,
 * while the print area and title rows live in the sheet's PrintNames, which TakeNames fills from
 * the workbook's defined names on loading and WriteNames turns back into names on saving.
 * KeepChartsWhole works from both, together with row heights, column widths, charts and merged
 * areas, to place manual page breaks, so it must run again after any of these change. CopyForBlock
 * carries the settings along when a block of cells goes to another sheet.
 */
#include "office/xlsx/CXlsxPageSetup.h"

#include "office/xlsx/CXlsxChart.h"
#include "office/xlsx/CXlsxChartObject.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "office/xlsx/CXlsxXml.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// The workbook's built-in names for print ranges; TakeNames matches them and WriteNames writes
// them, so both must use the same text.
const char kPrintArea[] = "_xlnm.Print_Area";
const char kPrintTitles[] = "_xlnm.Print_Titles";
// The parts of a sheet that say how it prints, copied together.
const char* const kPageParts[] = {"printOptions", "pageMargins", "pageSetup"};

// May be a null node when the sheet has no such element. pugixml then reads defaults and ignores
// removals, so callers need no check.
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
    // Accepts one end of the span, with or without $. The limit of seven digits keeps stoi within
    // an int.
    auto number = [](std::string part, int& value)
    {
        if (!part.empty() && part[0] == '$')
            part.erase(0, 1);
        if (part.empty() || part.size() > 7 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoi(part);
        return value >= 1 && value <= CXlsxAddress::kMaxRows;
    };
    if (!number(text.substr(0, colon), first) || !number(text.substr(colon + 1), last))
        return false;
    // Ends given backwards are put in order, so "5:3" gives rows 3 to 5.
    if (first > last)
        std::swap(first, last);
    return true;
}

// The reference part of "'Sheet'!$1:$5".
std::string AfterSheet(const std::string& text)
{
    // The last '!' is the separator, as a quoted sheet name may hold one itself: "'A!B'!$1:$5"
    // gives "$1:$5".
    const size_t bang = text.rfind('!');
    return bang == std::string::npos ? text : text.substr(bang + 1);
}

// A column width in characters as printed, in points: a digit is 7 pixels
// of the default font and a cell keeps 5 pixels of padding.
double ColumnPoints(double width)
{
    // A width of 10 gives 75 pixels, and at 0.75 points a pixel 56.25 points.
    return std::floor(width * 7 + 5) * 0.75;
}

// The smaller of A4 and Letter, in points.
constexpr double kPaperShort = 595, kPaperLong = 792;
// Room left for the reader's own rounding of the scale and the row heights.
constexpr double kPageSlack = 0.95;

} // namespace

bool CXlsxPageSetup::IsSet() const
{
    const pugi::xml_node setup = m_sheet->Xml().child("pageSetup");
    // Other attributes, such as a paper size, do not count as a set-up of the sheet's own.
    for (const char* name : {"orientation", "scale", "fitToWidth", "fitToHeight"})
        if (setup.attribute(name))
            return true;
    return FitsToPages();
}

int CXlsxPageSetup::GetOrientation() const
{
    // A missing element or attribute reads as an empty string and so as portrait.
    return std::strcmp(m_sheet->Xml().child("pageSetup").attribute("orientation").value(),
                       "landscape") == 0
               ? kLandscape
               : kPortrait;
}

void CXlsxPageSetup::SetOrientation(int orientation)
{
    // Checked before XmlChild is called, so an unknown value leaves the sheet's XML untouched.
    if (orientation != kPortrait && orientation != kLandscape)
        throw CXlsxError("unknown page orientation " + std::to_string(orientation));
    pugi::xml_node setup = m_sheet->XmlChild("pageSetup");
    // Removed first because append_attribute would add a second attribute of the same name.
    setup.remove_attribute("orientation");
    setup.append_attribute("orientation") = orientation == kLandscape ? "landscape" : "portrait";
}

bool CXlsxPageSetup::FitsToPages() const
{
    return FitNode(*m_sheet).attribute("fitToPage").as_bool(false);
}

int CXlsxPageSetup::FitToPagesWide() const
{
    // A missing count means one page while fitting is on. The 0 returned while fitting is off is
    // the same value as "as many as it takes", so FitsToPages tells the two apart.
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
    // Both 0 switches fitting off: the counts are already gone and the flag follows, so the sheet
    // prints at its scale again.
    if (wide == 0 && tall == 0)
    {
        FitNode(*m_sheet).remove_attribute("fitToPage");
        return;
    }
    // A 0 is written out too, since a missing count would be read as 1. One page wide and any
    // number tall is stored as 1 and 0.
    setup.append_attribute("fitToWidth") = wide;
    setup.append_attribute("fitToHeight") = tall;
    // The flag sits in sheetPr, apart from the counts, and the counts are ignored by the getters
    // without it. The list gives the element its place among its siblings.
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
        // The old rectangle stays behind, so `area` means something only while hasArea is true.
        print.hasArea = false;
        return;
    }
    // Parsed into a local first, so a bad address leaves the earlier print area as it was.
    CXlsxRect rect;
    if (!CXlsxAddress::ParseRect(AfterSheet(area), rect))
        throw CXlsxError("invalid print area \"" + area + "\"");
    print.area = rect;
    print.hasArea = true;
}

std::string CXlsxPageSetup::PrintTitleRows() const
{
    const CXlsxWorksheet::PrintNames& print = m_sheet->Print();
    return print.titleRow1
               ? "$" + std::to_string(print.titleRow1) + ":$" + std::to_string(print.titleRow2)
               : "";
}

void CXlsxPageSetup::SetPrintTitleRows(const std::string& rows)
{
    CXlsxWorksheet::PrintNames& print = m_sheet->Print();
    int first = 0, last = 0;
    // Empty text skips the parsing and leaves both rows 0; a titleRow1 of 0 is how the sheet
    // records that it has no title rows.
    if (!rows.empty() && !ParseRows(AfterSheet(rows), first, last))
        throw CXlsxError("invalid print title rows \"" + rows + "\"");
    print.titleRow1 = first;
    print.titleRow2 = last;
}

void CXlsxPageSetup::KeepChartsWhole()
{
    CXlsxWorksheet& sheet = *m_sheet;
    // Done before any early return, so breaks from an earlier layout never outlive a call that
    // sets none.
    sheet.Xml().remove_child("rowBreaks");
    // Needs one page wide and any number tall. Both getters give 0 when fitting is off, so such a
    // sheet stops here as well.
    if (FitToPagesWide() != 1 || FitToPagesTall() != 0)
        return;

    // The printed block: the print area, else what holds values and charts.
    CXlsxRect printed = sheet.Print().hasArea ? sheet.Print().area : sheet.UsedRect();
    std::vector<std::pair<int, int>> whole; // rows kept on one page
    for (int i = 1; i <= sheet.ChartCount(); ++i)
    {
        // Anchor rows count from 0 and sheet rows from 1, so fromRow is already the number of the
        // row above. A chart with fromRow 4 and toRow 14 keeps rows 4 to 15 together, and one at
        // the very top starts its span at row 1.
        const CXlsxChart::Anchor& a = sheet.ChartObjects(i).Chart().GetAnchor();
        // The row above a chart, its caption as a rule, stays with it.
        whole.emplace_back(std::max(1, a.fromRow), a.toRow + 1);
        // A set print area is final; without one, the printed block grows to take in charts that
        // reach past the used cells.
        if (!sheet.Print().hasArea)
        {
            printed.row2 = std::max(printed.row2, a.toRow + 1);
            printed.col2 = std::max(printed.col2, a.toCol + 1);
        }
    }
    for (const CXlsxRect& m : sheet.MergedAreas())
        if (m.Rows() > 1)
            whole.emplace_back(m.row1, m.row2);
    // With nothing to hold together, the reader's own page breaks will do.
    if (whole.empty())
        return;

    // Margins are in inches, 72 points each, with the usual defaults where the sheet gives none.
    // In portrait that leaves 595 - 72 * 1.4 = 494.2 points across and 792 - 72 * 1.5 = 684 down.
    const pugi::xml_node margins = sheet.Xml().child("pageMargins");
    const bool landscape = GetOrientation() == kLandscape;
    const double pageWidth =
        (landscape ? kPaperLong : kPaperShort) -
        72 * (margins.attribute("left").as_double(0.7) + margins.attribute("right").as_double(0.7));
    double pageHeight =
        (landscape ? kPaperShort : kPaperLong) - 72 * (margins.attribute("top").as_double(0.75) +
                                                       margins.attribute("bottom").as_double(0.75));
    // The width decides the scale. Columns of 700 points on 494.2 points of page give 70.6
    // percent, cut to 0.70, while a block narrower than the page stays at 1.
    double width = 0;
    for (int c = printed.col1; c <= printed.col2; ++c)
        width += ColumnPoints(sheet.ColumnWidth(c));
    // Readers shrink by whole percents.
    const double scale = std::min(1.0, std::floor(100 * pageWidth / width) / 100);
    // Title rows are repeated on the pages, so their printed height is taken off the room for the
    // others. With no titles the loop ends at once, as r is 0.
    const CXlsxWorksheet::PrintNames& print = sheet.Print();
    for (int r = print.titleRow1; r && r <= print.titleRow2; ++r)
        pageHeight -= sheet.RowHeight(r) * scale;
    // Turned back into unscaled points, so row heights can be summed as they are: 684 points at a
    // scale of 0.70 give 684 * 0.95 / 0.70, about 928 points of rows.
    const double rowsRoom = pageHeight * kPageSlack / scale;
    // Margins or title rows that use up the page leave no room to reckon with, so no breaks are
    // set.
    if (rowsRoom <= 0)
        return;

    // The first row of a kept span of rows that holds `row`, or `row`.
    auto spanStart = [&](int row, int pageStart)
    {
        // Looks for the earliest start among the spans that hold `row`. A span that begins at or
        // before pageStart is passed over, because moving the break there would not advance to a
        // new page.
        int start = row;
        for (const auto& [first, last] : whole)
            if (first < start && first > pageStart && row <= last)
            {
                // Adding up stops once the page is full. A span taller than a page is cut in any
                // case, so it does not move the break.
                double height = 0;
                for (int r = first; r <= last && height <= rowsRoom; ++r)
                    height += sheet.RowHeight(r);
                if (height <= rowsRoom)
                    start = first;
            }
        return start;
    };
    std::vector<int> breaks; // rows that start a page
    int pageStart = printed.row1;
    double used = 0;
    for (int r = printed.row1; r <= printed.row2; ++r)
    {
        used += sheet.RowHeight(r);
        // A row that starts a page stays on it even when it is taller than the page, so the breaks
        // keep moving down.
        if (used <= rowsRoom || r == pageStart)
            continue;
        const int start = spanStart(r, pageStart);
        breaks.push_back(start);
        pageStart = start;
        // Rows from the new start to r have moved to the next page, so they are counted again. If
        // row 30 overflows inside a span of rows 25 to 40, the page starts at 25 and `used`
        // becomes the height of rows 25 to 30.
        used = 0;
        for (int k = start; k <= r; ++k)
            used += sheet.RowHeight(k);
    }
    if (breaks.empty())
        return;
    // Created only now, so a sheet that needs no breaks gets no empty element.
    pugi::xml_node rowBreaks = sheet.XmlChild("rowBreaks");
    rowBreaks.append_attribute("count") = breaks.size();
    rowBreaks.append_attribute("manualBreakCount") = breaks.size();
    for (int row : breaks)
    {
        pugi::xml_node brk = rowBreaks.append_child("brk");
        brk.append_attribute("id") = row - 1; // the break follows this row
        // The last column counted from 0, so the break runs across the whole sheet.
        brk.append_attribute("max") = CXlsxAddress::kMaxColumns - 1;
        brk.append_attribute("man") = 1;
    }
}

void CXlsxPageSetup::CopyForBlock(CXlsxWorksheet& source, const CXlsxRect& from,
                                  CXlsxWorksheet& target, int rows, int columns)
{
    // Within one sheet the page settings and print names already apply to the moved block.
    if (&source == &target)
        return;
    if (!target.PageSetup().IsSet() && source.PageSetup().IsSet())
    {
        for (const char* part : kPageParts)
        {
            // A part the source lacks is removed from the target too, so the three parts end up
            // matching.
            target.Xml().remove_child(part);
            if (pugi::xml_node node = source.Xml().child(part))
            {
                pugi::xml_node copy = target.XmlChild(part);
                // The r:id attribute names a relationship of the source sheet's own part, which
                // would mean nothing or something else in the target.
                for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                    if (std::strcmp(a.name(), "r:id") != 0) // printer settings stay behind
                        copy.append_attribute(a.name()) = a.value();
            }
        }
        // The fitting flag is kept in sheetPr, outside the copied parts, so it is set separately.
        // SetFitToPages replaces the counts copied above.
        if (source.PageSetup().FitsToPages())
            target.PageSetup().SetFitToPages(source.PageSetup().FitToPagesWide(),
                                             source.PageSetup().FitToPagesTall());
    }

    const CXlsxWorksheet::PrintNames& in = source.Print();
    CXlsxWorksheet::PrintNames& out = target.Print();
    if (in.hasArea && in.area.Overlaps(from))
    {
        // The area is cut to the block and then moved. Rows 1 to 30 with a block of rows 10 to 40
        // moved by 5 give rows 15 to 35.
        const CXlsxRect moved{
            std::max(in.area.row1, from.row1) + rows, std::max(in.area.col1, from.col1) + columns,
            std::min(in.area.row2, from.row2) + rows, std::min(in.area.col2, from.col2) + columns};
        if (!out.hasArea)
            out.area = moved;
        else
            out.area = {std::min(out.area.row1, moved.row1), std::min(out.area.col1, moved.col1),
                        std::max(out.area.row2, moved.row2), std::max(out.area.col2, moved.col2)};
        // Several blocks copied to one target add up to the rectangle round them all, including
        // any rows and columns between them.
        out.hasArea = true;
    }
    // Title rows already on the target win, so the first block that brings some decides. Titles 1
    // to 5 with a block from row 3 moved by 10 become 13 to 15.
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
        // Fetched before the name may be removed, as a removed node can no longer lead to its
        // sibling.
        pugi::xml_node next = name.next_sibling("definedName");
        const std::string kind = name.attribute("name").value();
        // The attribute holds the tab's position from 0. A name without it, or with a position
        // outside `sheets`, belongs to no sheet here and stays in the workbook.
        const pugi::xml_attribute local = name.attribute("localSheetId");
        const int tab = local.as_int(-1);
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
                // Removed only after its text was parsed into the sheet; otherwise WriteNames
                // would add a second name of the same kind on saving.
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
    // Keeps an empty definedNames element from staying in the workbook.
    if (names && !names.first_child())
        workbook.remove_child(names);
}

void CXlsxPageSetup::WriteNames(pugi::xml_node names, const std::vector<CXlsxWorksheet*>& sheets)
{
    for (size_t tab = 0; tab < sheets.size(); ++tab)
    {
        // Skipped tabs still count, so localSheetId remains the position in `sheets`, which must
        // follow the workbook's tab order.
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
