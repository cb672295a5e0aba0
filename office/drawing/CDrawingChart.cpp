#include "office/drawing/CDrawingChart.h"

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingChartUserShapes.h"
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/package/COfficeXml.h"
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
        // A chart may carry a theme of its own (the workbook's it came
        // from), whose colours and fonts it is drawn in.
        CDrawingContext own = context;
        CDrawingTheme theme;
        for (const auto& [id, part] :
             context.package->RelsOfType(chartPart, COfficeXml::kRelThemeOverride))
            if (context.theme && context.package->HasPart(part))
            {
                theme =
                    context.theme->Overridden(context.package->Doc(part).child("a:themeOverride"));
                own.theme = &theme;
                break;
            }
        CDrawingChartCommon(cr, own).Draw(chartSpace, box);
        // The chart's own drawing lies over it.
        CDrawingChartUserShapes::Draw(cr, chartPart, box, own);
    }
    catch (...)
    {
    }
    cairo_restore(cr);
}
