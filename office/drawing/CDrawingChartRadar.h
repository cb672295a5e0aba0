#pragma once

#include "office/drawing/CDrawingChartFamily.h"

// Radar charts: a spoke per category, rings on the value steps, each series
// a closed line or a filled shape.
class CDrawingChartRadar : public CDrawingChartFamily
{
public:
    void Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const override;
    bool LinedKeys(pugi::xml_node group) const override;
};
