#include "office/drawing/CDrawingChart.h"

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingContext.h"
#include "office/package/COpcPackage.h"

void CDrawingChart::Draw(cairo_t* cr, const std::string& chartPart, const CShapeGeometry::Rect& box,
                         const CDrawingContext& context)
{
    // A chart part that is missing or cannot be read draws nothing; nothing
    // in it may stop the slide.
    if (!context.package || !context.package->HasPart(chartPart))
        return;
    cairo_save(cr);
    try
    {
        pugi::xml_node chartSpace = context.package->Doc(chartPart).child("c:chartSpace");
        CDrawingChartCommon(cr, context).Draw(chartSpace, box);
    }
    catch (...)
    {
    }
    cairo_restore(cr);
}
