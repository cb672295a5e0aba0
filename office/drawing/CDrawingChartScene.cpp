#include "office/drawing/CDrawingChartScene.h"

#include "office/drawing/CDrawingChartFamily.h"
#include "office/drawing/CDrawingContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
using Common = CDrawingChartCommon;
using Rect = CShapeGeometry::Rect;
using Vec = CDrawingChartProjector::Vec;
// A scene of more faces than a slide can show apart is cut, so that a
// hostile part is drawn in bounded time and memory.
constexpr size_t kMaxFaces = 40000;
constexpr double kPi = Common::kPi;
constexpr double kHalfRoot2 = 0.70710678118654752;

Vec Middle(const std::vector<Vec>& corners)
{
    Vec m;
    for (const Vec& v : corners)
        m = {m.x + v.x, m.y + v.y, m.z + v.z};
    const double n = std::max<size_t>(corners.size(), 1);
    return {m.x / n, m.y / n, m.z / n};
}
} // namespace

bool CDrawingChartScene::InDepth(pugi::xml_node group)
{
    const std::string_view name = group.name();
    return name == "c:bar3DChart" || name == "c:area3DChart" || name == "c:line3DChart" ||
           name == "c:pie3DChart";
}

void CDrawingChartScene::DrawChart(CDrawingChartCommon& chart, const CDrawingChartFamily& family,
                                   const Rect& given)
{
    // A scene in depth reaches into a legend's padding, up to its entries.
    Rect area = given;
    if (chart.LegendBeside())
        area.right += Common::LegendPadding(chart.LegendSize());
    if (chart.Points() <= 0 || chart.SeriesList().empty() || area.Width() <= 1 ||
        area.Height() <= 1)
        return;
    family.DrawInDepth(chart, area);
}

CDrawingChartScene::CDrawingChartScene(CDrawingChartCommon& chart,
                                       const CDrawingChartFamily& family)
    : m_chart(chart), m_family(family),
      m_view(CDrawingChartProjector::ReadView(chart.ChartNode(), chart.GroupNode(), false))
{
    const CDrawingChartFamily::Stacking stacking = family.StackingOf(chart.GroupNode());
    m_stacked = stacking != CDrawingChartFamily::Stacking::None;
    m_percent = stacking == CDrawingChartFamily::Stacking::Percent;
    m_rows = family.InRows(chart.GroupNode());
    // In depth no step is added above data that come close to the top.
    m_scale = chart.ReadRange(chart.SeriesList(), chart.PlotNode().child("c:valAx"), m_stacked,
                              m_percent, 10, {true, false});
    // Columns stand up from the floor; bars lie along it, their categories
    // rising up the side wall.
    m_sideways = family.Sideways(chart.GroupNode());
}

bool CDrawingChartScene::Lay(const Rect& area)
{
    LayAxisLabels();
    auto lay = [&]
    {
        if (!LayPlot(area))
            return false;
        LayBox();
        LayView(area);
        return true;
    };
    // Laid out again for each change the first layout calls for.
    return lay() && (!FitValueSteps() || lay()) && (!TurnCategories() || lay()) &&
           (!KeepFirstLabelIn(area) || lay());
}

void CDrawingChartScene::Paint()
{
    PaintWalls();
    m_faces.clear();
    AddSeriesFaces();
    PaintFaces(m_chart, m_project, m_faces);
    PaintAxisLabels();
}

double CDrawingChartScene::Height(double v) const
{
    const double low = m_scale.Low(), high = m_scale.High();
    return m_valueLength * (std::clamp(v, low, high) - low) / (high - low);
}

// The light falls from above, a little from the right, towards the scene;
// a face turned to it is lit by up to a quarter over what all faces get.
// The office suite lights a disc a little less than a box.
double CDrawingChartScene::Shade(Vec normal, bool disc)
{
    static const Vec light = []
    {
        Vec l{0.15, 0.4, -1};
        const double n = std::sqrt(CDrawingChartProjector::Dot(l, l));
        return Vec{l.x / n, l.y / n, l.z / n};
    }();
    return (disc ? 0.755 : 0.91) +
           0.245 * std::max(0.0, CDrawingChartProjector::Dot(normal, light));
}

// Fills a polygon of the page with `fill`, brightened or darkened by `shade`.
void CDrawingChartScene::FillPolygon(CDrawingChartCommon& chart, const std::vector<Point>& polygon,
                                     const Fill& fill, double shade)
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

void CDrawingChartScene::PaintFaces(CDrawingChartCommon& chart,
                                    const CDrawingChartProjector& project, std::vector<Face>& faces)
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
        FillPolygon(chart, polygon, f.fill, f.shade);
    }
}

void CDrawingChartScene::AddFace(std::vector<Vec> corners, Vec normal, const Fill& fill,
                                 double depth, bool twoSided)
{
    if (m_faces.size() >= kMaxFaces)
        return;
    const double length = std::sqrt(CDrawingChartProjector::Dot(normal, normal));
    if (!(length > 0) || !std::isfinite(length))
        return;
    normal = {normal.x / length, normal.y / length, normal.z / length};
    const Vec middle = Middle(corners);
    if (!m_project.Faces(middle, normal))
    {
        if (!twoSided)
            return;
        normal = {-normal.x, -normal.y, -normal.z};
    }
    m_faces.push_back(
        {std::move(corners), fill, depth, Shade(m_project.TurnNormal(normal), false)});
}

// A line of the walls from `a` to `b` in the file's a:ln, else a thin grey.
void CDrawingChartScene::WallLine(Vec a, Vec b, pugi::xml_node ln)
{
    const Point p = m_project(a), q = m_project(b);
    cairo_move_to(m_chart.Cairo(), p.x, p.y);
    cairo_line_to(m_chart.Cairo(), q.x, q.y);
    m_chart.StrokePath(ln, {0.55, 0.55, 0.55, 1}, 0.75);
}

// The widest and tallest of `labels` where they are shown.
void CDrawingChartScene::MeasureLabels(AxisLabels& labels)
{
    labels.width = labels.height = 0;
    for (size_t k = 0; labels.shown && k < labels.texts.size(); ++k)
    {
        double h = 0;
        labels.width = std::max(labels.width, m_chart.Measure(labels.texts[k], labels.look, &h));
        labels.height = std::max(labels.height, h);
    }
}

// The labels' texts and sizes, set further off than beside a flat plot.
void CDrawingChartScene::LayAxisLabels()
{
    const pugi::xml_node catAx = m_chart.CategoryAxis();
    AxisLabels &values = m_values, &categories = m_categories;
    values.look = categories.look = m_chart.BaseLook();
    const pugi::xml_node valAx = m_scale.Axis();
    Common::ReadTextProperties(valAx.child("c:txPr"), values.look, m_chart.Context());
    Common::ReadTextProperties(catAx.child("c:txPr"), categories.look, m_chart.Context());
    values.shown = Common::AxisShown(valAx);
    categories.shown = Common::AxisShown(catAx);
    values.texts = m_scale.Labels(Common::ValueFormat(valAx, m_percent));
    for (int p = 0; p < m_chart.Points() && p < static_cast<int>(m_chart.CategoryNames().size());
         ++p)
        categories.texts.push_back(m_chart.CategoryNames()[p]);
    AxisLabels& names = m_names;
    names.look = m_chart.BaseLook();
    pugi::xml_node serAx = m_chart.PlotNode().child("c:serAx");
    Common::ReadTextProperties(serAx.child("c:txPr"), names.look, m_chart.Context());
    names.shown = m_rows && !m_sideways && m_family.Columns() && Common::AxisShown(serAx);
    for (size_t i = 0; names.shown && i < m_chart.SeriesList().size(); ++i)
    {
        const Common::Series& s = m_chart.SeriesList()[i];
        names.texts.push_back(s.name.empty() ? "Series" + std::to_string(s.index + 1) : s.name);
    }
    for (AxisLabels* labels : {&values, &categories, &names})
        MeasureLabels(*labels);
}

// An automatic value axis takes as many steps as its labels fit end to end
// along it as the view draws it, as LibreOffice steps it; true when its
// steps changed, the scene to be laid out again.
bool CDrawingChartScene::FitValueSteps()
{
    if (!m_values.shown)
        return false;
    // Along the front edge that carries the labels.
    const double along = m_sideways ? 0 : m_sideX;
    const Point low = m_project(Place(along, 0, m_frontZ));
    const Point high = m_project(Place(along, m_valueLength, m_frontZ));
    const double length = m_sideways ? std::fabs(high.x - low.x) : std::fabs(high.y - low.y);
    const CDrawingChartScale fitted = m_scale.Refit(
        CDrawingChartScale::Fitting(length, m_sideways ? m_values.width : m_values.height));
    if (fitted.Steps() == m_scale.Steps() && fitted.High() == m_scale.High() &&
        fitted.Low() == m_scale.Low())
        return false;
    m_scale = fitted;
    m_values.texts = m_scale.Labels(Common::ValueFormat(m_scale.Axis(), m_percent));
    MeasureLabels(m_values);
    return true;
}

// The plot the scene fills within `area`, clear of its labels; false when
// too small to draw in.
bool CDrawingChartScene::LayPlot(const Rect& area)
{
    const AxisLabels& beside = Beside();
    const AxisLabels& below = Below();
    m_sideGap = Common::kLabelGap + 2;
    // Slabs and ribbons leave their value labels a little further off, and
    // reach further right the less the scene is turned (measured against
    // the office suite's drawing of turns from 10 to 40 degrees).
    const bool slabs = !m_family.Columns();
    double turned = std::fmod(m_view.rotY, 180.0);
    if (turned > 90)
        turned = 180 - turned;
    const double rightShare = slabs ? std::clamp(0.002 * (turned - 12.5), 0.0, 0.055) : 0.055;
    m_labelGap = m_sideGap + (slabs ? 2 : 0);
    // Columns' categories hang a further third of their size lower.
    m_bottomGap = Common::kTick + Common::kLabelGap + (m_sideways ? 0.35 : 0.7) * below.look.size;
    // The scene keeps clear of the area's sides by a few hundredths more
    // than a flat plot, further on the right.
    m_plot = {area.left + 0.026 * area.Width() + 2 + (beside.shown ? beside.width + m_sideGap : 0) +
                  m_leftInset,
              area.top + 3,
              area.right - rightShare * area.Width() -
                  (m_names.shown ? m_names.width + m_sideGap : 0),
              area.bottom - (below.shown ? below.height + m_bottomGap : 0)};
    return !(m_plot.Width() < 4 || m_plot.Height() < 4);
}

// The scene's box: the categories along a width of one (or up the plot's
// height for bars), the values across the other, the series' rows back in
// depth.
void CDrawingChartScene::LayBox()
{
    m_values.at.clear();
    m_categories.at.clear();
    m_points = m_chart.Points();
    m_count = static_cast<int>(m_chart.SeriesList().size());
    const double aspect = std::clamp(m_plot.Height() / m_plot.Width(), 0.05, 20.0);
    m_alongLength = m_sideways ? aspect : 1, m_valueLength = m_sideways ? 1 : aspect;
    m_edges = m_family.CategoriesOnTicks(m_scale.Axis());
    m_slot = m_alongLength / (m_edges ? std::max(1, m_points - 1) : m_points);
    m_rowDepth = m_family.RowDepth(m_chart, *this);
    m_rowCount = m_rows ? m_count : 1;
    m_size = {1, aspect, m_rowDepth * m_rowCount};
    for (int k = 0; k <= m_scale.Steps(); ++k)
        m_values.at.push_back(Height(m_scale.Tick(k)));
    for (size_t p = 0; p < m_categories.texts.size(); ++p)
        m_categories.at.push_back(XAt(static_cast<int>(p)));
}

// How the view turns the scene into the plot: the walls stand on the far
// sides, the back one behind the series, the side one on whichever side
// turns away.
void CDrawingChartScene::LayView(const Rect& area)
{
    m_project = CDrawingChartProjector(m_view, m_size);
    m_project.Fit(m_plot);
    const Vec& size = m_size;
    m_backFar = m_project.Faces({0.5, 0, size.z}, {0, 0, -1});
    m_backZ = m_backFar ? size.z : 0, m_frontZ = m_backFar ? 0 : size.z;
    const bool leftFar = m_project.Faces({0, 0, 0}, {1, 0, 0});
    m_sideX = leftFar ? 0 : 1;
    m_floorY = m_project.Faces({0.5, 0, 0.5}, {0, 1, 0}) ? 0 : size.y;
    // Labels below hang from the floor's front edge (columns' categories
    // in one row from the middle of its depth, where the office suite puts
    // them), which slopes: the scene reaches down until the lowest meets
    // the area's foot.
    m_belowZ = m_sideways || m_rows ? m_frontZ : size.z / 2;
    const AxisLabels& below = Below();
    if (below.shown)
    {
        double lowest = m_plot.bottom;
        for (double x : below.at)
            lowest =
                std::max(lowest, m_project({x, m_floorY, m_belowZ}).y + m_bottomGap + below.height);
        m_plot.bottom += std::max(0.0, area.bottom - lowest);
        m_project.Fit(m_plot);
    }
}

// Columns' category names wider than their slots along the floor's front
// edge rise at 45 degrees, as LibreOffice turns them, and reach further
// down; true when they are turned, the scene to be laid out again.
bool CDrawingChartScene::TurnCategories()
{
    AxisLabels& below = m_categories;
    if (m_sideways || !below.shown || below.at.size() < 2)
        return false;
    const double slot = std::fabs(m_project({below.at[1], m_floorY, m_belowZ}).x -
                                  m_project({below.at[0], m_floorY, m_belowZ}).x);
    if (below.width + Common::kLabelGap <= slot)
        return false;
    m_turned = true;
    below.height = (below.width + below.height) * kHalfRoot2;
    return true;
}

// The first turned category name, rising to the left from under its
// category, would run off the area's left edge: the scene gives up the
// room it overhangs, as LibreOffice shrinks it; true when it moved, the
// scene to be laid out again.
bool CDrawingChartScene::KeepFirstLabelIn(const Rect& area)
{
    const AxisLabels& below = m_categories;
    if (!m_turned || below.texts.empty() || below.at.empty())
        return false;
    double height = 0;
    const double width = m_chart.Measure(below.texts[0], below.look, &height);
    const double foot = m_project({below.at[0], m_floorY, m_belowZ}).x;
    const double need = area.left - (foot - (width + height / 2) * kHalfRoot2);
    if (!(need > 0.5) || !(m_plot.Width() > 0))
        return false;
    // The plot's left edge moves the first category by the share of the
    // plot's width that stands right of it.
    const double share = std::clamp((foot - m_plot.left) / m_plot.Width(), 0.0, 0.9);
    m_leftInset += need / (1 - share);
    return true;
}

// The floor and walls, and the value axis's gridlines round the back wall
// and the side wall beside columns, the back wall and the floor under bars.
void CDrawingChartScene::PaintWalls()
{
    const Vec& size = m_size;
    pugi::xml_node chartNode = m_chart.ChartNode();
    auto wall = [&](const char* name, std::vector<Vec> corners)
    {
        pugi::xml_node spPr = chartNode.child(name).child("c:spPr");
        std::vector<Point> polygon;
        for (const Vec& v : corners)
            polygon.push_back(m_project(v));
        FillPolygon(m_chart, polygon, Common::FillIn(spPr), 1);
        for (size_t k = 0; k < corners.size(); ++k)
            WallLine(corners[k], corners[(k + 1) % corners.size()], spPr.child("a:ln"));
    };
    const double floorY = m_floorY, backZ = m_backZ, frontZ = m_frontZ, sideX = m_sideX;
    wall("c:floor", {{0, floorY, 0}, {1, floorY, 0}, {1, floorY, size.z}, {0, floorY, size.z}});
    wall("c:backWall", {{0, 0, backZ}, {1, 0, backZ}, {1, size.y, backZ}, {0, size.y, backZ}});
    wall("c:sideWall",
         {{sideX, 0, 0}, {sideX, 0, size.z}, {sideX, size.y, size.z}, {sideX, size.y, 0}});
    if (pugi::xml_node lines = m_scale.Axis().child("c:majorGridlines"))
        for (double at : m_values.at)
        {
            pugi::xml_node ln = lines.child("c:spPr").child("a:ln");
            WallLine(Place(0, at, backZ), Place(m_alongLength, at, backZ), ln);
            const double across = m_sideways ? floorY : sideX;
            WallLine(Place(across, at, frontZ), Place(across, at, backZ), ln);
        }
}

// The series' faces, each at the height its value (or its stack) reaches.
void CDrawingChartScene::AddSeriesFaces()
{
    const int points = m_points;
    std::vector<double> base(points, 0), top(points, 0);
    const double zero = Height(std::clamp(0.0, m_scale.Low(), m_scale.High()));
    for (int i = 0; i < m_count; ++i)
    {
        const Common::Series& s = m_chart.SeriesList()[i];
        const int row = m_rows ? i : 0;
        // Row 0 stands in front.
        const double z0 = m_backFar ? row * m_rowDepth : m_size.z - (row + 1) * m_rowDepth;
        std::vector<double> ys(points, zero), under(points, zero);
        for (int p = 0; p < points; ++p)
        {
            double v = p < static_cast<int>(s.values.size()) && s.values[p] ? *s.values[p] : 0;
            if (!std::isfinite(v))
                v = 0;
            if (m_stacked)
            {
                const double scale = m_percent ? m_chart.StackShare(p, 1) : 1;
                double& sum = v >= 0 ? base[p] : top[p];
                under[p] = Height(sum * scale);
                sum += v;
                ys[p] = Height(sum * scale);
            }
            else
                ys[p] = Height(v);
        }
        m_family.AddSolids(m_chart, *this, i, row, z0, ys, under);
    }
}

// The labels beside the side wall's front edge, on the side it stands,
// and those below the floor's.
void CDrawingChartScene::PaintAxisLabels()
{
    const AxisLabels& beside = Beside();
    const AxisLabels& below = Below();
    const double sideX = m_sideX, frontZ = m_frontZ;
    cairo_new_path(m_chart.Cairo());
    const bool onLeft = m_project({sideX, 0, frontZ}).x <= m_project({1 - sideX, 0, frontZ}).x;
    // Each stands off the edge at its height, so they follow the edge where
    // the view's perspective slants it; evenly spaced along the edge's
    // picture, as the office suite spaces them, not foreshortened.
    const Point foot = m_project({sideX, 0, frontZ}), head = m_project({sideX, m_size.y, frontZ});
    for (size_t k = 0; beside.shown && k < beside.at.size(); ++k)
    {
        const double t = beside.at[k] / m_size.y;
        const Point p{foot.x + t * (head.x - foot.x), foot.y + t * (head.y - foot.y)};
        m_chart.Text(beside.texts[k], beside.look, onLeft ? p.x - m_labelGap : p.x + m_labelGap,
                     p.y, onLeft ? 1 : 0, 0.5);
    }
    for (size_t k = 0; below.shown && k < below.at.size(); ++k)
    {
        const Point p = m_project({below.at[k], m_floorY, m_belowZ});
        if (m_turned)
        {
            // Its end under its category, rising to the left.
            cairo_save(m_chart.Cairo());
            cairo_translate(m_chart.Cairo(), p.x, p.y + m_bottomGap);
            cairo_rotate(m_chart.Cairo(), -kPi / 4);
            m_chart.Text(below.texts[k], below.look, 0, 0, 1, 0.5);
            cairo_restore(m_chart.Cairo());
        }
        else
            m_chart.Text(below.texts[k], below.look, p.x, p.y + m_bottomGap, 0.5, 0);
    }
    // The rows' names beside the middle of each row on the floor's other
    // side edge.
    const AxisLabels& names = m_names;
    for (size_t i = 0; names.shown && i < names.texts.size(); ++i)
    {
        const double row = static_cast<double>(i) + 0.5;
        const double z = m_backFar ? row * m_rowDepth : m_size.z - row * m_rowDepth;
        const Point p = m_project({1 - sideX, m_floorY, z});
        m_chart.Text(names.texts[i], names.look, onLeft ? p.x + m_sideGap : p.x - m_sideGap, p.y,
                     onLeft ? 0 : 1, 0.5);
    }
}
