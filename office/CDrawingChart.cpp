#include "office/CDrawingChart.h"

void CDrawingChart::Draw(cairo_t*, const std::string&, const CShapeGeometry::Rect&,
                         const CDrawingContext&)
{
    // FIXME: stub until charts are drawn.
}
