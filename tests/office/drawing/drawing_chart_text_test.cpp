// A chart's titles and labels in a right-to-left script.
#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingContext.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <string>

// The office suite sets the spaces and brackets amid Hebrew letters in the
// face the letters fall back to, not in the chart's Latin face: an axis title
// "(cm)" in Hebrew is as wide as if all of it were in that face.
TEST(ChartText, SignsAmidRightToLeftLettersTakeTheFaceTheLettersFallBackTo)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    {
        CDrawingContext context;
        CDrawingChartCommon chart(cr, context);
        CDrawingChartCommon::TextLook latin;
        latin.family = "Carlito";
        latin.size = 16;
        latin.bold = true;
        CDrawingChartCommon::TextLook fallback = latin;
        fallback.family = "DejaVu Sans";
        for (const std::string text : {"\u05D2\u05D5\u05D1\u05D4 (\u05D1\u05E1\"\u05DE)",
                                       "\u05E0\u05E4\u05D7 \u05EA\u05DE\u05D9\u05E1\u05EA"})
        {
            SCOPED_TRACE(text);
            EXPECT_NEAR(chart.Measure(text, latin), chart.Measure(text, fallback), 0.01);
        }
        // Latin text keeps its own face.
        EXPECT_LT(chart.Measure("Height (cm)", latin), chart.Measure("Height (cm)", fallback));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
