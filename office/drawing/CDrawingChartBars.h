#pragma once

#include "office/drawing/CDrawingChartFamily.h"

// Bar and column charts: clustered, stacked and stacked to a hundred
// percent, upright or lying down, over the shared axes.
class CDrawingChartBars : public CDrawingChartFamily
{
public:
    void Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const override;
    void Plot(CDrawingChartCommon& chart, const CDrawingChartCommon::Group& group, bool stacked,
              bool percent) const override;
    bool Sideways(pugi::xml_node group) const override;
    bool SharesPlot(pugi::xml_node) const override { return true; }
    bool Stacks() const override { return true; }
    // In depth: columns of boxes, cylinders, cones or pyramids, clustered
    // side by side unless the file says otherwise.
    bool InRows(pugi::xml_node group) const override;
    bool Columns() const override { return true; }
    double RowDepth(const CDrawingChartCommon& chart,
                    const CDrawingChartScene& scene) const override;
    void AddSolids(CDrawingChartCommon& chart, CDrawingChartScene& scene, int series, int row,
                   double z0, const std::vector<double>& tops,
                   const std::vector<double>& under) const override;
};
