#include "office/xlsx/CXlsxWorksheet.h"

#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxFormula.h"
#include "office/xlsx/CXlsxPageSetup.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxSharedStrings.h"
#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxXml.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace
{

const std::initializer_list<const char*> kWorksheetOrder = {"sheetPr",
                                                            "dimension",
                                                            "sheetViews",
                                                            "sheetFormatPr",
                                                            "cols",
                                                            "sheetData",
                                                            "sheetCalcPr",
                                                            "sheetProtection",
                                                            "protectedRanges",
                                                            "scenarios",
                                                            "autoFilter",
                                                            "sortState",
                                                            "dataConsolidate",
                                                            "customSheetViews",
                                                            "mergeCells",
                                                            "phoneticPr",
                                                            "conditionalFormatting",
                                                            "dataValidations",
                                                            "hyperlinks",
                                                            "printOptions",
                                                            "pageMargins",
                                                            "pageSetup",
                                                            "headerFooter",
                                                            "rowBreaks",
                                                            "colBreaks",
                                                            "customProperties",
                                                            "cellWatches",
                                                            "ignoredErrors",
                                                            "smartTags",
                                                            "drawing",
                                                            "legacyDrawing",
                                                            "legacyDrawingHF",
                                                            "drawingHF",
                                                            "picture",
                                                            "oleObjects",
                                                            "controls",
                                                            "webPublishItems",
                                                            "tableParts",
                                                            "extLst"};

const char kNewSheet[] =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
    "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
    "footer=\"0.3\"/></worksheet>";

const char kRelationshipsNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kDrawingType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";

double ParseNumber(const char* text, bool& ok)
{
    double value = 0;
    const char* end = text + std::strlen(text);
    while (text < end && *text == ' ')
        ++text;
    if (text < end && *text == '+')
        ++text;
    auto result = std::from_chars(text, end, value);
    ok = result.ec == std::errc() && result.ptr == end;
    return value;
}

std::string WidthText(double value)
{
    return CXlsxVariant::NumberText(value);
}

} // namespace

struct CXlsxWorksheet::Cell::FormulaBlock
{
    std::string text;
    uint32_t kind = 0;
    uint32_t bits[2] = {0, 0};
};

CXlsxWorksheet::Cell::Cell(const Cell& other)
    : m_style(other.m_style), m_flags(other.m_flags), m_bits{other.m_bits[0], other.m_bits[1]}
{
    if (HasFormula())
    {
        FormulaBlock* copy = new FormulaBlock(*other.Block());
        std::memcpy(m_bits, &copy, sizeof copy);
    }
}

CXlsxWorksheet::Cell::Cell(Cell&& other) noexcept
    : m_style(other.m_style), m_flags(other.m_flags), m_bits{other.m_bits[0], other.m_bits[1]}
{
    other.m_flags = 0;
}

CXlsxWorksheet::Cell& CXlsxWorksheet::Cell::operator=(const Cell& other)
{
    if (this != &other)
        *this = Cell(other);
    return *this;
}

CXlsxWorksheet::Cell& CXlsxWorksheet::Cell::operator=(Cell&& other) noexcept
{
    if (this != &other)
    {
        if (HasFormula())
            delete Block();
        m_style = other.m_style;
        m_flags = other.m_flags;
        m_bits[0] = other.m_bits[0];
        m_bits[1] = other.m_bits[1];
        other.m_flags = 0;
    }
    return *this;
}

CXlsxWorksheet::Cell::~Cell()
{
    if (HasFormula())
        delete Block();
}

CXlsxWorksheet::Cell::FormulaBlock* CXlsxWorksheet::Cell::Block() const
{
    FormulaBlock* block;
    std::memcpy(&block, m_bits, sizeof block);
    return block;
}

const uint32_t* CXlsxWorksheet::Cell::Bits() const
{
    return HasFormula() ? Block()->bits : m_bits;
}

uint32_t* CXlsxWorksheet::Cell::Bits()
{
    return HasFormula() ? Block()->bits : m_bits;
}

CXlsxVariant::Kind CXlsxWorksheet::Cell::Kind() const
{
    return CXlsxVariant::Kind(HasFormula() ? Block()->kind : m_flags & kKindMask);
}

double CXlsxWorksheet::Cell::Number() const
{
    const CXlsxVariant::Kind kind = Kind();
    if (kind != CXlsxVariant::Kind::Number && kind != CXlsxVariant::Kind::Bool)
        return 0;
    double number;
    std::memcpy(&number, Bits(), sizeof number);
    return number;
}

const CXlsxStringPool::Entry* CXlsxWorksheet::Cell::TextEntry() const
{
    const CXlsxVariant::Kind kind = Kind();
    if (kind != CXlsxVariant::Kind::Text && kind != CXlsxVariant::Kind::Error)
        return nullptr;
    const CXlsxStringPool::Entry* entry;
    std::memcpy(&entry, Bits(), sizeof entry);
    return entry;
}

const std::string& CXlsxWorksheet::Cell::Text() const
{
    static const std::string none;
    const CXlsxStringPool::Entry* entry = TextEntry();
    return entry ? entry->text : none;
}

CXlsxVariant CXlsxWorksheet::Cell::Value() const
{
    switch (Kind())
    {
    case CXlsxVariant::Kind::Number:
        return CXlsxVariant(Number());
    case CXlsxVariant::Kind::Text:
        return CXlsxVariant(Text());
    case CXlsxVariant::Kind::Bool:
        return CXlsxVariant::Bool(Number() != 0);
    case CXlsxVariant::Kind::Error:
        return CXlsxVariant::Error(Text());
    default:
        return {};
    }
}

void CXlsxWorksheet::Cell::SetStored(CXlsxVariant::Kind kind, const void* bits)
{
    uint32_t* to = HasFormula() ? Block()->bits : m_bits;
    if (bits)
        std::memcpy(to, bits, sizeof m_bits);
    else
        to[0] = to[1] = 0;
    if (HasFormula())
        Block()->kind = uint32_t(kind);
    else
        m_flags = uint32_t(kind);
}

void CXlsxWorksheet::Cell::SetValue(const CXlsxVariant& value, CXlsxStringPool& pool)
{
    switch (value.GetKind())
    {
    case CXlsxVariant::Kind::Number:
    case CXlsxVariant::Kind::Date:
    case CXlsxVariant::Kind::Bool:
    {
        uint64_t bits = 0;
        const double number = value.Number();
        std::memcpy(&bits, &number, sizeof number);
        SetStored(value.GetKind() == CXlsxVariant::Kind::Bool ? CXlsxVariant::Kind::Bool
                                                              : CXlsxVariant::Kind::Number,
                  &bits);
        break;
    }
    case CXlsxVariant::Kind::Text:
    case CXlsxVariant::Kind::Error:
        SetText(*pool.Intern(value.Text()), value.GetKind() == CXlsxVariant::Kind::Error);
        break;
    case CXlsxVariant::Kind::Empty:
        ClearValue();
        break;
    }
}

void CXlsxWorksheet::Cell::SetText(const CXlsxStringPool::Entry& entry, bool error)
{
    uint64_t bits = 0;
    const CXlsxStringPool::Entry* address = &entry;
    std::memcpy(&bits, &address, sizeof address);
    SetStored(error ? CXlsxVariant::Kind::Error : CXlsxVariant::Kind::Text, &bits);
}

void CXlsxWorksheet::Cell::ClearValue()
{
    SetStored(CXlsxVariant::Kind::Empty, nullptr);
}

void CXlsxWorksheet::Cell::Clear()
{
    SetFormula({});
    ClearValue();
}

void CXlsxWorksheet::Cell::SetStyle(int style)
{
    if (style < 0 || style >= (1 << 24))
        throw CXlsxError("format number out of range: " + std::to_string(style));
    m_style = uint32_t(style);
}

const std::string& CXlsxWorksheet::Cell::Formula() const
{
    static const std::string none;
    return HasFormula() ? Block()->text : none;
}

void CXlsxWorksheet::Cell::SetFormula(std::string formula)
{
    if (HasFormula())
    {
        FormulaBlock* block = Block();
        if (!formula.empty())
        {
            block->text = std::move(formula);
            return;
        }
        m_flags = block->kind;
        m_bits[0] = block->bits[0];
        m_bits[1] = block->bits[1];
        delete block;
        return;
    }
    if (formula.empty())
        return;
    FormulaBlock* block = new FormulaBlock{std::move(formula), m_flags, {m_bits[0], m_bits[1]}};
    std::memcpy(m_bits, &block, sizeof block);
    m_flags = kFormula;
}

void CXlsxWorksheet::Cell::Assign(const Cell& other, CXlsxStringPool& pool)
{
    *this = other;
    if (const CXlsxStringPool::Entry* entry = TextEntry())
        SetText(*pool.Intern(entry->text), Kind() == CXlsxVariant::Kind::Error);
}

CXlsxWorksheet::CellList::iterator CXlsxWorksheet::CellList::lower_bound(int column)
{
    return std::lower_bound(m_cells.begin(), m_cells.end(), column,
                            [](const value_type& cell, int c) { return cell.first < c; });
}

CXlsxWorksheet::CellList::const_iterator CXlsxWorksheet::CellList::lower_bound(int column) const
{
    return std::lower_bound(m_cells.begin(), m_cells.end(), column,
                            [](const value_type& cell, int c) { return cell.first < c; });
}

CXlsxWorksheet::CellList::iterator CXlsxWorksheet::CellList::find(int column)
{
    auto it = lower_bound(column);
    return it != end() && it->first == column ? it : end();
}

CXlsxWorksheet::CellList::const_iterator CXlsxWorksheet::CellList::find(int column) const
{
    auto it = lower_bound(column);
    return it != end() && it->first == column ? it : end();
}

CXlsxWorksheet::Cell& CXlsxWorksheet::CellList::operator[](int column)
{
    // Rows are mostly filled from left to right.
    if (m_cells.empty() || m_cells.back().first < column)
        return m_cells.emplace_back(column, Cell()).second;
    auto it = lower_bound(column);
    if (it == end() || it->first != column)
        it = m_cells.emplace(it, column, Cell());
    return it->second;
}

void CXlsxWorksheet::CellList::reserve_more(size_t more)
{
    const size_t needed = m_cells.size() + more;
    if (needed > m_cells.capacity())
        m_cells.reserve(std::max(needed, 2 * m_cells.capacity()));
}

void CXlsxWorksheet::CellList::erase(int column)
{
    auto it = find(column);
    if (it != end())
        m_cells.erase(it);
}

CXlsxWorksheet::RowList::iterator CXlsxWorksheet::RowList::find(int row)
{
    return Holds(row) ? iterator(this, size_t(row)) : end();
}

CXlsxWorksheet::RowList::const_iterator CXlsxWorksheet::RowList::find(int row) const
{
    return Holds(row) ? const_iterator(this, size_t(row)) : end();
}

size_t CXlsxWorksheet::RowList::NextHeld(size_t at) const
{
    const size_t slots = m_slots.size();
    if (at >= slots)
        return slots;
    size_t word = at / 64;
    uint64_t bits = m_held[word] & (~uint64_t(0) << (at % 64));
    while (bits == 0)
    {
        if (++word == m_held.size())
            return slots;
        bits = m_held[word];
    }
    return word * 64 + size_t(std::countr_zero(bits));
}

CXlsxWorksheet::Row& CXlsxWorksheet::RowList::operator[](int row)
{
    if (row < 1 || row > CXlsxAddress::kMaxRows)
        throw CXlsxError("row out of range: " + std::to_string(row));
    const size_t at = size_t(row);
    if (at >= m_slots.size())
    {
        // Grown geometrically, but never past the last row: the end is found
        // without passing empty slots.
        if (at >= m_slots.capacity())
            m_slots.reserve(std::max(at + 1, 2 * m_slots.capacity()));
        m_slots.resize(at + 1);
        m_held.resize(at / 64 + 1);
    }
    std::unique_ptr<value_type>& slot = m_slots[at];
    if (!slot)
    {
        slot = std::make_unique<value_type>(row, Row());
        m_held[at / 64] |= uint64_t(1) << (at % 64);
        ++m_count;
    }
    return slot->second;
}

CXlsxWorksheet::RowList::iterator CXlsxWorksheet::RowList::erase(iterator at)
{
    m_slots[at.m_at].reset();
    m_held[at.m_at / 64] &= ~(uint64_t(1) << (at.m_at % 64));
    --m_count;
    return ++at;
}

void CXlsxWorksheet::RowList::clear()
{
    m_slots.clear();
    m_held.clear();
    m_count = 0;
}

CXlsxWorksheet::CXlsxWorksheet(CXlsxWorkbook& workbook, const std::string& name)
    : m_workbook(&workbook), m_name(name)
{
    m_doc.load_string(kNewSheet);
    m_rels.append_child("Relationships").append_attribute("xmlns") = kRelationshipsNs;
}

CXlsxWorksheet::~CXlsxWorksheet() = default;

bool CXlsxWorksheet::IsValidName(const std::string& name)
{
    // Length in characters, not bytes.
    size_t characters = 0;
    for (unsigned char c : name)
        characters += (c & 0xC0) != 0x80;
    return characters >= 1 && characters <= 31 &&
           name.find_first_of("[]:*?/\\") == std::string::npos && name.front() != '\'' &&
           name.back() != '\'';
}

void CXlsxWorksheet::SetName(const std::string& name)
{
    if (!IsValidName(name))
        throw CXlsxError("invalid sheet name \"" + name + "\"");
    if (m_workbook->NameInUse(name, this))
        throw CXlsxError("a sheet named \"" + name + "\" exists already");
    m_name = name;
}

const CXlsxWorksheet::Cell* CXlsxWorksheet::FindCell(int row, int column) const
{
    auto r = m_rows.find(row);
    if (r == m_rows.end())
        return nullptr;
    auto c = r->second.cells.find(column);
    return c == r->second.cells.end() ? nullptr : &c->second;
}

CXlsxWorksheet::Cell& CXlsxWorksheet::CellAt(int row, int column)
{
    if (row < 1 || row > CXlsxAddress::kMaxRows || column < 1 || column > CXlsxAddress::kMaxColumns)
        throw CXlsxError("cell out of range: row " + std::to_string(row) + ", column " +
                         std::to_string(column));
    return m_rows[row].cells[column];
}

void CXlsxWorksheet::ReserveCells(int row, size_t more)
{
    if (more > 0 && row >= 1 && row <= CXlsxAddress::kMaxRows)
        m_rows[row].cells.reserve_more(more);
}

void CXlsxWorksheet::EraseCell(int row, int column)
{
    auto r = m_rows.find(row);
    if (r == m_rows.end())
        return;
    r->second.cells.erase(column);
    if (r->second.cells.empty() && r->second.height == 0 && r->second.style == 0 &&
        !r->second.hidden)
        m_rows.erase(r);
}

CXlsxVariant CXlsxWorksheet::Value2(int row, int column) const
{
    const Cell* cell = FindCell(row, column);
    return cell ? cell->Value() : CXlsxVariant();
}

CXlsxVariant CXlsxWorksheet::Value(int row, int column) const
{
    const Cell* cell = FindCell(row, column);
    if (!cell)
        return {};
    if (cell->Kind() == CXlsxVariant::Kind::Number &&
        m_workbook->Styles().IsDateFormat(cell->Style()))
        return CXlsxVariant::Date(cell->Number());
    return cell->Value();
}

void CXlsxWorksheet::SetValue(int row, int column, const CXlsxVariant& value)
{
    Cell& cell = CellAt(row, column);
    cell.SetFormula({});
    cell.SetValue(value, m_workbook->Strings());
    if (value.IsDate())
    {
        CXlsxStyles& styles = m_workbook->Styles();
        if (!styles.IsDateFormat(cell.Style()))
            cell.SetStyle(styles.WithNumberFormat(cell.Style(), CXlsxStyles::BuiltinCode(14)));
    }
}

int CXlsxWorksheet::StyleAt(int row, int column) const
{
    const Cell* cell = FindCell(row, column);
    return cell ? cell->Style() : 0;
}

void CXlsxWorksheet::SetStyleAt(int row, int column, int style)
{
    CellAt(row, column).SetStyle(style);
}

double CXlsxWorksheet::RowHeight(int row) const
{
    auto r = m_rows.find(row);
    return r != m_rows.end() && r->second.height > 0 ? r->second.height : m_defaultRowHeight;
}

void CXlsxWorksheet::SetRowHeight(int row, double points)
{
    if (row < 1 || row > CXlsxAddress::kMaxRows || points < 0 || points > 409)
        throw CXlsxError("invalid row height " + std::to_string(points));
    m_rows[row].height = points;
}

double CXlsxWorksheet::ColumnWidth(int column) const
{
    const double own = OwnColumnWidth(column);
    return own > 0 ? own : m_defaultColumnWidth;
}

CXlsxWorksheet::ColumnRanges::const_iterator CXlsxWorksheet::FirstColumnRange(int column) const
{
    return std::partition_point(m_columns.begin(), m_columns.end(),
                                [column](const ColumnRange& range) { return range.max < column; });
}

double CXlsxWorksheet::OwnColumnWidth(int column) const
{
    const auto range = FirstColumnRange(column);
    return range != m_columns.end() && range->min <= column ? range->width : 0;
}

double CXlsxWorksheet::OwnRowHeight(int row) const
{
    auto r = m_rows.find(row);
    return r != m_rows.end() ? r->second.height : 0;
}

void CXlsxWorksheet::CopyLayout(const CXlsxRect& from, CXlsxWorksheet& target, int rows,
                                int columns) const
{
    // Taken first: source and target may be one sheet.
    std::vector<std::pair<int, double>> widths, heights;
    for (auto range = FirstColumnRange(from.col1);
         range != m_columns.end() && range->min <= from.col2; ++range)
        for (int c = std::max(range->min, from.col1);
             range->width > 0 && c <= std::min(range->max, from.col2); ++c)
            widths.emplace_back(c + columns, range->width);
    for (auto r = m_rows.lower_bound(from.row1); r != m_rows.end() && r->first <= from.row2; ++r)
        if (r->second.height > 0)
            heights.emplace_back(r->first + rows, r->second.height);
    for (const auto& [c, width] : widths)
        if (target.OwnColumnWidth(c) < width)
            target.SetColumnWidth(c, width);
    for (const auto& [r, height] : heights)
        if (target.OwnRowHeight(r) < height)
            target.SetRowHeight(r, height);
}

void CXlsxWorksheet::SetColumnWidth(int column, double width)
{
    if (column < 1 || column > CXlsxAddress::kMaxColumns || width < 0 || width > 255)
        throw CXlsxError("invalid column width " + std::to_string(width));
    // The range holding the column is split so the column gets a range of its own.
    auto at = m_columns.begin() + (FirstColumnRange(column) - m_columns.cbegin());
    if (at == m_columns.end() || at->min > column)
    {
        m_columns.insert(at, ColumnRange{column, column, width, 0, false});
        return;
    }
    const ColumnRange range = *at;
    ColumnRange own{column, column, width, range.style, range.hidden};
    std::vector<ColumnRange> parts;
    if (range.min < column)
        parts.push_back({range.min, column - 1, range.width, range.style, range.hidden});
    parts.push_back(own);
    if (range.max > column)
        parts.push_back({column + 1, range.max, range.width, range.style, range.hidden});
    at = m_columns.erase(at);
    m_columns.insert(at, parts.begin(), parts.end());
}

void CXlsxWorksheet::UnmergeOverlapping(const CXlsxRect& rect)
{
    std::erase_if(m_merges, [&](const CXlsxRect& m) { return m.Overlaps(rect); });
}

void CXlsxWorksheet::Merge(const CXlsxRect& rect)
{
    UnmergeOverlapping(rect);
    if (rect.Rows() > 1 || rect.Columns() > 1)
        m_merges.push_back(rect);
}

CXlsxRect CXlsxWorksheet::MergeAreaOf(int row, int column) const
{
    for (const CXlsxRect& m : m_merges)
        if (m.Contains(row, column))
            return m;
    return {row, column, row, column};
}

CXlsxRect CXlsxWorksheet::UsedRect() const
{
    bool any = false;
    CXlsxRect used;
    for (const auto& [row, data] : m_rows)
    {
        for (const auto& [column, cell] : data.cells)
        {
            if (cell.IsBlank())
                continue;
            if (!any)
            {
                used = {row, column, row, column};
                any = true;
                continue;
            }
            used.row2 = row;
            used.col1 = std::min(used.col1, column);
            used.col2 = std::max(used.col2, column);
        }
    }
    for (const CXlsxRect& m : m_merges)
    {
        if (!any)
        {
            used = m;
            any = true;
            continue;
        }
        used.row1 = std::min(used.row1, m.row1);
        used.col1 = std::min(used.col1, m.col1);
        used.row2 = std::max(used.row2, m.row2);
        used.col2 = std::max(used.col2, m.col2);
    }
    return used;
}

CXlsxRange CXlsxWorksheet::Range(const std::string& address)
{
    CXlsxRect rect;
    if (!CXlsxAddress::ParseRect(address, rect))
        throw CXlsxError("invalid cell address \"" + address + "\"");
    return CXlsxRange(*this, rect);
}

CXlsxRange CXlsxWorksheet::Range(const std::string& from, const std::string& to)
{
    return Range(from + ":" + to);
}

CXlsxRange CXlsxWorksheet::Cells()
{
    return CXlsxRange(*this, {1, 1, CXlsxAddress::kMaxRows, CXlsxAddress::kMaxColumns});
}

CXlsxRange CXlsxWorksheet::Cells(int row, int column)
{
    if (row < 1 || row > CXlsxAddress::kMaxRows || column < 1 || column > CXlsxAddress::kMaxColumns)
        throw CXlsxError("cell out of range: row " + std::to_string(row) + ", column " +
                         std::to_string(column));
    return CXlsxRange(*this, {row, column, row, column});
}

namespace
{

std::vector<CXlsxRect> SqrefRects(const char* sqref)
{
    std::vector<CXlsxRect> rects;
    std::string part;
    for (const char* p = sqref;; ++p)
    {
        if (*p && *p != ' ')
        {
            part += *p;
            continue;
        }
        CXlsxRect rect;
        if (!part.empty() && CXlsxAddress::ParseRect(part, rect))
            rects.push_back(rect);
        part.clear();
        if (!*p)
            return rects;
    }
}

std::string SqrefText(const std::vector<CXlsxRect>& rects)
{
    std::string text;
    for (const CXlsxRect& r : rects)
        text += (text.empty() ? "" : " ") + CXlsxAddress::RectName(r);
    return text;
}

} // namespace

std::vector<std::string> CXlsxWorksheet::ConditionalFormatRanges() const
{
    std::vector<std::string> ranges;
    for (pugi::xml_node cf = m_doc.child("worksheet").child("conditionalFormatting"); cf;
         cf = cf.next_sibling("conditionalFormatting"))
        ranges.push_back(cf.attribute("sqref").value());
    return ranges;
}

void CXlsxWorksheet::CopyConditionalFormats(const CXlsxRect& from, CXlsxWorksheet& target, int rows,
                                            int columns) const
{
    const CXlsxRect to{from.row1 + rows, from.col1 + columns, from.row2 + rows,
                       from.col2 + columns};
    // Taken first: source and target may be one sheet.
    std::vector<std::unique_ptr<pugi::xml_document>> sources;
    for (pugi::xml_node cf = m_doc.child("worksheet").child("conditionalFormatting"); cf;
         cf = cf.next_sibling("conditionalFormatting"))
        for (const CXlsxRect& r : SqrefRects(cf.attribute("sqref").value()))
            if (r.Overlaps(from))
            {
                sources.push_back(std::make_unique<pugi::xml_document>());
                sources.back()->append_copy(cf);
                break;
            }
    if (sources.empty())
        return;
    // Formats already on the destination cells give way, as with a paste.
    pugi::xml_node targetSheet = target.m_doc.child("worksheet");
    for (pugi::xml_node cf = targetSheet.child("conditionalFormatting"); cf;)
    {
        pugi::xml_node next = cf.next_sibling("conditionalFormatting");
        std::vector<CXlsxRect> kept;
        for (const CXlsxRect& r : SqrefRects(cf.attribute("sqref").value()))
            if (!(r.row1 >= to.row1 && r.row2 <= to.row2 && r.col1 >= to.col1 && r.col2 <= to.col2))
                kept.push_back(r);
        if (kept.empty())
            targetSheet.remove_child(cf);
        else
            cf.attribute("sqref").set_value(SqrefText(kept).c_str());
        cf = next;
    }
    const bool sameBook = &Parent() == &target.Parent();
    for (const auto& source : sources)
    {
        const pugi::xml_node cf = source->document_element();
        std::vector<CXlsxRect> moved;
        for (const CXlsxRect& r : SqrefRects(cf.attribute("sqref").value()))
            if (r.Overlaps(from))
            {
                const CXlsxRect cut{std::max(r.row1, from.row1), std::max(r.col1, from.col1),
                                    std::min(r.row2, from.row2), std::min(r.col2, from.col2)};
                moved.push_back(
                    {cut.row1 + rows, cut.col1 + columns, cut.row2 + rows, cut.col2 + columns});
            }
        pugi::xml_node copy =
            CXlsxXml::InsertInOrder(targetSheet, "conditionalFormatting", kWorksheetOrder);
        for (pugi::xml_attribute a = cf.first_attribute(); a; a = a.next_attribute())
            copy.append_attribute(a.name()) = a.value();
        copy.attribute("sqref").set_value(SqrefText(moved).c_str());
        for (pugi::xml_node child = cf.first_child(); child; child = child.next_sibling())
            copy.append_copy(child);
        for (pugi::xml_node rule = copy.child("cfRule"); rule; rule = rule.next_sibling("cfRule"))
        {
            for (pugi::xml_node f = rule.child("formula"); f; f = f.next_sibling("formula"))
                f.text().set(CXlsxFormula::Shift(f.text().get(), rows, columns).c_str());
            if (pugi::xml_attribute dxf = rule.attribute("dxfId"); dxf && !sameBook)
                dxf.set_value(
                    target.Parent().Styles().AddDxf(Parent().Styles().DxfText(dxf.as_int(-1))));
        }
    }
}

CXlsxRange CXlsxWorksheet::UsedRange()
{
    return CXlsxRange(*this, UsedRect());
}

CXlsxPageSetup CXlsxWorksheet::PageSetup()
{
    return CXlsxPageSetup(*this);
}

pugi::xml_node CXlsxWorksheet::XmlChild(const char* name)
{
    return CXlsxXml::Child(m_doc.child("worksheet"), name, kWorksheetOrder);
}

void CXlsxWorksheet::Activate()
{
    m_workbook->SetActiveSheet(*this);
}

void CXlsxWorksheet::Paste()
{
    CXlsxApplication* app = m_workbook->Application();
    const CXlsxChart* copied = app ? app->ClipboardChart() : nullptr;
    if (!copied)
        throw CXlsxError("nothing to paste");
    auto chart = std::make_unique<CXlsxChart>(*copied);
    chart->MoveTo(m_selection.row1, m_selection.col1);
    AddChart(std::move(chart));
}

CXlsxChartObject CXlsxWorksheet::ChartObjects(int index)
{
    if (index < 1 || index > ChartCount())
        throw CXlsxError("sheet \"" + m_name + "\" has no chart " + std::to_string(index));
    return CXlsxChartObject(*m_charts[size_t(index - 1)]);
}

CXlsxChart& CXlsxWorksheet::AddChart(std::unique_ptr<CXlsxChart> chart)
{
    chart->SetName("Chart " + std::to_string(m_charts.size() + 1));
    chart->SetParent(this);
    m_charts.push_back(std::move(chart));
    return *m_charts.back();
}

void CXlsxWorksheet::Load(const std::string& xml, const std::string& part,
                          const CXlsxSharedStrings& strings)
{
    CXlsxXml::Parse(m_doc, xml, part);
    pugi::xml_node sheet = m_doc.child("worksheet");
    if (!sheet)
        throw CXlsxError(part + ": no worksheet element");
    m_partName = part;
    m_rows.clear();
    m_columns.clear();
    m_merges.clear();

    pugi::xml_node format = sheet.child("sheetFormatPr");
    m_defaultRowHeight = format.attribute("defaultRowHeight").as_double(kDefaultRowHeight);
    if (pugi::xml_attribute width = format.attribute("defaultColWidth"))
        m_defaultColumnWidth = width.as_double(kDefaultColumnWidth);

    for (pugi::xml_node col = sheet.child("cols").child("col"); col; col = col.next_sibling("col"))
    {
        ColumnRange range;
        range.min = std::clamp(col.attribute("min").as_int(1), 1, CXlsxAddress::kMaxColumns);
        range.max = std::clamp(col.attribute("max").as_int(range.min), range.min,
                               CXlsxAddress::kMaxColumns);
        range.width = col.attribute("width").as_double(0);
        range.style = col.attribute("style").as_int(0);
        range.hidden = col.attribute("hidden").as_bool(false);
        m_columns.push_back(range);
    }
    // Kept sorted and apart, so a column's range is found by halving; where
    // a file's ranges overlap, the one starting first keeps the shared columns.
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [](const ColumnRange& a, const ColumnRange& b) { return a.min < b.min; });
    ColumnRanges apart;
    for (ColumnRange range : m_columns)
    {
        if (!apart.empty())
            range.min = std::max(range.min, apart.back().max + 1);
        if (range.min <= range.max)
            apart.push_back(range);
    }
    m_columns = std::move(apart);
    for (pugi::xml_node m = sheet.child("mergeCells").child("mergeCell"); m;
         m = m.next_sibling("mergeCell"))
    {
        CXlsxRect rect;
        if (CXlsxAddress::ParseRect(m.attribute("ref").value(), rect))
            m_merges.push_back(rect);
    }
    if (pugi::xml_node selection = sheet.child("sheetViews").child("sheetView").child("selection"))
    {
        int row, column;
        if (CXlsxAddress::ParseCell(selection.attribute("activeCell").value(), row, column))
            m_selection = {row, column, row, column};
    }
    LoadCells(sheet.child("sheetData"), strings, part);
    // The parsed text stays with its document; a copy of what is left lets it go.
    pugi::xml_document compact;
    compact.reset(m_doc);
    m_doc.reset(compact);
}

void CXlsxWorksheet::LoadCells(const pugi::xml_node& sheetData, const CXlsxSharedStrings& strings,
                               const std::string& part)
{
    int rowNumber = 0;
    CXlsxStringPool& pool = m_workbook->Strings();
    std::vector<const CXlsxStringPool::Entry*> pooled(strings.Size() + 1);
    // Each row leaves the document once read: the cells live in m_rows, Save
    // writes sheetData anew, and a large sheet is not held twice meanwhile.
    pugi::xml_node next;
    for (pugi::xml_node row = sheetData.child("row"); row; row = next)
    {
        next = row.next_sibling("row");
        struct Drop
        {
            pugi::xml_node parent, row;
            ~Drop() { parent.remove_child(row); }
        } drop{sheetData, row};
        rowNumber = row.attribute("r").as_int(rowNumber + 1);
        if (rowNumber < 1 || rowNumber > CXlsxAddress::kMaxRows)
            throw CXlsxError(part + ": row number " + std::to_string(rowNumber) + " out of range");
        Row& data = m_rows[rowNumber];
        if (row.attribute("customHeight").as_bool(false) || row.attribute("ht"))
            data.height = row.attribute("ht").as_double(0);
        const int rowStyle =
            row.attribute("customFormat").as_bool(false) ? row.attribute("s").as_int(0) : 0;
        data.style = rowStyle;
        data.hidden = row.attribute("hidden").as_bool(false);
        int column = 0;
        for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c"))
        {
            int r = rowNumber, col = column + 1;
            if (pugi::xml_attribute ref = c.attribute("r"))
                if (!CXlsxAddress::ParseCell(ref.value(), r, col) || r != rowNumber)
                    throw CXlsxError(part + ": bad cell reference \"" + std::string(ref.value()) +
                                     "\"");
            column = col;
            Cell& cell = data.cells[col];
            cell.SetStyle(c.attribute("s").as_int(rowStyle));
            cell.SetFormula(c.child("f").text().get());
            const std::string type = c.attribute("t").value();
            const char* v = c.child("v").text().get();
            if (type == "s")
            {
                // Each shared text is pooled once, however many cells show it.
                // (A number past the table's end reads as an empty text.)
                const size_t index =
                    std::min(size_t(std::max(0, c.child("v").text().as_int(0))), pooled.size() - 1);
                if (!pooled[index])
                    pooled[index] = pool.Intern(strings.At(index));
                cell.SetText(*pooled[index]);
            }
            else if (type == "inlineStr")
            {
                pugi::xml_node is = c.child("is");
                std::string text = is.child("t").text().get();
                for (pugi::xml_node run = is.child("r"); run; run = run.next_sibling("r"))
                    text += run.child("t").text().get();
                cell.SetText(*pool.Intern(text));
            }
            else if (type == "str")
                cell.SetText(*pool.Intern(v));
            else if (type == "b")
                cell.SetValue(CXlsxVariant::Bool(std::string(v) == "1"), pool);
            else if (type == "e")
                cell.SetText(*pool.Intern(v), true);
            else if (*v)
            {
                bool ok = false;
                const double number = ParseNumber(v, ok);
                if (ok)
                    cell.SetValue(CXlsxVariant(number), pool);
                else
                    cell.SetText(*pool.Intern(v));
            }
        }
    }
}

// The rows are written as text straight away: a document of every cell
// would cost several times the time and memory of the text itself. Each
// row's text goes on to the compressor as pieces fill up.
void CXlsxWorksheet::AppendCellsText(CZipPackage::StreamedPart& part,
                                     CXlsxSharedStrings& strings) const
{
    std::string& out = part.Text(); // the same string after each Flush
    char digits[32];
    auto number = [&out, &digits](long long value)
    { out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr); };
    auto text = [&out](const char* name, const std::string& value)
    {
        out += '<';
        out += name;
        out += '>';
        CXlsxXml::AppendEscaped(out, value.c_str(), false);
        out += "</";
        out += name;
        out += '>';
    };
    // Column names are the same on every row.
    std::vector<std::string> columnNames;
    for (const auto& [rowNumber, data] : m_rows)
    {
        out += "<row r=\"";
        number(rowNumber);
        out += '"';
        if (data.height > 0)
        {
            out += " ht=\"";
            out += WidthText(data.height);
            out += "\" customHeight=\"1\"";
        }
        if (data.style)
        {
            out += " s=\"";
            number(data.style);
            out += "\" customFormat=\"1\"";
        }
        if (data.hidden)
            out += " hidden=\"1\"";
        out += '>';
        const size_t rowContent = out.size();
        // Cell names, numbers and format numbers need no escaping.
        char rowText[16];
        const size_t rowLength =
            size_t(std::to_chars(rowText, rowText + sizeof rowText, rowNumber).ptr - rowText);
        for (const auto& [column, cell] : data.cells)
        {
            if (cell.IsBlank())
                continue;
            if (size_t(column) >= columnNames.size())
                columnNames.resize(size_t(column) + 1);
            std::string& name = columnNames[size_t(column)];
            if (name.empty())
                name = CXlsxAddress::ColumnName(column);
            out += "<c r=\"";
            out += name;
            out.append(rowText, rowLength);
            out += '"';
            if (cell.Style())
            {
                out += " s=\"";
                number(cell.Style());
                out += '"';
            }
            const CXlsxVariant::Kind kind = cell.Kind();
            const bool formula = cell.HasFormula();
            switch (kind)
            {
            case CXlsxVariant::Kind::Text:
                out += formula ? " t=\"str\"" : " t=\"s\"";
                break;
            case CXlsxVariant::Kind::Bool:
                out += " t=\"b\"";
                break;
            case CXlsxVariant::Kind::Error:
                out += " t=\"e\"";
                break;
            default:
                break;
            }
            if (!formula && kind == CXlsxVariant::Kind::Empty)
            {
                out += "/>";
                continue;
            }
            out += '>';
            if (formula)
                text("f", cell.Formula());
            switch (kind)
            {
            case CXlsxVariant::Kind::Empty:
                break;
            case CXlsxVariant::Kind::Number:
            case CXlsxVariant::Kind::Date:
                out += "<v>";
                out += CXlsxVariant::NumberText(cell.Number());
                out += "</v>";
                break;
            case CXlsxVariant::Kind::Text:
                if (formula)
                    text("v", cell.Text());
                else
                {
                    out += "<v>";
                    number((long long)strings.Add(*cell.TextEntry()));
                    out += "</v>";
                }
                break;
            case CXlsxVariant::Kind::Bool:
                out += cell.Number() != 0 ? "<v>1</v>" : "<v>0</v>";
                break;
            case CXlsxVariant::Kind::Error:
                text("v", cell.Text());
                break;
            }
            out += "</c>";
        }
        if (out.size() == rowContent)
        {
            out.back() = '/'; // an empty row closes itself
            out += '>';
        }
        else
            out += "</row>";
        part.Flush();
    }
}

void CXlsxWorksheet::Save(CZipPackage::StreamedPart& out, CXlsxSharedStrings& strings,
                          bool selected, const std::string& drawingRelId)
{
    pugi::xml_node sheet = m_doc.child("worksheet");
    if (!sheet.attribute("xmlns:r"))
        sheet.append_attribute("xmlns:r") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

    CXlsxXml::Child(sheet, "dimension", kWorksheetOrder).remove_attributes();
    sheet.child("dimension").append_attribute("ref") = CXlsxAddress::RectName(UsedRect()).c_str();

    pugi::xml_node view = CXlsxXml::Child(sheet, "sheetViews", kWorksheetOrder).child("sheetView");
    if (!view)
        (view = sheet.child("sheetViews").append_child("sheetView"))
            .append_attribute("workbookViewId") = 0;
    view.remove_attribute("tabSelected");
    if (selected)
        view.prepend_attribute("tabSelected") = 1;

    sheet.remove_child("cols");
    if (!m_columns.empty())
    {
        pugi::xml_node cols = CXlsxXml::InsertInOrder(sheet, "cols", kWorksheetOrder);
        for (const ColumnRange& range : m_columns)
        {
            pugi::xml_node col = cols.append_child("col");
            col.append_attribute("min") = range.min;
            col.append_attribute("max") = range.max;
            col.append_attribute("width") =
                WidthText(range.width > 0 ? range.width : m_defaultColumnWidth).c_str();
            if (range.style)
                col.append_attribute("style") = range.style;
            if (range.hidden)
                col.append_attribute("hidden") = 1;
            if (range.width > 0)
                col.append_attribute("customWidth") = 1;
        }
    }

    // The rows go in where this marker stands once the rest is written.
    static const char kRowsMarker[] = "@@rows@@";
    pugi::xml_node sheetData = CXlsxXml::Child(sheet, "sheetData", kWorksheetOrder);
    sheetData.remove_children();
    sheetData.text().set(kRowsMarker);

    sheet.remove_child("mergeCells");
    if (!m_merges.empty())
    {
        pugi::xml_node merges = CXlsxXml::InsertInOrder(sheet, "mergeCells", kWorksheetOrder);
        merges.append_attribute("count") = m_merges.size();
        for (const CXlsxRect& rect : m_merges)
            merges.append_child("mergeCell").append_attribute("ref") =
                CXlsxAddress::RectName(rect).c_str();
    }

    // The drawing link is rewritten whole; the workbook writes its part.
    sheet.remove_child("drawing");
    pugi::xml_node rels = m_rels.child("Relationships");
    for (pugi::xml_node rel = rels.first_child(); rel;)
    {
        pugi::xml_node next = rel.next_sibling();
        if (std::string(rel.attribute("Type").value()) == kDrawingType)
            rels.remove_child(rel);
        rel = next;
    }
    if (!drawingRelId.empty())
        CXlsxXml::InsertInOrder(sheet, "drawing", kWorksheetOrder).append_attribute("r:id") =
            drawingRelId.c_str();
    std::string xml = CXlsxXml::Write(m_doc);
    sheetData.remove_children();
    const std::string placed = std::string("<sheetData>") + kRowsMarker + "</sheetData>";
    const size_t at = xml.find(placed);
    if (at == std::string::npos)
        throw CXlsxError(m_partName + ": the rows could not be placed");
    out.Text().append(xml, 0, at + 11); // up to and with "<sheetData>"
    AppendCellsText(out, strings);
    out.Text().append(xml, at + placed.size() - 12, std::string::npos); // from "</sheetData>"
}
