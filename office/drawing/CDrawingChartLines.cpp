#include "office/drawing/CDrawingChartLines.h"

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingChartScene.h"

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
// A run of points as the line through it shows on the page: of the points
// that fall in one pixel column, the first, lowest, highest and last. Only
// a run of many more points than pixels is thinned; the stroke through
// thousands of points a pixel apart costs far more than it shows.
std::vector<std::pair<double, double>> Thinned(cairo_t* cr,
                                               const std::vector<std::pair<double, double>>& run)
{
    double x0 = run.empty() ? 0 : run.front().first, y0 = 0,
           x1 = run.empty() ? 0 : run.back().first, y1 = 0;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    if (run.size() < 4 * (std::fabs(x1 - x0) + 16))
        return run;
    std::vector<std::pair<double, double>> out;
    size_t first = 0;
    auto column = [&](size_t i)
    {
        double x = run[i].first, y = run[i].second;
        cairo_user_to_device(cr, &x, &y);
        return std::floor(x);
    };
    while (first < run.size())
    {
        const double at = column(first);
        size_t last = first, low = first, high = first;
        while (last + 1 < run.size() && column(last + 1) == at)
        {
            ++last;
            if (run[last].second < run[low].second)
                low = last;
            if (run[last].second > run[high].second)
                high = last;
        }
        for (size_t i : {first, std::min(low, high), std::max(low, high), last})
            if (out.empty() || out.back() != run[i])
                out.push_back(run[i]);
        first = last + 1;
    }
    return out;
}
} // namespace

void CDrawingChartLines::Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const
{
    chart.DrawAxes(area);
}

void CDrawingChartLines::Plot(CDrawingChartCommon& chart, const Chart::Group& group, bool stacked,
                              bool percent) const
{
    const std::string_view name = group.node.name();
    if (name == "c:areaChart" || name == "c:area3DChart")
    {
        DrawAreas(chart, group, stacked, percent);
        return;
    }
    // Each line stands on the ones before it; a missing value adds nothing
    // to the stack above it.
    std::vector<std::vector<double>> stacks;
    if (stacked)
    {
        std::vector<double> base(chart.Points(), 0);
        for (const Chart::Series& s : group.series)
        {
            for (int p = 0; p < chart.Points() && p < static_cast<int>(s.values.size()); ++p)
            {
                double v = s.values[p].value_or(0);
                if (percent)
                    v = chart.StackShare(p, v);
                base[p] += v;
            }
            stacks.push_back(base);
        }
    }
    DrawLines(chart, group, stacks);
}

void CDrawingChartLines::DrawLines(CDrawingChartCommon& chart, const Chart::Group& group,
                                   const std::vector<std::vector<double>>& stacks)
{
    const bool markers = Chart::Flag(group.node.child("c:marker"), true);
    for (size_t k = 0; k < group.series.size(); ++k)
    {
        const Chart::Series& s = group.series[k];
        const CDrawingRgba colour = chart.LineColour(s);
        // Runs of points between missing values, each drawn as one line.
        std::vector<std::vector<std::pair<double, double>>> runs(1);
        const int count = chart.Xy() ? static_cast<int>(s.values.size()) : chart.Points();
        for (int p = 0; p < count; ++p)
            if (std::optional<std::pair<double, double>> at = chart.PointAt(group, k, p, stacks))
                runs.back().push_back(*at);
            else if (!runs.back().empty())
                runs.emplace_back();
        const bool smooth = Chart::Flag(s.ser.child("c:smooth"), false);
        const double width = chart.Style().LineWidth();
        for (const auto& run : runs)
            if (smooth && run.size() > 2)
                SmoothRun(chart, run);
            else
            {
                const std::vector<std::pair<double, double>> shown = Thinned(chart.Cairo(), run);
                // A line thinned to its pixel columns crosses itself at
                // every pixel; stroked a piece at a time it costs in
                // proportion to its length, and shows the same.
                const size_t piece = shown.size() < run.size() ? 8 : SIZE_MAX;
                for (size_t i = 0; i < shown.size(); ++i)
                {
                    (i == 0 ? cairo_move_to : cairo_line_to)(chart.Cairo(), shown[i].first,
                                                             shown[i].second);
                    if (i > 0 && i % piece == 0)
                    {
                        chart.StrokePath(s.line, colour, width);
                        cairo_move_to(chart.Cairo(), shown[i].first, shown[i].second);
                    }
                }
            }
        chart.StrokePath(s.line, colour, width);
        pugi::xml_node marker = s.ser.child("c:marker");
        if (!markers || Chart::Value(marker.child("c:symbol"), "auto") == "none")
            continue;
        const double size = Chart::MarkerSize(marker);
        Chart::LastMark last;
        std::vector<std::pair<double, double>> marked;
        for (int p = 0; p < count; ++p)
        {
            // A point may leave its marker out.
            if (Chart::Value(s.Point(p).child("c:marker").child("c:symbol"), "") == "none")
                continue;
            if (std::optional<std::pair<double, double>> at = chart.PointAt(group, k, p, stacks))
                if (!chart.Repeats(at->first, at->second, size, last))
                    marked.push_back(*at);
        }
        chart.Marker(marker, static_cast<int>(k), chart.MarkerColour(s), marked, size);
    }
    for (size_t k = 0; k < group.series.size(); ++k)
    {
        const Chart::Series& s = group.series[k];
        pugi::xml_node marker = s.ser.child("c:marker");
        const double size = !markers || Chart::Value(marker.child("c:symbol"), "auto") == "none"
                                ? 0
                                : Chart::MarkerSize(marker);
        const int count = chart.Xy() ? static_cast<int>(s.values.size()) : chart.Points();
        for (int p = 0; p < count; ++p)
            if (std::optional<std::pair<double, double>> at = chart.PointAt(group, k, p, stacks))
                chart.Label(
                    s, p, 0,
                    [&](const CDrawingChartLabels::Settings& settings, double w, double h, double) {
                        return CDrawingChartLabels::AtPoint(settings.position, at->first,
                                                            at->second, size, w, h);
                    });
    }
}

// A natural cubic spline through the run's points, one parameter step per
// point, as the office suite smooths a line.
void CDrawingChartLines::SmoothRun(CDrawingChartCommon& chart,
                                   const std::vector<std::pair<double, double>>& run)
{
    const size_t n = run.size();
    // Second derivatives of x and y at each point (zero at both ends).
    std::vector<double> mx(n, 0), my(n, 0), c(n, 0), dx(n, 0), dy(n, 0);
    for (size_t i = 1; i + 1 < n; ++i)
    {
        const double b = 4 - (i > 1 ? c[i - 1] : 0);
        c[i] = 1 / b;
        dx[i] = (6 * (run[i + 1].first - 2 * run[i].first + run[i - 1].first) -
                 (i > 1 ? dx[i - 1] : 0)) /
                b;
        dy[i] = (6 * (run[i + 1].second - 2 * run[i].second + run[i - 1].second) -
                 (i > 1 ? dy[i - 1] : 0)) /
                b;
    }
    for (size_t i = n - 2; i >= 1; --i)
    {
        mx[i] = dx[i] - c[i] * mx[i + 1];
        my[i] = dy[i] - c[i] * my[i + 1];
    }
    cairo_move_to(chart.Cairo(), run[0].first, run[0].second);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        auto [x0, y0] = run[i];
        auto [x1, y1] = run[i + 1];
        // The spline's slopes at both ends of the step, as Bezier handles.
        const double sx0 = x1 - x0 - (2 * mx[i] + mx[i + 1]) / 6;
        const double sy0 = y1 - y0 - (2 * my[i] + my[i + 1]) / 6;
        const double sx1 = x1 - x0 + (mx[i] + 2 * mx[i + 1]) / 6;
        const double sy1 = y1 - y0 + (my[i] + 2 * my[i + 1]) / 6;
        cairo_curve_to(chart.Cairo(), x0 + sx0 / 3, y0 + sy0 / 3, x1 - sx1 / 3, y1 - sy1 / 3, x1,
                       y1);
    }
}

// Each series' area from the axis, or from the stack below it, up to its
// values. Unstacked, the first series stands in front.
void CDrawingChartLines::DrawAreas(CDrawingChartCommon& chart, const Chart::Group& group,
                                   bool stacked, bool percent)
{
    std::vector<double> base(chart.Points(), 0);
    const double axis = std::clamp(0.0, group.values.Low(), group.values.High());
    for (size_t n = 0; n < group.series.size(); ++n)
    {
        const Chart::Series& s = group.series[stacked ? n : group.series.size() - 1 - n];
        std::vector<double> top(chart.Points());
        for (int p = 0; p < chart.Points(); ++p)
        {
            double v = p < static_cast<int>(s.values.size()) && s.values[p] ? *s.values[p] : 0;
            if (percent)
                v = chart.StackShare(p, v);
            top[p] = (stacked ? base[p] : 0) + v;
        }
        cairo_new_path(chart.Cairo());
        for (int p = 0; p < chart.Points(); ++p)
            cairo_line_to(chart.Cairo(), group.categories.Middle(p), group.values.At(top[p]));
        for (int p = chart.Points() - 1; p >= 0; --p)
            cairo_line_to(chart.Cairo(), group.categories.Middle(p),
                          group.values.At(stacked ? base[p] : axis));
        cairo_close_path(chart.Cairo());
        chart.FillPath(s.fill, chart.PlotRect());
        chart.StrokePath(s.line, {0, 0, 0, 0}, 0.75);
        // A label stands amid its point's band unless the file places it.
        for (int p = 0; p < chart.Points(); ++p)
            chart.Label(
                s, p, 0,
                [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                {
                    const double end = group.values.At(top[p]);
                    const double from = group.values.At(stacked ? base[p] : axis);
                    return settings.position == CDrawingChartLabels::Position::Auto
                               ? CDrawingChartLabels::AtPoint(CDrawingChartLabels::Position::Centre,
                                                              group.categories.Middle(p),
                                                              (end + from) / 2, 0, w, h)
                               : CDrawingChartLabels::AtPoint(
                                     settings.position, group.categories.Middle(p), end, 0, w, h);
                });
        if (stacked)
            base = top;
    }
}

// Lines show their line and marker in the legend; areas their fill.
bool CDrawingChartLines::LinedKeys(pugi::xml_node group) const
{
    const std::string_view name = group.name();
    return name == "c:lineChart" || name == "c:line3DChart";
}

// Lines and areas whose value axis crosses mid-category stand their points
// on the plot's edges and gridlines.
bool CDrawingChartLines::CategoriesOnTicks(pugi::xml_node valAx) const
{
    return Chart::Value(valAx.child("c:crossBetween"), "") == "midCat";
}

// Series `series` as a slab (areas) or a ribbon (lines) in row `row`
// starting `z0` deep, nine tenths of its row deep; the rows' gaps lie
// between them, the first flush with the floor's front and the last with
// the back wall.
void CDrawingChartLines::AddSolids(CDrawingChartCommon& chart, CDrawingChartScene& scene,
                                   int series, int row, double z0, const std::vector<double>& tops,
                                   const std::vector<double>& under) const
{
    using Vec = CDrawingChartScene::Vec;
    const int points = scene.Points(), rowCount = scene.Rows();
    const double rowDepth = scene.RowDepth();
    const double depth = rowDepth * 0.9;
    const double z =
        rowCount > 1
            ? z0 + rowDepth * 0.1 * (scene.BackFar() ? row : rowCount - 1 - row) / (rowCount - 1)
            : z0 + rowDepth * 0.05;
    const Chart::Fill fill = chart.SeriesList()[series].fill;
    const double rowMiddle = scene.Projector().Depth({0.5, scene.Size().y / 2, z + depth / 2});
    // A ribbon shows either side.
    const bool ribbon = LinedKeys(chart.GroupNode());
    for (int p = 0; p + 1 < points; ++p)
    {
        const Vec a{scene.XAt(p), tops[p], z}, b{scene.XAt(p + 1), tops[p + 1], z};
        const double dx = b.x - a.x, dy = b.y - a.y;
        scene.AddFace({a, b, {b.x, b.y, z + depth}, {a.x, a.y, z + depth}}, {-dy, dx, 0}, fill,
                      rowMiddle, ribbon);
    }
    if (ribbon)
        return;
    std::vector<Vec> front, back;
    for (int p = 0; p < points; ++p)
    {
        front.push_back({scene.XAt(p), tops[p], z});
        back.push_back({scene.XAt(p), tops[p], z + depth});
    }
    for (int p = points - 1; p >= 0; --p)
    {
        front.push_back({scene.XAt(p), under[p], z});
        back.push_back({scene.XAt(p), under[p], z + depth});
    }
    const double last = scene.XAt(points - 1), first = scene.XAt(0);
    scene.AddFace({{last, under[points - 1], z},
                   {last, tops[points - 1], z},
                   {last, tops[points - 1], z + depth},
                   {last, under[points - 1], z + depth}},
                  {1, 0, 0}, fill, rowMiddle);
    scene.AddFace({{first, under[0], z},
                   {first, tops[0], z},
                   {first, tops[0], z + depth},
                   {first, under[0], z + depth}},
                  {-1, 0, 0}, fill, rowMiddle);
    // The front and back faces come after the row's other faces.
    scene.AddFace(back, {0, 0, 1}, fill, rowMiddle - 1e-9);
    scene.AddFace(front, {0, 0, -1}, fill, rowMiddle - 2e-9);
}
