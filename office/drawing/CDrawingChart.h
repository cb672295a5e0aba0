#pragma once

#include "office/drawing/CShapeGeometry.h"

#include <cairo.h>

#include <string>

class CDrawingContext;

// Draws a chart of a slide from the values its chart part caches (bar,
// column, line, area, pie, XY scatter, bubble and radar, with title, axes,
// legend and data labels); any other kind as its frame with its title.
class CDrawingChart
{
public:
    // `chartPart` is the chart's part name in the context's package; `box`
    // the frame's rectangle in the current user space (points).
    static void Draw(cairo_t* cr, const std::string& chartPart, const CShapeGeometry::Rect& box,
                     const CDrawingContext& context);
};
