#include "office/drawing/CDrawingChartPies.h"

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingChartScene.h"
#include "office/drawing/CDrawingContext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Chart = CDrawingChartCommon;

namespace
{
// The share of a pie's full radius at which the office suite settles which
// of its labels stand outside before it sizes the pie.
constexpr double kPieTrial = 0.42;
} // namespace

void CDrawingChartPies::Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& given) const
{
    CShapeGeometry::Rect area = given;
    const CShapeGeometry::Rect& box = chart.Box();
    const double marginY = box.Height() / 50;
    // A pie has no axis labels to keep clear of its title, only the
    // frame's fiftieth, and keeps further from a legend of larger text.
    if (area.top > box.top + 20)
        area.top += marginY - 14.5;
    area.right -= 0.8 * chart.LegendSize();
    bool inner = false;
    const std::optional<CShapeGeometry::Rect> placed =
        Chart::ManualPlace(chart.PlotNode().child("c:layout"), box, inner);
    DrawPie(chart, placed.value_or(area), placed.has_value());
}

namespace
{
// A pie laid out before it is painted: its middle and radius, where its
// slices begin, and how far each is pulled out from the middle.
struct PieLayout
{
    double cx = 0, cy = 0, radius = 0;
    double total = 0;              // the sum of the slices' values
    double holeShare = 0;          // a doughnut's hole, a share of the radius
    double first = 0;              // where the first slice begins, in radians
    std::vector<double> explosion; // each slice's pull, a share of the radius
    double furthest = 0;
};

PieLayout ReadPie(const Chart& chart, const Chart::Series& s, const CShapeGeometry::Rect& area)
{
    PieLayout pie;
    for (const std::optional<double>& v : s.values)
        if (v && *v > 0)
            pie.total += *v;
    pie.cx = (area.left + area.right) / 2, pie.cy = (area.top + area.bottom) / 2;
    pie.radius = std::max(0.0, std::min(area.Width(), area.Height()) / 2);
    pie.holeShare =
        std::string_view(chart.GroupNode().name()) == "c:doughnutChart"
            ? Chart::Number(chart.GroupNode().child("c:holeSize").attribute("val"), 10, 1, 90) / 100
            : 0;
    // Slices run clockwise from twelve o'clock turned by firstSliceAng.
    pie.first =
        Chart::Number(chart.GroupNode().child("c:firstSliceAng").attribute("val"), 0, 0, 360) *
            Chart::kPi / 180 -
        Chart::kPi / 2;
    // How far each slice is pulled out from the middle: its point's
    // c:explosion, else its series'.
    const double seriesExplosion =
        Chart::Number(s.ser.child("c:explosion").attribute("val"), 0, 0, 400) / 100;
    pie.explosion.assign(s.values.size(), seriesExplosion);
    for (size_t p = 0; p < s.values.size(); ++p)
    {
        if (pugi::xml_node own = s.Point(static_cast<int>(p)).child("c:explosion"))
            pie.explosion[p] = Chart::Number(own.attribute("val"), 0, 0, 400) / 100;
        if (s.values[p] && *s.values[p] > 0)
            pie.furthest = std::max(pie.furthest, pie.explosion[p]);
    }
    return pie;
}

// Keeps the slices' labels for the pie of `radius`; returns where they
// begin in the pending labels.
size_t KeepLabels(Chart& chart, const Chart::Series& s, const PieLayout& pie, double radius)
{
    const size_t from = chart.LabelCount();
    double angle = pie.first;
    for (size_t p = 0; p < s.values.size(); ++p)
    {
        if (!s.values[p] || !(*s.values[p] > 0))
            continue;
        const double sweep = *s.values[p] / pie.total * 2 * Chart::kPi;
        const double middle = angle + sweep / 2;
        const double out = pie.explosion[p] * radius;
        chart.Label(
            s, static_cast<int>(p), *s.values[p] / pie.total,
            [&](const CDrawingChartLabels::Settings& settings, double w, double h, double size)
            {
                return CDrawingChartLabels::OnSlice(
                    settings.position, pie.cx + out * std::cos(middle),
                    pie.cy + out * std::sin(middle), radius, radius * pie.holeShare, middle, sweep,
                    size, w, h);
            });
        angle += sweep;
    }
    return from;
}

// The office suite settles which labels stand outside on a pie of a little
// under half its full size, and keeps the room they reach out of that
// pie's square clear beside the pie on each side.
void FitLabels(Chart& chart, const Chart::Series& s, const CShapeGeometry::Rect& area,
               PieLayout& pie)
{
    const double full = pie.radius;
    const double trial = full * kPieTrial;
    const size_t from = KeepLabels(chart, s, pie, trial);
    double left = 0, top = 0, right = 0, bottom = 0;
    for (size_t k = from; k < chart.LabelCount(); ++k)
    {
        const CShapeGeometry::Rect& b = chart.LabelBox(k);
        left = std::max(left, pie.cx - trial - b.left);
        top = std::max(top, pie.cy - trial - b.top);
        right = std::max(right, b.right - pie.cx - trial);
        bottom = std::max(bottom, b.bottom - pie.cy - trial);
    }
    chart.DropLabels(from);
    const CShapeGeometry::Rect room{area.left + left, area.top + top, area.right - right,
                                    area.bottom - bottom};
    pie.cx = (room.left + room.right) / 2;
    pie.cy = (room.top + room.bottom) / 2;
    pie.radius = std::max(full * kPieTrial, std::min(room.Width(), room.Height()) / 2);
}

void PaintSlices(Chart& chart, const Chart::Series& s, const PieLayout& pie)
{
    const double cx = pie.cx, cy = pie.cy, radius = pie.radius;
    const double hole = radius * pie.holeShare;
    double angle = pie.first;
    for (size_t p = 0; p < s.values.size(); ++p)
    {
        if (!s.values[p] || !(*s.values[p] > 0))
            continue;
        chart.Context().CheckTime();
        const double sweep = *s.values[p] / pie.total * 2 * Chart::kPi;
        const double out = pie.explosion[p] * radius, middle = angle + sweep / 2;
        cairo_save(chart.Cairo());
        cairo_translate(chart.Cairo(), out * std::cos(middle), out * std::sin(middle));
        cairo_new_path(chart.Cairo());
        if (hole > 0)
        {
            cairo_arc(chart.Cairo(), cx, cy, radius, angle, angle + sweep);
            cairo_arc_negative(chart.Cairo(), cx, cy, hole, angle + sweep, angle);
        }
        else
        {
            cairo_move_to(chart.Cairo(), cx, cy);
            cairo_arc(chart.Cairo(), cx, cy, radius, angle, angle + sweep);
        }
        cairo_close_path(chart.Cairo());
        // A gradient spans the slice's own box, as a shape's does.
        double x0, y0, x1, y1;
        cairo_path_extents(chart.Cairo(), &x0, &y0, &x1, &y1);
        chart.FillPath(chart.PointFill(s, static_cast<int>(p)), {x0, y0, x1, y1});
        // Slices are parted only by a line the file draws.
        pugi::xml_node ln = s.line;
        if (pugi::xml_node own = s.Point(static_cast<int>(p)).child("c:spPr").child("a:ln"))
            ln = own;
        if (ln)
            chart.StrokePath(ln, {0, 0, 0, 0}, 0.75);
        cairo_new_path(chart.Cairo());
        cairo_restore(chart.Cairo());
        angle += sweep;
    }
}
} // namespace

void CDrawingChartPies::DrawPie(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area,
                                bool placed)
{
    if (chart.SeriesList().empty())
        return;
    const Chart::Series& s = chart.SeriesList()[0];
    PieLayout pie = ReadPie(chart, s, area);
    if (!(pie.total > 0))
        return;
    if (!placed)
        FitLabels(chart, s, area, pie);
    // Slices pulled out keep within the pie's square: the pie shrinks by
    // the furthest pull.
    pie.radius /= 1 + pie.furthest;
    KeepLabels(chart, s, pie, pie.radius);
    PaintSlices(chart, s, pie);
}

bool CDrawingChartPies::VariesColours(pugi::xml_node group) const
{
    return Chart::Flag(group.child("c:varyColors"), true);
}

namespace
{
// A slice of a disc: from and to which angle (radians, clockwise from
// the front), and its point.
struct DiscSlice
{
    double from, to;
    int point;
};

std::vector<DiscSlice> DiscSlices(const Chart& chart, const Chart::Series& s, double total,
                                  double start)
{
    std::vector<DiscSlice> slices;
    double angle = start;
    for (int p = 0; p < chart.Points() && p < static_cast<int>(s.values.size()); ++p)
    {
        if (!s.values[p] || !(*s.values[p] > 0))
            continue;
        const double sweep = 2 * Chart::kPi * *s.values[p] / total;
        slices.push_back({angle, angle + sweep, p});
        angle += sweep;
    }
    return slices;
}

// The disc's rim round `middle` of radius one, `thick` deep, in strips a
// few degrees wide, those facing away left out.
std::vector<CDrawingChartScene::Face> RimFaces(const Chart& chart, const Chart::Series& s,
                                               const CDrawingChartProjector& project,
                                               const std::vector<DiscSlice>& slices, double thick)
{
    using Vec = CDrawingChartScene::Vec;
    auto rim = [&](double angle, double y) {
        return Vec{1 + std::sin(angle), y, 1 + std::cos(angle)};
    };
    std::vector<CDrawingChartScene::Face> faces;
    for (const DiscSlice& slice : slices)
    {
        const Chart::Fill fill = chart.PointFill(s, slice.point);
        const int steps =
            std::clamp(static_cast<int>((slice.to - slice.from) / (3 * Chart::kPi / 180)), 1, 120);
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
                             CDrawingChartScene::Shade(project.TurnNormal(normal), true)});
        }
    }
    return faces;
}
} // namespace

// The disc is a tenth of its width deep; its face seen, top or bottom, is
// painted over its rim, with the slices' labels.
void CDrawingChartPies::DrawInDepth(CDrawingChartCommon& chart,
                                    const CShapeGeometry::Rect& area) const
{
    using Vec = CDrawingChartScene::Vec;
    using Point = CDrawingChartScene::Point;
    const Chart::Series& s = chart.SeriesList()[0];
    double total = 0;
    for (int p = 0; p < chart.Points() && p < static_cast<int>(s.values.size()); ++p)
        if (s.values[p] && *s.values[p] > 0)
            total += *s.values[p];
    if (!(total > 0) || !std::isfinite(total))
        return;
    CDrawingChartProjector::View view =
        CDrawingChartProjector::ReadView(chart.ChartNode(), chart.GroupNode(), true);
    // The disc turns about its own axis by the first slice's angle instead.
    const double start =
        (Chart::Number(chart.GroupNode().child("c:firstSliceAng").attribute("val"), 0, 0, 360) +
         view.rotY) *
        Chart::kPi / 180;
    view.rotY = 0;
    view.rightAngles = false;
    const double thick = 0.2 * view.depth / 100;
    CDrawingChartProjector project(view, {2, thick, 2});
    auto rim = [&](double angle, double y) {
        return Vec{1 + std::sin(angle), y, 1 + std::cos(angle)};
    };
    std::vector<Vec> outline;
    for (int k = 0; k < 72; ++k)
        for (double y : {0.0, thick})
            outline.push_back(rim(k * Chart::kPi / 36, y));
    // The office suite keeps an eighth of the room's width clear beside a
    // disc, more of it on the right.
    project.Fit({area.left + 0.055 * area.Width(), area.top, area.right - 0.075 * area.Width(),
                 area.bottom},
                1, std::move(outline));
    const std::vector<DiscSlice> slices = DiscSlices(chart, s, total, start);
    std::vector<CDrawingChartScene::Face> faces = RimFaces(chart, s, project, slices, thick);
    CDrawingChartScene::PaintFaces(chart, project, faces);
    const bool top = project.Faces({1, thick, 1}, {0, 1, 0});
    const double y = top ? thick : 0;
    const double shade =
        CDrawingChartScene::Shade(project.TurnNormal({0, top ? 1.0 : -1.0, 0}), true);
    std::vector<Point> polygon;
    for (const DiscSlice& slice : slices)
    {
        chart.Context().CheckTime();
        polygon.assign(1, project({1, y, 1}));
        const int steps =
            std::clamp(static_cast<int>((slice.to - slice.from) / (2 * Chart::kPi / 180)), 2, 180);
        for (int k = 0; k <= steps; ++k)
            polygon.push_back(project(rim(slice.from + (slice.to - slice.from) * k / steps, y)));
        CDrawingChartScene::FillPolygon(chart, polygon, chart.PointFill(s, slice.point), shade);
        // The slice's label sits on its face, a little out from the middle.
        const double mid = (slice.from + slice.to) / 2;
        const Point where = project({1 + 0.6 * std::sin(mid), y, 1 + 0.6 * std::cos(mid)});
        const double share = *s.values[slice.point] / total;
        chart.Label(s, slice.point, share,
                    [&](const CDrawingChartLabels::Settings&, double w, double h, double)
                    {
                        return CShapeGeometry::Rect{where.x - w / 2, where.y - h / 2,
                                                    where.x + w / 2, where.y + h / 2};
                    });
    }
    cairo_new_path(chart.Cairo());
}
