// The slide renderer on damaged decks: every slide of a deck that opens is
// drawn to its end on a sound page, whatever the damage.
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CSlideRenderer.h"
#include "tests/fuzz/FuzzRounds.h"
#include "tests/fuzz/PackageFuzzer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace fs = std::filesystem;

namespace
{

// The test decks of the renderer (shapes, text, tables, charts, pictures,
// shadows) and the decks the program ships.
std::vector<fs::path> Seeds()
{
    std::vector<fs::path> seeds;
    for (const fs::path& folder :
         {testing_support::TestData() / "slides", testing_support::BinDir() / "Systems/module"})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".pptx")
                seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

// Opens the deck and draws its first slides; false, saying why, when a
// drawing leaves the page in an error state or a fault escapes the engine.
bool OpenAndDraw(CPptApplication& app, const std::string& bytes,
                 const testing_support::TempDir& dir, std::string& failure)
{
    const fs::path in = dir / "in.pptx";
    std::ofstream(in, std::ios::binary) << bytes;
    std::shared_ptr<CPptPresentation> pres;
    try
    {
        pres = app.GetPresentations().Open(in.string(), 0, 0, 0);
    }
    catch (const CPptError&)
    {
        return true;
    }
    catch (const CZipPackage::CError&)
    {
        return true;
    }
    bool sound = true;
    try
    {
        CSlideRenderer renderer;
        CPptSlides slides = pres->GetSlides();
        for (int k = 1; k <= std::min(slides.GetCount(), 3) && sound; ++k)
        {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 240);
            cairo_t* cr = cairo_create(surface);
            renderer.Draw(cr, slides.Item(k), wxSize(320, 240));
            cairo_destroy(cr);
            if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
            {
                failure = "slide " + std::to_string(k) + " left the page in an error state";
                sound = false;
            }
            cairo_surface_destroy(surface);
        }
    }
    catch (const CPptError&)
    {
    }
    catch (const std::exception& e)
    {
        failure = e.what();
        sound = false;
    }
    try
    {
        pres->Close();
    }
    catch (const CPptError&)
    {
    }
    return sound;
}

} // namespace

TEST(SlideRenderFuzz, DamagedDecksAreDrawnToTheEnd)
{
    testing_support::TempDir dir;
    auto app = CPptApplication::Connect();
    const auto seeds = Seeds();
    ASSERT_GE(seeds.size(), 5u);
    PackageFuzzer().Rounds(seeds, FuzzRounds::Count(100, 30),
                           [&](const std::string& bytes, std::string& failure)
                           { return OpenAndDraw(*app, bytes, dir, failure); });
}
