#include "office/CDrawingText.h"

void CDrawingText::Draw(cairo_t*, pugi::xml_node, const Inherited&, const CShapeGeometry::Rect&,
                        const CDrawingContext&)
{
    // FIXME: stub until text is laid out with Pango.
}

double CDrawingText::Height(pugi::xml_node, const Inherited&, double, const CDrawingContext&)
{
    return 0;
}
