/*
 * Reads and edits a table directly in its shape's markup, keeping no copy of its own. Calls reach
 * the markup through Table, which checks the shape each time, and then through Row, GridColumn or
 * Cell, which turn 1-based numbers into nodes or raise CPptError. Column widths live in the grid
 * and heights on the rows, both in EMU, while callers work in points. Changes to rows, columns or
 * sizes must end with UpdateFrameSize, so that the shape's frame matches the table, and then
 * Touch.
 */
#include "office/pptx/CPptTable.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptShape.h"

#include <algorithm>

namespace
{

// The nodes are handles into the document, so a change made through one changes the table itself.
std::vector<pugi::xml_node> Elements(pugi::xml_node parent, const char* name)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : parent.children(name))
        out.push_back(child);
    return out;
}

// Fills a new cell with an empty paragraph and the model cell's properties, so it looks like its
// neighbour but takes none of its text. The text body is added first because the format wants
// a:txBody before a:tcPr.
void NewCellContent(pugi::xml_node tc, pugi::xml_node model)
{
    pugi::xml_node body = tc.append_child("a:txBody");
    body.append_child("a:bodyPr");
    body.append_child("a:lstStyle");
    body.append_child("a:p").append_child("a:endParaRPr").append_attribute("lang") = "en-US";
    if (model && model.child("a:tcPr"))
        tc.append_copy(model.child("a:tcPr"));
    else
        tc.append_child("a:tcPr");
}

} // namespace

CPptTable::CPptTable(std::shared_ptr<CPptShape> shape) : m_shape(std::move(shape)) {}

pugi::xml_node CPptTable::Table() const
{
    m_shape->CheckAlive();
    // A missing element gives a null node whose children are null too, so one check at the end
    // covers the whole path.
    pugi::xml_node tbl = m_shape->Node().child("a:graphic").child("a:graphicData").child("a:tbl");
    if (!tbl)
        throw CPptError("The shape is no table.");
    return tbl;
}

void CPptTable::Touch() const
{
    m_shape->Touch();
}

int CPptTable::GetRowCount() const
{
    return static_cast<int>(Elements(Table(), "a:tr").size());
}

int CPptTable::GetColumnCount() const
{
    return static_cast<int>(Elements(Table().child("a:tblGrid"), "a:gridCol").size());
}

pugi::xml_node CPptTable::Row(int row) const
{
    std::vector<pugi::xml_node> rows = Elements(Table(), "a:tr");
    if (row < 1 || row > static_cast<int>(rows.size()))
        throw CPptError("The table has no row " + std::to_string(row));
    return rows[row - 1];
}

pugi::xml_node CPptTable::GridColumn(int column) const
{
    std::vector<pugi::xml_node> columns = Elements(Table().child("a:tblGrid"), "a:gridCol");
    if (column < 1 || column > static_cast<int>(columns.size()))
        throw CPptError("The table has no column " + std::to_string(column));
    return columns[column - 1];
}

// Columns are counted in the row's own cells, not in the grid. Cells covered by a merge stay in
// the markup and keep their numbers.
pugi::xml_node CPptTable::Cell(int row, int column) const
{
    std::vector<pugi::xml_node> cells = Elements(Row(row), "a:tc");
    if (column < 1 || column > static_cast<int>(cells.size()))
        throw CPptError("The table has no cell " + std::to_string(row) + "," +
                        std::to_string(column));
    return cells[column - 1];
}

// Sets the frame's extent to the sum of the column widths and row heights. Three columns of 914400
// EMU give a cx of 2743200.
void CPptTable::UpdateFrameSize() const
{
    int64_t cx = 0, cy = 0;
    for (pugi::xml_node col : Table().child("a:tblGrid").children("a:gridCol"))
        cx += col.attribute("w").as_llong();
    for (pugi::xml_node tr : Table().children("a:tr"))
        cy += tr.attribute("h").as_llong();
    pugi::xml_node ext = COfficeXml::Child(COfficeXml::Child(m_shape->Node(), "p:xfrm"), "a:ext");
    // Setting a value on a missing attribute does nothing in pugixml, so both are created first.
    for (const char* name : {"cx", "cy"})
        if (!ext.attribute(name))
            ext.append_attribute(name);
    ext.attribute("cx").set_value(static_cast<long long>(cx));
    ext.attribute("cy").set_value(static_cast<long long>(cy));
}

void CPptTable::AddRow(int before) const
{
    pugi::xml_node tbl = Table();
    int rows = GetRowCount();
    if (before == -1 || before == rows + 1)
        before = rows + 1;
    if (before < 1 || before > rows + 1)
        throw CPptError("Rows.Add: no row " + std::to_string(before));
    // The new row takes height and cell properties from the row it pushes down, or from the last
    // row when appended. With 3 rows, before = 2 copies row 2, and before = 4 copies row 3. A
    // table without rows raises in Row, as there is nothing to copy.
    pugi::xml_node model = Row(before <= rows ? before : rows);
    pugi::xml_node tr = before <= rows ? tbl.insert_child_before("a:tr", Row(before))
                                       : tbl.insert_child_after("a:tr", Row(rows));
    tr.append_attribute("h") = model.attribute("h").value();
    for (pugi::xml_node cell : model.children("a:tc"))
        NewCellContent(tr.append_child("a:tc"), cell);
    UpdateFrameSize();
    Touch();
}

void CPptTable::AddColumn(int before) const
{
    int columns = GetColumnCount();
    if (before == -1 || before == columns + 1)
        before = columns + 1;
    if (before < 1 || before > columns + 1)
        throw CPptError("Columns.Add: no column " + std::to_string(before));
    // A column exists both as a grid entry, which holds the width, and as one cell in each row, so
    // both must grow together.
    pugi::xml_node grid = Table().child("a:tblGrid");
    pugi::xml_node model = GridColumn(before <= columns ? before : columns);
    pugi::xml_node col = before <= columns ? grid.insert_child_before("a:gridCol", model)
                                           : grid.insert_child_after("a:gridCol", model);
    col.append_attribute("w") = model.attribute("w").value();
    for (pugi::xml_node tr : Table().children("a:tr"))
    {
        std::vector<pugi::xml_node> cells = Elements(tr, "a:tc");
        // Appending to 3 columns has before = 4, and min(3, 2) picks index 2, the last cell, as
        // the model.
        pugi::xml_node modelCell = cells[std::min<size_t>(before - 1, cells.size() - 1)];
        pugi::xml_node tc = before <= columns ? tr.insert_child_before("a:tc", cells[before - 1])
                                              : tr.insert_child_after("a:tc", cells.back());
        NewCellContent(tc, modelCell);
    }
    UpdateFrameSize();
    Touch();
}

double CPptTable::GetColumnWidth(int column) const
{
    return COfficeXml::ToPoints(GridColumn(column).attribute("w").as_llong());
}

void CPptTable::SetColumnWidth(int column, double width) const
{
    if (width < 0)
        throw CPptError("A column width cannot be negative.");
    GridColumn(column).attribute("w").set_value(static_cast<long long>(COfficeXml::ToEmu(width)));
    UpdateFrameSize();
    Touch();
}

double CPptTable::GetRowHeight(int row) const
{
    return COfficeXml::ToPoints(Row(row).attribute("h").as_llong());
}

void CPptTable::SetRowHeight(int row, double height) const
{
    if (height < 0)
        throw CPptError("A row height cannot be negative.");
    // A row may lack its height, and it has to be added before it can be set.
    pugi::xml_node tr = Row(row);
    if (!tr.attribute("h"))
        tr.append_attribute("h");
    tr.attribute("h").set_value(static_cast<long long>(COfficeXml::ToEmu(height)));
    UpdateFrameSize();
    Touch();
}

CPptTextRange CPptTable::CellTextRange(int row, int column) const
{
    pugi::xml_node tc = Cell(row, column);
    pugi::xml_node body = tc.child("a:txBody");
    if (!body)
    {
        // Put in front because the text body must precede the cell properties. GetCellText comes
        // through here too, so even a read can add the body.
        body = tc.prepend_child("a:txBody");
        body.append_child("a:bodyPr");
        body.append_child("a:lstStyle");
        body.append_child("a:p");
    }
    return CPptTextRange(m_shape, body, 0, static_cast<size_t>(-1), true);
}

std::string CPptTable::GetCellText(int row, int column) const
{
    return CellTextRange(row, column).GetText();
}

void CPptTable::SetCellText(int row, int column, const std::string& text) const
{
    CellTextRange(row, column).SetText(text);
}

// The top-left cell of a merge carries the spans and not these marks, so it gives 0.
int CPptTable::IsMergedAway(int row, int column) const
{
    pugi::xml_node tc = Cell(row, column);
    return tc.attribute("hMerge").as_bool() || tc.attribute("vMerge").as_bool() ? -1 : 0;
}

// Merging leaves every cell in place: the top-left one gets the spans and the joined text, the
// others are emptied and marked as covered. The corners may come in any order.
void CPptTable::Merge(int row1, int column1, int row2, int column2) const
{
    if (row1 > row2)
        std::swap(row1, row2);
    if (column1 > column2)
        std::swap(column1, column2);
    // Widen the rectangle to the merged areas it touches.
    auto origin = [&](int r, int c)
    {
        // Goes left first, then up. In a 2 by 2 merge at (1,1), cell (2,2) has both marks: it
        // leads to (2,1), which has only vMerge, and from there to (1,1).
        while (c > 1 && Cell(r, c).attribute("hMerge").as_bool())
            --c;
        while (r > 1 && Cell(r, c).attribute("vMerge").as_bool())
            --r;
        return std::pair<int, int>(r, c);
    };
    for (auto [r, c] : {std::pair<int, int>(row1, column1), std::pair<int, int>(row2, column2)})
    {
        auto [ro, co] = origin(r, c);
        pugi::xml_node tc = Cell(ro, co);
        // A merge at (1,1) with rowSpan 2 ends in row 1 + 2 - 1 = 2. Merging (2,2) to (3,3) when
        // (1,1) to (2,2) is already merged therefore works on (1,1) to (3,3).
        int r2 = ro + std::max(1, tc.attribute("rowSpan").as_int(1)) - 1;
        int c2 = co + std::max(1, tc.attribute("gridSpan").as_int(1)) - 1;
        row1 = std::min(row1, ro), column1 = std::min(column1, co);
        row2 = std::max(row2, r2), column2 = std::max(column2, c2);
    }
    // Done before the loop, so a rectangle that reaches too far fails before any merge mark is
    // removed.
    Cell(row2, column2); // raises outside the table
    std::string joined = GetCellText(row1, column1);
    for (int r = row1; r <= row2; ++r)
        for (int c = column1; c <= column2; ++c)
        {
            pugi::xml_node tc = Cell(r, c);
            // Old marks go first, as the area may hold earlier merges whose spans no longer fit.
            for (const char* attr : {"gridSpan", "rowSpan", "hMerge", "vMerge"})
                tc.remove_attribute(attr);
            if (r == row1 && c == column1)
                continue;
            std::string text = GetCellText(r, c);
            if (!text.empty())
            {
                // Empty cells add no separator: "A", "" and "B" join to "A\rB".
                joined += (joined.empty() ? "" : "\r") + text;
                SetCellText(r, c, "");
            }
            if (c > column1)
                tc.append_attribute("hMerge") = "1";
            if (r > row1)
                tc.append_attribute("vMerge") = "1";
        }
    pugi::xml_node first = Cell(row1, column1);
    // Columns 2 to 4 give a span of 3. The loop has removed any old span, so appending cannot
    // leave two.
    if (column2 > column1)
        first.append_attribute("gridSpan") = column2 - column1 + 1;
    if (row2 > row1)
        first.append_attribute("rowSpan") = row2 - row1 + 1;
    SetCellText(row1, column1, joined);
    Touch();
}

double CPptTable::GetCellLeft(int row, int column) const
{
    // Called only for its bounds check; the result is not needed.
    Cell(row, column);
    double left = m_shape->GetLeft();
    // Adds the widths to the left of the cell: a shape at 100 with columns of 50 and 60 puts
    // column 3 at 210.
    for (int c = 1; c < column; ++c)
        left += GetColumnWidth(c);
    return left;
}

double CPptTable::GetCellTop(int row, int column) const
{
    Cell(row, column);
    double top = m_shape->GetTop();
    for (int r = 1; r < row; ++r)
        top += GetRowHeight(r);
    return top;
}

void CPptTable::SetFontSize(double points) const
{
    int rows = GetRowCount();
    for (int r = 1; r <= rows; ++r)
    {
        // Cells are counted per row, and covered ones are included.
        int cells = static_cast<int>(Elements(Row(r), "a:tc").size());
        for (int c = 1; c <= cells; ++c)
            CellTextRange(r, c).SetFontSize(points);
    }
}
