/*
 * Supplies the default in-depth drawing for chart families: a scene made from the chart and the
 * family is laid out in the area, and painted only if that succeeds.
 */
#include "office/drawing/CDrawingChartFamily.h"

#include "office/drawing/CDrawingChartScene.h"

void CDrawingChartFamily::DrawInDepth(CDrawingChartCommon& chart,
                                      const CShapeGeometry::Rect& area) const
{
    CDrawingChartScene scene(chart, *this);
    if (scene.Lay(area))
        scene.Paint();
}

bool CDrawingChartFamily::InRows(pugi::xml_node group) const
{
    // A group naming no grouping counts as standard, so its series get rows; "stacked" gives
    // false.
    return CDrawingChartCommon::Value(group.child("c:grouping"), "standard") == "standard";
}

double CDrawingChartFamily::RowDepth(const CDrawingChartCommon& /*chart*/,
                                     const CDrawingChartScene& scene) const
{
    return 0.7 * scene.Slot();
}
