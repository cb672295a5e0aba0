#include "office/drawing/CDrawingTable.h"

#include "office/drawing/CBuiltInTableStyles.h"
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingPaint.h"
#include "office/drawing/CDrawingText.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/package/COfficeXml.h"
#include "office/package/COpcPackage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
// A grid larger than any slide shows is cut, so a hostile file's table is
// drawn in bounded time and memory.
constexpr int kMaxColumns = 1000;
constexpr int kMaxRows = 1000;
constexpr long kMaxCells = 10000;
// Widths, heights and margins beyond this many points are taken as this.
constexpr double kMaxLength = 100000;

double Emu(pugi::xml_node node, const char* name, double fallback)
{
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return fallback;
    double v = a.as_double() / COfficeXml::kEmuPerPoint;
    return v > 0 ? std::min(v, kMaxLength) : 0; // NaN too
}

bool On(pugi::xml_node node, const char* name)
{
    std::string_view v = node.attribute(name).value();
    return v == "1" || v == "true" || v == "on";
}

bool IsCellFill(std::string_view name)
{
    return name == "a:noFill" || name == "a:solidFill" || name == "a:gradFill" ||
           name == "a:blipFill" || name == "a:pattFill" || name == "a:grpFill";
}

pugi::xml_node FillIn(pugi::xml_node parent)
{
    for (pugi::xml_node c : parent.children())
        if (IsCellFill(c.name()))
            return c;
    return {};
}

// One edge of a cell: the lines that give it, most specific first, and
// the colour "phClr" takes when the style names a theme line.
struct Side
{
    std::vector<pugi::xml_node> lines;
    std::optional<CDrawingRgba> placeholder;
    // Set by the cell's own properties, which win over the style's.
    bool own = false;

    // How heavy the line shows: -1 when none, else its width.
    double Weight() const
    {
        pugi::xml_node fill;
        for (pugi::xml_node ln : lines)
            if ((fill = FillIn(ln)))
                break;
        if (!fill || std::string_view(fill.name()) == "a:noFill")
            return -1;
        for (pugi::xml_node ln : lines)
            if (pugi::xml_attribute w = ln.attribute("w"))
                return w.as_double();
        return 12700;
    }
};

// Whether two sides draw the same line, so that a rule runs on across them.
bool SameLine(const Side* a, const Side* b)
{
    if (!a || !b)
        return a == b;
    if (a->lines != b->lines || a->placeholder.has_value() != b->placeholder.has_value())
        return false;
    if (!a->placeholder)
        return true;
    const CDrawingRgba &p = *a->placeholder, &q = *b->placeholder;
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

// The heavier of two sides meeting on one edge; the cell's own line wins
// over a style's.
const Side* Stronger(const Side* a, const Side* b)
{
    if (!a || !b)
        return a ? a : b;
    if (a->own != b->own)
        return a->own ? a : b;
    return b->Weight() > a->Weight() ? b : a;
}

struct Cell
{
    pugi::xml_node tc;
    int row = 0, column = 0, rowEnd = 1, columnEnd = 1; // ends exclusive
    pugi::xml_node fill;
    std::optional<CDrawingRgba> fillPlaceholder;
    Side left, right, top, bottom, down, up; // down: top-left to bottom-right
    // The text look of the style parts in force, merged.
    pugi::xml_node b, i, font, colour;
    CShapeGeometry::Rect rect;
};

// Where a style part applies: a block of the grid, whose outer edges take
// the part's left/right/top/bottom borders and inner edges its insideH/V.
struct Region
{
    int row, column, rowEnd, columnEnd;
};

class TableDrawer
{
public:
    TableDrawer(pugi::xml_node table, const CDrawingContext& context)
        : m_table(table), m_context(context)
    {
    }

    void Draw(cairo_t* cr, const CShapeGeometry::Rect& box);

private:
    pugi::xml_node Style() const;
    std::string PresentationPart(const char* type, const char* usual) const;
    bool ReadGrid();
    void ApplyStyle(Cell& cell) const;
    void ApplyPart(Cell& cell, pugi::xml_node part, const Region& region) const;
    void ApplyBorder(Side& side, pugi::xml_node border) const;
    void ApplyOwn(Cell& cell) const;
    void FitRows(double top, double bottom);
    CDrawingText::Inherited InheritedOf(const Cell& cell);
    pugi::xml_node LevelsOf(pugi::xml_node text);
    void PaintFill(cairo_t* cr, pugi::xml_node fill, const std::optional<CDrawingRgba>& ph,
                   const CShapeGeometry::Rect& rect) const;
    void StrokeLine(cairo_t* cr, const Side& side, double x0, double y0, double x1,
                    double y1) const;
    void DrawRules(cairo_t* cr) const;
    int Owner(int row, int column) const
    {
        if (row < 0 || column < 0 || row >= Rows() || column >= Columns())
            return -1;
        return m_owner[static_cast<size_t>(row) * Columns() + column];
    }
    int Rows() const { return static_cast<int>(m_heights.size()); }
    int Columns() const { return static_cast<int>(m_widths.size()); }

    pugi::xml_node m_table;
    const CDrawingContext& m_context;
    pugi::xml_node m_style;
    pugi::xml_node m_props;
    std::vector<double> m_widths, m_heights, m_x, m_y;
    std::vector<Cell> m_cells;
    std::vector<int> m_owner; // cell index per grid slot, -1 for none
    // Text looks and body properties made for the cells while drawing.
    pugi::xml_document m_made;
    std::vector<pugi::xml_node> m_listStyles;
};

// The presentation's part (`type` empty) or the part of `type` it relates
// to, else the name such a part usually has; empty when the package has
// neither.
std::string TableDrawer::PresentationPart(const char* type, const char* usual) const
{
    COpcPackage* package = m_context.package;
    if (!package)
        return {};
    auto main = package->RelsOfType("", COfficeXml::kRelOfficeDocument);
    std::string part = main.empty() ? std::string("ppt/presentation.xml") : main.front().second;
    if (*type)
    {
        auto related = package->RelsOfType(part, type);
        part = related.empty() ? std::string() : related.front().second;
    }
    if (part.empty() || !package->HasPart(part))
        part = usual;
    return package->HasPart(part) ? part : std::string();
}

pugi::xml_node TableDrawer::Style() const
{
    if (pugi::xml_node inline_ = m_props.child("a:tableStyle"))
        return inline_;
    std::string id = m_props.child_value("a:tableStyleId");
    // Ids are GUIDs; spaces around them are not part of them.
    id.erase(0, id.find_first_not_of(" \t\r\n"));
    id.erase(id.find_last_not_of(" \t\r\n") + 1);
    if (id.empty())
        return {};
    const std::string styles = PresentationPart(
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/tableStyles",
        "ppt/tableStyles.xml");
    if (!styles.empty())
    {
        pugi::xml_node list = m_context.package->Doc(styles).child("a:tblStyleLst");
        for (pugi::xml_node style : list.children("a:tblStyle"))
            if (id == style.attribute("styleId").value())
                return style;
    }
    return CBuiltInTableStyles::Find(id);
}

bool TableDrawer::ReadGrid()
{
    for (pugi::xml_node col : m_table.child("a:tblGrid").children("a:gridCol"))
    {
        if (Columns() >= kMaxColumns)
            break;
        m_widths.push_back(Emu(col, "w", 0));
    }
    if (m_widths.empty())
        return false;
    const long maxRows = std::min<long>(kMaxRows, kMaxCells / Columns());
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node tr : m_table.children("a:tr"))
    {
        if (static_cast<long>(rows.size()) >= maxRows)
            break;
        rows.push_back(tr);
        m_heights.push_back(Emu(tr, "h", 0));
    }
    if (rows.empty())
        return false;
    m_owner.assign(static_cast<size_t>(Rows()) * Columns(), -1);
    for (int r = 0; r < Rows(); ++r)
    {
        int c = 0;
        for (pugi::xml_node tc : rows[r].children("a:tc"))
        {
            if (c >= Columns())
                break;
            const int column = c++;
            // A slot another cell spans is drawn by that cell; one that
            // says it is merged but lies under no span stays empty.
            if (On(tc, "hMerge") || On(tc, "vMerge") || Owner(r, column) >= 0)
                continue;
            Cell cell;
            cell.tc = tc;
            cell.row = r;
            cell.column = column;
            // A span past the grid ends at its edge, bounded as it is read.
            const int span = static_cast<int>(
                std::clamp<long long>(tc.attribute("gridSpan").as_llong(1), 1, Columns()));
            const int rowSpan = static_cast<int>(
                std::clamp<long long>(tc.attribute("rowSpan").as_llong(1), 1, Rows()));
            cell.columnEnd = std::min(Columns(), column + span);
            cell.rowEnd = std::min(Rows(), r + rowSpan);
            // A span stops where an earlier cell already stands.
            for (int cc = column + 1; cc < cell.columnEnd; ++cc)
                if (Owner(r, cc) >= 0)
                {
                    cell.columnEnd = cc;
                    break;
                }
            const int index = static_cast<int>(m_cells.size());
            for (int rr = r; rr < cell.rowEnd; ++rr)
                for (int cc = column; cc < cell.columnEnd; ++cc)
                    if (m_owner[static_cast<size_t>(rr) * Columns() + cc] < 0)
                        m_owner[static_cast<size_t>(rr) * Columns() + cc] = index;
            m_cells.push_back(cell);
        }
    }
    return true;
}

void TableDrawer::ApplyBorder(Side& side, pugi::xml_node border) const
{
    if (!border)
        return;
    if (pugi::xml_node ln = border.child("a:ln"))
    {
        side = {{ln}, std::nullopt, false};
        return;
    }
    pugi::xml_node ref = border.child("a:lnRef");
    if (!ref)
        return;
    side = {};
    if (m_context.theme)
        if (pugi::xml_node ln = m_context.theme->LineStyle(ref.attribute("idx").as_uint()))
            side.lines.push_back(ln);
    CDrawingRgba c;
    if (m_context.ColourIn(ref, c))
        side.placeholder = c;
}

void TableDrawer::ApplyPart(Cell& cell, pugi::xml_node part, const Region& region) const
{
    if (!part)
        return;
    if (pugi::xml_node text = part.child("a:tcTxStyle"))
    {
        for (const char* a : {"b", "i"})
        {
            std::string_view v = text.attribute(a).value();
            if (!v.empty() && v != "def")
                (*a == 'b' ? cell.b : cell.i) = text;
        }
        for (pugi::xml_node c : text.children())
        {
            std::string_view name = c.name();
            if (name == "a:font" || name == "a:fontRef")
                cell.font = c;
            else if (name != "a:extLst")
                cell.colour = c;
        }
    }
    pugi::xml_node style = part.child("a:tcStyle");
    if (pugi::xml_node borders = style.child("a:tcBdr"))
    {
        ApplyBorder(cell.left,
                    borders.child(cell.column == region.column ? "a:left" : "a:insideV"));
        ApplyBorder(cell.right,
                    borders.child(cell.columnEnd == region.columnEnd ? "a:right" : "a:insideV"));
        ApplyBorder(cell.top, borders.child(cell.row == region.row ? "a:top" : "a:insideH"));
        ApplyBorder(cell.bottom,
                    borders.child(cell.rowEnd == region.rowEnd ? "a:bottom" : "a:insideH"));
        ApplyBorder(cell.down, borders.child("a:tl2br"));
        ApplyBorder(cell.up, borders.child("a:tr2bl"));
    }
    if (pugi::xml_node fill = FillIn(style.child("a:fill")))
    {
        cell.fill = fill;
        cell.fillPlaceholder.reset();
    }
    else if (pugi::xml_node ref = style.child("a:fillRef"))
    {
        cell.fill = m_context.theme ? m_context.theme->FillStyle(ref.attribute("idx").as_uint())
                                    : pugi::xml_node();
        CDrawingRgba c;
        cell.fillPlaceholder.reset();
        if (m_context.ColourIn(ref, c))
            cell.fillPlaceholder = c;
    }
}

// The style's parts in the order they override one another: the whole
// table, banded columns, banded rows, first and last column, first and
// last row, then the corner cells.
void TableDrawer::ApplyStyle(Cell& cell) const
{
    const int rows = Rows(), columns = Columns();
    const bool firstRow = On(m_props, "firstRow"), lastRow = On(m_props, "lastRow");
    const bool firstCol = On(m_props, "firstCol"), lastCol = On(m_props, "lastCol");
    const Region whole{0, 0, rows, columns};
    ApplyPart(cell, m_style.child("a:wholeTbl"), whole);

    const bool inFirstRow = firstRow && cell.row == 0;
    const bool inLastRow = lastRow && cell.rowEnd == rows && rows > (firstRow ? 1 : 0);
    const bool inFirstCol = firstCol && cell.column == 0;
    const bool inLastCol = lastCol && cell.columnEnd == columns && columns > (firstCol ? 1 : 0);
    // Header and total columns and rows stand outside the bands.
    if (On(m_props, "bandCol") && !inFirstCol && !inLastCol)
    {
        const int band = cell.column - (firstCol ? 1 : 0);
        ApplyPart(cell, m_style.child(band % 2 == 0 ? "a:band1V" : "a:band2V"),
                  {0, cell.column, rows, cell.columnEnd});
    }
    if (On(m_props, "bandRow") && !inFirstRow && !inLastRow)
    {
        const int band = cell.row - (firstRow ? 1 : 0);
        ApplyPart(cell, m_style.child(band % 2 == 0 ? "a:band1H" : "a:band2H"),
                  {cell.row, 0, cell.rowEnd, columns});
    }
    if (inLastCol)
        ApplyPart(cell, m_style.child("a:lastCol"), {0, cell.column, rows, columns});
    if (inFirstCol)
        ApplyPart(cell, m_style.child("a:firstCol"), {0, 0, rows, cell.columnEnd});
    if (inLastRow)
        ApplyPart(cell, m_style.child("a:lastRow"), {cell.row, 0, rows, columns});
    if (inFirstRow)
        ApplyPart(cell, m_style.child("a:firstRow"), {0, 0, cell.rowEnd, columns});
    const Region corner{cell.row, cell.column, cell.rowEnd, cell.columnEnd};
    if (inLastRow && inLastCol)
        ApplyPart(cell, m_style.child("a:seCell"), corner);
    if (inLastRow && inFirstCol)
        ApplyPart(cell, m_style.child("a:swCell"), corner);
    if (inFirstRow && inLastCol)
        ApplyPart(cell, m_style.child("a:neCell"), corner);
    if (inFirstRow && inFirstCol)
        ApplyPart(cell, m_style.child("a:nwCell"), corner);
}

// The cell's own fill and lines override the style's; a line that names
// no fill of its own keeps the style's colour and takes only its width,
// dash and ends.
void TableDrawer::ApplyOwn(Cell& cell) const
{
    pugi::xml_node props = cell.tc.child("a:tcPr");
    if (pugi::xml_node fill = FillIn(props))
    {
        cell.fill = fill;
        cell.fillPlaceholder.reset();
    }
    const std::pair<const char*, Side*> sides[] = {
        {"a:lnL", &cell.left},   {"a:lnR", &cell.right},     {"a:lnT", &cell.top},
        {"a:lnB", &cell.bottom}, {"a:lnTlToBr", &cell.down}, {"a:lnBlToTr", &cell.up}};
    for (auto [name, side] : sides)
        if (pugi::xml_node ln = props.child(name))
        {
            side->lines.insert(side->lines.begin(), ln);
            if (FillIn(ln))
            {
                side->own = true;
                side->lines.resize(1);
                side->placeholder.reset();
            }
        }
}

CDrawingText::Inherited TableDrawer::InheritedOf(const Cell& cell)
{
    CDrawingText::Inherited inherited;
    inherited.tableCell = true;
    inherited.listStyles = m_listStyles;
    // The cell's margins and anchor come from its properties; they are put
    // first so that they win over the text body's own insets.
    pugi::xml_node props = cell.tc.child("a:tcPr");
    pugi::xml_node body = m_made.append_child("a:bodyPr");
    const std::pair<const char*, const char*> insets[] = {
        {"marL", "lIns"}, {"marR", "rIns"}, {"marT", "tIns"}, {"marB", "bIns"}};
    const long defaults[] = {91440, 91440, 45720, 45720};
    for (int k = 0; k < 4; ++k)
    {
        long long v = props.attribute(insets[k].first).as_llong(defaults[k]);
        v = std::clamp<long long>(v, 0,
                                  static_cast<long long>(kMaxLength * COfficeXml::kEmuPerPoint));
        body.append_attribute(insets[k].second) = v;
    }
    body.append_attribute("anchor") =
        props.attribute("anchor") ? props.attribute("anchor").value() : "t";
    for (const char* a : {"vert", "anchorCtr"})
        if (pugi::xml_attribute v = props.attribute(a))
            body.append_attribute(a) = v.value();
    body.append_attribute("wrap") = "square";
    inherited.bodyProperties.push_back(body);
    if (pugi::xml_node own = cell.tc.child("a:txBody").child("a:bodyPr"))
        inherited.bodyProperties.push_back(own);

    if (cell.b || cell.i || cell.font || cell.colour)
    {
        pugi::xml_node text = m_made.append_child("a:tcTxStyle");
        if (cell.b)
            text.append_attribute("b") = cell.b.attribute("b").value();
        if (cell.i)
            text.append_attribute("i") = cell.i.attribute("i").value();
        if (cell.font)
        {
            // The part's own colour wins over the colour its font reference
            // carries, so the reference goes in without one.
            pugi::xml_node font = text.append_copy(cell.font);
            if (cell.colour)
                while (font.first_child())
                    font.remove_child(font.first_child());
        }
        if (cell.colour)
            text.append_copy(cell.colour);
        inherited.tableText = text;
        inherited.listStyles.insert(inherited.listStyles.begin(), LevelsOf(text));
    }
    return inherited;
}

// The table style's text look as every level's default run, so that it
// applies wherever the cell's runs and own list style say nothing.
pugi::xml_node TableDrawer::LevelsOf(pugi::xml_node text)
{
    pugi::xml_node run = m_made.append_child("a:defRPr");
    for (const char* a : {"b", "i"})
        if (pugi::xml_attribute v = text.attribute(a))
            run.append_attribute(a) = std::string_view(v.value()) == "on" ? "1" : "0";
    for (pugi::xml_node c : text.children())
    {
        std::string_view name = c.name();
        if (name == "a:fontRef")
        {
            std::string_view idx = c.attribute("idx").value();
            if (idx == "major" || idx == "minor")
                run.append_child("a:latin").append_attribute("typeface") =
                    idx == "major" ? "+mj-lt" : "+mn-lt";
        }
        else if (name == "a:font")
        {
            for (pugi::xml_node face : c.children())
                run.append_copy(face);
        }
        else
            run.append_child("a:solidFill").append_copy(c);
    }
    // The schema's order: fill before the typefaces.
    if (pugi::xml_node fill = run.child("a:solidFill"))
        run.prepend_move(fill);
    pugi::xml_node levels = m_made.append_child("a:lstStyle");
    for (int level = 1; level <= 9; ++level)
        levels.append_child(("a:lvl" + std::to_string(level) + "pPr").c_str()).append_copy(run);
    m_made.remove_child(run);
    return levels;
}

// Rows grow to hold their cells' text; a cell spanning rows makes its last
// row grow by what the rows together lack. Rows that begin below `bottom`
// cannot be seen, whatever their height: their text is not laid out.
void TableDrawer::FitRows(double top, double bottom)
{
    std::vector<std::pair<const Cell*, double>> spanning;
    int row = 0;
    for (const Cell& cell : m_cells)
    {
        for (; row < cell.row; ++row)
            top += m_heights[row];
        if (top > bottom)
            break;
        m_context.CheckTime();
        pugi::xml_node body = cell.tc.child("a:txBody");
        if (!body)
            continue;
        double width = 0;
        for (int c = cell.column; c < cell.columnEnd; ++c)
            width += m_widths[c];
        double need = CDrawingText::Height(body, InheritedOf(cell), width, m_context);
        if (!(need > 0))
            continue;
        need = std::min(need, kMaxLength);
        if (cell.rowEnd - cell.row == 1)
            m_heights[cell.row] = std::max(m_heights[cell.row], need);
        else
            spanning.emplace_back(&cell, need);
    }
    for (auto [cell, need] : spanning)
    {
        double have = 0;
        for (int r = cell->row; r < cell->rowEnd; ++r)
            have += m_heights[r];
        if (need > have)
            m_heights[cell->rowEnd - 1] += need - have;
    }
}

void TableDrawer::PaintFill(cairo_t* cr, pugi::xml_node fill, const std::optional<CDrawingRgba>& ph,
                            const CShapeGeometry::Rect& rect) const
{
    if (!fill || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    cairo_new_path(cr);
    // Cells meet on whole device pixels where the table stands level: two
    // fills that each half cover a pixel let the page show through between
    // them, a pale seam like a rule.
    CShapeGeometry::Rect edges = rect;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy == 0 && m.yx == 0)
    {
        cairo_user_to_device(cr, &edges.left, &edges.top);
        cairo_user_to_device(cr, &edges.right, &edges.bottom);
        for (double* v : {&edges.left, &edges.top, &edges.right, &edges.bottom})
            *v = std::round(*v);
        cairo_device_to_user(cr, &edges.left, &edges.top);
        cairo_device_to_user(cr, &edges.right, &edges.bottom);
    }
    cairo_rectangle(cr, edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top);
    if (ph)
    {
        CDrawingContext withColour = m_context;
        withColour.placeholderColour = ph;
        CDrawingPaint::Fill(cr, fill, withColour, rect);
    }
    else
        CDrawingPaint::Fill(cr, fill, m_context, rect);
    cairo_new_path(cr);
}

void TableDrawer::StrokeLine(cairo_t* cr, const Side& side, double x0, double y0, double x1,
                             double y1) const
{
    if (side.Weight() < 0)
        return;
    CShapeGeometry::Path path;
    path.fill = false;
    path.segments.push_back({CShapeGeometry::Segment::Move, {x0, 0, 0}, {y0, 0, 0}});
    path.segments.push_back({CShapeGeometry::Segment::Line, {x1, 0, 0}, {y1, 0, 0}});
    if (side.placeholder)
    {
        CDrawingContext withColour = m_context;
        withColour.placeholderColour = side.placeholder;
        CDrawingPaint::Stroke(cr, side.lines, withColour, path);
    }
    else
        CDrawingPaint::Stroke(cr, side.lines, m_context, path);
    cairo_new_path(cr);
}

// Each rule between two grid slots is drawn once, with the stronger of the
// two cells' lines meeting there; a run of slots with the same line is one
// stroke, so dashes run on across cells.
void TableDrawer::DrawRules(cairo_t* cr) const
{
    auto side = [this](int owner, Side Cell::*which) -> const Side*
    { return owner < 0 ? nullptr : &(m_cells[owner].*which); };
    // Horizontal rules: boundary r lies above row r.
    for (int r = 0; r <= Rows(); ++r)
    {
        const Side* run = nullptr;
        int start = 0;
        for (int c = 0; c <= Columns(); ++c)
        {
            const Side* chosen = nullptr;
            if (c < Columns())
            {
                int above = Owner(r - 1, c), below = Owner(r, c);
                if (above != below)
                    chosen = Stronger(side(above, &Cell::bottom), side(below, &Cell::top));
            }
            if (SameLine(chosen, run))
                continue;
            if (run)
                StrokeLine(cr, *run, m_x[start], m_y[r], m_x[c], m_y[r]);
            run = chosen;
            start = c;
        }
    }
    for (int c = 0; c <= Columns(); ++c)
    {
        const Side* run = nullptr;
        int start = 0;
        for (int r = 0; r <= Rows(); ++r)
        {
            const Side* chosen = nullptr;
            if (r < Rows())
            {
                int before = Owner(r, c - 1), after = Owner(r, c);
                if (before != after)
                    chosen = Stronger(side(before, &Cell::right), side(after, &Cell::left));
            }
            if (SameLine(chosen, run))
                continue;
            if (run)
                StrokeLine(cr, *run, m_x[c], m_y[start], m_x[c], m_y[r]);
            run = chosen;
            start = r;
        }
    }
    for (const Cell& cell : m_cells)
    {
        StrokeLine(cr, cell.down, cell.rect.left, cell.rect.top, cell.rect.right, cell.rect.bottom);
        StrokeLine(cr, cell.up, cell.rect.left, cell.rect.bottom, cell.rect.right, cell.rect.top);
    }
}

void TableDrawer::Draw(cairo_t* cr, const CShapeGeometry::Rect& box)
{
    m_props = m_table.child("a:tblPr");
    if (!ReadGrid())
        return;
    m_style = Style();
    const std::string main = PresentationPart("", "ppt/presentation.xml");
    if (!main.empty())
        if (pugi::xml_node defaults =
                m_context.package->Doc(main).child("p:presentation").child("p:defaultTextStyle"))
            m_listStyles.push_back(defaults);

    for (Cell& cell : m_cells)
    {
        ApplyStyle(cell);
        ApplyOwn(cell);
    }
    // What the page shows of the table, in its own space.
    double left, top, right, bottom;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    FitRows(box.top, bottom);

    m_x.assign(1, box.left);
    for (double w : m_widths)
        m_x.push_back(m_x.back() + w);
    m_y.assign(1, box.top);
    for (double h : m_heights)
        m_y.push_back(m_y.back() + h);
    for (Cell& cell : m_cells)
        cell.rect = {m_x[cell.column], m_y[cell.row], m_x[cell.columnEnd], m_y[cell.rowEnd]};

    // The table's own fill lies under every cell, else its style's.
    const CShapeGeometry::Rect whole{m_x.front(), m_y.front(), m_x.back(), m_y.back()};
    pugi::xml_node background = m_style.child("a:tblBg");
    if (pugi::xml_node own = FillIn(m_props))
        PaintFill(cr, own, std::nullopt, whole);
    else if (pugi::xml_node fill = FillIn(background))
        PaintFill(cr, fill, std::nullopt, whole);
    else if (pugi::xml_node ref = background.child("a:fillRef"); ref && m_context.theme)
    {
        CDrawingRgba c;
        std::optional<CDrawingRgba> ph;
        if (m_context.ColourIn(ref, c))
            ph = c;
        PaintFill(cr, m_context.theme->FillStyle(ref.attribute("idx").as_uint()), ph, whole);
    }

    for (const Cell& cell : m_cells)
        PaintFill(cr, cell.fill, cell.fillPlaceholder, cell.rect);
    DrawRules(cr);
    for (const Cell& cell : m_cells)
        if (pugi::xml_node body = cell.tc.child("a:txBody");
            body && cell.rect.top < bottom && cell.rect.bottom > top && cell.rect.left < right &&
            cell.rect.right > left)
        {
            m_context.CheckTime();
            cairo_save(cr);
            CDrawingText::Draw(cr, body, InheritedOf(cell), cell.rect, m_context);
            cairo_restore(cr);
        }
}
} // namespace

void CDrawingTable::Draw(cairo_t* cr, pugi::xml_node table, const CShapeGeometry::Rect& box,
                         const CDrawingContext& context)
{
    // A table that cannot be read is drawn as far as it was read: nothing
    // of a bad part may stop the slide.
    cairo_save(cr);
    try
    {
        TableDrawer(table, context).Draw(cr, box);
    }
    catch (...)
    {
    }
    cairo_restore(cr);
}
