/*
 * Draws scatter and bubble charts: Draw hands the area to the chart's axis drawing, and Plot sends
 * a group either to the bubble code here or to the line drawing shared with line charts.
 * DrawBubbles works in two passes, first finding the largest size in the group and then drawing
 * each series against it. The two key methods tell the kinds apart by the group's element name, as
 * Plot does.
 */
#include "office/drawing/CDrawingChartScatter.h"

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingChartLines.h"
#include "office/drawing/CDrawingContext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Chart = CDrawingChartCommon;

void CDrawingChartScatter::Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const
{
    chart.DrawAxes(area);
}

void CDrawingChartScatter::Plot(CDrawingChartCommon& chart, const Chart::Group& group, bool,
                                bool) const
{
    if (std::string_view(group.node.name()) == "c:bubbleChart")
        DrawBubbles(chart, group);
    else
        CDrawingChartLines::DrawLines(chart, group);
}

// Bubbles centred on their points, the largest a quarter of the plot's
// shorter side across (times c:bubbleScale), the others' areas, or widths,
// in proportion to their sizes.
void CDrawingChartScatter::DrawBubbles(CDrawingChartCommon& chart, const Chart::Group& group)
{
    // sizes[k][p] belongs to point p of group.series[k]. The largest is taken over the whole
    // group, so bubbles of different series can be compared.
    std::vector<std::vector<std::optional<double>>> sizes;
    double largest = 0;
    for (const Chart::Series& s : group.series)
    {
        sizes.push_back(Chart::Numbers(s.ser.child("c:bubbleSize")));
        for (const std::optional<double>& v : sizes.back())
            if (v)
                largest = std::max(largest, *v);
    }
    // Without a positive size there is nothing to scale against, and neither bubbles nor labels
    // are drawn.
    if (!(largest > 0))
        return;
    // A plot of 400 by 200 gives 50 across at a scale of 100, and 25 at a scale of 50.
    const double across =
        std::min(chart.PlotRect().Width(), chart.PlotRect().Height()) / 4 *
        Chart::Number(group.node.child("c:bubbleScale").attribute("val"), 100, 0, 300) / 100;
    const bool byWidth = Chart::Value(group.node.child("c:sizeRepresents"), "area") == "w";
    for (size_t k = 0; k < group.series.size(); ++k)
    {
        // Bubbles of one opaque colour and no rim are filled a few at a
        // time: they show the same, and thousands cost far less.
        const Chart::Series& series = group.series[k];
        CDrawingRgba colour, rim{0, 0, 0, 0};
        // Each condition matters: points with formatting of their own may differ in fill, a rim
        // would have to be stroked bubble by bubble, and translucent bubbles show their overlaps
        // only when filled one at a time.
        const bool together =
            series.points.empty() && std::string_view(series.fill.node.name()) == "a:solidFill" &&
            chart.ColourIn(series.fill, colour) && colour.a >= 1 &&
            !(chart.Context().ColourIn(series.line.child("a:solidFill"), rim) && rim.a > 0);
        int pending = 0;
        // Carried from bubble to bubble within one series, and started afresh for the next.
        Chart::LastMark last;
        for (int p = 0; p < static_cast<int>(sizes[k].size()); ++p)
        {
            std::optional<std::pair<double, double>> at = chart.PointAt(group, k, p);
            // A point without a position, or whose size is missing, zero or negative, gets neither
            // bubble nor label.
            if (!at || !sizes[k][p] || !(*sizes[k][p] > 0))
                continue;
            const double share = *sizes[k][p] / largest;
            // A size a quarter of the largest is drawn half as wide when sizes stand for areas,
            // and a quarter as wide when they stand for widths.
            const double r = across * (byWidth ? share : std::sqrt(share)) / 2;
            const auto [x, y] = *at;
            // A bubble that Repeats reports is not drawn, but its label is still handled below.
            if (together && !chart.Repeats(x, y, 2 * r, last))
            {
                // Without a new sub-path cairo would join this circle to the previous one with a
                // straight line.
                cairo_new_sub_path(chart.Cairo());
                cairo_arc(chart.Cairo(), x, y, r, 0, 2 * Chart::kPi);
                cairo_close_path(chart.Cairo());
                if (++pending == 8)
                {
                    chart.FillPath(series.fill, {x - r, y - r, x + r, y + r});
                    // Empties the path so that the next batch does not hold these eight circles
                    // again.
                    cairo_new_path(chart.Cairo());
                    pending = 0;
                }
            }
            else if (!together && !chart.Repeats(x, y, 2 * r, last))
            {
                cairo_new_path(chart.Cairo());
                cairo_arc(chart.Cairo(), x, y, r, 0, 2 * Chart::kPi);
                cairo_close_path(chart.Cairo());
                chart.FillPath(chart.PointFill(group.series[k], p), {x - r, y - r, x + r, y + r});
                chart.StrokePath(group.series[k].line, {0, 0, 0, 0}, 0.75);
                cairo_new_path(chart.Cairo());
            }
            // An automatic label sits in the middle of its bubble; the other positions are worked
            // out from the bubble's full width, 2 * r.
            chart.Label(
                group.series[k], p, 0,
                [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                {
                    return CDrawingChartLabels::AtPoint(settings.position ==
                                                                CDrawingChartLabels::Position::Auto
                                                            ? CDrawingChartLabels::Position::Centre
                                                            : settings.position,
                                                        x, y, 2 * r, w, h);
                });
        }
        // Fills what is left of the last batch: of 19 bubbles, two batches of 8 are already
        // painted and 3 remain.
        if (pending > 0)
            chart.FillPath(series.fill, chart.PlotRect());
        cairo_new_path(chart.Cairo());
    }
}

// Bubble groups answer false here and true in RoundKeys; scatter groups the other way round.
bool CDrawingChartScatter::LinedKeys(pugi::xml_node group) const
{
    return std::string_view(group.name()) == "c:scatterChart";
}

bool CDrawingChartScatter::RoundKeys(pugi::xml_node group) const
{
    return std::string_view(group.name()) == "c:bubbleChart";
}
