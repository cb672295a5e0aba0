#pragma once

#include "office/drawing/CDrawingChartFamily.h"

// Pie and doughnut charts: slices clockwise from the top, sized so their
// labels fit beside them.
class CDrawingChartPies : public CDrawingChartFamily
{
public:
    void Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const override;
    bool NamesPoints() const override { return true; }
    bool VariesColours(pugi::xml_node group) const override;
    const char* LabelSeparator() const override { return "\n"; }
    bool LabelsWrap() const override { return false; }
    bool NarrowMargins() const override { return true; }
    // In depth: a disc cut into slices, its rim shaded round it.
    void DrawInDepth(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const override;

private:
    // `placed`: the file places the plot, which keeps no room for labels.
    static void DrawPie(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area, bool placed);
};
