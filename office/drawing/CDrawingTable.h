#pragma once

#include "office/drawing/CShapeGeometry.h"

#include <cairo.h>
#include <pugixml.hpp>

class CDrawingContext;

// Draws a table (a:tbl of a graphic frame) as the file styles it: the table
// style it names (ppt/tableStyles.xml, else the built-in style of that id),
// its first-row, banding and other options, cell fills, borders, margins,
// merged cells and formatted runs.
class CDrawingTable
{
public:
    // `table` is the a:tbl element; `box` the frame's rectangle in the
    // current user space (points).
    static void Draw(cairo_t* cr, pugi::xml_node table, const CShapeGeometry::Rect& box,
                     const CDrawingContext& context);
};
