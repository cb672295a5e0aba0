#pragma once

#include "office/drawing/CDrawingChartFamily.h"

#include <pugixml.hpp>

// Charts in depth (c:bar3DChart, c:area3DChart, c:line3DChart,
// c:pie3DChart) as c:view3D turns them: columns as boxes, areas as slabs,
// lines as ribbons and pies as discs, each face shaded by the way it turns
// to the light, over the floor and before the back and side walls, whose
// lines carry the value axis's steps.
class CDrawingChart3D : public CDrawingChartFamily
{
public:
    void Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const override;

    // Whether `group` (a child of c:plotArea) is drawn in depth.
    static bool InDepth(pugi::xml_node group);
};
