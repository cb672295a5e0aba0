// Draws the text of every slide of the decks named on the command line at
// 1920 pixels wide, as the show draws it, and prints per deck the
// milliseconds per slide cold (first drawing, laid out) and warm (drawn
// again from the kept lay-outs), median and 95th percentile.
//     slide_text_bench deck.pptx [more.pptx ...]
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingText.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/drawing/CTextBodyLayout.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

// Draws the text bodies of one slide's own shapes; milliseconds taken.
double DrawText(cairo_t* cr, CPptPresentation& pres, CPptSlide& slide, int number)
{
    CDrawingTheme theme(slide.Theme());
    CDrawingContext context;
    context.package = &pres.Package();
    context.part = slide.Part();
    context.theme = &theme;
    context.slideNumber = number;
    auto start = std::chrono::steady_clock::now();
    for (int k = 1; k <= slide.GetShapes().GetCount(); ++k)
    {
        auto shape = slide.GetShapes().Item(k);
        pugi::xml_node body = shape->Node().child("p:txBody");
        if (!body)
            continue;
        CDrawingText::Inherited inherited = shape->InheritedText(body);
        CShapeGeometry::Rect box{shape->GetLeft(), shape->GetTop(),
                                 shape->GetLeft() + shape->GetWidth(),
                                 shape->GetTop() + shape->GetHeight()};
        CDrawingText::Draw(cr, body, inherited, box, context);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void Print(const char* what, std::vector<double> times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    std::printf("  %s: median %.2f ms, 95th percentile %.2f ms\n", what, times[times.size() / 2],
                times[std::min(times.size() - 1, times.size() * 95 / 100)]);
}

} // namespace

int main(int argc, char** argv)
{
    auto app = CPptApplication::Connect();
    for (int i = 1; i < argc; ++i)
    {
        auto pres = app->GetPresentations().Open(argv[i], -1, 0, 0);
        double scale = 1920 / pres->GetSlideWidth();
        int height = static_cast<int>(pres->GetSlideHeight() * scale + 0.5);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, height);
        std::vector<double> cold, warm;
        for (int pass = 0; pass < 2; ++pass)
            for (int s = 1; s <= pres->GetSlides().GetCount(); ++s)
            {
                cairo_t* cr = cairo_create(surface);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
                cairo_scale(cr, scale, scale);
                double ms = DrawText(cr, *pres, *pres->GetSlides().Item(s), s);
                (pass == 0 ? cold : warm).push_back(ms);
                cairo_destroy(cr);
            }
        cairo_surface_destroy(surface);
        std::printf("%s: %zu slides\n", argv[i], cold.size());
        Print("cold", cold);
        Print("warm", warm);
        pres->Close();
    }
    app->Quit();
}
