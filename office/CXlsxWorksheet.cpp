/*
 * Holds one worksheet as sparse rows of cells, column ranges, merged areas and charts, next to the
 * XML document they belong to. Load fills rows, columns and merges from the XML, and Save puts
 * them back into the same document, so elements that are not modelled here survive. Lookups go
 * through FindCell, which creates nothing, and cell writes through CellAt, which creates on
 * demand. Plain cell texts pass through the shared string table, which must therefore be filled
 * before Load and written out only after Save.
 */
#include "office/CXlsxWorksheet.h"

#include "office/CXlsxApplication.h"
#include "office/CXlsxError.h"
#include "office/CXlsxRange.h"
#include "office/CXlsxSharedStrings.h"
#include "office/CXlsxStyles.h"
#include "office/CXlsxWorkbook.h"
#include "office/CXlsxXml.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace
{

// The child order the file format prescribes for a worksheet element. Each insertion of a child in
// Save goes by it, as spreadsheet programs may reject a sheet with its elements out of order.
const std::initializer_list<const char*> kSheetOrder = {"sheetPr",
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

// The document a new sheet starts from. It has an empty sheetData and no dimension, cols or
// mergeCells; Save adds those when they are needed.
const char kNewSheet[] =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
    "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
    "footer=\"0.3\"/></worksheet>";

const char kRelsNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kDrawingType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";

double ParseNumber(const char* text, bool& ok)
{
    double value = 0;
    const char* end = text + std::strlen(text);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over: "
    // +5" reads as 5.
    while (text < end && *text == ' ')
        ++text;
    if (text < end && *text == '+')
        ++text;
    auto result = std::from_chars(text, end, value);
    // The number has to reach the end of the text. "12abc" stops after 12 and "1e400" is out of
    // range for a double, so both clear `ok`.
    ok = result.ec == std::errc() && result.ptr == end;
    return value;
}

std::string WidthText(double value)
{
    return CXlsxVariant::NumberText(value);
}

} // namespace

CXlsxWorksheet::CXlsxWorksheet(CXlsxWorkbook& workbook, const std::string& name)
    : m_workbook(&workbook), m_name(name)
{
    // A new sheet starts with a valid document and an empty relationship list, so Save can work on
    // it without a Load before.
    m_doc.load_string(kNewSheet);
    m_rels.append_child("Relationships").append_attribute("xmlns") = kRelsNs;
}

CXlsxWorksheet::~CXlsxWorksheet() = default;

bool CXlsxWorksheet::IsValidName(const std::string& name)
{
    // Length in characters, not bytes.
    size_t characters = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx): an accented letter
    // stored in two bytes adds one.
    for (unsigned char c : name)
        characters += (c & 0xC0) != 0x80;
    // The lower limit comes first because front and back need a name that is not empty.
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

// Gives null for a cell that is not stored and leaves the rows as they are, unlike CellAt.
const CXlsxWorksheet::Cell* CXlsxWorksheet::FindCell(int row, int column) const
{
    auto r = m_rows.find(row);
    if (r == m_rows.end())
        return nullptr;
    auto c = r->second.cells.find(column);
    return c == r->second.cells.end() ? nullptr : &c->second;
}

// Creates the row and the cell when they are missing. The new cell is empty with style 0, and
// UsedRect and WriteCells pass over it until it gets content or a style.
CXlsxWorksheet::Cell& CXlsxWorksheet::CellAt(int row, int column)
{
    // Checked before the lookup, since the subscripts below would store a cell at whatever
    // position they are given.
    if (row < 1 || row > CXlsxAddress::kMaxRows || column < 1 || column > CXlsxAddress::kMaxColumns)
        throw CXlsxError("cell out of range: row " + std::to_string(row) + ", column " +
                         std::to_string(column));
    return m_rows[row].cells[column];
}

void CXlsxWorksheet::EraseCell(int row, int column)
{
    auto r = m_rows.find(row);
    if (r == m_rows.end())
        return;
    r->second.cells.erase(column);
    // The row entry goes with its last cell, unless it still carries a height, a style or the
    // hidden flag, which would be lost.
    if (r->second.cells.empty() && r->second.height == 0 && r->second.style == 0 &&
        !r->second.hidden)
        m_rows.erase(r);
}

// The stored value as it is: a date comes back as its serial number, where Value would make it a
// date.
CXlsxVariant CXlsxWorksheet::Value2(int row, int column) const
{
    const Cell* cell = FindCell(row, column);
    return cell ? cell->value : CXlsxVariant();
}

CXlsxVariant CXlsxWorksheet::Value(int row, int column) const
{
    const Cell* cell = FindCell(row, column);
    if (!cell)
        return {};
    // Dates are stored as numbers, and only the number format of the cell tells them apart. The
    // same number therefore reads as a date or as a number depending on the style.
    if (cell->value.IsNumber() && m_workbook->Styles().IsDateFormat(cell->style))
        return CXlsxVariant::Date(cell->value.Number());
    return cell->value;
}

void CXlsxWorksheet::SetValue(int row, int column, const CXlsxVariant& value)
{
    Cell& cell = CellAt(row, column);
    // A written value replaces the formula; if that stayed, Save would write the value as the
    // formula's result.
    cell.formula.clear();
    if (value.IsDate())
    {
        // Stored as the serial number, in the form LoadCells gives; Value finds the date again
        // through the format.
        cell.value = CXlsxVariant(value.Number());
        CXlsxStyles& styles = m_workbook->Styles();
        // A cell that already has a date format keeps it. Any other gets built-in format 14,
        // without which the date would read back as a plain number.
        if (!styles.IsDateFormat(cell.style))
            cell.style = styles.WithNumberFormat(cell.style, CXlsxStyles::BuiltinCode(14));
        return;
    }
    cell.value = value;
}

int CXlsxWorksheet::StyleAt(int row, int column) const
{
    const Cell* cell = FindCell(row, column);
    return cell ? cell->style : 0;
}

void CXlsxWorksheet::SetStyleAt(int row, int column, int style)
{
    CellAt(row, column).style = style;
}

double CXlsxWorksheet::RowHeight(int row) const
{
    auto r = m_rows.find(row);
    // A stored height of 0 means none was set, so the default applies.
    return r != m_rows.end() && r->second.height > 0 ? r->second.height : m_defaultRowHeight;
}

void CXlsxWorksheet::SetRowHeight(int row, double points)
{
    if (row < 1 || row > CXlsxAddress::kMaxRows || points < 0 || points > 409)
        throw CXlsxError("invalid row height " + std::to_string(points));
    // Setting 0 goes back to the default height. The row entry is created even if it has no cells.
    m_rows[row].height = points;
}

double CXlsxWorksheet::ColumnWidth(int column) const
{
    // A range may exist only for its style or hidden flag, with width 0; such a range does not
    // decide the width.
    for (const ColumnRange& range : m_columns)
        if (column >= range.min && column <= range.max && range.width > 0)
            return range.width;
    return m_defaultColumnWidth;
}

void CXlsxWorksheet::SetColumnWidth(int column, double width)
{
    if (column < 1 || column > CXlsxAddress::kMaxColumns || width < 0 || width > 255)
        throw CXlsxError("invalid column width " + std::to_string(width));
    // Split the range holding the column so the column gets a range of its own.
    std::vector<ColumnRange> ranges;
    // Used as it stands when no range holds the column; otherwise it takes over the style and
    // hidden flag of that range.
    ColumnRange own{column, column, width, 0, false};
    for (const ColumnRange& range : m_columns)
    {
        if (column < range.min || column > range.max)
        {
            ranges.push_back(range);
            continue;
        }
        own.style = range.style;
        own.hidden = range.hidden;
        // Setting column 4 in a range from 2 to 6 leaves 2 to 3 and 5 to 6 with the old width and
        // puts 4 between them. At an edge of the range one of the two parts is left out.
        if (range.min < column)
            ranges.push_back({range.min, column - 1, range.width, range.style, range.hidden});
        if (range.max > column)
            ranges.push_back({column + 1, range.max, range.width, range.style, range.hidden});
    }
    ranges.push_back(own);
    // Save writes the ranges in the order of the list, and the file format wants columns
    // ascending.
    std::sort(ranges.begin(), ranges.end(),
              [](const ColumnRange& a, const ColumnRange& b) { return a.min < b.min; });
    m_columns = std::move(ranges);
}

void CXlsxWorksheet::UnmergeOverlapping(const CXlsxRect& rect)
{
    // A merge that only touches the rectangle in part is dissolved as a whole, not cut down.
    std::erase_if(m_merges, [&](const CXlsxRect& m) { return m.Overlaps(rect); });
}

void CXlsxWorksheet::Merge(const CXlsxRect& rect)
{
    UnmergeOverlapping(rect);
    // A single cell is no merge, so merging one only dissolves what covers it. Values of cells
    // under the merge are left in place.
    if (rect.Rows() > 1 || rect.Columns() > 1)
        m_merges.push_back(rect);
}

CXlsxRect CXlsxWorksheet::MergeAreaOf(int row, int column) const
{
    for (const CXlsxRect& m : m_merges)
        if (m.Contains(row, column))
            return m;
    // A cell outside any merge is its own area of one cell, so callers need no separate case.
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
            // Passes over cells that were created but hold nothing. A style alone is enough to
            // count as used.
            if (cell.value.IsEmpty() && cell.style == 0 && cell.formula.empty())
                continue;
            if (!any)
            {
                used = {row, column, row, column};
                any = true;
                continue;
            }
            // Relies on m_rows running in ascending row order: the first cell found fixes row1 and
            // each later one can only extend row2. Cells C2 and A5 start as C2:C2 and end as
            // A2:C5.
            used.row2 = row;
            used.col1 = std::min(used.col1, column);
            used.col2 = std::max(used.col2, column);
        }
    }
    // Merged areas count even if their cells are empty, and they come in no particular order, so
    // all four sides are compared. Cells in B2:C4 and a merge A1:C1 give A1:C4.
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
    // Joins the two corners into one address, so "A1" and "C3" are checked as "A1:C3".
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

CXlsxRange CXlsxWorksheet::UsedRange()
{
    return CXlsxRange(*this, UsedRect());
}

void CXlsxWorksheet::Activate()
{
    m_workbook->SetActiveSheet(*this);
}

void CXlsxWorksheet::Paste()
{
    CXlsxApplication* app = m_workbook->Application();
    // A workbook without an application has no clipboard and ends in the same error as an empty
    // one.
    const CXlsxChart* copied = app ? app->ClipboardChart() : nullptr;
    if (!copied)
        throw CXlsxError("nothing to paste");
    // The sheet gets a copy of its own, so the clipboard chart can be pasted again.
    auto chart = std::make_unique<CXlsxChart>(*copied);
    // Puts the chart at the top left cell of the selection.
    chart->MoveTo(m_selection.row1, m_selection.col1);
    AddChart(std::move(chart));
}

CXlsxChartObject CXlsxWorksheet::ChartObjects(int index)
{
    // Charts count from 1 for callers and from 0 in the list, hence the index - 1 below.
    if (index < 1 || index > ChartCount())
        throw CXlsxError("sheet \"" + m_name + "\" has no chart " + std::to_string(index));
    return CXlsxChartObject(*m_charts[size_t(index - 1)]);
}

CXlsxChart& CXlsxWorksheet::AddChart(std::unique_ptr<CXlsxChart> chart)
{
    // Replaces whatever name the chart had, also that of a pasted copy. The number is the count
    // after adding: the third chart becomes "Chart 3".
    chart->SetName("Chart " + std::to_string(m_charts.size() + 1));
    chart->SetParent(this);
    // The sheet owns the chart from here on. The returned reference is to the chart object itself,
    // which stays where it is when the list grows.
    m_charts.push_back(std::move(chart));
    return *m_charts.back();
}

void CXlsxWorksheet::Load(const std::string& xml, const std::string& part,
                          const CXlsxSharedStrings& strings)
{
    // The parsed document is kept as the base that Save updates.
    CXlsxXml::Parse(m_doc, xml, part);
    pugi::xml_node sheet = m_doc.child("worksheet");
    if (!sheet)
        throw CXlsxError(part + ": no worksheet element");
    m_partName = part;
    // Dropped because the file's content replaces the old; cells left over would mix with the
    // loaded ones.
    m_rows.clear();
    m_columns.clear();
    m_merges.clear();

    pugi::xml_node format = sheet.child("sheetFormatPr");
    m_defaultRowHeight = format.attribute("defaultRowHeight").as_double(kDefaultRowHeight);
    // Without the attribute the default width stays as it was.
    if (pugi::xml_attribute width = format.attribute("defaultColWidth"))
        m_defaultColumnWidth = width.as_double(kDefaultColumnWidth);

    for (pugi::xml_node col = sheet.child("cols").child("col"); col; col = col.next_sibling("col"))
    {
        ColumnRange range;
        // The first column is brought into the sheet's limits and the last to no less than the
        // first, so a range is not empty: min 5 and max 3 give 5 to 5.
        range.min = std::clamp(col.attribute("min").as_int(1), 1, CXlsxAddress::kMaxColumns);
        range.max = std::clamp(col.attribute("max").as_int(range.min), range.min,
                               CXlsxAddress::kMaxColumns);
        range.width = col.attribute("width").as_double(0);
        range.style = col.attribute("style").as_int(0);
        range.hidden = col.attribute("hidden").as_bool(false);
        m_columns.push_back(range);
    }
    for (pugi::xml_node m = sheet.child("mergeCells").child("mergeCell"); m;
         m = m.next_sibling("mergeCell"))
    {
        CXlsxRect rect;
        // A reference that does not parse is left out without an error.
        if (CXlsxAddress::ParseRect(m.attribute("ref").value(), rect))
            m_merges.push_back(rect);
    }
    // Takes the first selection of the first view. Paste uses this cell as its target.
    if (pugi::xml_node selection = sheet.child("sheetViews").child("sheetView").child("selection"))
    {
        int row, column;
        if (CXlsxAddress::ParseCell(selection.attribute("activeCell").value(), row, column))
            m_selection = {row, column, row, column};
    }
    LoadCells(sheet.child("sheetData"), strings, part);
}

void CXlsxWorksheet::LoadCells(const pugi::xml_node& sheetData, const CXlsxSharedStrings& strings,
                               const std::string& part)
{
    int rowNumber = 0;
    for (pugi::xml_node row = sheetData.child("row"); row; row = row.next_sibling("row"))
    {
        // Row numbers are optional in the file. A row without one follows the row before it, so
        // after row 4 it is row 5.
        rowNumber = row.attribute("r").as_int(rowNumber + 1);
        if (rowNumber < 1 || rowNumber > CXlsxAddress::kMaxRows)
            throw CXlsxError(part + ": row number " + std::to_string(rowNumber) + " out of range");
        Row& data = m_rows[rowNumber];
        // A height in the file is taken even without customHeight, and WriteCells marks any height
        // as custom when it writes it back.
        if (row.attribute("customHeight").as_bool(false) || row.attribute("ht"))
            data.height = row.attribute("ht").as_double(0);
        // The style number of a row counts only together with customFormat.
        const int rowStyle =
            row.attribute("customFormat").as_bool(false) ? row.attribute("s").as_int(0) : 0;
        data.style = rowStyle;
        data.hidden = row.attribute("hidden").as_bool(false);
        int column = 0;
        for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c"))
        {
            // A cell without a reference stands one column right of the cell before it, or in
            // column 1 at the start of a row.
            int r = rowNumber, col = column + 1;
            // A given reference has to name the row it stands in; otherwise the load stops with an
            // error that names the part.
            if (pugi::xml_attribute ref = c.attribute("r"))
                if (!CXlsxAddress::ParseCell(ref.value(), r, col) || r != rowNumber)
                    throw CXlsxError(part + ": bad cell reference \"" + std::string(ref.value()) +
                                     "\"");
            column = col;
            Cell& cell = data.cells[col];
            // A cell without a style number of its own takes the style of its row.
            cell.style = c.attribute("s").as_int(rowStyle);
            cell.formula = c.child("f").text().get();
            const std::string type = c.attribute("t").value();
            const char* v = c.child("v").text().get();
            if (type == "s")
                cell.value = strings.At(size_t(std::max(0, c.child("v").text().as_int(0))));
            else if (type == "inlineStr")
            {
                // Inline text is either one piece or several rich text runs; the runs are joined
                // and their formatting is not kept.
                pugi::xml_node is = c.child("is");
                std::string text = is.child("t").text().get();
                for (pugi::xml_node run = is.child("r"); run; run = run.next_sibling("r"))
                    text += run.child("t").text().get();
                cell.value = text;
            }
            else if (type == "str")
                cell.value = std::string(v);
            else if (type == "b")
                cell.value = CXlsxVariant::Bool(std::string(v) == "1");
            else if (type == "e")
                cell.value = CXlsxVariant::Error(v);
            else if (*v)
            {
                // Values without a special type are numbers. One that does not parse in full is
                // kept as text, so its content is not lost.
                bool ok = false;
                const double number = ParseNumber(v, ok);
                cell.value = ok ? CXlsxVariant(number) : CXlsxVariant(std::string(v));
            }
        }
    }
}

// Adds to `strings` as it goes, so the indexes written here belong to the very table that is saved
// with the workbook.
void CXlsxWorksheet::WriteCells(pugi::xml_node sheetData, CXlsxSharedStrings& strings) const
{
    std::string name;
    // Rows without cells are written too, since they may carry a height, a style or the hidden
    // flag.
    for (const auto& [rowNumber, data] : m_rows)
    {
        pugi::xml_node row = sheetData.append_child("row");
        row.append_attribute("r") = rowNumber;
        if (data.height > 0)
        {
            row.append_attribute("ht") = WidthText(data.height).c_str();
            row.append_attribute("customHeight") = 1;
        }
        if (data.style)
        {
            row.append_attribute("s") = data.style;
            row.append_attribute("customFormat") = 1;
        }
        if (data.hidden)
            row.append_attribute("hidden") = 1;
        for (const auto& [column, cell] : data.cells)
        {
            // The same test as in UsedRect, so the cells written lie within the dimension that
            // Save states.
            if (cell.value.IsEmpty() && cell.style == 0 && cell.formula.empty())
                continue;
            pugi::xml_node c = row.append_child("c");
            name = CXlsxAddress::CellName(rowNumber, column);
            c.append_attribute("r") = name.c_str();
            if (cell.style)
                c.append_attribute("s") = cell.style;
            if (!cell.formula.empty())
                c.append_child("f").text().set(cell.formula.c_str());
            switch (cell.value.GetKind())
            {
            case CXlsxVariant::Kind::Empty:
                break;
            case CXlsxVariant::Kind::Number:
            // Both kinds are written as the plain serial number; the number format of the style is
            // what marks a date.
            case CXlsxVariant::Kind::Date:
                c.append_child("v").text().set(
                    CXlsxVariant::NumberText(cell.value.Number()).c_str());
                break;
            case CXlsxVariant::Kind::Text:
                // The text result of a formula is stored in the cell itself as type "str". Only
                // plain text goes to the shared table, where the cell keeps the index that Add
                // returns.
                if (!cell.formula.empty())
                {
                    c.append_attribute("t") = "str";
                    c.append_child("v").text().set(cell.value.Text().c_str());
                }
                else
                {
                    c.append_attribute("t") = "s";
                    c.append_child("v").text().set(strings.Add(cell.value.Text()));
                }
                break;
            case CXlsxVariant::Kind::Bool:
                c.append_attribute("t") = "b";
                c.append_child("v").text().set(cell.value.Number() != 0 ? "1" : "0");
                break;
            case CXlsxVariant::Kind::Error:
                c.append_attribute("t") = "e";
                c.append_child("v").text().set(cell.value.Text().c_str());
                break;
            }
        }
    }
}

// Brings the document in line with the data and returns its text. It can be called repeatedly,
// because each part is removed or emptied before it is written again.
std::string CXlsxWorksheet::Save(CXlsxSharedStrings& strings, bool selected,
                                 const std::string& drawingRelId)
{
    pugi::xml_node sheet = m_doc.child("worksheet");
    // The r prefix has to be declared on the root before a drawing link can use r:id; a loaded
    // sheet may lack it.
    if (!sheet.attribute("xmlns:r"))
        sheet.append_attribute("xmlns:r") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

    CXlsxXml::Child(sheet, "dimension", kSheetOrder).remove_attributes();
    sheet.child("dimension").append_attribute("ref") = CXlsxAddress::RectName(UsedRect()).c_str();

    // Child gives the existing sheetViews or a new one in its place. A missing sheetView is then
    // added with workbookViewId, which the format requires.
    pugi::xml_node view = CXlsxXml::Child(sheet, "sheetViews", kSheetOrder).child("sheetView");
    if (!view)
        (view = sheet.child("sheetViews").append_child("sheetView"))
            .append_attribute("workbookViewId") = 0;
    // Cleared first, so a tab selected in the loaded file does not stay selected beside the chosen
    // one.
    view.remove_attribute("tabSelected");
    if (selected)
        view.prepend_attribute("tabSelected") = 1;

    sheet.remove_child("cols");
    // An empty cols element is not valid in the format, so it is left out when there are no
    // ranges.
    if (!m_columns.empty())
    {
        pugi::xml_node cols = CXlsxXml::InsertInOrder(sheet, "cols", kSheetOrder);
        for (const ColumnRange& range : m_columns)
        {
            pugi::xml_node col = cols.append_child("col");
            col.append_attribute("min") = range.min;
            col.append_attribute("max") = range.max;
            // A range kept only for its style or hidden flag is written with the default width and
            // without customWidth.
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

    pugi::xml_node sheetData = CXlsxXml::Child(sheet, "sheetData", kSheetOrder);
    // Only the children go; the element stays at its place in the sheet.
    sheetData.remove_children();
    WriteCells(sheetData, strings);

    sheet.remove_child("mergeCells");
    // As with cols, the element is written only when it has entries.
    if (!m_merges.empty())
    {
        pugi::xml_node merges = CXlsxXml::InsertInOrder(sheet, "mergeCells", kSheetOrder);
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
        // Fetched before the relationship may be removed, as the loop could not go on from a
        // removed node.
        pugi::xml_node next = rel.next_sibling();
        // Removes the drawing links only; other relationships, such as printer settings, stay. The
        // relationship for drawingRelId is not added here, and one added before this call would be
        // removed.
        if (std::string(rel.attribute("Type").value()) == kDrawingType)
            rels.remove_child(rel);
        rel = next;
    }
    if (!drawingRelId.empty())
        CXlsxXml::InsertInOrder(sheet, "drawing", kSheetOrder).append_attribute("r:id") =
            drawingRelId.c_str();
    return CXlsxXml::Write(m_doc);
}
