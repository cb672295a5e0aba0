#include "office/CDrawingTable.h"

void CDrawingTable::Draw(cairo_t*, pugi::xml_node, const CShapeGeometry::Rect&,
                         const CDrawingContext&)
{
    // FIXME: stub until tables are drawn.
}
