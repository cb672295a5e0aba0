#include "office/drawing/CDrawingChartRadar.h"

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingContext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Chart = CDrawingChartCommon;

// A spoke per category clockwise from the top, a ring on each step of the
// value axis, each series a closed line through its values (filled in the
// filled style), and the value labels beside the first spoke.
void CDrawingChartRadar::Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& given) const
{
    CShapeGeometry::Rect area = given;
    // A radar's labels stand off its rings, so it keeps no room of its own
    // below its title.
    if (area.top > chart.m_box.top + 20)
        area.top -= 7;
    area.right -= chart.LegendRoom();
    if (chart.m_points <= 0)
        return;
    chart.m_valAx = chart.m_plot.child("c:valAx");
    pugi::xml_node catAx = chart.m_plot.child("c:catAx");
    Chart::TextLook valLook = chart.m_base, catLook = chart.m_base;
    Chart::ReadTextProperties(chart.m_valAx.child("c:txPr"), valLook, chart.m_context);
    Chart::ReadTextProperties(catAx.child("c:txPr"), catLook, chart.m_context);
    const bool valShown = Chart::AxisShown(chart.m_valAx), catShown = Chart::AxisShown(catAx);
    const int labelled =
        catShown ? std::min(chart.m_points, static_cast<int>(chart.m_categories.size())) : 0;
    const int n = chart.m_points;
    std::vector<double> widths;
    double catHeight = 0;
    for (int p = 0; p < labelled; ++p)
        widths.push_back(chart.Measure(chart.m_categories[p], catLook, &catHeight));
    // The category labels stand off the spokes' ends by a share of the
    // radius, each on the side of its spoke away from the middle.
    constexpr double kOff = 0.15;
    auto align = [](double d) { return d > 0.01 ? 0.0 : d < -0.01 ? 1.0 : 0.5; };
    // The box around the rings and the labels of a radar of radius `r`
    // centred on (0, 0).
    auto bounds = [&](double r)
    {
        CShapeGeometry::Rect b{0, 0, 0, 0};
        auto take = [&](double left, double top, double right, double bottom)
        {
            b.left = std::min(b.left, left), b.top = std::min(b.top, top);
            b.right = std::max(b.right, right), b.bottom = std::max(b.bottom, bottom);
        };
        for (int p = 0; p < n; ++p)
        {
            const double a = 2 * Chart::kPi * p / n, dx = std::sin(a), dy = -std::cos(a);
            take(r * dx, r * dy, r * dx, r * dy);
            if (p < labelled)
            {
                const double x = (1 + kOff) * r * dx, y = (1 + kOff) * r * dy;
                const double left = x - widths[p] * align(dx), top = y - catHeight * align(dy);
                take(left, top, left + widths[p], top + catHeight);
            }
        }
        return b;
    };
    // The largest radius whose rings and labels fit the area, as the
    // office suite sizes a radar; the whole stands amid the area.
    double low = 0, high = std::max(area.Width(), area.Height());
    for (int k = 0; k < 40; ++k)
    {
        const double r = (low + high) / 2;
        const CShapeGeometry::Rect b = bounds(r);
        (b.Width() <= area.Width() && b.Height() <= area.Height() ? low : high) = r;
    }
    const double radius = low;
    if (!(radius > 1))
        return;
    const double off = kOff * radius;
    const CShapeGeometry::Rect fit = bounds(radius);
    // The middle on a pixel's middle, so that upright spokes are sharp.
    const double cx = chart.Snapped((area.left + area.right - fit.left - fit.right) / 2, true),
                 cy = chart.Snapped((area.top + area.bottom - fit.top - fit.bottom) / 2, false);
    // A radar's automatic axis takes about two steps and no room above its
    // data.
    chart.ReadRange(false, false, 2, false);
    auto corner = [&](int p, double r)
    {
        const double a = 2 * Chart::kPi * p / n;
        return std::make_pair(cx + r * std::sin(a), cy - r * std::cos(a));
    };
    auto reach = [&](double v)
    {
        return radius * (std::clamp(v, chart.m_low, chart.m_high) - chart.m_low) /
               (chart.m_high - chart.m_low);
    };
    auto ring = [&](double r)
    {
        cairo_new_path(chart.m_cr);
        for (int p = 0; p < n; ++p)
            cairo_line_to(chart.m_cr, corner(p, r).first, corner(p, r).second);
        cairo_close_path(chart.m_cr);
    };
    // Rings closer than two pixels cannot be told apart: only every
    // `stride`-th step is drawn, with its ticks.
    const double pixels = radius * chart.m_context.pixelsPerPoint;
    const int stride =
        pixels > 0 ? std::max(1, static_cast<int>(std::ceil(2 * chart.m_steps / pixels))) : 1;
    const CDrawingRgba grey{0.55, 0.55, 0.55, 1};
    ring(radius);
    chart.FillPath(Chart::FillIn(chart.m_plot.child("c:spPr")),
                   {cx - radius, cy - radius, cx + radius, cy + radius});
    cairo_new_path(chart.m_cr);
    if (pugi::xml_node lines = chart.m_valAx.child("c:majorGridlines"))
        for (int k = stride; k <= chart.m_steps; k += stride)
        {
            chart.m_context.CheckTime();
            ring(reach(chart.m_low + k * chart.m_step));
            chart.StrokePath(lines.child("c:spPr").child("a:ln"), grey, 0.75);
        }
    // The value axis on every spoke, its ticks along the rings.
    const bool ticks = Chart::Value(chart.m_valAx.child("c:majorTickMark"), "cross") != "none";
    for (int p = 0; p < n; ++p)
    {
        chart.m_context.CheckTime();
        cairo_move_to(chart.m_cr, cx, cy);
        cairo_line_to(chart.m_cr, corner(p, radius).first, corner(p, radius).second);
        for (int k = stride; ticks && n > 2 && k <= chart.m_steps; k += stride)
        {
            const double r = reach(chart.m_low + k * chart.m_step);
            const auto [x, y] = corner(p, r);
            for (int side : {-1, 1})
            {
                const auto [nx, ny] = corner(p + side, r);
                const double length = std::hypot(nx - x, ny - y);
                if (length <= 0)
                    continue;
                cairo_move_to(chart.m_cr, x, y);
                cairo_line_to(chart.m_cr, x + (nx - x) / length * Chart::kTick,
                              y + (ny - y) / length * Chart::kTick);
            }
        }
        chart.StrokePath(chart.m_valAx.child("c:spPr").child("a:ln"), grey, 0.75);
    }

    const bool filled = Chart::Value(chart.m_group.child("c:radarStyle"), "marker") == "filled";
    for (size_t k = 0; k < chart.m_series.size(); ++k)
    {
        const Chart::Series& s = chart.m_series[k];
        const CDrawingRgba colour = chart.LineColour(s);
        std::vector<std::pair<double, double>> at;
        for (int p = 0; p < n && p < static_cast<int>(s.values.size()); ++p)
            if (s.values[p])
                at.push_back(corner(p, reach(*s.values[p])));
        if (at.empty())
            continue;
        cairo_new_path(chart.m_cr);
        for (auto [x, y] : at)
            cairo_line_to(chart.m_cr, x, y);
        cairo_close_path(chart.m_cr);
        pugi::xml_node marker = s.ser.child("c:marker");
        const double size = filled || Chart::Value(marker.child("c:symbol"), "auto") == "none"
                                ? 0
                                : Chart::MarkerSize(marker);
        if (filled)
        {
            chart.FillPath(s.fill, {cx - radius, cy - radius, cx + radius, cy + radius});
            chart.StrokePath(s.line, {0, 0, 0, 0}, 0.75);
        }
        else
            chart.StrokePath(s.line, colour, chart.m_style->LineWidth());
        if (size > 0)
            chart.Marker(marker, static_cast<int>(k), colour, at, size);
        // A label stands outwards from its point unless the file places it.
        for (int p = 0; p < n && p < static_cast<int>(s.values.size()); ++p)
            if (s.values[p])
                chart.Label(
                    s, p, 0,
                    [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                    {
                        const auto [x, y] = corner(p, reach(*s.values[p]));
                        if (settings.position != CDrawingChartLabels::Position::Auto)
                            return CDrawingChartLabels::AtPoint(settings.position, x, y, size, w,
                                                                h);
                        const double a = 2 * Chart::kPi * p / n;
                        const double out = size / 2 + std::max(w, h) / 2;
                        return CDrawingChartLabels::AtPoint(CDrawingChartLabels::Position::Centre,
                                                            x + out * std::sin(a),
                                                            y - out * std::cos(a), 0, w, h);
                    });
    }

    if (valShown)
    {
        const std::string code = chart.m_valAx.child("c:numFmt").attribute("formatCode").value();
        for (int k = 0; k <= chart.m_steps; k += stride)
        {
            const double v = chart.m_low + k * chart.m_step;
            chart.Text(CDrawingChartLabels::Format(v, code), valLook,
                       cx + Chart::kTick + Chart::kLabelGap, cy - reach(v), 0, 0.5);
        }
    }
    // Each category's label beside its spoke's end, on the side away from
    // the middle.
    for (int p = 0; p < labelled; ++p)
    {
        const auto [x, y] = corner(p, radius + off);
        const double a = 2 * Chart::kPi * p / n;
        chart.Text(chart.m_categories[p], catLook, x, y, align(std::sin(a)), align(-std::cos(a)));
    }
}
