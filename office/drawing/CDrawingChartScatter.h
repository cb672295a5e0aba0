#pragma once

#include "office/drawing/CDrawingChartFamily.h"

// XY scatter and bubble charts over two value axes: points at their x
// values, bubbles sized by their third value.
class CDrawingChartScatter : public CDrawingChartFamily
{
public:
    void Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const override;
    void Plot(CDrawingChartCommon& chart, const CDrawingChartCommon::Group& group, bool stacked,
              bool percent) const override;
    bool LinedKeys(pugi::xml_node group) const override;
    bool RoundKeys(pugi::xml_node group) const override;
    bool OverX() const override { return true; }
    bool CategoriesOnTicks(pugi::xml_node) const override { return true; }

private:
    static void DrawBubbles(CDrawingChartCommon& chart, const CDrawingChartCommon::Group& group);
};
