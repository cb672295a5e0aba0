#include "office/CDrawingPaint.h"

#include "office/CDrawingContext.h"

#include <string_view>

bool CDrawingPaint::Fill(cairo_t* cr, pugi::xml_node fill, const CDrawingContext& context,
                         const CShapeGeometry::Rect&, CShapeGeometry::Shade)
{
    // FIXME: stub until fills are built: solid fills only.
    CDrawingRgba c;
    if (std::string_view(fill.name()) != "a:solidFill" || !context.ColourIn(fill, c))
        return false;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill_preserve(cr);
    return true;
}

bool CDrawingPaint::Stroke(cairo_t*, const std::vector<pugi::xml_node>&, const CDrawingContext&,
                           const CShapeGeometry::Path&)
{
    return false; // FIXME: stub until lines are built
}

bool CDrawingPaint::Picture(cairo_t*, pugi::xml_node, const CDrawingContext&,
                            const CShapeGeometry::Rect&)
{
    return false; // FIXME: stub until pictures are drawn
}
