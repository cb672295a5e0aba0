/*
 * Draws the top-left part of a worksheet as a small RGB picture with cairo and can save it as a
 * JPEG. Render turns column widths and row heights into pixel edges, then paints in layers, each
 * covering the one before: grid, merged areas, fills, border lines, text and chart sketches.
 * Canvas owns the cairo surface and does the painting, CellLook holds borders and alignment read
 * from a style, and Take copies the finished pixels out. Blank makes a picture with a message and
 * no sheet behind it.
 */
#include "office/xlsx/CXlsxPreview.h"

#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CPlainTextLayout.h"
#include "office/drawing/CTextBodyLayout.h"
#include "office/package/COfficeXml.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"

#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <stb/stb_image_write.h>

namespace
{

// Colours are COLORREF values with red in the low byte, the order in which Fill and Hex take them
// apart.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrid = 0xE0E0E0;
constexpr uint32_t kFrame = 0x404040;
// A spreadsheet keeps text this far (pixels at 100%) from its cell's sides.
constexpr double kTextInset = 2;

// Two opposite corners, in points or in pixels depending on the use; Text takes one box of each.
struct Box
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A picture being drawn: an image surface and its context.
class Canvas
{
public:
    // Sizes below 1 are raised to 1 for the surface. A new surface is black, hence the white fill.
    Canvas(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width),
                                               std::max(1, height))),
          m_cr(cairo_create(m_surface))
    {
        Fill(0, 0, width, height, kWhite);
    }
    ~Canvas()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    // The destructor releases the surface and context, so a copy would release them twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A block of whole pixels, so lines a pixel wide stay sharp.
    void Fill(double x0, double y0, double x1, double y1, uint32_t colorref)
    {
        // Edges are rounded rather than the width, so two blocks that share an edge meet without a
        // gap. From 10.4 to 20.6 fills pixels 10 to 20.
        const double l = std::round(x0), t = std::round(y0);
        cairo_rectangle(m_cr, l, t, std::round(x1) - l, std::round(y1) - t);
        cairo_set_source_rgb(m_cr, (colorref & 0xFF) / 255.0, ((colorref >> 8) & 0xFF) / 255.0,
                             ((colorref >> 16) & 0xFF) / 255.0);
        cairo_fill(m_cr);
    }
    void HLine(double x0, double x1, double y, uint32_t c) { Fill(x0, y, x1, y + 1, c); }
    void VLine(double x, double y0, double y1, uint32_t c) { Fill(x, y0, x + 1, y1, c); }
    void Frame(double x0, double y0, double x1, double y1, uint32_t c)
    {
        HLine(x0, x1, y0, c);
        // One pixel longer, to fill the corner where the bottom and right lines meet.
        HLine(x0, x1 + 1, y1, c);
        VLine(x0, y0, y1, c);
        VLine(x1, y0, y1, c);
    }

    // One paragraph of text laid out as the slides' text is, in `area`
    // (points, on a page of `pixelsPerPoint`), inside `clip` (pixels).
    void Text(const CPlainTextLayout::Paragraph& paragraph, bool wrap, char vertical,
              double pixelsPerPoint, const Box& area, const Box& clip)
    {
        auto layout = CPlainTextLayout::Of({paragraph}, area.x1 - area.x0, wrap);
        // Text taller than its area starts above it when centred or at the bottom, and the clip
        // then cuts what sticks out.
        double y = area.y0;
        if (vertical == 'c')
            y += (area.y1 - area.y0 - layout->Height()) / 2;
        else if (vertical == 'b')
            y = area.y1 - layout->Height();
        cairo_save(m_cr);
        // The clip is in pixels, so it is set before the scale that turns the units into points.
        // The saved state undoes both.
        cairo_rectangle(m_cr, clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
        cairo_clip(m_cr);
        cairo_scale(m_cr, pixelsPerPoint, pixelsPerPoint);
        layout->Draw(m_cr, area.x0, y, CDrawingContext());
        cairo_restore(m_cr);
    }

    CXlsxPreview::Picture Take()
    {
        // cairo asks for a flush before the pixels are read directly, so that pending drawing
        // reaches them.
        cairo_surface_flush(m_surface);
        const int width = cairo_image_surface_get_width(m_surface);
        const int height = cairo_image_surface_get_height(m_surface);
        // Rows of the surface may be longer than the picture is wide, so the stride and not the
        // width leads from row to row.
        const int stride = cairo_image_surface_get_stride(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        CXlsxPreview::Picture picture{width, height,
                                      std::vector<uint8_t>(size_t(width) * height * 3)};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Read as one 32-bit number, red is in bits 16 to 23 whatever the machine's byte
                // order.
                uint32_t px;
                std::memcpy(&px, data + size_t(y) * stride + size_t(x) * 4, 4);
                uint8_t* out = &picture.rgb[(size_t(y) * width + x) * 3];
                out[0] = uint8_t(px >> 16);
                out[1] = uint8_t(px >> 8);
                out[2] = uint8_t(px);
            }
        return picture;
    }

private:
    // Declared before m_cr because members are initialised in this order and the context is made
    // from the surface.
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Gives "RRGGBB", the reverse of the COLORREF's byte order: 0x804000 becomes "004080".
std::string Hex(uint32_t colorref)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", colorref & 0xFF, (colorref >> 8) & 0xFF,
                  (colorref >> 16) & 0xFF);
    return hex;
}

// What the preview reads of a cell format beyond its font and fill: the
// sides that have lines, and how its text aligns and wraps.
struct CellLook
{
    struct Side
    {
        bool line = false;
        uint32_t colour = 0;
    };
    Side left, right, top, bottom;
    char horizontal = 0; // 0 by the value ("general"), 'l', 'c' or 'r'
    char vertical = 'b'; // 't', 'c' or 'b'
    bool wrap = false;

    // Parses the XML text kept in the format. Missing elements and attributes read as empty, which
    // leaves no lines, alignment by value, bottom and no wrapping.
    static CellLook Of(const CXlsxStyles::Format& format)
    {
        CellLook look;
        pugi::xml_document border;
        border.load_string(format.border.c_str());
        // Each name is paired with the member it fills, so the four sides share one loop body.
        for (auto [name, side] : {std::pair{"left", &look.left},
                                  {"right", &look.right},
                                  {"top", &look.top},
                                  {"bottom", &look.bottom}})
        {
            const pugi::xml_node node = border.first_child().child(name);
            const std::string style = node.attribute("style").value();
            side->line = !style.empty() && style != "none";
            side->colour = CXlsxStyles::ColorrefOf(node.child("color"), 0);
        }
        pugi::xml_document alignment;
        alignment.load_string(format.alignment.c_str());
        const pugi::xml_node a = alignment.first_child();
        const std::string h = a.attribute("horizontal").value();
        const std::string v = a.attribute("vertical").value();
        // Settings not drawn as such, "justify" for one, fall back to left. 0 is kept apart from
        // 'l' so that Render can still choose by the kind of value.
        look.horizontal = h == "left"                                ? 'l'
                          : h == "right"                             ? 'r'
                          : h == "center" || h == "centerContinuous" ? 'c'
                          : h.empty() || h == "general"              ? 0
                                                                     : 'l';
        look.vertical = v == "top" ? 't' : v == "center" || v == "distributed" ? 'c' : 'b';
        look.wrap = a.attribute("wrapText").as_bool();
        return look;
    }
};

bool IsSingleCell(const CXlsxRect& r)
{
    return r.row1 == r.row2 && r.col1 == r.col2;
}

} // namespace

CXlsxPreview::Picture CXlsxPreview::Render(CXlsxWorksheet& sheet, int width, int height,
                                           int lastColumn)
{
    Canvas canvas(width, height);
    lastColumn = std::max(1, lastColumn);
    // Pixel sizes as a spreadsheet shows them at 100%, then one scale for all.
    std::vector<double> left{0};
    // left[c] is the right edge of column c and left[c - 1] its left edge, with a 0 in front so
    // that columns can count from 1. A column 10 characters wide takes 75 pixels.
    for (int c = 1; c <= lastColumn; ++c)
        left.push_back(left.back() + sheet.ColumnWidth(c) * 7 + 5);
    // Chosen so that columns 1 to lastColumn fill the width exactly; rows use the same scale and
    // are cut off at the height.
    const double scale = width / left.back();
    std::vector<double> top{0};
    // The size of `top` is the number of the next row. Rows are added until the picture is full,
    // up to 199, which also ends the loop when rows have no height. Heights are points, 4/3 pixels
    // each.
    while (top.back() * scale < height && int(top.size()) < 200)
        top.push_back(top.back() + sheet.RowHeight(int(top.size())) * 4.0 / 3.0);
    const int rows = int(top.size()) - 1;
    // Edges in pixels of the picture; a cell's lines lie on its edges.
    auto x = [&](int c) { return std::round(left[std::clamp(c, 0, lastColumn)] * scale); };
    // Clamping lets merged areas that reach past the shown part end at its last edge.
    auto y = [&](int r) { return std::round(top[std::clamp(r, 0, rows)] * scale); };

    const CXlsxStyles& styles = sheet.Parent().Styles();
    // Each style's XML is parsed once. A std::map keeps its entries in place as it grows, so the
    // references handed out stay valid.
    std::map<int, CellLook> looks;
    auto lookOf = [&](int style) -> const CellLook&
    {
        auto it = looks.find(style);
        if (it == looks.end())
            it = looks.emplace(style, CellLook::Of(styles.Get(style))).first;
        return it->second;
    };
    auto isEmpty = [&](int r, int c)
    {
        const CXlsxWorksheet::Cell* cell = sheet.FindCell(r, c);
        return !cell || cell->IsEmpty();
    };

    for (int r = 1; r <= rows; ++r)
        canvas.HLine(0, width, y(r), kGrid);
    for (int c = 1; c <= lastColumn; ++c)
        canvas.VLine(x(c), 0, height, kGrid);
    // Fills cover the grid round their cells; a merged area shows none inside.
    for (const CXlsxRect& m : sheet.MergedAreas())
        if (m.row1 <= rows && m.col1 <= lastColumn)
            canvas.Fill(x(m.col1 - 1) + 1, y(m.row1 - 1) + 1, x(m.col2), y(m.row2), kWhite);
    // Style 0 is passed over. A fill takes in the lines on all four sides of its cell, so
    // neighbouring fills show no grid between them.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= lastColumn; ++c)
            if (const int style = sheet.StyleAt(r, c))
            {
                const CXlsxStyles::FillLook& fill = styles.FillOf(style);
                // Patterns other than solid are not drawn.
                if (fill.color != CXlsxStyles::FillLook::kNone && fill.solid)
                    canvas.Fill(x(c - 1), y(r - 1), x(c) + 1, y(r) + 1, fill.color);
            }
    // Lines: a merged area's cells draw only the sides on its edge.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= lastColumn; ++c)
            if (const int style = sheet.StyleAt(r, c); style && styles.HasLines(style))
            {
                const CellLook& look = lookOf(style);
                // For merged cells this is the whole area, so a cell in its middle matches none of
                // the four edge tests below.
                const CXlsxRect area = sheet.MergeAreaOf(r, c);
                if (look.left.line && c == area.col1)
                    canvas.VLine(x(c - 1), y(r - 1), y(r) + 1, look.left.colour);
                if (look.right.line && c == area.col2)
                    canvas.VLine(x(c), y(r - 1), y(r) + 1, look.right.colour);
                if (look.top.line && r == area.row1)
                    canvas.HLine(x(c - 1), x(c) + 1, y(r - 1), look.top.colour);
                if (look.bottom.line && r == area.row2)
                    canvas.HLine(x(c - 1), x(c) + 1, y(r), look.bottom.colour);
            }

    // Text in its cell's font, in points on a page of this many pixels a point.
    const double pixelsPerPoint = scale * 4.0 / 3.0;
    // The inset converted from pixels at 100% to points, 1.5, because the text area is given in
    // points.
    const double inset = kTextInset * 3.0 / 4.0;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= lastColumn; ++c)
        {
            const CXlsxWorksheet::Cell* cell = sheet.FindCell(r, c);
            if (!cell || cell->IsEmpty())
                continue;
            const CXlsxRect area = sheet.MergeAreaOf(r, c);
            // A merged area is drawn once, from its top-left cell.
            if (area.row1 != r || area.col1 != c)
                continue;
            const int style = cell->Style();
            const CellLook& look = lookOf(style);
            const CXlsxStyles::FontLook& font = styles.FontOf(style);
            const CXlsxVariant::Kind kind = cell->Kind();
            // An alignment set in the format wins; otherwise text goes left, numbers right and
            // other kinds to the centre.
            const char align = look.horizontal                      ? look.horizontal
                               : kind == CXlsxVariant::Kind::Text   ? 'l'
                               : kind == CXlsxVariant::Kind::Number ? 'r'
                                                                    : 'c';
            std::string text = cell->Value().ToString();
            // Line feeds become vertical tabs, so the cell's text goes in as a single paragraph.
            // The line feed byte does not occur inside a longer UTF-8 character, so a plain
            // replacement will do.
            std::replace(text.begin(), text.end(), '\n', '\v');
            CPlainTextLayout::Paragraph paragraph{COfficeXml::Decode(text), font.Points(),
                                                  font.name.empty() ? "Calibri" : font.name};
            paragraph.bold = font.bold;
            paragraph.italic = font.italic;
            paragraph.underline = font.underline;
            paragraph.colour = Hex(font.color);
            paragraph.align = align;
            // Text that does not wrap runs on over empty cells beside it, as
            // a spreadsheet shows it; anything else stops at its cell.
            int from = area.col1, to = std::min(area.col2, lastColumn);
            if (kind == CXlsxVariant::Kind::Text && !look.wrap && IsSingleCell(area))
            {
                // Left-aligned text runs to the right, right-aligned text to the left and centred
                // text both ways. Left-aligned text in B2, with C2 and D2 empty and E2 filled, may
                // be seen through D2. Merged cells stop it even when empty.
                while (align != 'l' && from > 1 && isEmpty(r, from - 1) &&
                       IsSingleCell(sheet.MergeAreaOf(r, from - 1)))
                    --from;
                while (align != 'r' && to < lastColumn && isEmpty(r, to + 1) &&
                       IsSingleCell(sheet.MergeAreaOf(r, to + 1)))
                    ++to;
            }
            const int bottom = std::min(area.row2, rows);
            // Dividing by pixelsPerPoint gives points again, since Text scales when it draws. The
            // box stays that of the cell itself: `from` and `to` widen only the clip, so
            // overflowing text keeps its alignment to its own cell.
            const Box cellBox{left[c - 1] * scale / pixelsPerPoint + inset,
                              top[r - 1] * scale / pixelsPerPoint + inset,
                              left[std::min(area.col2, lastColumn)] * scale / pixelsPerPoint -
                                  inset,
                              top[bottom] * scale / pixelsPerPoint - inset};
            // The clip starts one pixel in, so text does not paint over the lines on the left and
            // top edges.
            canvas.Text(paragraph, look.wrap, look.vertical, pixelsPerPoint, cellBox,
                        {x(from - 1) + 1, y(r - 1) + 1, x(to), y(bottom)});
        }

    // Charts as framed sketches of four bars.
    for (int i = 1; i <= sheet.ChartCount(); ++i)
    {
        // Anchors count from 0, so fromCol is directly the index of the chart's left edge: fromCol
        // 2 starts at x(2), where column C begins.
        const auto& a = sheet.ChartObjects(i).Chart().GetAnchor();
        if (a.fromCol >= lastColumn || a.fromRow >= rows)
            continue;
        const double x0 = x(a.fromCol), y0 = y(a.fromRow);
        // A chart that reaches past the shown part is cut there, and its frame closes at the last
        // shown edge.
        const double x1 = x(std::min(a.toCol, lastColumn)), y1 = y(std::min(a.toRow, rows));
        canvas.Fill(x0, y0, x1, y1, kWhite);
        canvas.Frame(x0, y0, x1, y1, kFrame);
        const uint32_t bars[] = {0xC07040, 0x3050E0, 0x40A040, 0x20A0F0};
        const double heights[] = {0.7, 0.45, 0.85, 0.3};
        // Nine equal parts make four bars with gaps between and beside them. A frame 180 pixels
        // wide has bars at 20 to 40, 60 to 80, 100 to 120 and 140 to 160.
        const double w = (x1 - x0) / 9;
        for (int b = 0; b < 4; ++b)
            canvas.Fill(x0 + w * (1 + 2 * b), y1 - (y1 - y0 - 4) * heights[b], x0 + w * (2 + 2 * b),
                        y1 - 2, bars[b]);
    }
    return canvas.Take();
}

CXlsxPreview::Picture CXlsxPreview::Blank(int width, int height, const char* text)
{
    Canvas canvas(width, height);
    for (int y = 0; y < height; y += 16)
        canvas.HLine(0, width, y, kGrid);
    CPlainTextLayout::Paragraph paragraph{COfficeXml::Decode(text), 16, "Calibri"};
    paragraph.colour = Hex(0x804000);
    paragraph.align = 'c';
    const Box all{0, 0, double(width), double(height)};
    // At one pixel a point the text area and the clip are in the same unit, so one box serves for
    // both.
    canvas.Text(paragraph, false, 'c', 1, all, all);
    return canvas.Take();
}

void CXlsxPreview::SaveJpeg(const Picture& picture, const std::filesystem::path& path)
{
    // Three bytes a pixel, in the layout Take produces, at JPEG quality 90. The writer returns 0
    // on failure, which becomes an error naming the path.
    if (!stbi_write_jpg(path.string().c_str(), picture.width, picture.height, 3, picture.rgb.data(),
                        90))
        throw CXlsxError(path.string() + ": the picture cannot be written");
}
