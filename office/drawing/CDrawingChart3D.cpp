#include "office/drawing/CDrawingChart3D.h"

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingChartLabels.h"
#include "office/drawing/CDrawingContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Common = CDrawingChartCommon;
using Rect = CShapeGeometry::Rect;
constexpr double kPi = Common::kPi;
// A scene of more faces than a slide can show apart is cut, so that a
// hostile part is drawn in bounded time and memory.
constexpr size_t kMaxFaces = 40000;

struct Vec
{
    double x = 0, y = 0, z = 0;
};
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct Point
{
    double x = 0, y = 0;
};

// How c:view3D turns the scene, in degrees.
struct View
{
    double rotX = 15, rotY = 20, perspective = 30, depth = 100, gapDepth = 150;
    bool rightAngles = true;
};

constexpr double kHalfRoot2 = 0.70710678118654752;

double Radians(double degrees)
{
    return degrees * kPi / 180;
}

View ReadView(pugi::xml_node chart, pugi::xml_node group, bool pie)
{
    pugi::xml_node view3D = chart.child("c:view3D");
    View v;
    v.rotX = Common::Number(view3D.child("c:rotX").attribute("val"), pie ? 30 : 15, -90, 90);
    v.rotY = std::fmod(
        Common::Number(view3D.child("c:rotY").attribute("val"), pie ? 0 : 20, -1e6, 1e6), 360.0);
    if (v.rotY < 0)
        v.rotY += 360;
    v.perspective = Common::Number(view3D.child("c:perspective").attribute("val"), 30, 0, 240);
    v.depth = Common::Number(view3D.child("c:depthPercent").attribute("val"), 100, 20, 2000);
    v.gapDepth = Common::Number(group.child("c:gapDepth").attribute("val"), 150, 0, 500);
    v.rightAngles = Common::Flag(view3D.child("c:rAngAx"), false);
    return v;
}

// The light falls from above, a little from the right, towards the scene;
// a face turned to it is lit by up to a quarter over what all faces get.
// The office suite lights a disc a little less than a box.
double Shade(Vec normal, bool disc)
{
    static const Vec light = []
    {
        Vec l{0.15, 0.4, -1};
        const double n = std::sqrt(Dot(l, l));
        return Vec{l.x / n, l.y / n, l.z / n};
    }();
    return (disc ? 0.755 : 0.91) + 0.245 * std::max(0.0, Dot(normal, light));
}

// Turns the scene's box [0, size] about its middle, looks at it from the
// front and fits what it sees into a rectangle of the page. The scene's x
// runs along the categories, y up the values and z back into the depth.
class Projector
{
public:
    Projector(const View& view, Vec size) : m_view(view), m_size(size)
    {
        m_cx = std::cos(Radians(view.rotX));
        m_sx = std::sin(Radians(view.rotX));
        m_cy = std::cos(Radians(view.rotY));
        m_sy = std::sin(Radians(view.rotY));
        // A field of view of `perspective` degrees over the scene's width;
        // none when the axes stay at right angles.
        if (!view.rightAngles && view.perspective > 0.5)
            m_distance = std::max(size.x, size.y) / std::tan(Radians(view.perspective) / 2);
    }

    // In the viewer's space: x right, y up, z away from the viewer.
    Vec Turn(Vec p) const
    {
        p = p - Vec{m_size.x / 2, m_size.y / 2, m_size.z / 2};
        return TurnNormal(p);
    }
    Vec TurnNormal(Vec n) const
    {
        const double x = n.x * m_cy + n.z * m_sy, z = -n.x * m_sy + n.z * m_cy;
        return {x, n.y * m_cx + z * m_sx, -n.y * m_sx + z * m_cx};
    }
    // Whether a face through `p` whose outside is `normal` (scene space)
    // faces the viewer.
    bool Faces(Vec p, Vec normal) const
    {
        if (m_view.rightAngles)
            return Dot(normal, {-m_sy, -m_sx, 1}) < 0;
        const Vec n = TurnNormal(normal);
        if (m_distance <= 0)
            return n.z < 0;
        const Vec q = Turn(p);
        return Dot(n, {q.x, q.y, q.z + m_distance}) < 0;
    }
    // The distance from the viewer, for drawing far faces first.
    double Depth(Vec p) const { return Turn(p).z; }

    // Where the viewer sees `p`, before fitting (y down).
    Point Raw(Vec p) const
    {
        if (m_view.rightAngles) // the depth runs up and aside at the view's angles
            return {p.x + p.z * m_sy, -(p.y + p.z * m_sx)};
        const Vec q = Turn(p);
        if (m_distance <= 0)
            return {q.x, -q.y};
        const double k = m_distance / std::max(m_distance * 0.05, m_distance + q.z);
        return {q.x * k, -q.y * k};
    }
    // Fits the box's corners into `into`, stretched to fill it; or, with a
    // `share` of the room, kept in proportion and centred.
    // `outline`: the points that reach furthest, else the box's corners.
    void Fit(const Rect& into, double share = 0, std::vector<Vec> outline = {})
    {
        if (outline.empty())
            for (int k = 0; k < 8; ++k)
                outline.push_back(
                    {k & 1 ? m_size.x : 0, k & 2 ? m_size.y : 0, k & 4 ? m_size.z : 0});
        double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
        for (const Vec& v : outline)
        {
            const Point p = Raw(v);
            l = std::min(l, p.x);
            r = std::max(r, p.x);
            t = std::min(t, p.y);
            b = std::max(b, p.y);
        }
        m_scaleX = into.Width() / std::max(r - l, 1e-9);
        m_scaleY = into.Height() / std::max(b - t, 1e-9);
        m_left = into.left - l * m_scaleX;
        m_top = into.top - t * m_scaleY;
        if (share > 0)
        {
            m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY) * share;
            m_left = (into.left + into.right - (l + r) * m_scaleX) / 2;
            m_top = (into.top + into.bottom - (t + b) * m_scaleY) / 2;
        }
    }
    Point operator()(Vec p) const
    {
        const Point raw = Raw(p);
        return {m_left + raw.x * m_scaleX, m_top + raw.y * m_scaleY};
    }

private:
    View m_view;
    Vec m_size;
    double m_cx, m_sx, m_cy, m_sy;
    double m_distance = 0;
    double m_scaleX = 1, m_scaleY = 1, m_left = 0, m_top = 0;
};

// One flat face of the scene: its corners, its fill, how far it lies and
// how bright its turn makes it.
struct Face
{
    std::vector<Vec> corners;
    Common::Fill fill;
    double depth = 0;
    double shade = 1;
};

// Fills a polygon of the page with `fill`, brightened or darkened by `shade`.
void Paint(Common& chart, const std::vector<Point>& polygon, const Common::Fill& fill, double shade)
{
    if (polygon.size() < 3 || !fill || std::strcmp(fill.node.name(), "a:noFill") == 0)
        return;
    cairo_t* cr = chart.Cairo();
    cairo_new_path(cr);
    Rect box{1e300, 1e300, -1e300, -1e300};
    for (const Point& p : polygon)
    {
        cairo_line_to(cr, p.x, p.y);
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
    }
    cairo_close_path(cr);
    CDrawingRgba c;
    if (std::strcmp(fill.node.name(), "a:solidFill") == 0 && chart.ColourIn(fill, c))
    {
        cairo_set_source_rgba(cr, std::min(1.0, c.r * shade), std::min(1.0, c.g * shade),
                              std::min(1.0, c.b * shade), c.a);
        cairo_fill_preserve(cr);
        // A hairline of the face's own colour closes the seams between faces.
        cairo_set_line_width(cr, 1 / std::max(chart.Context().pixelsPerPoint, 0.01));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        cairo_stroke(cr);
        return;
    }
    // Other fills are painted as they are, then lit or shadowed over.
    cairo_save(cr);
    chart.FillPath(fill, box);
    cairo_restore(cr);
    for (const Point& p : polygon)
        cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    const double over = shade >= 1 ? 1 : 0;
    cairo_set_source_rgba(cr, over, over, over, std::min(1.0, std::abs(shade - 1)));
    cairo_fill(cr);
}

void PaintFaces(Common& chart, const Projector& project, std::vector<Face>& faces)
{
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face& a, const Face& b) { return a.depth > b.depth; });
    std::vector<Point> polygon;
    for (const Face& f : faces)
    {
        // The face cap bounds how many faces there are, not what each
        // costs (a gradient of thousands of stops on each): the slide's
        // time guard stops a scene made to stall the show.
        chart.Context().CheckTime();
        polygon.clear();
        for (const Vec& v : f.corners)
            polygon.push_back(project(v));
        Paint(chart, polygon, f.fill, f.shade);
    }
}

Vec Middle(const std::vector<Vec>& corners)
{
    Vec m;
    for (const Vec& v : corners)
        m = {m.x + v.x, m.y + v.y, m.z + v.z};
    const double n = std::max<size_t>(corners.size(), 1);
    return {m.x / n, m.y / n, m.z / n};
}

// Adds a face when it faces the viewer, to be drawn in the order `depth`
// gives; `normal` is its outside, and a `twoSided` face shows either side.
void AddFace(std::vector<Face>& faces, const Projector& project, std::vector<Vec> corners,
             Vec normal, const Common::Fill& fill, double depth, bool twoSided = false)
{
    if (faces.size() >= kMaxFaces)
        return;
    const double length = std::sqrt(Dot(normal, normal));
    if (!(length > 0) || !std::isfinite(length))
        return;
    normal = {normal.x / length, normal.y / length, normal.z / length};
    const Vec middle = Middle(corners);
    if (!project.Faces(middle, normal))
    {
        if (!twoSided)
            return;
        normal = {-normal.x, -normal.y, -normal.z};
    }
    faces.push_back({std::move(corners), fill, depth, Shade(project.TurnNormal(normal), false)});
}

// The solid a column is drawn as (c:shape of its series, else of its
// group): a box, a cylinder, or a pyramid or cone narrowing to its own top
// or, "...ToMax", to the value axis's top.
struct Solid
{
    int sides = 4;
    bool pointed = false, toMax = false;
};

Solid ReadSolid(pugi::xml_node group, pugi::xml_node ser)
{
    std::string shape = Common::Value(ser.child("c:shape"), "");
    if (shape.empty())
        shape = Common::Value(group.child("c:shape"), "box");
    Solid solid;
    solid.sides = shape.rfind("cone", 0) == 0 || shape == "cylinder" ? 24 : 4;
    solid.pointed = shape.rfind("cone", 0) == 0 || shape.rfind("pyramid", 0) == 0;
    solid.toMax = shape == "coneToMax" || shape == "pyramidToMax";
    return solid;
}

// A column of `solid` from `from` to `to` along the values (`top`: the value
// axis's top), its foot `half` wide and `halfDeep` deep about `middle`
// along the categories and `z` in depth; `place` puts a point of the
// categories, values and depth into the scene. All its faces are drawn at
// its own depth, so that columns are drawn whole, far ones first: those on
// the floor by where they stand, those stacked on one place by their height.
template <typename Place>
void AddColumn(std::vector<Face>& faces, const Projector& project, const Place& place,
               double middle, double half, double z, double halfDeep, double from, double to,
               double top, const Solid& solid, const Common::Fill& fill)
{
    const Vec foot = place(middle, 0, z);
    const double depth =
        project.Depth(foot) +
        1e-3 * (project.Depth(place(middle, (from + to) / 2, z)) - project.Depth(foot));
    // How wide the solid is at a value, a share of its foot.
    auto scale = [&](double at)
    {
        if (!solid.pointed)
            return 1.0;
        if (solid.toMax)
            return top > 0 ? std::clamp(1 - at / top, 0.0, 1.0) : 0.0;
        return to > from ? std::clamp((to - at) / (to - from), 0.0, 1.0) : 0.0;
    };
    const double low = scale(from), high = scale(to);
    // A box's corners stand at the diagonals of its section.
    const double turn = solid.sides == 4 ? kPi / 4 : 0;
    const double stretch = solid.sides == 4 ? std::sqrt(2.0) : 1;
    std::vector<Vec> bottom, ring;
    for (int k = 0; k < solid.sides; ++k)
    {
        const double a = turn + 2 * kPi * k / solid.sides;
        const double u = std::cos(a) * half * stretch, w = std::sin(a) * halfDeep * stretch;
        bottom.push_back(place(middle + u * low, from, z + w * low));
        ring.push_back(place(middle + u * high, to, z + w * high));
    }
    const double rise = (low - high) * std::max(half, halfDeep) / std::max(to - from, 1e-9);
    for (int k = 0; k < solid.sides; ++k)
    {
        const int n = (k + 1) % solid.sides;
        const double a = turn + 2 * kPi * (k + 0.5) / solid.sides;
        const Vec normal = place(std::cos(a) / std::max(half, 1e-9), rise / std::max(half, 1e-9),
                                 std::sin(a) / std::max(halfDeep, 1e-9));
        AddFace(faces, project, {bottom[k], bottom[n], ring[n], ring[k]}, normal, fill, depth);
    }
    if (high > 1e-6)
        AddFace(faces, project, ring, place(0, 1, 0), fill, depth);
    AddFace(faces, project, bottom, place(0, -1, 0), fill, depth);
}

// A line of the walls from `a` to `b` in the file's a:ln, else a thin grey.
void WallLine(Common& chart, const Projector& project, Vec a, Vec b, pugi::xml_node ln)
{
    const Point p = project(a), q = project(b);
    cairo_move_to(chart.Cairo(), p.x, p.y);
    cairo_line_to(chart.Cairo(), q.x, q.y);
    chart.StrokePath(ln, {0.55, 0.55, 0.55, 1}, 0.75);
}

// The pie in depth: a disc cut into slices, its rim shaded round it. The
// disc is a tenth of its width deep.
void DrawPie(Common& chart, View view, const Rect& area)
{
    if (chart.SeriesList().empty())
        return;
    const Common::Series& s = chart.SeriesList()[0];
    double total = 0;
    for (int p = 0; p < chart.Points() && p < static_cast<int>(s.values.size()); ++p)
        if (s.values[p] && *s.values[p] > 0)
            total += *s.values[p];
    if (!(total > 0) || !std::isfinite(total))
        return;
    // The disc turns about its own axis by the first slice's angle instead.
    const double start = Radians(
        Common::Number(chart.GroupNode().child("c:firstSliceAng").attribute("val"), 0, 0, 360) +
        view.rotY);
    view.rotY = 0;
    view.rightAngles = false;
    const double thick = 0.2 * view.depth / 100;
    Projector project(view, {2, thick, 2});
    auto rim = [&](double angle, double y) {
        return Vec{1 + std::sin(angle), y, 1 + std::cos(angle)};
    };
    std::vector<Vec> outline;
    for (int k = 0; k < 72; ++k)
        for (double y : {0.0, thick})
            outline.push_back(rim(k * kPi / 36, y));
    // The office suite keeps an eighth of the room's width clear beside a
    // disc, more of it on the right.
    project.Fit({area.left + 0.055 * area.Width(), area.top, area.right - 0.075 * area.Width(),
                 area.bottom},
                1, std::move(outline));

    struct Slice
    {
        double from, to;
        int point;
    };
    std::vector<Slice> slices;
    double angle = start;
    for (int p = 0; p < chart.Points() && p < static_cast<int>(s.values.size()); ++p)
    {
        if (!s.values[p] || !(*s.values[p] > 0))
            continue;
        const double sweep = 2 * kPi * *s.values[p] / total;
        slices.push_back({angle, angle + sweep, p});
        angle += sweep;
    }
    // The rim, in strips a few degrees wide, those facing away left out;
    // then the face seen, top or bottom.
    std::vector<Face> faces;
    for (const Slice& slice : slices)
    {
        const Common::Fill fill = chart.PointFill(s, slice.point);
        const int steps =
            std::clamp(static_cast<int>((slice.to - slice.from) / Radians(3)), 1, 120);
        for (int k = 0; k < steps; ++k)
        {
            const double a = slice.from + (slice.to - slice.from) * k / steps;
            const double b = slice.from + (slice.to - slice.from) * (k + 1) / steps;
            const double mid = (a + b) / 2;
            const Vec normal{std::sin(mid), 0, std::cos(mid)};
            const Vec middle = rim(mid, thick / 2);
            if (!project.Faces(middle, normal))
                continue;
            faces.push_back({{rim(a, 0), rim(b, 0), rim(b, thick), rim(a, thick)},
                             fill,
                             project.Depth(middle),
                             Shade(project.TurnNormal(normal), true)});
        }
    }
    PaintFaces(chart, project, faces);
    const bool top = project.Faces({1, thick, 1}, {0, 1, 0});
    const double y = top ? thick : 0;
    const double shade = Shade(project.TurnNormal({0, top ? 1.0 : -1.0, 0}), true);
    std::vector<Point> polygon;
    for (const Slice& slice : slices)
    {
        chart.Context().CheckTime();
        polygon.assign(1, project({1, y, 1}));
        const int steps =
            std::clamp(static_cast<int>((slice.to - slice.from) / Radians(2)), 2, 180);
        for (int k = 0; k <= steps; ++k)
            polygon.push_back(project(rim(slice.from + (slice.to - slice.from) * k / steps, y)));
        Paint(chart, polygon, chart.PointFill(s, slice.point), shade);
        // The slice's label sits on its face, a little out from the middle.
        const double mid = (slice.from + slice.to) / 2;
        const Point where = project({1 + 0.6 * std::sin(mid), y, 1 + 0.6 * std::cos(mid)});
        const double share = *s.values[slice.point] / total;
        chart.Label(
            s, slice.point, share,
            [&](const CDrawingChartLabels::Settings&, double w, double h, double) {
                return Rect{where.x - w / 2, where.y - h / 2, where.x + w / 2, where.y + h / 2};
            });
    }
    cairo_new_path(chart.Cairo());
}
} // namespace

bool CDrawingChart3D::InDepth(pugi::xml_node group)
{
    const std::string_view name = group.name();
    return name == "c:bar3DChart" || name == "c:area3DChart" || name == "c:line3DChart" ||
           name == "c:pie3DChart";
}

namespace
{
// The labels that stand beside the side wall's front edge (the values, or
// the categories of bars) or hang below the floor's.
struct AxisLabels
{
    std::vector<std::string> texts;
    std::vector<double> at; // along the scene's y, or x
    Common::TextLook look;
    bool shown = false;
    double width = 0, height = 0;
};

// A scene of columns, slabs or ribbons laid out before it is painted: the
// grouping, the labels about it, the plot it fills, its box and how the
// view turns it.
struct Scene
{
    View view;
    bool stacked = false, percent = false;
    bool rows = false;     // each series in a row of its own
    bool sideways = false; // bars lying along the floor
    bool clustered = false;
    bool slabs = false; // areas and lines rather than columns
    bool edges = false; // points on the categories' edges
    AxisLabels values, categories;
    bool turned = false; // the categories below rise at 45 degrees
    // Columns with each series in a row of its own: the rows' names,
    // beside the floor's side edge.
    AxisLabels names;
    double sideGap = 0, labelGap = 0, bottomGap = 0;
    double leftInset = 0; // given up to the first turned category name
    Rect plot;
    bool placed = false; // the file places the plot, leaving out its labels
    int points = 0, count = 0, rowCount = 1;
    double alongLength = 1, valueLength = 1, slot = 0, gap = 0, barWidth = 0, rowDepth = 0;
    Vec size;
    CDrawingChartScale scale; // the value axis's
    Projector project{View{}, Vec{}};
    bool backFar = true;
    double backZ = 0, frontZ = 0, sideX = 0, floorY = 0, belowZ = 0;

    const AxisLabels& Beside() const { return sideways ? categories : values; }
    const AxisLabels& Below() const { return sideways ? values : categories; }
    // A point of the scene `along` the categories, at `value` and `z` deep.
    Vec Place(double along, double value, double z) const
    {
        return sideways ? Vec{value, along, z} : Vec{along, value, z};
    }
    double Height(double v) const
    {
        const double low = scale.Low(), high = scale.High();
        return valueLength * (std::clamp(v, low, high) - low) / (high - low);
    }
    double XAt(int p) const { return edges ? p * slot : (p + 0.5) * slot; }
};

// The widest and tallest of `labels` where they are shown.
void MeasureLabels(Common& chart, AxisLabels& labels)
{
    labels.width = labels.height = 0;
    for (size_t k = 0; labels.shown && k < labels.texts.size(); ++k)
    {
        double h = 0;
        labels.width = std::max(labels.width, chart.Measure(labels.texts[k], labels.look, &h));
        labels.height = std::max(labels.height, h);
    }
}

// The labels' texts and sizes, set further off than beside a flat plot.
void LayAxisLabels(Common& chart, pugi::xml_node catAx, Scene& sc)
{
    AxisLabels &values = sc.values, &categories = sc.categories;
    values.look = categories.look = chart.BaseLook();
    const pugi::xml_node valAx = sc.scale.Axis();
    Common::ReadTextProperties(valAx.child("c:txPr"), values.look, chart.Context());
    Common::ReadTextProperties(catAx.child("c:txPr"), categories.look, chart.Context());
    values.shown = Common::AxisShown(valAx);
    categories.shown = Common::AxisShown(catAx);
    values.texts = sc.scale.Labels(Common::ValueFormat(valAx, sc.percent));
    for (int p = 0; p < chart.Points() && p < static_cast<int>(chart.CategoryNames().size()); ++p)
        categories.texts.push_back(chart.CategoryNames()[p]);
    AxisLabels& names = sc.names;
    names.look = chart.BaseLook();
    pugi::xml_node serAx = chart.PlotNode().child("c:serAx");
    Common::ReadTextProperties(serAx.child("c:txPr"), names.look, chart.Context());
    names.shown = sc.rows && !sc.sideways && chart.ChartKind() == Common::Kind::Bar &&
                  Common::AxisShown(serAx);
    for (size_t i = 0; names.shown && i < chart.SeriesList().size(); ++i)
    {
        const Common::Series& s = chart.SeriesList()[i];
        names.texts.push_back(s.name.empty() ? "Series" + std::to_string(s.index + 1) : s.name);
    }
    for (AxisLabels* labels : {&values, &categories, &names})
        MeasureLabels(chart, *labels);
}

// An automatic value axis takes as many steps as its labels fit end to end
// along it as the view draws it, as LibreOffice steps it; true when its
// steps changed, the scene to be laid out again.
bool FitValueSteps(Common& chart, Scene& sc)
{
    if (!sc.values.shown)
        return false;
    // Along the front edge that carries the labels.
    const double along = sc.sideways ? 0 : sc.sideX;
    const Point low = sc.project(sc.Place(along, 0, sc.frontZ));
    const Point high = sc.project(sc.Place(along, sc.valueLength, sc.frontZ));
    const double length = sc.sideways ? std::fabs(high.x - low.x) : std::fabs(high.y - low.y);
    const CDrawingChartScale fitted = sc.scale.Refit(
        CDrawingChartScale::Fitting(length, sc.sideways ? sc.values.width : sc.values.height));
    if (fitted.Steps() == sc.scale.Steps() && fitted.High() == sc.scale.High() &&
        fitted.Low() == sc.scale.Low())
        return false;
    sc.scale = fitted;
    sc.values.texts = sc.scale.Labels(Common::ValueFormat(sc.scale.Axis(), sc.percent));
    MeasureLabels(chart, sc.values);
    return true;
}

// The plot the scene fills within `area`, clear of its labels; false when
// too small to draw in.
bool LayPlot(const Common& chart, const Rect& area, Scene& sc)
{
    const AxisLabels& beside = sc.Beside();
    const AxisLabels& below = sc.Below();
    sc.sideGap = Common::kLabelGap + 2;
    // Slabs and ribbons leave their value labels a little further off, and
    // reach further right the less the scene is turned (measured against
    // the office suite's drawing of turns from 10 to 40 degrees).
    sc.slabs = chart.ChartKind() != Common::Kind::Bar;
    double turned = std::fmod(sc.view.rotY, 180.0);
    if (turned > 90)
        turned = 180 - turned;
    const double rightShare = sc.slabs ? std::clamp(0.002 * (turned - 12.5), 0.0, 0.055) : 0.055;
    sc.labelGap = sc.sideGap + (sc.slabs ? 2 : 0);
    // Columns' categories hang a further third of their size lower.
    sc.bottomGap = Common::kTick + Common::kLabelGap + (sc.sideways ? 0.35 : 0.7) * below.look.size;
    // Where the file places the scene itself, without its labels, the
    // scene fills that place.
    bool inner = false;
    const auto given = Common::ManualPlace(chart.PlotNode().child("c:layout"), chart.Box(), inner);
    sc.placed = given && inner;
    if (sc.placed)
    {
        sc.plot = *given;
        return !(sc.plot.Width() < 4 || sc.plot.Height() < 4);
    }
    // The scene keeps clear of the area's sides by a few hundredths more
    // than a flat plot, further on the right.
    sc.plot = {area.left + 0.026 * area.Width() + 2 +
                   (beside.shown ? beside.width + sc.sideGap : 0) + sc.leftInset,
               area.top + 3,
               area.right - rightShare * area.Width() -
                   (sc.names.shown ? sc.names.width + sc.sideGap : 0),
               area.bottom - (below.shown ? below.height + sc.bottomGap : 0)};
    return !(sc.plot.Width() < 4 || sc.plot.Height() < 4);
}

// The scene's box: the categories along a width of one (or up the plot's
// height for bars), the values across the other, the series' rows back in
// depth.
void LayBox(const Common& chart, const std::string& grouping, Scene& sc)
{
    sc.values.at.clear();
    sc.categories.at.clear();
    sc.points = chart.Points();
    sc.count = static_cast<int>(chart.SeriesList().size());
    const double aspect = std::clamp(sc.plot.Height() / sc.plot.Width(), 0.05, 20.0);
    sc.alongLength = sc.sideways ? aspect : 1, sc.valueLength = sc.sideways ? 1 : aspect;
    sc.edges = chart.ChartKind() != Common::Kind::Bar &&
               Common::Value(sc.scale.Axis().child("c:crossBetween"), "between") == "midCat";
    sc.slot = sc.alongLength / (sc.edges ? std::max(1, sc.points - 1) : sc.points);
    sc.gap =
        Common::Number(chart.GroupNode().child("c:gapWidth").attribute("val"), 150, 0, 500) / 100;
    sc.clustered = chart.ChartKind() == Common::Kind::Bar && grouping == "clustered";
    sc.barWidth = sc.slot / ((sc.clustered ? sc.count : 1) + sc.gap);
    // Slabs' and ribbons' rows keep seven tenths of a slot whatever the
    // file's depth asks, as the office suite draws them.
    sc.rowDepth = chart.ChartKind() == Common::Kind::Bar
                      ? sc.barWidth * (1 + sc.view.gapDepth / 100) * sc.view.depth / 100
                      : 0.7 * sc.slot;
    sc.rowCount = sc.rows ? sc.count : 1;
    sc.size = {1, aspect, sc.rowDepth * sc.rowCount};
    for (int k = 0; k <= sc.scale.Steps(); ++k)
        sc.values.at.push_back(sc.Height(sc.scale.Tick(k)));
    for (size_t p = 0; p < sc.categories.texts.size(); ++p)
        sc.categories.at.push_back(sc.XAt(static_cast<int>(p)));
}

// How the view turns the scene into the plot: the walls stand on the far
// sides, the back one behind the series, the side one on whichever side
// turns away.
void LayView(const Rect& area, Scene& sc)
{
    sc.project = Projector(sc.view, sc.size);
    sc.project.Fit(sc.plot);
    const Vec& size = sc.size;
    sc.backFar = sc.project.Faces({0.5, 0, size.z}, {0, 0, -1});
    sc.backZ = sc.backFar ? size.z : 0, sc.frontZ = sc.backFar ? 0 : size.z;
    const bool leftFar = sc.project.Faces({0, 0, 0}, {1, 0, 0});
    sc.sideX = leftFar ? 0 : 1;
    sc.floorY = sc.project.Faces({0.5, 0, 0.5}, {0, 1, 0}) ? 0 : size.y;
    // Labels below hang from the floor's front edge (columns' categories
    // in one row from the middle of its depth, where the office suite puts
    // them), which slopes: the scene reaches down until the lowest meets
    // the area's foot.
    sc.belowZ = sc.sideways || sc.rows ? sc.frontZ : size.z / 2;
    const AxisLabels& below = sc.Below();
    if (below.shown && !sc.placed)
    {
        double lowest = sc.plot.bottom;
        for (double x : below.at)
            lowest = std::max(lowest, sc.project({x, sc.floorY, sc.belowZ}).y + sc.bottomGap +
                                          below.height);
        sc.plot.bottom += std::max(0.0, area.bottom - lowest);
        sc.project.Fit(sc.plot);
    }
}

// Columns' category names wider than their slots along the floor's front
// edge rise at 45 degrees, as LibreOffice turns them, and reach further
// down; true when they are turned, the scene to be laid out again.
bool TurnCategories(Scene& sc)
{
    AxisLabels& below = sc.categories;
    if (sc.sideways || !below.shown || below.at.size() < 2)
        return false;
    const double slot = std::fabs(sc.project({below.at[1], sc.floorY, sc.belowZ}).x -
                                  sc.project({below.at[0], sc.floorY, sc.belowZ}).x);
    if (below.width + Common::kLabelGap <= slot)
        return false;
    sc.turned = true;
    below.height = (below.width + below.height) * kHalfRoot2;
    return true;
}

// The first turned category name, rising to the left from under its
// category, would run off the area's left edge: the scene gives up the
// room it overhangs, as LibreOffice shrinks it; true when it moved, the
// scene to be laid out again.
bool KeepFirstLabelIn(Common& chart, const Rect& area, Scene& sc)
{
    const AxisLabels& below = sc.categories;
    if (!sc.turned || sc.placed || below.texts.empty() || below.at.empty())
        return false;
    double height = 0;
    const double width = chart.Measure(below.texts[0], below.look, &height);
    const double foot = sc.project({below.at[0], sc.floorY, sc.belowZ}).x;
    const double need = area.left - (foot - (width + height / 2) * kHalfRoot2);
    if (!(need > 0.5) || !(sc.plot.Width() > 0))
        return false;
    // The plot's left edge moves the first category by the share of the
    // plot's width that stands right of it.
    const double share = std::clamp((foot - sc.plot.left) / sc.plot.Width(), 0.0, 0.9);
    sc.leftInset += need / (1 - share);
    return true;
}

// The floor and walls, and the value axis's gridlines round the back wall
// and the side wall beside columns, the back wall and the floor under bars.
void PaintWalls(Common& chart, const Scene& sc)
{
    const Projector& project = sc.project;
    const Vec& size = sc.size;
    pugi::xml_node chartNode = chart.ChartNode();
    auto wall = [&](const char* name, std::vector<Vec> corners)
    {
        pugi::xml_node spPr = chartNode.child(name).child("c:spPr");
        std::vector<Point> polygon;
        for (const Vec& v : corners)
            polygon.push_back(project(v));
        Paint(chart, polygon, Common::FillIn(spPr), 1);
        for (size_t k = 0; k < corners.size(); ++k)
            WallLine(chart, project, corners[k], corners[(k + 1) % corners.size()],
                     spPr.child("a:ln"));
    };
    const double floorY = sc.floorY, backZ = sc.backZ, frontZ = sc.frontZ, sideX = sc.sideX;
    wall("c:floor", {{0, floorY, 0}, {1, floorY, 0}, {1, floorY, size.z}, {0, floorY, size.z}});
    wall("c:backWall", {{0, 0, backZ}, {1, 0, backZ}, {1, size.y, backZ}, {0, size.y, backZ}});
    wall("c:sideWall",
         {{sideX, 0, 0}, {sideX, 0, size.z}, {sideX, size.y, size.z}, {sideX, size.y, 0}});
    if (pugi::xml_node lines = sc.scale.Axis().child("c:majorGridlines"))
        for (double at : sc.values.at)
        {
            pugi::xml_node ln = lines.child("c:spPr").child("a:ln");
            WallLine(chart, project, sc.Place(0, at, backZ), sc.Place(sc.alongLength, at, backZ),
                     ln);
            const double across = sc.sideways ? floorY : sideX;
            WallLine(chart, project, sc.Place(across, at, frontZ), sc.Place(across, at, backZ), ln);
        }
}

// Series `i`'s columns in its row starting `z0` deep, with their labels.
void AddColumns(Common& chart, const Scene& sc, int i, double z0, const std::vector<double>& ys,
                const std::vector<double>& under, std::vector<Face>& faces)
{
    const Common::Series& s = chart.SeriesList()[i];
    // The office suite's boxes run a little deeper than they are wide.
    const double depth = std::min(sc.rowDepth, 1.15 * sc.barWidth * sc.view.depth / 100);
    const double z = z0 + (sc.rowDepth - depth) / 2;
    const Solid solid = ReadSolid(chart.GroupNode(), s.ser);
    auto place = [&](double along, double value, double z) { return sc.Place(along, value, z); };
    for (int p = 0; p < sc.points; ++p)
    {
        if (p >= static_cast<int>(s.values.size()) || !s.values[p])
            continue;
        const double x =
            p * sc.slot + sc.gap * sc.barWidth / 2 + (sc.clustered ? i * sc.barWidth : 0);
        const double a = std::min(under[p], ys[p]), b = std::max(under[p], ys[p]);
        AddColumn(faces, sc.project, place, x + sc.barWidth / 2, sc.barWidth / 2, z + depth / 2,
                  depth / 2, a, b, sc.valueLength, solid, chart.PointFill(s, p));
        const Point label = sc.project(sc.Place(x + sc.barWidth / 2, b, z));
        chart.Label(s, p, 0,
                    [&](const CDrawingChartLabels::Settings&, double w, double h, double) {
                        return Rect{label.x - w / 2, label.y - h - 2, label.x + w / 2, label.y - 2};
                    });
    }
}

// Series `i` as a slab (areas) or a ribbon (lines) in row `row` starting
// `z0` deep, nine tenths of its row deep; the rows' gaps lie between them,
// the first flush with the floor's front and the last with the back wall.
void AddSlab(Common& chart, const Scene& sc, int i, int row, double z0,
             const std::vector<double>& ys, const std::vector<double>& under,
             std::vector<Face>& faces)
{
    const Projector& project = sc.project;
    const int points = sc.points, rowCount = sc.rowCount;
    const double depth = sc.rowDepth * 0.9;
    const double z =
        rowCount > 1
            ? z0 + sc.rowDepth * 0.1 * (sc.backFar ? row : rowCount - 1 - row) / (rowCount - 1)
            : z0 + sc.rowDepth * 0.05;
    const Common::Fill fill = chart.SeriesList()[i].fill;
    const double rowMiddle = project.Depth({0.5, sc.size.y / 2, z + depth / 2});
    for (int p = 0; p + 1 < points; ++p)
    {
        const Vec a{sc.XAt(p), ys[p], z}, b{sc.XAt(p + 1), ys[p + 1], z};
        const double dx = b.x - a.x, dy = b.y - a.y;
        AddFace(faces, project, {a, b, {b.x, b.y, z + depth}, {a.x, a.y, z + depth}}, {-dy, dx, 0},
                fill, rowMiddle, chart.ChartKind() == Common::Kind::Line);
    }
    if (chart.ChartKind() != Common::Kind::Area)
        return;
    std::vector<Vec> front, back;
    for (int p = 0; p < points; ++p)
    {
        front.push_back({sc.XAt(p), ys[p], z});
        back.push_back({sc.XAt(p), ys[p], z + depth});
    }
    for (int p = points - 1; p >= 0; --p)
    {
        front.push_back({sc.XAt(p), under[p], z});
        back.push_back({sc.XAt(p), under[p], z + depth});
    }
    const double last = sc.XAt(points - 1), first = sc.XAt(0);
    AddFace(faces, project,
            {{last, under[points - 1], z},
             {last, ys[points - 1], z},
             {last, ys[points - 1], z + depth},
             {last, under[points - 1], z + depth}},
            {1, 0, 0}, fill, rowMiddle);
    AddFace(faces, project,
            {{first, under[0], z},
             {first, ys[0], z},
             {first, ys[0], z + depth},
             {first, under[0], z + depth}},
            {-1, 0, 0}, fill, rowMiddle);
    // The front and back faces come after the row's other faces.
    AddFace(faces, project, back, {0, 0, 1}, fill, rowMiddle - 1e-9);
    AddFace(faces, project, front, {0, 0, -1}, fill, rowMiddle - 2e-9);
}

// The series' faces, each at the height its value (or its stack) reaches.
std::vector<Face> SeriesFaces(Common& chart, const Scene& sc)
{
    std::vector<Face> faces;
    const int points = sc.points;
    std::vector<double> base(points, 0), top(points, 0);
    const double zero = sc.Height(std::clamp(0.0, sc.scale.Low(), sc.scale.High()));
    for (int i = 0; i < sc.count; ++i)
    {
        const Common::Series& s = chart.SeriesList()[i];
        const int row = sc.rows ? i : 0;
        // Row 0 stands in front.
        const double z0 = sc.backFar ? row * sc.rowDepth : sc.size.z - (row + 1) * sc.rowDepth;
        std::vector<double> ys(points, zero), under(points, zero);
        for (int p = 0; p < points; ++p)
        {
            double v = p < static_cast<int>(s.values.size()) && s.values[p] ? *s.values[p] : 0;
            if (!std::isfinite(v))
                v = 0;
            if (sc.stacked)
            {
                const double scale = sc.percent ? chart.StackShare(p, 1) : 1;
                double& sum = v >= 0 ? base[p] : top[p];
                under[p] = sc.Height(sum * scale);
                sum += v;
                ys[p] = sc.Height(sum * scale);
            }
            else
                ys[p] = sc.Height(v);
        }
        if (chart.ChartKind() == Common::Kind::Bar)
            AddColumns(chart, sc, i, z0, ys, under, faces);
        else
            AddSlab(chart, sc, i, row, z0, ys, under, faces);
    }
    return faces;
}

// The labels beside the side wall's front edge, on the side it stands,
// and those below the floor's.
void PaintAxisLabels(Common& chart, const Scene& sc)
{
    const Projector& project = sc.project;
    const AxisLabels& beside = sc.Beside();
    const AxisLabels& below = sc.Below();
    const double sideX = sc.sideX, frontZ = sc.frontZ;
    cairo_new_path(chart.Cairo());
    const bool onLeft = project({sideX, 0, frontZ}).x <= project({1 - sideX, 0, frontZ}).x;
    // Each stands off the edge at its height, so they follow the edge where
    // the view's perspective slants it; evenly spaced along the edge's
    // picture, as the office suite spaces them, not foreshortened.
    const Point foot = project({sideX, 0, frontZ}), head = project({sideX, sc.size.y, frontZ});
    for (size_t k = 0; beside.shown && k < beside.at.size(); ++k)
    {
        const double t = beside.at[k] / sc.size.y;
        const Point p{foot.x + t * (head.x - foot.x), foot.y + t * (head.y - foot.y)};
        chart.Text(beside.texts[k], beside.look, onLeft ? p.x - sc.labelGap : p.x + sc.labelGap,
                   p.y, onLeft ? 1 : 0, 0.5);
    }
    for (size_t k = 0; below.shown && k < below.at.size(); ++k)
    {
        const Point p = project({below.at[k], sc.floorY, sc.belowZ});
        if (sc.turned)
        {
            // Its end under its category, rising to the left.
            cairo_save(chart.Cairo());
            cairo_translate(chart.Cairo(), p.x, p.y + sc.bottomGap);
            cairo_rotate(chart.Cairo(), -kPi / 4);
            chart.Text(below.texts[k], below.look, 0, 0, 1, 0.5);
            cairo_restore(chart.Cairo());
        }
        else
            chart.Text(below.texts[k], below.look, p.x, p.y + sc.bottomGap, 0.5, 0);
    }
    // The rows' names beside the middle of each row on the floor's other
    // side edge.
    const AxisLabels& names = sc.names;
    for (size_t i = 0; names.shown && i < names.texts.size(); ++i)
    {
        const double row = static_cast<double>(i) + 0.5;
        const double z = sc.backFar ? row * sc.rowDepth : sc.size.z - row * sc.rowDepth;
        const Point p = project({1 - sideX, sc.floorY, z});
        chart.Text(names.texts[i], names.look, onLeft ? p.x + sc.sideGap : p.x - sc.sideGap, p.y,
                   onLeft ? 0 : 1, 0.5);
    }
}
} // namespace

void CDrawingChart3D::Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& given) const
{
    // A scene in depth reaches into a legend's padding, up to its entries.
    CShapeGeometry::Rect area = given;
    if (chart.LegendBeside())
        area.right += Common::LegendPadding(chart.LegendSize());
    if (chart.Points() <= 0 || chart.SeriesList().empty() || area.Width() <= 1 ||
        area.Height() <= 1)
        return;
    using Kind = Common::Kind;
    const bool pie = chart.ChartKind() == Kind::Pie;
    Scene sc;
    sc.view = ReadView(chart.ChartNode(), chart.GroupNode(), pie);
    if (pie)
    {
        DrawPie(chart, sc.view, area);
        return;
    }
    const std::string grouping =
        Common::Value(chart.GroupNode().child("c:grouping"),
                      chart.ChartKind() == Kind::Bar ? "clustered" : "standard");
    sc.stacked = grouping == "stacked" || grouping == "percentStacked";
    sc.percent = grouping == "percentStacked";
    sc.rows = grouping == "standard";
    pugi::xml_node catAx = chart.CategoryAxis();
    // In depth no step is added above data that come close to the top.
    sc.scale = chart.ReadRange(chart.SeriesList(), chart.PlotNode().child("c:valAx"), sc.stacked,
                               sc.percent, 10, {true, false});
    // Columns stand up from the floor; bars lie along it, their categories
    // rising up the side wall.
    sc.sideways = Common::Family(chart.ChartKind())->Sideways(chart.GroupNode());
    LayAxisLabels(chart, catAx, sc);
    auto lay = [&]
    {
        if (!LayPlot(chart, area, sc))
            return false;
        LayBox(chart, grouping, sc);
        LayView(area, sc);
        return true;
    };
    // Laid out again for each change the first layout calls for.
    if (!lay() || (FitValueSteps(chart, sc) && !lay()) || (TurnCategories(sc) && !lay()) ||
        (KeepFirstLabelIn(chart, area, sc) && !lay()))
        return;
    PaintWalls(chart, sc);
    std::vector<Face> faces = SeriesFaces(chart, sc);
    PaintFaces(chart, sc.project, faces);
    PaintAxisLabels(chart, sc);
}
