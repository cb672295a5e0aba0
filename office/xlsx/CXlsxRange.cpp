/*
 * Turns a sheet plus a rectangle into operations on cells, keeping no cell data of its own. Reads
 * of a single value, format or size look at the top-left cell, while writes spread over the block.
 * Format setters all go through EditFormat, which takes a function from old style index to new one
 * and applies it cell by cell, with the workbook's shared style table producing the new index.
 * Copy is the most order-dependent part: it reads what it needs from the source, clears the target
 * block, writes cells, then restores merges and finally layout. Bad addresses, blocks that leave
 * the sheet and unknown border edges raise CXlsxError.
 */
#include "office/xlsx/CXlsxRange.h"

#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxFormula.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxPageSetup.h"
#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "office/xlsx/CXlsxXml.h"

#include <cctype>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace
{

// Blocks larger than this are formatted only where cells exist, so a format
// given to whole columns does not create a million cells.
constexpr long long kDenseLimit = 1000000;

// Gives nullptr for kAlignGeneral and for numbers not listed. SetAlignment takes that as a request
// to remove the attribute, so general alignment is stored as no attribute at all.
const char* AlignName(int align)
{
    switch (align)
    {
    case CXlsxRange::kAlignLeft:
        return "left";
    case CXlsxRange::kAlignCenter:
        return "center";
    case CXlsxRange::kAlignRight:
        return "right";
    case CXlsxRange::kAlignTop:
        return "top";
    case CXlsxRange::kAlignBottom:
        return "bottom";
    default:
        return nullptr;
    }
}

// The spreadsheet format fixes the sequence of the sides within a border element, so a side added
// later has to go to its place in this list and not simply to the end.
const std::initializer_list<const char*> kBorderOrder = {
    "start", "left", "end", "right", "top", "bottom", "diagonal", "vertical", "horizontal"};

void SetBorderSide(pugi::xml_node border, const char* side, const std::string& style,
                   uint32_t colorref)
{
    pugi::xml_node node = CXlsxXml::Child(border, side, kBorderOrder);
    // The side is emptied before it is written, so an earlier style or colour cannot linger and a
    // second color child cannot pile up. With an empty style the bare element stays, which means
    // no line.
    node.remove_attributes();
    node.remove_children();
    if (style.empty())
        return;
    node.append_attribute("style") = style.c_str();
    node.append_child("color").append_attribute("rgb") =
        CXlsxStyles::ArgbFromColorref(colorref).c_str();
}

} // namespace

std::string CXlsxRange::Reference() const
{
    return CXlsxAddress::Qualified(m_sheet->Name(), m_rect);
}

// Counts from 1, hence the "- 1": on a range starting at B2, Item(3, 2) is row 2 + 3 - 1 = 4 and
// column 2 + 2 - 1 = 3, the cell C4. The position is not held to the range's own size, so it may
// lie outside the block.
CXlsxRange CXlsxRange::Item(int row, int column) const
{
    return m_sheet->Cells(m_rect.row1 + row - 1, m_rect.col1 + column - 1);
}

CXlsxRange CXlsxRange::Range(const std::string& address) const
{
    CXlsxRect rect;
    if (!CXlsxAddress::ParseRect(address, rect))
        throw CXlsxError("invalid cell address \"" + address + "\"");
    // The parsed address is moved as if this range's top-left cell were A1. On a range starting at
    // C5, "B2" becomes row 2 + 5 - 1 = 6 and column 2 + 3 - 1 = 4, which is D6.
    rect.row1 += m_rect.row1 - 1;
    rect.row2 += m_rect.row1 - 1;
    rect.col1 += m_rect.col1 - 1;
    rect.col2 += m_rect.col1 - 1;
    // Tested after the move, because an address that fits the sheet by itself can be pushed past
    // its last row or column.
    if (rect.row2 > CXlsxAddress::kMaxRows || rect.col2 > CXlsxAddress::kMaxColumns)
        throw CXlsxError("cell address out of range \"" + address + "\"");
    return CXlsxRange(*m_sheet, rect);
}

CXlsxVariant CXlsxRange::Value() const
{
    return m_sheet->Value(m_rect.row1, m_rect.col1);
}

CXlsxVariant CXlsxRange::Value2() const
{
    return m_sheet->Value2(m_rect.row1, m_rect.col1);
}

void CXlsxRange::SetValue(const CXlsxVariant& value)
{
    // The 1LL makes the product 64-bit: a whole sheet of 1048576 rows by 16384 columns has more
    // cells than an int can count. A block of exactly kDenseLimit cells is still filled.
    if (1LL * m_rect.Rows() * m_rect.Columns() > kDenseLimit)
        throw CXlsxError("range too large to fill: " + Address());
    for (int r = m_rect.row1; r <= m_rect.row2; ++r)
        for (int c = m_rect.col1; c <= m_rect.col2; ++c)
            m_sheet->SetValue(r, c, value);
}

void CXlsxRange::ClearContents()
{
    // Positions are gathered from the cells that exist, so clearing a large, mostly blank block
    // costs only its filled cells and creates none.
    std::vector<std::pair<int, int>> filled;
    const auto& rows = m_sheet->Rows();
    for (auto r = rows.lower_bound(m_rect.row1); r != rows.end() && r->first <= m_rect.row2; ++r)
        for (auto c = r->second.cells.lower_bound(m_rect.col1);
             c != r->second.cells.end() && c->first <= m_rect.col2; ++c)
            filled.emplace_back(r->first, c->first);
    for (const auto& [r, c] : filled)
        m_sheet->CellAt(r, c).Clear();
}

void CXlsxRange::Copy(const CXlsxRange& destination) const
{
    CXlsxWorksheet& source = *m_sheet;
    CXlsxWorksheet& target = destination.Worksheet();
    // One offset serves cells, formulas, merges and layout alike. Copying A1:B3 to D10 gives dr =
    // 9 and dc = 3, so the target is D10:E12. Only the destination's top-left cell counts, not its
    // size.
    const int dr = destination.Row() - m_rect.row1;
    const int dc = destination.Column() - m_rect.col1;
    const CXlsxRect to{m_rect.row1 + dr, m_rect.col1 + dc, m_rect.row2 + dr, m_rect.col2 + dc};
    if (to.row2 > CXlsxAddress::kMaxRows || to.col2 > CXlsxAddress::kMaxColumns)
        throw CXlsxError("the copy does not fit below " + destination.Address());

    const bool sameBook = &source.Parent() == &target.Parent();
    const CXlsxStyles& fromStyles = source.Parent().Styles();
    CXlsxStyles& toStyles = target.Parent().Styles();
    // A style index has meaning only in its own workbook's table, so between workbooks it is
    // imported first. Index 0 is passed on unchanged.
    auto mapStyle = [&](int style)
    { return sameBook || style == 0 ? style : toStyles.Import(fromStyles, style); };

    const auto& rows = source.Rows();
    // `reserve`: room is made in each target row first (only where the
    // target's rows are not the ones being read).
    auto eachCell = [&](bool reserve, const auto& visit)
    {
        for (auto r = rows.lower_bound(m_rect.row1); r != rows.end() && r->first <= m_rect.row2;
             ++r)
        {
            const auto first = r->second.cells.lower_bound(m_rect.col1);
            auto end = first;
            while (end != r->second.cells.end() && end->first <= m_rect.col2)
                ++end;
            // The cells of the row are counted before any is visited, so the target row can make
            // room once for all of them.
            if (reserve)
                target.ReserveCells(r->first + dr, size_t(end - first));
            for (auto c = first; c != end; ++c)
                visit(r->first, c->first, c->second);
        }
    };
    auto put = [&](int r, int c, const CXlsxWorksheet::Cell& cell)
    {
        // The whole cell is taken over first, which also brings the source's style index and
        // formula text; the lines below then replace both with versions that suit the target.
        CXlsxWorksheet::Cell& out = target.CellAt(r + dr, c + dc);
        if (sameBook)
            out = cell;
        else
            out.Assign(cell, target.Parent().Strings());
        out.SetStyle(mapStyle(cell.Style()));
        if (out.HasFormula())
            out.SetFormula(CXlsxFormula::Shift(out.Formula(), dr, dc));
    };
    // Taken first when the target's rows may be the source's: writing them
    // would move the cells being read. Rows apart from the source's are
    // written straight from it.
    const bool sameSheet = &source == &target;
    // Only rows are compared, since cells of one row share a container even when their columns are
    // far apart. A1:B3 copied to D2 covers rows 2 to 4 and is buffered; copied to A10 it is not.
    const bool buffered = sameSheet && to.row1 <= m_rect.row2 && m_rect.row1 <= to.row2;
    std::vector<std::tuple<int, int, CXlsxWorksheet::Cell>> cells;
    if (buffered)
        eachCell(false, [&](int r, int c, const CXlsxWorksheet::Cell& cell)
                 { cells.emplace_back(r, c, cell); });
    // A merged area the block cuts is kept for the part inside the block: a
    // title merged across more columns than are copied still spans them.
    std::vector<CXlsxRect> merges;
    // Collected before the target is unmerged, since on one sheet that step could remove the areas
    // being read. If A1:F1 is merged and A1:C1 is copied to A5, the new area is A5:C5.
    for (const CXlsxRect& m : source.MergedAreas())
        if (m.Overlaps(m_rect))
            merges.push_back(
                {std::max(m.row1, m_rect.row1) + dr, std::max(m.col1, m_rect.col1) + dc,
                 std::min(m.row2, m_rect.row2) + dr, std::min(m.col2, m_rect.col2) + dc});

    // Blank source cells leave blank, unformatted target cells.
    std::vector<std::pair<int, int>> stale;
    // Positions are listed first because erasing changes the containers this loop walks.
    const auto& targetRows = target.Rows();
    for (auto r = targetRows.lower_bound(to.row1); r != targetRows.end() && r->first <= to.row2;
         ++r)
        for (auto c = r->second.cells.lower_bound(to.col1);
             c != r->second.cells.end() && c->first <= to.col2; ++c)
            stale.emplace_back(r->first, c->first);
    // Erasing must come before the writing below, or it would remove the fresh copies. Where the
    // blocks overlap it also removes source cells, which by then are held in the buffer.
    for (const auto& [r, c] : stale)
        target.EraseCell(r, c);

    if (buffered)
        for (const auto& [r, c, cell] : cells)
            put(r, c, cell);
    else
        eachCell(true, put);
    // Old areas touching the target go first, so the merges added next do not overlap them.
    target.UnmergeOverlapping(to);
    for (const CXlsxRect& m : merges)
        target.Merge(m);
    source.CopyConditionalFormats(m_rect, target, dr, dc);
    source.CopyLayout(m_rect, target, dr, dc);
    CXlsxPageSetup::CopyForBlock(source, m_rect, target, dr, dc);
}

// Calls `edit` once for each distinct style met, not once per cell: ten thousand cells sharing one
// style cost a single call. The function must therefore depend on the style index alone, not on
// the cell.
void CXlsxRange::EditFormat(const std::function<int(int)>& edit) const
{
    std::unordered_map<int, int> done;
    auto apply = [&](int row, int column)
    {
        const int old = m_sheet->StyleAt(row, column);
        auto it = done.find(old);
        const int style = it != done.end() ? it->second : (done[old] = edit(old));
        // A cell that does not exist is left uncreated when its style would not change.
        if (style != old || m_sheet->FindCell(row, column))
            m_sheet->SetStyleAt(row, column, style);
    };
    if (1LL * m_rect.Rows() * m_rect.Columns() <= kDenseLimit)
    {
        for (int r = m_rect.row1; r <= m_rect.row2; ++r)
            for (int c = m_rect.col1; c <= m_rect.col2; ++c)
                apply(r, c);
        return;
    }
    // Reached for blocks such as a whole column, whose 1048576 cells exceed the limit. Positions
    // are listed before any style is set, so the walk over the rows is finished when the sheet is
    // modified.
    std::vector<std::pair<int, int>> existing;
    for (const auto& [row, data] : m_sheet->Rows())
        for (const auto& [column, cell] : data.cells)
            if (m_rect.Contains(row, column))
                existing.emplace_back(row, column);
    for (const auto& [r, c] : existing)
        apply(r, c);
}

CXlsxFont CXlsxRange::Font() const
{
    return CXlsxFont(*this);
}

CXlsxInterior CXlsxRange::Interior() const
{
    return CXlsxInterior(*this);
}

std::string CXlsxRange::NumberFormat() const
{
    return m_sheet->Parent().Styles().NumberFormatCode(m_sheet->StyleAt(m_rect.row1, m_rect.col1));
}

void CXlsxRange::SetNumberFormat(const std::string& code)
{
    CXlsxStyles& styles = m_sheet->Parent().Styles();
    EditFormat([&](int style) { return styles.WithNumberFormat(style, code); });
}

void CXlsxRange::SetAlignment(const char* attribute, const char* value)
{
    CXlsxStyles& styles = m_sheet->Parent().Styles();
    EditFormat(
        [&](int style)
        {
            // The attribute is removed before it is appended because pugixml would otherwise add a
            // second one of the same name. The closing text, such as "horizontal=center", spells
            // out attribute and value, so different edits carry different texts; a removal ends at
            // the equals sign.
            return styles.Edit(
                style, "alignment",
                [&](pugi::xml_node node)
                {
                    node.remove_attribute(attribute);
                    if (value)
                        node.append_attribute(attribute) = value;
                },
                std::string(attribute) + "=" + (value ? value : ""));
        });
}

void CXlsxRange::SetHorizontalAlignment(int align)
{
    SetAlignment("horizontal", AlignName(align));
}

void CXlsxRange::SetVerticalAlignment(int align)
{
    SetAlignment("vertical", AlignName(align));
}

void CXlsxRange::SetWrapText(bool wrap)
{
    // Turning wrapping off removes the attribute instead of writing "0".
    SetAlignment("wrapText", wrap ? "1" : nullptr);
}

void CXlsxRange::SetBorder(int edge, const std::string& style, uint32_t colorref)
{
    CXlsxStyles& styles = m_sheet->Parent().Styles();
    // Changes one strip of cells and leaves their other sides alone. The text passed along names
    // side, style and colour, all that the edit depends on besides the old format.
    auto sides = [&](const char* first, const char* second, const CXlsxRect& rect)
    {
        CXlsxRange part(*m_sheet, rect);
        part.EditFormat(
            [&](int xf)
            {
                return styles.Edit(
                    xf, "border",
                    [&](pugi::xml_node node)
                    {
                        SetBorderSide(node, first, style, colorref);
                        if (second)
                            SetBorderSide(node, second, style, colorref);
                    },
                    std::string(first) + " " + (second ? second : "") + " " + style + " " +
                        std::to_string(colorref));
            });
    };
    const CXlsxRect& r = m_rect;
    switch (edge)
    {
    case kEdgeLeft:
        sides("left", nullptr, {r.row1, r.col1, r.row2, r.col1});
        break;
    case kEdgeRight:
        sides("right", nullptr, {r.row1, r.col2, r.row2, r.col2});
        break;
    case kEdgeTop:
        sides("top", nullptr, {r.row1, r.col1, r.row1, r.col2});
        break;
    case kEdgeBottom:
        sides("bottom", nullptr, {r.row2, r.col1, r.row2, r.col2});
        break;
    case kInsideVertical:
        // A single column has no inside line, and without this test the strips would be inverted
        // rectangles. Each inside line is written on both cells that share it: for B2:D4, right
        // sides on B2:C4 and left sides on C2:D4.
        if (r.col2 > r.col1)
        {
            sides("right", nullptr, {r.row1, r.col1, r.row2, r.col2 - 1});
            sides("left", nullptr, {r.row1, r.col1 + 1, r.row2, r.col2});
        }
        break;
    case kInsideHorizontal:
        // The same for rows: B2:D4 gets bottom sides on B2:D3 and top sides on B3:D4, and a single
        // row gets nothing.
        if (r.row2 > r.row1)
        {
            sides("bottom", nullptr, {r.row1, r.col1, r.row2 - 1, r.col2});
            sides("top", nullptr, {r.row1 + 1, r.col1, r.row2, r.col2});
        }
        break;
    default:
        throw CXlsxError("unknown border edge " + std::to_string(edge));
    }
}

void CXlsxRange::SetAllBorders(const std::string& style, uint32_t colorref)
{
    CXlsxStyles& styles = m_sheet->Parent().Styles();
    // One edit sets all four sides, so neighbouring cells both carry the line between them and
    // each old style is converted once.
    EditFormat(
        [&](int xf)
        {
            return styles.Edit(
                xf, "border",
                [&](pugi::xml_node node)
                {
                    for (const char* side : {"left", "right", "top", "bottom"})
                        SetBorderSide(node, side, style, colorref);
                    CXlsxXml::Child(node, "diagonal", kBorderOrder);
                },
                "all " + style + " " + std::to_string(colorref));
        });
}

double CXlsxRange::RowHeight() const
{
    return m_sheet->RowHeight(m_rect.row1);
}

void CXlsxRange::SetRowHeight(double points)
{
    for (int r = m_rect.row1; r <= m_rect.row2; ++r)
        m_sheet->SetRowHeight(r, points);
}

double CXlsxRange::ColumnWidth() const
{
    return m_sheet->ColumnWidth(m_rect.col1);
}

void CXlsxRange::SetColumnWidth(double width)
{
    for (int c = m_rect.col1; c <= m_rect.col2; ++c)
        m_sheet->SetColumnWidth(c, width);
}

void CXlsxRange::Merge()
{
    // Only the top-left value survives a merge.
    for (int r = m_rect.row1; r <= m_rect.row2; ++r)
        for (int c = m_rect.col1; c <= m_rect.col2; ++c)
            if ((r != m_rect.row1 || c != m_rect.col1) && m_sheet->FindCell(r, c))
                m_sheet->CellAt(r, c).Clear();
    // The area is registered only after the other cells have been cleared; the FindCell test above
    // keeps CellAt from being called for blank positions.
    m_sheet->Merge(m_rect);
}

void CXlsxRange::UnMerge()
{
    // Works on areas that overlap the block, so one reaching beyond its edge is undone too.
    m_sheet->UnmergeOverlapping(m_rect);
}

bool CXlsxRange::MergeCells() const
{
    // Looks at the top-left cell only: if its merge area is larger than the cell itself, it is
    // merged. For B2 inside a merged B2:D2, the area differs from B2:B2 and the answer is true.
    return m_sheet->MergeAreaOf(m_rect.row1, m_rect.col1) !=
           CXlsxRect{m_rect.row1, m_rect.col1, m_rect.row1, m_rect.col1};
}

std::optional<CXlsxRange> CXlsxRange::Find(const std::string& what) const
{
    // A text is compared where the pool keeps it: thousands of cells may
    // show one long text, and a copy for each made the search take time in
    // step with the cells times the text.
    const auto matches = [&what](const CXlsxWorksheet::Cell& cell)
    {
        const CXlsxVariant::Kind kind = cell.Kind();
        if (kind == CXlsxVariant::Kind::Text || kind == CXlsxVariant::Kind::Error)
            return CXlsxWorkbook::SameName(cell.Text(), what);
        // Other kinds, such as numbers, are compared by their text form, so `what` has to be
        // written the way ToString writes the value.
        return CXlsxWorkbook::SameName(cell.Value().ToString(), what);
    };
    std::optional<CXlsxRange> first;
    for (const auto& [row, data] : m_sheet->Rows())
    {
        if (row < m_rect.row1 || row > m_rect.row2)
            continue;
        for (const auto& [column, cell] : data.cells)
        {
            // Cells that count as empty are passed over before comparing, so searching for an
            // empty text does not stop at them.
            if (column < m_rect.col1 || column > m_rect.col2 || cell.IsEmpty() || !matches(cell))
                continue;
            // The search starts after the first cell, which it reaches last.
            if (row == m_rect.row1 && column == m_rect.col1)
            {
                // Kept only as a fallback. If A1 and B3 of A1:C5 both match, B3 is returned; A1 is
                // returned only when nothing else matches.
                first = m_sheet->Cells(row, column);
                continue;
            }
            return m_sheet->Cells(row, column);
        }
    }
    // Holds no value when not even the first cell matched, so callers must test the result before
    // using it.
    return first;
}

void CXlsxRange::Select() const
{
    m_sheet->SetSelection(m_rect);
}
