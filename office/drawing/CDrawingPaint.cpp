#include "office/drawing/CDrawingPaint.h"

#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CPictureCache.h"
#include "office/package/COfficeXml.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace
{

// The widest line the format allows, in EMU.
constexpr double kWidestLine = 20116800;
// One pixel of an 8 x 8 pattern cell, in points (a pixel at 96 per inch).
constexpr double kPatternPixel = 0.75;
// Arrowheads are sized against at least this line width (0.7 mm), so a
// thin line still shows a head one can see.
constexpr double kHeadBaseWidth = 0.7 / 25.4 * 72;

using Rect = CShapeGeometry::Rect;
using Shade = CShapeGeometry::Shade;
using Segment = CShapeGeometry::Segment;

bool Is(pugi::xml_node node, std::string_view name)
{
    return std::string_view(node.name()) == name;
}

double Number(pugi::xml_node node, const char* name, double fallback)
{
    pugi::xml_attribute a = node.attribute(name);
    return a ? a.as_double(fallback) : fallback;
}

// A fraction from thousandths of a percent (100000 = 1).
double Fraction(pugi::xml_node node, const char* name, double fallback = 0)
{
    return Number(node, name, fallback * 100000) / 100000;
}

// As the format's "lighten", "darken", ... paths shade their shape's fill:
// blended toward white or black by a fifth or two fifths.
CDrawingRgba Shaded(CDrawingRgba c, Shade shade)
{
    double toWhite = 0, toBlack = 0;
    switch (shade)
    {
    case Shade::Lighten:
        toWhite = 0.4;
        break;
    case Shade::LightenLess:
        toWhite = 0.2;
        break;
    case Shade::Darken:
        toBlack = 0.4;
        break;
    case Shade::DarkenLess:
        toBlack = 0.2;
        break;
    case Shade::Normal:
        return c;
    }
    for (double* v : {&c.r, &c.g, &c.b})
        *v = *v * (1 - toWhite - toBlack) + toWhite;
    return c;
}

// Keeps cairo's current path across painting that needs the path for
// itself (clips, groups); puts it back when it goes out of scope.
class KeptPath
{
public:
    explicit KeptPath(cairo_t* cr) : m_cr(cr), m_path(cairo_copy_path(cr)) {}
    ~KeptPath()
    {
        cairo_new_path(m_cr);
        if (m_path->status == CAIRO_STATUS_SUCCESS)
            cairo_append_path(m_cr, m_path);
        cairo_path_destroy(m_path);
    }
    KeptPath(const KeptPath&) = delete;
    KeptPath& operator=(const KeptPath&) = delete;

private:
    cairo_t* m_cr;
    cairo_path_t* m_path;
};

// Device pixels per user unit (the transform is uniform but for flips).
double DeviceScale(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
}

// The user-space angle (degrees) that shows as `degrees` on the page: a
// fill that does not turn with its shape is laid against the page.
double PageAngle(cairo_t* cr, double degrees)
{
    double dx = std::cos(degrees * M_PI / 180), dy = std::sin(degrees * M_PI / 180);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    m.x0 = m.y0 = 0;
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS)
        return degrees;
    cairo_matrix_transform_distance(&m, &dx, &dy);
    return std::atan2(dy, dx) * 180 / M_PI;
}

// `degrees` mirrored as the shape being painted is mirrored on the page.
double MirroredAngle(double degrees, const CDrawingContext& context)
{
    const double dx = std::cos(degrees * M_PI / 180), dy = std::sin(degrees * M_PI / 180);
    return std::atan2(context.flipV ? -dy : dy, context.flipH ? -dx : dx) * 180 / M_PI;
}

struct Stop
{
    double pos;
    CDrawingRgba colour;
};

// A gradient keeps at most this many stops: a channel has 256 levels, and
// cairo takes time growing with the square of the stops for each pattern,
// so a fill of thousands of stops would stall the slide it is on.
constexpr size_t kMaxStops = 256;

// Leaves out stops that repeat the one before, then, past kMaxStops, keeps
// that many spread evenly, the first and last among them.
void Thin(std::vector<Stop>& stops)
{
    auto same = [](const Stop& a, const Stop& b)
    {
        return a.pos == b.pos && a.colour.r == b.colour.r && a.colour.g == b.colour.g &&
               a.colour.b == b.colour.b && a.colour.a == b.colour.a;
    };
    stops.erase(std::unique(stops.begin(), stops.end(), same), stops.end());
    if (stops.size() <= kMaxStops)
        return;
    std::vector<Stop> kept;
    kept.reserve(kMaxStops);
    for (size_t k = 0; k < kMaxStops; ++k)
        kept.push_back(stops[k * (stops.size() - 1) / (kMaxStops - 1)]);
    stops.swap(kept);
}

std::vector<Stop> Stops(pugi::xml_node gradFill, const CDrawingContext& context, Shade shade)
{
    std::vector<Stop> stops;
    for (pugi::xml_node gs : gradFill.child("a:gsLst").children("a:gs"))
    {
        Stop stop{std::clamp(Fraction(gs, "pos"), 0.0, 1.0), {}};
        if (context.ColourIn(gs, stop.colour))
        {
            stop.colour = Shaded(stop.colour, shade);
            stops.push_back(stop);
        }
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.pos < b.pos; });
    if (stops.size() > kMaxStops)
        Thin(stops);
    return stops;
}

// Whether two elements are the same, their children and attributes, but
// for the attribute `except`.
bool SameTree(pugi::xml_node a, pugi::xml_node b, const char* except = "")
{
    if (std::strcmp(a.name(), b.name()) != 0 || std::strcmp(a.value(), b.value()) != 0)
        return false;
    auto kept = [except](pugi::xml_attribute at)
    {
        while (at && std::strcmp(at.name(), except) == 0)
            at = at.next_attribute();
        return at;
    };
    pugi::xml_attribute p = kept(a.first_attribute()), q = kept(b.first_attribute());
    for (; p && q; p = kept(p.next_attribute()), q = kept(q.next_attribute()))
        if (std::strcmp(p.name(), q.name()) != 0 || std::strcmp(p.value(), q.value()) != 0)
            return false;
    if (p || q)
        return false;
    pugi::xml_node x = a.first_child(), y = b.first_child();
    for (; x && y; x = x.next_sibling(), y = y.next_sibling())
        if (!SameTree(x, y))
            return false;
    return !x && !y;
}

// Copies the stops of `list` into `to` but those that paint nothing more:
// stops are sorted by place before they are painted, those at one place
// keeping their order, so a stop the same as the last kept at its place
// would follow it there.
void CopyStops(pugi::xml_node to, pugi::xml_node list)
{
    for (pugi::xml_attribute a : list.attributes())
        to.append_copy(a);
    std::map<double, pugi::xml_node> lastAt;
    for (pugi::xml_node gs : list.children())
    {
        const double pos = std::clamp(Fraction(gs, "pos"), 0.0, 1.0);
        if (!Is(gs, "a:gs") || !std::isfinite(pos))
        {
            to.append_copy(gs);
            continue;
        }
        pugi::xml_node& last = lastAt[pos];
        if (!last || !SameTree(last, gs, "pos"))
            last = to.append_copy(gs);
    }
}

void AddStops(cairo_pattern_t* pattern, const std::vector<Stop>& stops)
{
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.pos, s.colour.r, s.colour.g, s.colour.b,
                                          s.colour.a);
}

// The rectangle a gradient or tile is laid against: `box` moved in by
// a:tileRect (negative values reach outside it).
Rect Inset(const Rect& box, pugi::xml_node rect)
{
    const double w = box.Width(), h = box.Height();
    return {box.left + Fraction(rect, "l") * w, box.top + Fraction(rect, "t") * h,
            box.right - Fraction(rect, "r") * w, box.bottom - Fraction(rect, "b") * h};
}

cairo_pattern_t* LinearGradient(cairo_t* cr, pugi::xml_node gradFill, const Rect& r,
                                const std::vector<Stop>& stops, const CDrawingContext& context)
{
    pugi::xml_node lin = gradFill.child("a:lin");
    double degrees = Number(lin, "ang", 0) / 60000;
    const bool turns = gradFill.attribute("rotWithShape").as_bool(true);
    if (!turns)
        degrees = PageAngle(cr, MirroredAngle(degrees, context));
    // A scaled angle is an angle of the unit square, stretched with the box.
    const bool scaled =
        turns && lin.attribute("scaled").as_bool(false) && r.Width() > 0 && r.Height() > 0;
    const double w = scaled ? 1 : r.Width(), h = scaled ? 1 : r.Height();
    const double dx = std::cos(degrees * M_PI / 180), dy = std::sin(degrees * M_PI / 180);
    const double half = (std::fabs(w * dx) + std::fabs(h * dy)) / 2;
    const double cx = scaled ? 0.5 : (r.left + r.right) / 2,
                 cy = scaled ? 0.5 : (r.top + r.bottom) / 2;
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(cx - dx * half, cy - dy * half, cx + dx * half, cy + dy * half);
    if (scaled)
    {
        cairo_matrix_t m;
        cairo_matrix_init(&m, 1 / r.Width(), 0, 0, 1 / r.Height(), -r.left / r.Width(),
                          -r.top / r.Height());
        cairo_pattern_set_matrix(pattern, &m);
    }
    AddStops(pattern, stops);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

// The focus of a path gradient: a:fillToRect, the centre when absent. It is
// taken in the shape's box, not in the tile: a gradient "from a corner" sets
// its focus on the box's corner and a tile reaching past the box beyond it,
// so that the rings run from that corner to the opposite one.
Rect Focus(pugi::xml_node gradFill, const Rect& r)
{
    pugi::xml_node to = gradFill.child("a:path").child("a:fillToRect");
    Rect f = to ? Inset(r, to)
                : Rect{r.left + r.Width() / 2, r.top + r.Height() / 2, r.left + r.Width() / 2,
                       r.top + r.Height() / 2};
    if (f.left > f.right)
        f.left = f.right = (f.left + f.right) / 2;
    if (f.top > f.bottom)
        f.top = f.bottom = (f.top + f.bottom) / 2;
    return f;
}

cairo_pattern_t* CircleGradient(pugi::xml_node gradFill, const Rect& box, const Rect& r,
                                const std::vector<Stop>& stops)
{
    const Rect f = Focus(gradFill, box);
    const double cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
    // Half the box's diagonal wherever the centre lies, as the reference
    // suite draws it: from the centre of the box it reaches the corners.
    const double radius = std::hypot(r.Width(), r.Height()) / 2;
    cairo_pattern_t* pattern =
        cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(radius, 1e-6));
    AddStops(pattern, stops);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

// A rectangle's path gradient, whose rings are rectangles between the focus
// and the box: four linear gradients, one per side, each in the wedge
// between the focus's and the box's corners. The wedges meet where their
// colours are equal, so they are filled without smoothing and no seam shows.
void RectGradient(cairo_t* cr, pugi::xml_node gradFill, const Rect& box, const Rect& r,
                  const std::vector<Stop>& stops)
{
    Rect f = Focus(gradFill, box);
    // From the centre, the rings keep an even margin all round, as the
    // reference suite draws them: the innermost is a line along the longer side.
    const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    if (std::fabs(f.left - cx) < 1e-6 && std::fabs(f.right - cx) < 1e-6 &&
        std::fabs(f.top - cy) < 1e-6 && std::fabs(f.bottom - cy) < 1e-6)
    {
        const double margin = std::min(r.Width(), r.Height()) / 2;
        f = {r.left + margin, r.top + margin, r.right - margin, r.bottom - margin};
    }
    // Far enough out that the whole path lies inside the wedges.
    constexpr double kFar = 1000;
    auto outer = [&](double fx, double rx) { return fx + (rx - fx) * kFar; };
    const double ol = outer(f.left, r.left), ot = outer(f.top, r.top),
                 orr = outer(f.right, r.right), ob = outer(f.bottom, r.bottom);
    struct Wedge
    {
        double x[4], y[4];
        double from[2], to[2];
    } wedges[] = {
        {{f.left, f.right, orr, ol}, {f.top, f.top, ot, ot}, {0, f.top}, {0, r.top}},
        {{f.right, f.right, orr, orr}, {f.top, f.bottom, ob, ot}, {f.right, 0}, {r.right, 0}},
        {{f.right, f.left, ol, orr}, {f.bottom, f.bottom, ob, ob}, {0, f.bottom}, {0, r.bottom}},
        {{f.left, f.left, ol, ol}, {f.bottom, f.top, ot, ob}, {f.left, 0}, {r.left, 0}},
    };
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const Wedge& w : wedges)
    {
        const double span = std::hypot(w.to[0] - w.from[0], w.to[1] - w.from[1]);
        cairo_new_path(cr);
        cairo_move_to(cr, w.x[0], w.y[0]);
        for (int i = 1; i < 4; ++i)
            cairo_line_to(cr, w.x[i], w.y[i]);
        cairo_close_path(cr);
        if (span < 1e-9)
        {
            const CDrawingRgba& c = stops.back().colour;
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        }
        else
        {
            cairo_pattern_t* p =
                cairo_pattern_create_linear(w.from[0], w.from[1], w.to[0], w.to[1]);
            AddStops(p, stops);
            cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
        }
        cairo_fill(cr);
    }
    if (f.right > f.left && f.bottom > f.top)
    {
        const CDrawingRgba& c = stops.front().colour;
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_rectangle(cr, f.left, f.top, f.Width(), f.Height());
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The 8 x 8 cells of the preset patterns, a row a byte, the leftmost pixel
// the highest bit; a set bit is the foreground colour.
struct PatternCell
{
    const char* name;
    uint8_t rows[8];
};
constexpr PatternCell kPatterns[] = {
    {"horz", {0xFF, 0, 0, 0, 0, 0, 0, 0}},
    {"vert", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
    {"ltHorz", {0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
    {"ltVert", {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},
    {"dkHorz", {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}},
    {"dkVert", {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}},
    {"narHorz", {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}},
    {"narVert", {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
    {"dashHorz", {0xF0, 0, 0, 0, 0x0F, 0, 0, 0}},
    {"dashVert", {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08}},
    {"cross", {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
    {"dnDiag", {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    {"upDiag", {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
    {"ltDnDiag", {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}},
    {"ltUpDiag", {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}},
    {"dkDnDiag", {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}},
    {"dkUpDiag", {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99}},
    {"wdDnDiag", {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83}},
    {"wdUpDiag", {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1}},
    {"dashDnDiag", {0x88, 0x44, 0x22, 0x11, 0, 0, 0, 0}},
    {"dashUpDiag", {0x11, 0x22, 0x44, 0x88, 0, 0, 0, 0}},
    {"diagCross", {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
    {"smCheck", {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}},
    {"lgCheck", {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}},
    {"smGrid", {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
    {"lgGrid", {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
    {"dotGrid", {0xAA, 0, 0x80, 0, 0x80, 0, 0x80, 0}},
    {"smConfetti", {0x80, 0x10, 0x02, 0x20, 0x01, 0x08, 0x40, 0x04}},
    {"lgConfetti", {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D}},
    {"horzBrick", {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08}},
    {"diagBrick", {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81}},
    {"solidDmnd", {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00}},
    {"openDmnd", {0x80, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}},
    {"dotDmnd", {0x80, 0, 0x22, 0, 0x08, 0, 0x22, 0}},
    {"plaid", {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0}},
    {"sphere", {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8}},
    {"weave", {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51}},
    {"divot", {0, 0x20, 0x10, 0x20, 0, 0x02, 0x01, 0x02}},
    {"shingle", {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01}},
    {"wave", {0, 0x18, 0xA4, 0x03, 0, 0x18, 0xA4, 0x03}},
    {"trellis", {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99}},
    {"zigZag", {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18}},
};

// The percentage patterns dither with the ordered 8 x 8 matrix, so each
// sets as many pixels of 64 as its name says, spread evenly.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

bool PatternRows(std::string_view name, uint8_t rows[8])
{
    for (const PatternCell& cell : kPatterns)
        if (name == cell.name)
        {
            std::memcpy(rows, cell.rows, 8);
            return true;
        }
    int percent = 50; // an unknown preset shows as an even mix
    if (name.size() > 3 && name.substr(0, 3) == "pct")
        percent = std::atoi(std::string(name.substr(3)).c_str());
    const int set = (percent * 64 + 50) / 100;
    for (int y = 0; y < 8; ++y)
    {
        rows[y] = 0;
        for (int x = 0; x < 8; ++x)
            if (kBayer[y][x] < set)
                rows[y] |= uint8_t(0x80 >> x);
    }
    return true;
}

uint32_t Premultiplied(const CDrawingRgba& c)
{
    auto channel = [&](double v)
    { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * c.a * 255)); };
    return (uint32_t(std::lround(std::clamp(c.a, 0.0, 1.0) * 255)) << 24) | (channel(c.r) << 16) |
           (channel(c.g) << 8) | channel(c.b);
}

cairo_pattern_t* PatternFill(pugi::xml_node pattFill, const CDrawingContext& context, Shade shade)
{
    CDrawingRgba fg{0, 0, 0, 1}, bg{1, 1, 1, 1};
    context.ColourIn(pattFill.child("a:fgClr"), fg);
    context.ColourIn(pattFill.child("a:bgClr"), bg);
    uint8_t rows[8];
    PatternRows(pattFill.attribute("prst").value(), rows);
    cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(cell);
    unsigned char* data = cairo_image_surface_get_data(cell);
    const int stride = cairo_image_surface_get_stride(cell);
    const uint32_t on = Premultiplied(Shaded(fg, shade)), off = Premultiplied(Shaded(bg, shade));
    for (int y = 0; y < 8; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < 8; ++x)
            row[x] = (rows[y] & (0x80 >> x)) ? on : off;
    }
    cairo_surface_mark_dirty(cell);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
    cairo_surface_destroy(cell);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 1 / kPatternPixel, 1 / kPatternPixel);
    cairo_pattern_set_matrix(pattern, &m);
    // Crisp cells while a cell pixel covers a device pixel or more; below
    // that, averaged, so a small picture shows the mix instead of moiré.
    const double devicePixels = kPatternPixel * context.pixelsPerPoint;
    cairo_pattern_set_filter(pattern,
                             devicePixels >= 1.5 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    return pattern;
}

// The source that paints `fill` over `box` when it is one cairo pattern
// (solid, linear or circular gradient, preset pattern); null otherwise.
cairo_pattern_t* SourceOf(cairo_t* cr, pugi::xml_node fill, const CDrawingContext& context,
                          const Rect& box, Shade shade)
{
    if (Is(fill, "a:solidFill"))
    {
        CDrawingRgba c;
        if (!context.ColourIn(fill, c))
            return nullptr;
        c = Shaded(c, shade);
        return cairo_pattern_create_rgba(c.r, c.g, c.b, c.a);
    }
    if (Is(fill, "a:pattFill"))
    {
        // A pattern that names no preset has no cells to draw.
        if (!*fill.attribute("prst").value())
            return nullptr;
        return PatternFill(fill, context, shade);
    }
    if (!Is(fill, "a:gradFill"))
        return nullptr;
    std::vector<Stop> stops = Stops(fill, context, shade);
    if (stops.empty())
        return nullptr;
    if (stops.size() == 1)
        return cairo_pattern_create_rgba(stops[0].colour.r, stops[0].colour.g, stops[0].colour.b,
                                         stops[0].colour.a);
    const Rect r = Inset(box, fill.child("a:tileRect"));
    pugi::xml_node path = fill.child("a:path");
    if (!path)
        return LinearGradient(cr, fill, r, stops, context);
    if (std::string_view(path.attribute("path").value()) == "circle")
        return CircleGradient(fill, box, r, stops);
    return nullptr;
}

// --- Pictures --------------------------------------------------------------

struct Recolour
{
    std::string key;
    bool grey = false, biLevel = false, washout = false;
    double threshold = 0.5;
    bool duotone = false;
    CDrawingRgba dark, light;
    bool lum = false;
    double bright = 0, contrast = 0;
    bool change = false;
    CDrawingRgba from, to;
};

Recolour RecolourOf(pugi::xml_node blip, const CDrawingContext& context)
{
    Recolour r;
    auto hex = [](const CDrawingRgba& c)
    {
        char text[48];
        std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f,%.3f;", c.r, c.g, c.b, c.a);
        return std::string(text);
    };
    if (blip.child("a:grayscl"))
    {
        r.grey = true;
        r.key += "grey;";
    }
    if (pugi::xml_node bi = blip.child("a:biLevel"))
    {
        r.biLevel = true;
        r.threshold = Fraction(bi, "thresh", 0.5);
        r.key += "bi" + std::to_string(r.threshold) + ";";
    }
    if (pugi::xml_node duo = blip.child("a:duotone"))
    {
        int n = 0;
        for (pugi::xml_node c : duo.children())
            if (n < 2 && context.Colour(c, n == 0 ? r.dark : r.light))
                ++n;
        if (n == 2)
        {
            r.duotone = true;
            r.key += "duo" + hex(r.dark) + hex(r.light);
        }
    }
    if (pugi::xml_node lum = blip.child("a:lum"))
    {
        r.bright = Fraction(lum, "bright");
        r.contrast = Fraction(lum, "contrast");
        r.lum = r.bright != 0 || r.contrast != 0;
        // The office suites' washout: the picture faded toward white.
        r.washout = std::fabs(r.bright - 0.7) < 1e-9 && std::fabs(r.contrast + 0.7) < 1e-9;
        if (r.lum)
            r.key += "lum" + std::to_string(r.bright) + "," + std::to_string(r.contrast) + ";";
    }
    if (pugi::xml_node change = blip.child("a:clrChange"))
        if (context.ColourIn(change.child("a:clrFrom"), r.from) &&
            context.ColourIn(change.child("a:clrTo"), r.to))
        {
            r.change = true;
            r.key += "change" + hex(r.from) + hex(r.to);
        }
    return r;
}

cairo_surface_t* Recoloured(cairo_surface_t* picture, const Recolour& how)
{
    const int width = cairo_image_surface_get_width(picture),
              height = cairo_image_surface_get_height(picture);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS)
        return out;
    cairo_surface_flush(picture);
    cairo_surface_flush(out);
    // Brightness and contrast as the reference suite maps them: a slope from
    // the contrast, half the brightness added before it and half after.
    double slope = 1, offset = 0;
    if (how.washout)
    {
        slope = (128 - 1.27 * 70) / 128;
        offset = (0.5 * 255 + 128 - slope * 128) / 255;
    }
    else if (how.lum)
    {
        const double c = std::clamp(how.contrast * 100, -100.0, 100.0);
        slope = c >= 0 ? 128 / (128 - 1.27 * c) : (128 + 1.27 * c) / 128;
    }
    const double b = std::clamp(how.bright, -1.0, 1.0);
    for (int y = 0; y < height; ++y)
    {
        const auto* in = reinterpret_cast<const uint32_t*>(
            cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture));
        auto* to = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(out) +
                                               y * cairo_image_surface_get_stride(out));
        for (int x = 0; x < width; ++x)
        {
            const uint32_t p = in[x];
            double a = (p >> 24) / 255.0;
            if (a <= 0)
            {
                to[x] = 0;
                continue;
            }
            double r = ((p >> 16) & 0xFF) / 255.0 / a, g = ((p >> 8) & 0xFF) / 255.0 / a,
                   bl = (p & 0xFF) / 255.0 / a;
            if (how.change && std::fabs(r - how.from.r) <= 9 / 255.0 &&
                std::fabs(g - how.from.g) <= 9 / 255.0 && std::fabs(bl - how.from.b) <= 9 / 255.0)
            {
                r = how.to.r;
                g = how.to.g;
                bl = how.to.b;
                a *= how.to.a;
            }
            if (how.washout)
                for (double* v : {&r, &g, &bl})
                    *v = *v * slope + offset;
            else if (how.lum)
                for (double* v : {&r, &g, &bl})
                    *v = (*v + b / 2 - 0.5) * slope + 0.5 + b / 2;
            const double luminance = 0.299 * r + 0.587 * g + 0.114 * bl;
            if (how.grey)
                r = g = bl = luminance;
            if (how.biLevel)
                r = g = bl = luminance >= how.threshold ? 1 : 0;
            if (how.duotone)
            {
                const double l = std::clamp(luminance, 0.0, 1.0);
                r = how.dark.r + (how.light.r - how.dark.r) * l;
                g = how.dark.g + (how.light.g - how.dark.g) * l;
                bl = how.dark.b + (how.light.b - how.dark.b) * l;
            }
            to[x] = Premultiplied({r, g, bl, a});
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

// One tile: the part x, y, w, h of `picture`, with its mirror beside
// and/or below it for tiles that flip.
cairo_surface_t* TileCell(cairo_surface_t* picture, int x, int y, int w, int h, bool mirrorX,
                          bool mirrorY)
{
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mirrorX ? 2 * w : w, mirrorY ? 2 * h : h);
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (int i = 0; i < (mirrorX ? 2 : 1); ++i)
        for (int j = 0; j < (mirrorY ? 2 : 1); ++j)
        {
            cairo_save(cr);
            cairo_translate(cr, i ? 2 * w : 0, j ? 2 * h : 0);
            cairo_scale(cr, i ? -1 : 1, j ? -1 : 1);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip(cr);
            cairo_set_source_surface(cr, picture, -x, -y);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    cairo_destroy(cr);
    return out;
}

// The picture `blip` shows, recoloured as the blip says, and its size in
// points; null when none. `wantedWidth` x `wantedHeight`: the pixels the
// whole picture covers, when known.
cairo_surface_t* BlipPicture(pugi::xml_node blip, const CDrawingContext& context, double& widthPt,
                             double& heightPt, double wantedWidth = 0, double wantedHeight = 0)
{
    if (!blip || !context.pictures || !context.package)
        return nullptr;
    cairo_surface_t* picture =
        context.pictures->Blip(*context.package, context.part, blip, wantedWidth, wantedHeight);
    if (!picture)
        return nullptr;
    CPictureCache::SizeInPoints(picture, widthPt, heightPt);
    const Recolour how = RecolourOf(blip, context);
    if (how.key.empty())
        return picture;
    return context.pictures->Derived(picture, how.key,
                                     [&how](cairo_surface_t* p) { return Recoloured(p, how); });
}

// Clips to a picture's rectangle. One that stands upright on the page is
// widened to the whole device pixels it touches, as a page rasteriser lays
// pictures: its edges stay sharp instead of fading into what lies beneath,
// and its edge pixels carry on into the widening.
void ClipPicture(cairo_t* cr, double left, double top, double right, double bottom)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy == 0 && m.yx == 0)
    {
        cairo_user_to_device(cr, &left, &top);
        cairo_user_to_device(cr, &right, &bottom);
        // A hair's tolerance, so an edge that falls on a pixel's border by
        // the arithmetic of points does not take in the next pixel.
        constexpr double kHair = 1e-6;
        const double x0 = std::floor(std::min(left, right) + kHair),
                     x1 = std::ceil(std::max(left, right) - kHair),
                     y0 = std::floor(std::min(top, bottom) + kHair),
                     y1 = std::ceil(std::max(top, bottom) - kHair);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_restore(cr);
    }
    else
    {
        cairo_new_path(cr);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
    }
    cairo_clip(cr);
}

// Paints the picture of a blipFill (stretched into its fill rectangle, or
// tiled) inside the current clip. False when there is no picture.
bool PaintBlip(cairo_t* cr, pugi::xml_node blipFill, const CDrawingContext& context,
               const Rect& box)
{
    pugi::xml_node blip = blipFill.child("a:blip");
    pugi::xml_node crop = blipFill.child("a:srcRect");
    const double deviceScale = DeviceScale(cr);
    // A stretched picture is decoded only as large as the pixels it covers.
    double wantedWidth = 0, wantedHeight = 0;
    if (!blipFill.child("a:tile"))
    {
        const Rect to = Inset(box, blipFill.child("a:stretch").child("a:fillRect"));
        const double shownX = 1 - Fraction(crop, "l") - Fraction(crop, "r"),
                     shownY = 1 - Fraction(crop, "t") - Fraction(crop, "b");
        if (shownX > 0 && shownY > 0)
        {
            wantedWidth = std::fabs(to.Width()) / shownX * deviceScale;
            wantedHeight = std::fabs(to.Height()) / shownY * deviceScale;
        }
    }
    double widthPt = 0, heightPt = 0;
    cairo_surface_t* picture =
        BlipPicture(blip, context, widthPt, heightPt, wantedWidth, wantedHeight);
    if (!picture || box.Width() <= 0 || box.Height() <= 0)
        return false;
    const double alpha = std::clamp(Fraction(blip.child("a:alphaModFix"), "amt", 1), 0.0, 1.0);
    const double pw = cairo_image_surface_get_width(picture),
                 ph = cairo_image_surface_get_height(picture);
    // The part of the picture shown; a negative crop pads with nothing.
    double sx0 = Fraction(crop, "l") * pw, sy0 = Fraction(crop, "t") * ph,
           sx1 = pw - Fraction(crop, "r") * pw, sy1 = ph - Fraction(crop, "b") * ph;
    if (sx1 - sx0 < 1e-6 || sy1 - sy0 < 1e-6)
        return false;
    cairo_save(cr);
    if (pugi::xml_node tile = blipFill.child("a:tile"))
    {
        sx0 = std::max(sx0, 0.0);
        sy0 = std::max(sy0, 0.0);
        sx1 = std::min(sx1, pw);
        sy1 = std::min(sy1, ph);
        const double tw = (sx1 - sx0) / pw * widthPt * Fraction(tile, "sx", 1),
                     th = (sy1 - sy0) / ph * heightPt * Fraction(tile, "sy", 1);
        if (std::fabs(tw) < 1e-3 || std::fabs(th) < 1e-3)
        {
            cairo_restore(cr);
            return false;
        }
        const std::string_view algn = tile.attribute("algn").as_string("tl");
        const std::string_view flip = tile.attribute("flip").as_string("none");
        double x0 = box.left, y0 = box.top;
        if (algn == "t" || algn == "ctr" || algn == "b")
            x0 += (box.Width() - tw) / 2;
        else if (algn == "tr" || algn == "r" || algn == "br")
            x0 += box.Width() - tw;
        if (algn == "l" || algn == "ctr" || algn == "r")
            y0 += (box.Height() - th) / 2;
        else if (algn == "bl" || algn == "b" || algn == "br")
            y0 += box.Height() - th;
        x0 += Number(tile, "tx", 0) / COfficeXml::kEmuPerPoint;
        y0 += Number(tile, "ty", 0) / COfficeXml::kEmuPerPoint;
        // The shown part, reduced for a small tile, as one surface to repeat.
        const double scale = std::fabs(tw) * deviceScale / (sx1 - sx0);
        cairo_surface_t* source = context.pictures->Reduced(picture, scale);
        const double k = cairo_image_surface_get_width(source) / pw,
                     kh = cairo_image_surface_get_height(source) / ph;
        const int cx = static_cast<int>(std::floor(sx0 * k)),
                  cy = static_cast<int>(std::floor(sy0 * kh)),
                  cw = std::max(1, static_cast<int>(std::floor((sx1 - sx0) * k))),
                  ch = std::max(1, static_cast<int>(std::floor((sy1 - sy0) * kh)));
        const bool fx = flip == "x" || flip == "xy", fy = flip == "y" || flip == "xy";
        cairo_surface_t* cell = source;
        if (fx || fy || cw != cairo_image_surface_get_width(source) ||
            ch != cairo_image_surface_get_height(source))
            cell = context.pictures->Derived(
                source,
                "tile" + std::to_string(cx) + "," + std::to_string(cy) + "," + std::to_string(cw) +
                    "," + std::to_string(ch) + (fx ? "x" : "") + (fy ? "y" : ""),
                [&](cairo_surface_t* p) { return TileCell(p, cx, cy, cw, ch, fx, fy); });
        if (!cell)
        {
            cairo_restore(cr);
            return false;
        }
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, cw / tw, ch / th);
        cairo_matrix_translate(&m, -x0, -y0);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(pattern);
    }
    else
    {
        const Rect to = Inset(box, blipFill.child("a:stretch").child("a:fillRect"));
        if (to.Width() <= 0 || to.Height() <= 0)
        {
            cairo_restore(cr);
            return false;
        }
        const double kx = to.Width() / (sx1 - sx0), ky = to.Height() / (sy1 - sy0);
        // Where the whole picture lands: padding outside it stays empty.
        const double left = std::max(to.left, to.left - sx0 * kx),
                     right = std::min(to.right, to.left + (pw - sx0) * kx),
                     top = std::max(to.top, to.top - sy0 * ky),
                     bottom = std::min(to.bottom, to.top + (ph - sy0) * ky);
        if (right <= left || bottom <= top)
        {
            cairo_restore(cr);
            return false;
        }
        ClipPicture(cr, left, top, right, bottom);
        cairo_surface_t* source =
            context.pictures->Reduced(picture, std::min(kx, ky) * deviceScale);
        const double k = cairo_image_surface_get_width(source) / pw,
                     kh = cairo_image_surface_get_height(source) / ph;
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, sx0 * k, sy0 * kh);
        cairo_matrix_scale(&m, k / kx, kh / ky);
        cairo_matrix_translate(&m, -to.left, -to.top);
        cairo_pattern_set_matrix(pattern, &m);
        // Edge pixels carried on, so the picture's edge is not faded.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // The reduced copy leaves a scale of a half or more, which bilinear
        // sampling covers; cairo's finer filter costs ten times as much.
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(pattern);
    }
    cairo_restore(cr);
    return true;
}

// --- Lines -----------------------------------------------------------------

// The line that a list of a:ln gives, each attribute and child group from
// the first that has it.
struct Line
{
    pugi::xml_attribute width, cap, compound;
    pugi::xml_node fill, dash, join, head, tail;
};

Line Merged(const std::vector<pugi::xml_node>& lines)
{
    Line l;
    auto take = [](pugi::xml_attribute& to, pugi::xml_attribute a)
    {
        if (!to && a)
            to = a;
    };
    for (pugi::xml_node ln : lines)
    {
        take(l.width, ln.attribute("w"));
        take(l.cap, ln.attribute("cap"));
        take(l.compound, ln.attribute("cmpd"));
        for (pugi::xml_node c : ln.children())
        {
            const std::string_view n = c.name();
            pugi::xml_node* group = nullptr;
            if (n == "a:noFill" || n == "a:solidFill" || n == "a:gradFill" || n == "a:pattFill")
                group = &l.fill;
            else if (n == "a:prstDash" || n == "a:custDash")
                group = &l.dash;
            else if (n == "a:round" || n == "a:bevel" || n == "a:miter")
                group = &l.join;
            else if (n == "a:headEnd")
                group = &l.head;
            else if (n == "a:tailEnd")
                group = &l.tail;
            if (group && !*group)
                *group = c;
        }
    }
    return l;
}

struct DashKind
{
    const char* name;
    double lengths[6];
    int count;
};
// Dash and gap lengths in line widths.
constexpr DashKind kDashes[] = {
    {"dot", {1, 3}, 2},
    {"dash", {4, 3}, 2},
    {"lgDash", {8, 3}, 2},
    {"dashDot", {4, 3, 1, 3}, 4},
    {"lgDashDot", {8, 3, 1, 3}, 4},
    {"lgDashDotDot", {8, 3, 1, 3, 1, 3}, 6},
    {"sysDash", {3, 1}, 2},
    {"sysDot", {1, 1}, 2},
    {"sysDashDot", {3, 1, 1, 1}, 4},
    {"sysDashDotDot", {3, 1, 1, 1, 1, 1}, 6},
};

void SetDash(cairo_t* cr, pugi::xml_node dash, double width, bool capped)
{
    std::vector<double> lengths;
    if (Is(dash, "a:prstDash"))
    {
        const std::string_view kind = dash.attribute("val").value();
        for (const DashKind& d : kDashes)
            if (kind == d.name)
                lengths.assign(d.lengths, d.lengths + d.count);
    }
    else if (Is(dash, "a:custDash"))
        for (pugi::xml_node ds : dash.children("a:ds"))
        {
            lengths.push_back(Fraction(ds, "d"));
            lengths.push_back(Fraction(ds, "sp"));
        }
    double total = 0;
    for (size_t i = 0; i < lengths.size(); ++i)
    {
        // A negative or endless length is no dash cairo can draw: the line
        // is drawn solid.
        if (!std::isfinite(lengths[i]) || lengths[i] < 0)
            return;
        lengths[i] *= width;
        // Round and square caps reach half a width past each dash's ends:
        // the dash is drawn that much shorter so it shows its own length.
        if (capped)
            lengths[i] = i % 2 == 0 ? std::max(0.0, lengths[i] - width) : lengths[i] + width;
        total += lengths[i];
    }
    if (total > 1e-9 && std::isfinite(total))
        cairo_set_dash(cr, lengths.data(), static_cast<int>(lengths.size()), 0);
}

struct Point
{
    double x = 0, y = 0;
};

bool Same(Point a, Point b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}

Point At(const Segment& s, int i)
{
    return {s.x[i], s.y[i]};
}

Point End(const Segment& s)
{
    return s.kind == Segment::Cubic ? At(s, 2) : At(s, 0);
}

Point OnCubic(Point p0, const Segment& s, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * s.x[0] + c * s.x[1] + d * s.x[2],
            a * p0.y + b * s.y[0] + c * s.y[1] + d * s.y[2]};
}

// Splits the cubic from p0 at t; keeps the part before t when `first`.
Segment SplitCubic(Point p0, const Segment& s, double t, bool first, Point& start)
{
    auto lerp = [](Point a, Point b, double t) -> Point {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    const Point p1 = At(s, 0), p2 = At(s, 1), p3 = At(s, 2);
    const Point a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
    const Point d = lerp(a, b, t), e = lerp(b, c, t), m = lerp(d, e, t);
    Segment out = s;
    if (first)
    {
        start = p0;
        out.x[0] = a.x, out.y[0] = a.y, out.x[1] = d.x, out.y[1] = d.y, out.x[2] = m.x,
        out.y[2] = m.y;
    }
    else
    {
        start = m;
        out.x[0] = e.x, out.y[0] = e.y, out.x[1] = c.x, out.y[1] = c.y;
    }
    return out;
}

// The parameter where the cubic from p0 comes within `distance` of `end`
// (one of its ends), walking in from the other end.
double CutAt(Point p0, const Segment& s, Point end, double distance, bool fromEnd)
{
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i)
    {
        const double mid = (lo + hi) / 2;
        const Point p = OnCubic(p0, s, mid);
        const bool near = std::hypot(p.x - end.x, p.y - end.y) < distance;
        if (near == fromEnd)
            hi = mid;
        else
            lo = mid;
    }
    return (lo + hi) / 2;
}

struct LineEnd
{
    std::string_view type;
    double width = 0, length = 0;
};

LineEnd EndOf(pugi::xml_node end, double lineWidth)
{
    LineEnd e;
    e.type = end.attribute("type").as_string("none");
    if (e.type == "none" || !end)
        return {};
    auto size = [](std::string_view s) { return s == "sm" ? 2.0 : s == "lg" ? 5.0 : 3.0; };
    const double base = std::max(lineWidth, kHeadBaseWidth);
    e.width = size(end.attribute("w").as_string("med")) * base;
    e.length = size(end.attribute("len").as_string("med")) * base;
    return e;
}

// How far the line is drawn short of a head, so a wide line does not show
// past its narrowing point.
double Shortening(const LineEnd& e)
{
    return (e.type == "triangle" || e.type == "stealth") ? e.length / 2 : 0;
}

// Draws a head at `tip`, pointing away from `from`.
void DrawEnd(cairo_t* cr, const LineEnd& e, Point tip, Point from, double lineWidth)
{
    const double angle = std::atan2(tip.y - from.y, tip.x - from.x);
    const double L = e.length, W = e.width / 2;
    cairo_save(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_translate(cr, tip.x, tip.y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    if (e.type == "triangle")
    {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -L, W);
        cairo_line_to(cr, -L, -W);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    else if (e.type == "stealth")
    {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -L, W);
        cairo_line_to(cr, -L * 0.6, 0);
        cairo_line_to(cr, -L, -W);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    else if (e.type == "diamond")
    {
        cairo_move_to(cr, L / 2, 0);
        cairo_line_to(cr, 0, W);
        cairo_line_to(cr, -L / 2, 0);
        cairo_line_to(cr, 0, -W);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    else if (e.type == "oval")
    {
        cairo_scale(cr, L / 2, W);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
        return;
    }
    else if (e.type == "arrow")
    {
        // An open head: two strokes of the line's own width.
        cairo_move_to(cr, -L, W);
        cairo_line_to(cr, 0, 0);
        cairo_line_to(cr, -L, -W);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Strokes the current path as `compound` lines: a double line is the full
// width with its middle third taken out, a triple keeps fifths 1, 3 and 5.
void StrokeCompound(cairo_t* cr, std::string_view compound, double width)
{
    struct Band
    {
        double width;
        bool clear;
    };
    std::vector<Band> bands;
    if (compound == "dbl")
        bands = {{1, false}, {1.0 / 3, true}};
    else if (compound == "thickThin" || compound == "thinThick")
        bands = {{1, false},
                 {0.2, true}}; // FIXME: drawn even; an offset path would put the thin side
    else if (compound == "tri")
        bands = {{1, false}, {0.6, true}, {0.2, false}};
    if (bands.empty())
    {
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        return;
    }
    cairo_push_group(cr);
    for (const Band& b : bands)
    {
        cairo_set_operator(cr, b.clear ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
        cairo_set_line_width(cr, width * b.width);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

} // namespace

bool CDrawingPaint::Fill(cairo_t* cr, pugi::xml_node fill, const CDrawingContext& context,
                         const CShapeGeometry::Rect& box, CShapeGeometry::Shade shade)
{
    if (!fill)
        return false;
    const std::string_view name = fill.name();
    if (name.size() >= 8 && name.substr(name.size() - 8) == "blipFill")
    {
        KeptPath kept(cr);
        cairo_save(cr);
        cairo_clip(cr);
        const bool painted = PaintBlip(cr, fill, context, box);
        cairo_restore(cr);
        return painted;
    }
    if (cairo_pattern_t* source = SourceOf(cr, fill, context, box, shade))
    {
        cairo_save(cr);
        cairo_set_source(cr, source);
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(source);
        return true;
    }
    if (name != "a:gradFill")
        return false; // a:noFill, a:grpFill (the caller resolves it), unknown
    std::vector<Stop> stops = Stops(fill, context, shade);
    if (stops.empty())
        return false;
    KeptPath kept(cr);
    cairo_save(cr);
    cairo_clip(cr);
    RectGradient(cr, fill, box, Inset(box, fill.child("a:tileRect")), stops);
    cairo_restore(cr);
    return true;
}

bool CDrawingPaint::Stroke(cairo_t* cr, const std::vector<pugi::xml_node>& lines,
                           const CDrawingContext& context, const CShapeGeometry::Path& path)
{
    if (!path.stroke || path.segments.empty())
        return false;
    const Line line = Merged(lines);
    if (!line.fill || Is(line.fill, "a:noFill"))
        return false;
    const double hairline = 1 / std::max(context.pixelsPerPoint, 1e-6);
    // A line is at most as wide as the format allows (1584 points): a wider
    // one leaves cairo's numbers and the whole page in an error state.
    const double emu = std::clamp(line.width ? line.width.as_double(0) : 0, 0.0, kWidestLine);
    // A line finer than a pixel is drawn a pixel wide, as the office suite
    // draws hairlines, rather than fading away.
    const double width = std::max(emu > 0 ? emu / COfficeXml::kEmuPerPoint : 0, hairline);

    // The path's own bounds, which a gradient or pattern of the line spans.
    cairo_new_path(cr);
    CShapeGeometry::Trace(cr, path);
    Rect bounds;
    cairo_path_extents(cr, &bounds.left, &bounds.top, &bounds.right, &bounds.bottom);
    cairo_new_path(cr);
    cairo_pattern_t* source = SourceOf(cr, line.fill, context, bounds, Shade::Normal);
    if (!source)
    {
        // A path gradient on a line: its first colour.
        CDrawingRgba c;
        std::vector<Stop> stops = Stops(line.fill, context, Shade::Normal);
        if (stops.empty())
            return false;
        c = stops.front().colour;
        source = cairo_pattern_create_rgba(c.r, c.g, c.b, c.a);
    }

    // The ends of an open path, and the path drawn short under its heads.
    std::vector<Segment> segments = path.segments;
    LineEnd head, tail;
    Point headTip, headFrom, tailTip, tailFrom;
    const bool closed = std::any_of(segments.begin(), segments.end(),
                                    [](const Segment& s) { return s.kind == Segment::Close; });
    if (!closed && segments.size() >= 2 && segments[0].kind == Segment::Move)
    {
        head = EndOf(line.head, emu > 0 ? width : 0);
        tail = EndOf(line.tail, emu > 0 ? width : 0);
        // Head: along the first segment, toward its first distinct point.
        Segment& first = segments[1];
        headTip = At(segments[0], 0);
        headFrom = End(first);
        if (first.kind == Segment::Cubic)
            for (int i = 2; i >= 0; --i)
                if (!Same(At(first, i), headTip))
                    headFrom = At(first, i);
        // Tail: along the last segment, from its last distinct point.
        Segment& last = segments.back();
        const Point lastStart = End(segments[segments.size() - 2]);
        tailTip = End(last);
        tailFrom = lastStart;
        if (last.kind == Segment::Cubic)
            for (int i = 0; i <= 2; ++i)
                if (!Same(At(last, i), tailTip))
                    tailFrom = At(last, i);
        const double cutHead = Shortening(head), cutTail = Shortening(tail);
        if (cutHead > 0 && (first.kind == Segment::Line || first.kind == Segment::Cubic))
        {
            if (first.kind == Segment::Line)
            {
                const Point e = End(first);
                const double d = std::hypot(e.x - headTip.x, e.y - headTip.y);
                if (d > cutHead)
                {
                    segments[0].x[0] = headTip.x + (e.x - headTip.x) * cutHead / d;
                    segments[0].y[0] = headTip.y + (e.y - headTip.y) * cutHead / d;
                }
            }
            else if (std::hypot(End(first).x - headTip.x, End(first).y - headTip.y) > cutHead)
            {
                Point start;
                const double t = CutAt(headTip, first, headTip, cutHead, false);
                first = SplitCubic(headTip, first, t, false, start);
                segments[0].x[0] = start.x;
                segments[0].y[0] = start.y;
            }
        }
        if (cutTail > 0 && segments.size() >= 2)
        {
            Segment& end = segments.back();
            const Point from = End(segments[segments.size() - 2]);
            const double d = std::hypot(tailTip.x - from.x, tailTip.y - from.y);
            if (end.kind == Segment::Line && d > cutTail)
            {
                end.x[0] = tailTip.x + (from.x - tailTip.x) * cutTail / d;
                end.y[0] = tailTip.y + (from.y - tailTip.y) * cutTail / d;
            }
            else if (end.kind == Segment::Cubic && d > cutTail)
            {
                Point start;
                const double t = CutAt(from, end, tailTip, cutTail, true);
                end = SplitCubic(from, end, t, true, start);
            }
        }
    }

    cairo_save(cr);
    cairo_set_source(cr, source);
    const std::string_view cap = line.cap.as_string("flat");
    cairo_set_line_cap(cr, cap == "rnd"  ? CAIRO_LINE_CAP_ROUND
                           : cap == "sq" ? CAIRO_LINE_CAP_SQUARE
                                         : CAIRO_LINE_CAP_BUTT);
    if (Is(line.join, "a:bevel"))
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    else if (Is(line.join, "a:miter"))
    {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, std::max(1.0, Fraction(line.join, "lim", 8)));
    }
    else
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetDash(cr, line.dash, width, cap != "flat");
    cairo_new_path(cr);
    CShapeGeometry::Trace(cr, CShapeGeometry::Path{segments, path.fill, path.stroke, path.shade});
    StrokeCompound(cr, line.compound.as_string("sng"), width);
    cairo_set_source(cr, source);
    if (head.length > 0)
        DrawEnd(cr, head, headTip, headFrom, width);
    if (tail.length > 0)
        DrawEnd(cr, tail, tailTip, tailFrom, width);
    cairo_restore(cr);
    cairo_pattern_destroy(source);
    cairo_new_path(cr);
    return true;
}

void CDrawingPaint::Dash(cairo_t* cr, pugi::xml_node ln, double width)
{
    pugi::xml_node dash = ln.child("a:prstDash");
    if (!dash)
        dash = ln.child("a:custDash");
    SetDash(cr, dash, width, false);
}

pugi::xml_node CDrawingPaint::AppendFill(pugi::xml_node parent, pugi::xml_node fill)
{
    pugi::xml_node list = fill.child("a:gsLst");
    if (!Is(fill, "a:gradFill") || !list)
        return parent.append_copy(fill);
    pugi::xml_node copy = parent.append_child(fill.name());
    for (pugi::xml_attribute a : fill.attributes())
        copy.append_copy(a);
    for (pugi::xml_node child : fill.children())
        if (child != list)
            copy.append_copy(child);
        else
            CopyStops(copy.append_child(list.name()), list);
    return copy;
}

bool CDrawingPaint::Picture(cairo_t* cr, pugi::xml_node blipFill, const CDrawingContext& context,
                            const CShapeGeometry::Rect& box)
{
    KeptPath kept(cr);
    cairo_save(cr);
    ClipPicture(cr, box.left, box.top, box.right, box.bottom);
    const bool painted = PaintBlip(cr, blipFill, context, box);
    cairo_restore(cr);
    return painted;
}

bool CDrawingPaint::IsFill(std::string_view name)
{
    return name == "a:noFill" || name == "a:solidFill" || name == "a:gradFill" ||
           name == "a:blipFill" || name == "a:pattFill";
}
