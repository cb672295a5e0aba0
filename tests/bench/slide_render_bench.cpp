// Drawing slides as the show draws them, 1920 by 1080, on one core:
// milliseconds per slide cold (a fresh renderer: pictures decoded on the
// way) and warm (the same slide again), median and 95th percentile, over
// every slide of the decks given, or when none are given of LibreOffice's
// own presentation templates (turned into .pptx first), of the test decks
// that other programs wrote, of the decks the office suite saved and of the
// test decks of charts in depth.
//   slide_render_bench [DECK.pptx ...]
#include "app/HeapPolicy.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CSlideRenderer.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <cairo.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double Millis(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

// The office suite's own templates, saved as .pptx in `dir`.
std::vector<std::filesystem::path> TemplateDecks(const testing_support::TempDir& dir)
{
    std::vector<std::filesystem::path> templates;
    const std::filesystem::path folder = "/usr/lib/libreoffice/share/template/common/presnt";
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".otp")
                templates.push_back(entry.path());
    std::sort(templates.begin(), templates.end());
    std::vector<std::filesystem::path> decks;
    for (const auto& deck : testing_support::ConvertWithLibreOffice(templates, "pptx", dir))
        if (!deck.empty())
            decks.push_back(deck);
    return decks;
}

// Decks written by other programs, as teachers bring them.
std::vector<std::filesystem::path> ProducerDecks()
{
    std::vector<std::filesystem::path> decks;
    for (const auto& entry :
         std::filesystem::directory_iterator(testing_support::TestData() / "slides" / "producers"))
        if (entry.path().extension() == ".pptx")
            decks.push_back(entry.path());
    std::sort(decks.begin(), decks.end());
    return decks;
}

// The decks the office suite saved, a feature each (diagrams, metafiles,
// charts in depth among them), and the program's own test decks of charts in
// depth, drawn face by face.
std::vector<std::filesystem::path> OfficeSuiteAndDepthChartDecks()
{
    const std::filesystem::path slides = testing_support::TestData() / "slides";
    std::vector<std::filesystem::path> decks;
    for (const auto& entry : std::filesystem::directory_iterator(slides / "office-suite"))
        if (entry.path().extension() == ".pptx")
            decks.push_back(entry.path());
    for (const auto& entry : std::filesystem::directory_iterator(slides))
        if (entry.path().extension() == ".pptx" &&
            entry.path().filename().string().rfind("chart-3d-", 0) == 0)
            decks.push_back(entry.path());
    std::sort(decks.begin(), decks.end());
    return decks;
}

} // namespace

int main(int argc, char** argv)
{
    UseHugePagesForHeap(argv); // as the program starts
    KeepFreedMemoryForReuse();
    wxInitializer wx;
    wxInitAllImageHandlers();
    testing_support::TempDir dir;
    std::vector<std::filesystem::path> decks(argv + 1, argv + argc);
    if (decks.empty())
    {
        decks = TemplateDecks(dir);
        for (const auto& deck : ProducerDecks())
            decks.push_back(deck);
        for (const auto& deck : OfficeSuiteAndDepthChartDecks())
            decks.push_back(deck);
    }
    auto app = CPptApplication::Connect();
    const wxSize size(1920, 1080);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    std::vector<double> cold, warm;
    for (const auto& deck : decks)
    {
        auto pres = app->GetPresentations().Open(deck.string(), -1, 0, 0);
        std::vector<double> deckWarm;
        for (int k = 1; k <= pres->GetSlides().GetCount(); ++k)
        {
            auto slide = pres->GetSlides().Item(k);
            CSlideRenderer fresh;
            cairo_t* cr = cairo_create(surface);
            auto start = Clock::now();
            fresh.Draw(cr, slide, size);
            cairo_surface_flush(surface);
            cold.push_back(Millis(start, Clock::now()));
            // Warm: best of three, the machine is shared.
            double best = 1e9;
            for (int run = 0; run < 3; ++run)
            {
                start = Clock::now();
                fresh.Draw(cr, slide, size);
                cairo_surface_flush(surface);
                best = std::min(best, Millis(start, Clock::now()));
            }
            cairo_destroy(cr);
            warm.push_back(best);
            deckWarm.push_back(best);
        }
        std::printf("%-28s %3zu slides: warm median %6.1f ms, 95th %6.1f ms\n",
                    deck.filename().string().c_str(), deckWarm.size(), Percentile(deckWarm, 0.5),
                    Percentile(deckWarm, 0.95));
        pres->Close();
    }
    cairo_surface_destroy(surface);
    std::printf("\n%zu slides at %dx%d\n", warm.size(), size.x, size.y);
    std::printf("cold: median %.1f ms, 95th percentile %.1f ms\n", Percentile(cold, 0.5),
                Percentile(cold, 0.95));
    std::printf("warm: median %.1f ms, 95th percentile %.1f ms (goal 30 and 80)\n",
                Percentile(warm, 0.5), Percentile(warm, 0.95));
    return 0;
}
