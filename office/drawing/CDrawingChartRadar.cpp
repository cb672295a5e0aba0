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

namespace
{
// The category labels stand off the spokes' ends by a share of the radius,
// each on the side of its spoke away from the middle.
constexpr double kOff = 0.15;

double Align(double d)
{
    return d > 0.01 ? 0.0 : d < -0.01 ? 1.0 : 0.5;
}

// Where a radar stands, laid out before anything is painted: its middle and
// radius, its spokes and the labels at their ends.
struct RadarLayout
{
    int n = 0;        // spokes
    int labelled = 0; // spokes whose category is named at their end
    std::vector<double> widths;
    double catHeight = 0;
    Chart::TextLook valLook, catLook;
    bool valShown = false;
    double cx = 0, cy = 0, radius = 0;
    CDrawingChartScale values; // the value axis's

    // Where spoke `p` is `r` from the middle.
    std::pair<double, double> Corner(int p, double r) const
    {
        const double a = 2 * Chart::kPi * p / n;
        return std::make_pair(cx + r * std::sin(a), cy - r * std::cos(a));
    }
    // How far out value `v` reaches.
    double Reach(double v) const
    {
        const double low = values.Low(), high = values.High();
        return radius * (std::clamp(v, low, high) - low) / (high - low);
    }
    // The box around the rings and the labels of a radar of radius `r`
    // centred on (0, 0).
    CShapeGeometry::Rect Bounds(double r) const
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
                const double left = x - widths[p] * Align(dx), top = y - catHeight * Align(dy);
                take(left, top, left + widths[p], top + catHeight);
            }
        }
        return b;
    }
};

// Measures the labels and finds the largest radius whose rings and labels
// fit `area`, as the office suite sizes a radar; the whole stands amid it.
// False when no radar fits.
bool Lay(Chart& chart, pugi::xml_node valAx, const CShapeGeometry::Rect& area, RadarLayout& radar)
{
    pugi::xml_node catAx = chart.PlotNode().child("c:catAx");
    radar.valLook = chart.BaseLook(), radar.catLook = chart.BaseLook();
    Chart::ReadTextProperties(valAx.child("c:txPr"), radar.valLook, chart.Context());
    Chart::ReadTextProperties(catAx.child("c:txPr"), radar.catLook, chart.Context());
    radar.valShown = Chart::AxisShown(valAx);
    radar.n = chart.Points();
    radar.labelled = Chart::AxisShown(catAx)
                         ? std::min(chart.Points(), static_cast<int>(chart.CategoryNames().size()))
                         : 0;
    for (int p = 0; p < radar.labelled; ++p)
        radar.widths.push_back(
            chart.Measure(chart.CategoryNames()[p], radar.catLook, &radar.catHeight));
    double low = 0, high = std::max(area.Width(), area.Height());
    for (int k = 0; k < 40; ++k)
    {
        const double r = (low + high) / 2;
        const CShapeGeometry::Rect b = radar.Bounds(r);
        (b.Width() <= area.Width() && b.Height() <= area.Height() ? low : high) = r;
    }
    radar.radius = low;
    if (!(radar.radius > 1))
        return false;
    const CShapeGeometry::Rect fit = radar.Bounds(radar.radius);
    // The middle on a pixel's middle, so that upright spokes are sharp.
    radar.cx = chart.Snapped((area.left + area.right - fit.left - fit.right) / 2, true);
    radar.cy = chart.Snapped((area.top + area.bottom - fit.top - fit.bottom) / 2, false);
    return true;
}

// Rings closer than two pixels cannot be told apart: only every such step
// is drawn, with its ticks.
int Stride(const Chart& chart, const RadarLayout& radar)
{
    const double pixels = radar.radius * chart.Context().pixelsPerPoint;
    return pixels > 0 ? std::max(1, static_cast<int>(std::ceil(2 * radar.values.Steps() / pixels)))
                      : 1;
}

// The plot's fill, a ring on each step, and the value axis on every spoke
// with its ticks along the rings.
void DrawWeb(Chart& chart, const RadarLayout& radar)
{
    const int n = radar.n, stride = Stride(chart, radar);
    const double cx = radar.cx, cy = radar.cy, radius = radar.radius;
    auto ring = [&](double r)
    {
        cairo_new_path(chart.Cairo());
        for (int p = 0; p < n; ++p)
            cairo_line_to(chart.Cairo(), radar.Corner(p, r).first, radar.Corner(p, r).second);
        cairo_close_path(chart.Cairo());
    };
    const CDrawingRgba grey{0.55, 0.55, 0.55, 1};
    ring(radius);
    chart.FillPath(Chart::FillIn(chart.PlotNode().child("c:spPr")),
                   {cx - radius, cy - radius, cx + radius, cy + radius});
    cairo_new_path(chart.Cairo());
    const CDrawingChartScale& values = radar.values;
    if (pugi::xml_node lines = values.Axis().child("c:majorGridlines"))
        for (int k = stride; k <= values.Steps(); k += stride)
        {
            chart.Context().CheckTime();
            ring(radar.Reach(values.Tick(k)));
            chart.StrokePath(lines.child("c:spPr").child("a:ln"), grey, 0.75);
        }
    const bool ticks = Chart::Value(values.Axis().child("c:majorTickMark"), "cross") != "none";
    for (int p = 0; p < n; ++p)
    {
        chart.Context().CheckTime();
        cairo_move_to(chart.Cairo(), cx, cy);
        cairo_line_to(chart.Cairo(), radar.Corner(p, radius).first, radar.Corner(p, radius).second);
        for (int k = stride; ticks && n > 2 && k <= values.Steps(); k += stride)
        {
            const double r = radar.Reach(values.Tick(k));
            const auto [x, y] = radar.Corner(p, r);
            for (int side : {-1, 1})
            {
                const auto [nx, ny] = radar.Corner(p + side, r);
                const double length = std::hypot(nx - x, ny - y);
                if (length <= 0)
                    continue;
                cairo_move_to(chart.Cairo(), x, y);
                cairo_line_to(chart.Cairo(), x + (nx - x) / length * Chart::kTick,
                              y + (ny - y) / length * Chart::kTick);
            }
        }
        chart.StrokePath(values.Axis().child("c:spPr").child("a:ln"), grey, 0.75);
    }
}

// Each series a closed line through its values, filled in the filled style,
// with its markers and labels.
void DrawSeries(Chart& chart, const RadarLayout& radar)
{
    const int n = radar.n;
    const double cx = radar.cx, cy = radar.cy, radius = radar.radius;
    const bool filled = Chart::Value(chart.GroupNode().child("c:radarStyle"), "marker") == "filled";
    for (size_t k = 0; k < chart.SeriesList().size(); ++k)
    {
        const Chart::Series& s = chart.SeriesList()[k];
        const CDrawingRgba colour = chart.LineColour(s);
        std::vector<std::pair<double, double>> at;
        for (int p = 0; p < n && p < static_cast<int>(s.values.size()); ++p)
            if (s.values[p])
                at.push_back(radar.Corner(p, radar.Reach(*s.values[p])));
        if (at.empty())
            continue;
        cairo_new_path(chart.Cairo());
        for (auto [x, y] : at)
            cairo_line_to(chart.Cairo(), x, y);
        cairo_close_path(chart.Cairo());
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
            chart.StrokePath(s.line, colour, chart.Style().LineWidth());
        if (size > 0)
            chart.Marker(marker, static_cast<int>(k), colour, at, size);
        // A label stands outwards from its point unless the file places it.
        for (int p = 0; p < n && p < static_cast<int>(s.values.size()); ++p)
            if (s.values[p])
                chart.Label(
                    s, p, 0,
                    [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                    {
                        const auto [x, y] = radar.Corner(p, radar.Reach(*s.values[p]));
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
}

// The value labels beside the first spoke, and each category's label beside
// its spoke's end, on the side away from the middle.
void DrawLabels(Chart& chart, const RadarLayout& radar)
{
    if (radar.valShown)
    {
        const CDrawingChartScale& values = radar.values;
        const std::string code = values.Axis().child("c:numFmt").attribute("formatCode").value();
        const int stride = Stride(chart, radar);
        for (int k = 0; k <= values.Steps(); k += stride)
        {
            const double v = values.Tick(k);
            chart.Text(CDrawingChartLabels::Format(v, code), radar.valLook,
                       radar.cx + Chart::kTick + Chart::kLabelGap, radar.cy - radar.Reach(v), 0,
                       0.5);
        }
    }
    for (int p = 0; p < radar.labelled; ++p)
    {
        const auto [x, y] = radar.Corner(p, radar.radius + kOff * radar.radius);
        const double a = 2 * Chart::kPi * p / radar.n;
        chart.Text(chart.CategoryNames()[p], radar.catLook, x, y, Align(std::sin(a)),
                   Align(-std::cos(a)));
    }
}
} // namespace

// A spoke per category clockwise from the top, a ring on each step of the
// value axis, each series a closed line through its values (filled in the
// filled style), and the value labels beside the first spoke.
void CDrawingChartRadar::Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& given) const
{
    CShapeGeometry::Rect area = given;
    // A radar's labels stand off its rings, so it keeps no room of its own
    // below its title.
    if (area.top > chart.Box().top + 20)
        area.top -= 7;
    area.right -= chart.LegendRoom();
    if (chart.Points() <= 0)
        return;
    const pugi::xml_node valAx = chart.PlotNode().child("c:valAx");
    RadarLayout radar;
    if (!Lay(chart, valAx, area, radar))
        return;
    // A radar's automatic axis takes about two steps and no room above its
    // data.
    radar.values = chart.ReadRange(chart.SeriesList(), valAx, false, false, 2, {true, false});
    DrawWeb(chart, radar);
    DrawSeries(chart, radar);
    DrawLabels(chart, radar);
}

// A filled radar shows its fill in the legend; the others their line.
bool CDrawingChartRadar::LinedKeys(pugi::xml_node group) const
{
    return Chart::Value(group.child("c:radarStyle"), "") != "filled";
}
