#pragma once

#include "office/drawing/CDrawingChartFamily.h"

#include <utility>
#include <vector>

// Line and area charts over the shared axes: lines through the points with
// their markers, smoothed where the file asks; areas from the axis or
// from the stack below.
class CDrawingChartLines : public CDrawingChartFamily
{
public:
    void Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const override;
    void Plot(CDrawingChartCommon& chart, const CDrawingChartCommon::Group& group, bool stacked,
              bool percent) const override;
    bool LinedKeys(pugi::xml_node group) const override;
    // Lines, not areas.
    bool SharesPlot(pugi::xml_node group) const override { return LinedKeys(group); }
    bool Stacks() const override { return true; }
    bool CategoriesOnTicks(pugi::xml_node valAx) const override;
    // In depth: lines as ribbons, areas as slabs.
    void AddSolids(CDrawingChartCommon& chart, CDrawingChartScene& scene, int series, int row,
                   double z0, const std::vector<double>& tops,
                   const std::vector<double>& under) const override;
    // Each series a line through its points, with markers and labels;
    // XY scatter charts draw their lines with it too.
    // `stacks`: each series' points at the top of its stack, where they
    // stack (shares of the stack's whole when stacked to a hundred percent).
    static void DrawLines(CDrawingChartCommon& chart, const CDrawingChartCommon::Group& group,
                          const std::vector<std::vector<double>>& stacks = {});

private:
    static void DrawAreas(CDrawingChartCommon& chart, const CDrawingChartCommon::Group& group,
                          bool stacked, bool percent);
    static void SmoothRun(CDrawingChartCommon& chart,
                          const std::vector<std::pair<double, double>>& run);
};
