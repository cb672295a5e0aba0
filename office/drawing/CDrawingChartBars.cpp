#include "office/drawing/CDrawingChartBars.h"

#include "office/drawing/CDrawingChartCommon.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Chart = CDrawingChartCommon;

void CDrawingChartBars::Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const
{
    chart.DrawAxes(area);
}

void CDrawingChartBars::Plot(CDrawingChartCommon& chart, const Chart::Group& group, bool stacked,
                             bool percent) const
{
    const double gap =
        Chart::Number(group.node.child("c:gapWidth").attribute("val"), 150, 0, 500) / 100;
    const double overlap =
        stacked ? 1
                : Chart::Number(group.node.child("c:overlap").attribute("val"), 0, -100, 100) / 100;
    const int n = stacked ? 1 : std::max<int>(1, static_cast<int>(group.series.size()));
    const double width = group.categories.Slot() / (n - (n - 1) * overlap + gap);
    std::vector<double> upTo(chart.Points(), 0), downTo(chart.Points(), 0);
    for (size_t k = 0; k < group.series.size(); ++k)
    {
        const Chart::Series& s = group.series[k];
        for (int p = 0; p < chart.Points() && p < static_cast<int>(s.values.size()); ++p)
        {
            if (!s.values[p])
                continue;
            double v = *s.values[p], from = 0, to = v;
            if (stacked)
            {
                if (percent)
                    v = chart.StackShare(p, v);
                double& base = v >= 0 ? upTo[p] : downTo[p];
                from = base;
                base += v;
                to = base;
            }
            // The first series nearest the axis's start.
            double start =
                std::min(group.categories.Edge(p), group.categories.Edge(p + 1)) + width * gap / 2 +
                (stacked ? 0 : (chart.Horizontal() ? n - 1 - k : k) * width * (1 - overlap));
            double a = group.values.At(std::min(from, to)), b = group.values.At(std::max(from, to));
            CShapeGeometry::Rect bar = chart.Horizontal()
                                           ? CShapeGeometry::Rect{a, start, b, start + width}
                                           : CShapeGeometry::Rect{start, b, start + width, a};
            // The bar's sides on pixel boundaries, sharp as the office
            // suite's drawings show them.
            bar = {chart.Snapped(bar.left, true, true), chart.Snapped(bar.top, false, true),
                   chart.Snapped(bar.right, true, true), chart.Snapped(bar.bottom, false, true)};
            if (bar.Width() <= 0 || bar.Height() <= 0)
                continue;
            chart.FillRect(chart.PointFill(s, p), bar);
            if (s.line)
            {
                cairo_rectangle(chart.Cairo(), bar.left, bar.top, bar.Width(), bar.Height());
                chart.StrokePath(s.line, {0, 0, 0, 0}, 0);
            }
            chart.Label(
                s, p, 0,
                [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                {
                    return CDrawingChartLabels::OnBar(settings.position, bar, chart.Horizontal(),
                                                      v >= 0, stacked, w, h);
                });
        }
    }
}

bool CDrawingChartBars::Sideways(pugi::xml_node group) const
{
    return Chart::Value(group.child("c:barDir"), "col") == "bar";
}
