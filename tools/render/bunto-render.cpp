// bunto-render DECK FOLDER [--width N] [--time]: writes slide k of DECK as
// FOLDER/k.png (k from 1), N pixels wide (960 unless given) and as high as
// the slide's proportions make it, drawn by the renderer the slide show uses.
// --time prints the milliseconds spent opening the deck, then per slide those
// spent decoding its pictures and drawing it, and, apart, writing its PNG
// (compressing it costs more than drawing and says nothing of the show).
// A slide whose drawing ran out of time (and so left shapes out), and what
// the renderer could not show, are named on the standard error.
#include "office/package/COfficeLog.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CSlideRenderer.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>

namespace
{

int Usage()
{
    std::cerr << "usage: bunto-render DECK FOLDER [--width N] [--time]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string deck, folder;
    int width = 960;
    bool timed = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (arg == "--time")
            timed = true;
        else if (arg == "--width" && i + 1 < argc)
        {
            try
            {
                width = std::stoi(argv[++i]);
            }
            catch (const std::exception&)
            {
                return Usage();
            }
            if (width < 1 || width > 20000)
                return Usage();
        }
        else if (deck.empty())
            deck = arg;
        else if (folder.empty())
            folder = arg;
        else
            return Usage();
    }
    if (deck.empty() || folder.empty())
        return Usage();

    // What the renderer leaves out of the deck (a picture it cannot show) is
    // said beside the tool's own complaints.
    COfficeLog::SetSink([](const std::string& line)
                        { std::cerr << "bunto-render: " << line << "\n"; });
    using Clock = std::chrono::steady_clock;
    auto milliseconds = [](Clock::time_point from, Clock::time_point to)
    { return std::chrono::duration<double, std::milli>(to - from).count(); };
    std::cout << std::fixed << std::setprecision(1);
    const Clock::time_point opening = Clock::now();
    std::shared_ptr<CPptApplication> app = CPptApplication::Connect();
    std::shared_ptr<CPptPresentation> presentation;
    try
    {
        presentation =
            app->GetPresentations().Open(std::filesystem::absolute(deck).string(), -1, 0, 0);
    }
    catch (const std::exception& e)
    {
        std::cerr << "bunto-render: cannot open " << deck << ": " << e.what() << "\n";
        return 1;
    }
    if (timed)
        std::cout << "open: " << milliseconds(opening, Clock::now()) << " ms\n";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const double slideWidth = presentation->GetSlideWidth();
    const double slideHeight = presentation->GetSlideHeight();
    const int height = std::max(1, static_cast<int>(std::lround(width * slideHeight / slideWidth)));
    // Like pdftoppm with -scale-to-y -1, the picture takes the page's height
    // rounded up; the part past the page stays white.
    const int pictureHeight =
        std::max(height, static_cast<int>(std::ceil(width * slideHeight / slideWidth - 1e-6)));
    CSlideRenderer renderer;
    CPptSlides slides = presentation->GetSlides();
    int failed = 0;
    for (int k = 1; k <= slides.GetCount(); ++k)
    {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, pictureHeight);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        const double decodedBefore = renderer.DecodingMilliseconds();
        const Clock::time_point drawing = Clock::now();
        renderer.Draw(cr, slides.Item(k), wxSize(width, height));
        // Said apart, so a comparison of slides sees a slide drawn in part.
        if (renderer.LeftOut() > 0)
            std::cerr << "bunto-render: slide " << k << " drawn without its last "
                      << renderer.LeftOut() << " shapes, which took too long\n";
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const Clock::time_point writing = Clock::now();
        const std::string out =
            (std::filesystem::path(folder) / (std::to_string(k) + ".png")).string();
        if (cairo_surface_write_to_png(surface, out.c_str()) != CAIRO_STATUS_SUCCESS)
        {
            std::cerr << "bunto-render: cannot write " << out << "\n";
            ++failed;
        }
        if (timed)
        {
            const double decoding = renderer.DecodingMilliseconds() - decodedBefore;
            std::cout << "slide " << k << ": decode " << decoding << " ms, draw "
                      << milliseconds(drawing, writing) - decoding << " ms (write "
                      << milliseconds(writing, Clock::now()) << " ms)\n";
        }
        cairo_surface_destroy(surface);
    }
    presentation->Close();
    app->Quit();
    return failed ? 1 : 0;
}
