// How a slide reaches a window's device context, 1920 by 1080, warm: drawn
// straight into the device's own cairo context, or drawn into an image that
// is then put on the device; and how long the show takes to put a slide it
// drew ahead on the device (what the key that moves on waits for). Needs a
// display (xvfb-run).
//   slide_dc_bench DECK.pptx ...
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CSlideRenderer.h"

#include <cairo.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

template <typename F> double BestOfThree(F draw)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        auto start = Clock::now();
        draw();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    wxEntryStart(argc, argv);
    wxTheApp->CallOnInit();
    {
        const wxSize size(1920, 1080);
        wxBitmap bitmap(size.x, size.y);
        auto app = CPptApplication::Connect();
        std::vector<double> native, image, blit;
        cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
        for (int i = 1; i < argc; ++i)
        {
            auto pres = app->GetPresentations().Open(argv[i], -1, 0, 0);
            CSlideRenderer renderer;
            for (int k = 1; k <= pres->GetSlides().GetCount(); ++k)
            {
                auto slide = pres->GetSlides().Item(k);
                wxMemoryDC dc(bitmap);
                renderer.Draw(dc, slide, size); // pictures decoded
                CSlideRenderer::SetDrawThroughImage(false);
                native.push_back(BestOfThree([&] { renderer.Draw(dc, slide, size); }));
                CSlideRenderer::SetDrawThroughImage(true);
                image.push_back(BestOfThree([&] { renderer.Draw(dc, slide, size); }));
                CSlideRenderer::SetDrawThroughImage(false);
                blit.push_back(
                    BestOfThree([&] { CSlideRenderer::Blit(dc, drawn, wxPoint(0, 0)); }));
            }
            pres->Close();
        }
        cairo_surface_destroy(drawn);
        std::printf("%zu slides at %dx%d on a memory device context\n", native.size(), size.x,
                    size.y);
        std::printf("straight into its cairo context: median %.1f ms, 95th %.1f ms\n",
                    Percentile(native, 0.5), Percentile(native, 0.95));
        std::printf("through an image:                median %.1f ms, 95th %.1f ms\n",
                    Percentile(image, 0.5), Percentile(image, 0.95));
        std::printf("a slide drawn ahead put on it:   median %.1f ms, 95th %.1f ms\n",
                    Percentile(blit, 0.5), Percentile(blit, 0.95));
        app->Quit();
    }
    wxEntryCleanup();
    return 0;
}
