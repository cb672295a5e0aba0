#pragma once

#include "office/drawing/CShapeGeometry.h"

class CDrawingChartCommon;

// One family of charts: how its series become bars, lines, slices, points
// or spokes. The shared layer (CDrawingChartCommon) reads the series and
// draws the chart area, the title and the legend, then hands the family
// what is left of the frame; the data labels the family keeps with
// CDrawingChartCommon::Label are drawn over everything afterwards.
//
// A family over a value and a category axis draws with
// `chart.DrawAxes(area)`, which lays out the axes and calls Plot inside the
// plot; a family of its own shape (pies, radar) draws all of it in Draw.
// Families hold no state: one instance of each serves every chart.
class CDrawingChartFamily
{
public:
    virtual ~CDrawingChartFamily() = default;
    // Draws the chart's series in `area` (points), what the title and
    // legend leave of the chart's frame `chart.m_box`.
    virtual void Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const = 0;
    // The series inside `chart.m_plotRect`, over the gridlines and under the
    // axes; `stacked` and `percent` give the group's grouping.
    virtual void Plot(CDrawingChartCommon& /*chart*/, bool /*stacked*/, bool /*percent*/) const {}
};
