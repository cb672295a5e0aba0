#pragma once

#include "office/drawing/CShapeGeometry.h"

#include <cairo.h>

#include <string>

class CDrawingContext;

// The shapes a chart's own drawing part (c:userShapes) lays over the chart:
// lines and outlined or filled shapes anchored at shares of its frame.
class CDrawingChartUserShapes
{
public:
    static void Draw(cairo_t* cr, const std::string& chartPart, const CShapeGeometry::Rect& box,
                     const CDrawingContext& context);
};
