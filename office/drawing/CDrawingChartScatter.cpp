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

void CDrawingChartScatter::Plot(CDrawingChartCommon& chart, bool, bool) const
{
    if (chart.m_kind == Chart::Kind::Bubble)
        DrawBubbles(chart);
    else
        CDrawingChartLines::DrawLines(chart);
}

// Bubbles centred on their points, the largest a quarter of the plot's
// shorter side across (times c:bubbleScale), the others' areas, or widths,
// in proportion to their sizes.
void CDrawingChartScatter::DrawBubbles(CDrawingChartCommon& chart)
{
    std::vector<std::vector<std::optional<double>>> sizes;
    double largest = 0;
    for (const Chart::Series& s : chart.m_series)
    {
        sizes.push_back(Chart::Numbers(s.ser.child("c:bubbleSize")));
        for (const std::optional<double>& v : sizes.back())
            if (v)
                largest = std::max(largest, *v);
    }
    if (!(largest > 0))
        return;
    const double across =
        std::min(chart.m_plotRect.Width(), chart.m_plotRect.Height()) / 4 *
        Chart::Number(chart.m_group.child("c:bubbleScale").attribute("val"), 100, 0, 300) / 100;
    const bool byWidth = Chart::Value(chart.m_group.child("c:sizeRepresents"), "area") == "w";
    for (size_t k = 0; k < chart.m_series.size(); ++k)
    {
        // Bubbles of one opaque colour and no rim are filled a few at a
        // time: they show the same, and thousands cost far less.
        const Chart::Series& series = chart.m_series[k];
        CDrawingRgba colour, rim{0, 0, 0, 0};
        const bool together =
            series.points.empty() && std::string_view(series.fill.node.name()) == "a:solidFill" &&
            chart.ColourIn(series.fill, colour) && colour.a >= 1 &&
            !(chart.m_context.ColourIn(series.line.child("a:solidFill"), rim) && rim.a > 0);
        int pending = 0;
        Chart::LastMark last;
        for (int p = 0; p < static_cast<int>(sizes[k].size()); ++p)
        {
            std::optional<std::pair<double, double>> at = chart.PointAt(k, p);
            if (!at || !sizes[k][p] || !(*sizes[k][p] > 0))
                continue;
            const double share = *sizes[k][p] / largest;
            const double r = across * (byWidth ? share : std::sqrt(share)) / 2;
            const auto [x, y] = *at;
            if (together && !chart.Repeats(x, y, 2 * r, last))
            {
                cairo_new_sub_path(chart.m_cr);
                cairo_arc(chart.m_cr, x, y, r, 0, 2 * Chart::kPi);
                cairo_close_path(chart.m_cr);
                if (++pending == 8)
                {
                    chart.FillPath(series.fill, {x - r, y - r, x + r, y + r});
                    cairo_new_path(chart.m_cr);
                    pending = 0;
                }
            }
            else if (!together && !chart.Repeats(x, y, 2 * r, last))
            {
                cairo_new_path(chart.m_cr);
                cairo_arc(chart.m_cr, x, y, r, 0, 2 * Chart::kPi);
                cairo_close_path(chart.m_cr);
                chart.FillPath(chart.PointFill(chart.m_series[k], p), {x - r, y - r, x + r, y + r});
                chart.StrokePath(chart.m_series[k].line, {0, 0, 0, 0}, 0.75);
                cairo_new_path(chart.m_cr);
            }
            chart.Label(
                chart.m_series[k], p, 0,
                [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                {
                    return CDrawingChartLabels::AtPoint(settings.position ==
                                                                CDrawingChartLabels::Position::Auto
                                                            ? CDrawingChartLabels::Position::Centre
                                                            : settings.position,
                                                        x, y, 2 * r, w, h);
                });
        }
        if (pending > 0)
            chart.FillPath(series.fill, chart.m_plotRect);
        cairo_new_path(chart.m_cr);
    }
}

bool CDrawingChartScatter::LinedKeys(pugi::xml_node group) const
{
    return std::string_view(group.name()) == "c:scatterChart";
}

bool CDrawingChartScatter::RoundKeys(pugi::xml_node group) const
{
    return std::string_view(group.name()) == "c:bubbleChart";
}
