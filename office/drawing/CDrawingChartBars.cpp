#include "office/drawing/CDrawingChartBars.h"

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingChartScene.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Chart = CDrawingChartCommon;

namespace
{
using Vec = CDrawingChartScene::Vec;

// How columns stand in depth along the categories: the gap between
// categories, a share of a column's width, and whether the series stand
// side by side (the grouping the file gives, else clustered).
struct ColumnsInDepth
{
    double gap = 0, width = 0;
    bool clustered = false;
};

ColumnsInDepth LayColumns(const Chart& chart, const CDrawingChartScene& scene)
{
    ColumnsInDepth laid;
    laid.gap =
        Chart::Number(chart.GroupNode().child("c:gapWidth").attribute("val"), 150, 0, 500) / 100;
    laid.clustered =
        Chart::Value(chart.GroupNode().child("c:grouping"), "clustered") == "clustered";
    const int count = static_cast<int>(chart.SeriesList().size());
    laid.width = scene.Slot() / ((laid.clustered ? count : 1) + laid.gap);
    return laid;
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
    std::string shape = Chart::Value(ser.child("c:shape"), "");
    if (shape.empty())
        shape = Chart::Value(group.child("c:shape"), "box");
    Solid solid;
    solid.sides = shape.rfind("cone", 0) == 0 || shape == "cylinder" ? 24 : 4;
    solid.pointed = shape.rfind("cone", 0) == 0 || shape.rfind("pyramid", 0) == 0;
    solid.toMax = shape == "coneToMax" || shape == "pyramidToMax";
    return solid;
}

// A column of `solid` from `from` to `to` along the values (`top`: the value
// axis's top), its foot `half` wide and `halfDeep` deep about `middle`
// along the categories and `z` in depth. All its faces are drawn at its own
// depth, so that columns are drawn whole, far ones first: those on the
// floor by where they stand, those stacked on one place by their height.
void AddColumn(CDrawingChartScene& scene, double middle, double half, double z, double halfDeep,
               double from, double to, double top, const Solid& solid, const Chart::Fill& fill)
{
    const CDrawingChartProjector& project = scene.Projector();
    const Vec foot = scene.Place(middle, 0, z);
    const double depth =
        project.Depth(foot) +
        1e-3 * (project.Depth(scene.Place(middle, (from + to) / 2, z)) - project.Depth(foot));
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
    const double turn = solid.sides == 4 ? Chart::kPi / 4 : 0;
    const double stretch = solid.sides == 4 ? std::sqrt(2.0) : 1;
    std::vector<Vec> bottom, ring;
    for (int k = 0; k < solid.sides; ++k)
    {
        const double a = turn + 2 * Chart::kPi * k / solid.sides;
        const double u = std::cos(a) * half * stretch, w = std::sin(a) * halfDeep * stretch;
        bottom.push_back(scene.Place(middle + u * low, from, z + w * low));
        ring.push_back(scene.Place(middle + u * high, to, z + w * high));
    }
    const double rise = (low - high) * std::max(half, halfDeep) / std::max(to - from, 1e-9);
    for (int k = 0; k < solid.sides; ++k)
    {
        const int n = (k + 1) % solid.sides;
        const double a = turn + 2 * Chart::kPi * (k + 0.5) / solid.sides;
        const Vec normal =
            scene.Place(std::cos(a) / std::max(half, 1e-9), rise / std::max(half, 1e-9),
                        std::sin(a) / std::max(halfDeep, 1e-9));
        scene.AddFace({bottom[k], bottom[n], ring[n], ring[k]}, normal, fill, depth);
    }
    if (high > 1e-6)
        scene.AddFace(ring, scene.Place(0, 1, 0), fill, depth);
    scene.AddFace(bottom, scene.Place(0, -1, 0), fill, depth);
}
} // namespace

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

bool CDrawingChartBars::InRows(pugi::xml_node group) const
{
    return Chart::Value(group.child("c:grouping"), "clustered") == "standard";
}

double CDrawingChartBars::RowDepth(const CDrawingChartCommon& chart,
                                   const CDrawingChartScene& scene) const
{
    const CDrawingChartProjector::View& view = scene.ViewOf();
    return LayColumns(chart, scene).width * (1 + view.gapDepth / 100) * view.depth / 100;
}

// Series `series`'s columns in its row starting `z0` deep, with their labels.
void CDrawingChartBars::AddSolids(CDrawingChartCommon& chart, CDrawingChartScene& scene, int series,
                                  int /*row*/, double z0, const std::vector<double>& tops,
                                  const std::vector<double>& under) const
{
    const Chart::Series& s = chart.SeriesList()[series];
    const ColumnsInDepth laid = LayColumns(chart, scene);
    const double rowDepth = scene.RowDepth(), slot = scene.Slot(), width = laid.width;
    // The office suite's boxes run a little deeper than they are wide.
    const double depth = std::min(rowDepth, 1.15 * width * scene.ViewOf().depth / 100);
    const double z = z0 + (rowDepth - depth) / 2;
    const Solid solid = ReadSolid(chart.GroupNode(), s.ser);
    for (int p = 0; p < scene.Points(); ++p)
    {
        if (p >= static_cast<int>(s.values.size()) || !s.values[p])
            continue;
        const double x = p * slot + laid.gap * width / 2 + (laid.clustered ? series * width : 0);
        const double a = std::min(under[p], tops[p]), b = std::max(under[p], tops[p]);
        AddColumn(scene, x + width / 2, width / 2, z + depth / 2, depth / 2, a, b,
                  scene.ValueLength(), solid, chart.PointFill(s, p));
        const CDrawingChartProjector::Point label =
            scene.Projector()(scene.Place(x + width / 2, b, z));
        chart.Label(s, p, 0,
                    [&](const CDrawingChartLabels::Settings&, double w, double h, double) {
                        return CShapeGeometry::Rect{label.x - w / 2, label.y - h - 2,
                                                    label.x + w / 2, label.y - 2};
                    });
    }
}
