#pragma once

#include "office/drawing/CShapeGeometry.h"

#include <cairo.h>
#include <pugixml.hpp>

#include <string_view>
#include <vector>

class CDrawingContext;

// Paints shapes as their properties say: fills (solid, linear and path
// gradients, picture stretched or tiled, pattern, none) and lines (width,
// compound and dash kinds, caps, joins, head and tail ends), in the
// current user space of `cr` (points).
class CDrawingPaint
{
public:
    // Fills cairo's current path, which is kept, with `fill` (a:solidFill,
    // a:gradFill, a:blipFill, a:pattFill, a:noFill) over `box`, the shape's
    // frame that gradients and pictures are laid against. False when
    // nothing was painted.
    static bool Fill(cairo_t* cr, pugi::xml_node fill, const CDrawingContext& context,
                     const CShapeGeometry::Rect& box,
                     CShapeGeometry::Shade shade = CShapeGeometry::Shade::Normal);
    // Whether `name` is one of the fill elements (a:noFill, a:solidFill, ...).
    static bool IsFill(std::string_view name);
    // Strokes `path` with the line that `lines` give, most specific first
    // (the shape's a:ln, then the a:ln its style's a:lnRef names): each
    // attribute and child is taken from the first that has it. Head and
    // tail ends are drawn at an open path's ends. False when no line.
    static bool Stroke(cairo_t* cr, const std::vector<pugi::xml_node>& lines,
                       const CDrawingContext& context, const CShapeGeometry::Path& path);
    // Sets cairo's dashes to those of the line `ln` (a:prstDash, a:custDash)
    // of `width` points with flat caps; leaves them alone for a solid line.
    static void Dash(cairo_t* cr, pugi::xml_node ln, double width);
    // Draws the picture of `blipFill` (a:blipFill or p:blipFill: crop,
    // stretch or tile, alpha) into `box`; used by pictures and backgrounds.
    static bool Picture(cairo_t* cr, pugi::xml_node blipFill, const CDrawingContext& context,
                        const CShapeGeometry::Rect& box);
    // Appends to `parent` a copy of `fill` that paints the same, without the
    // gradient stops that repeat the one before them at the same place: a
    // fill many shapes share is then read once, not at every painting.
    static pugi::xml_node AppendFill(pugi::xml_node parent, pugi::xml_node fill);
};
