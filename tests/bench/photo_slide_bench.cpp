// Slides of phone photos, drawn cold as the show first draws them: a deck of
// slides with two 4000 x 3000 photos each, made here (photo-like JPEGs:
// soft light, texture and grain, compressed as a phone does), side by side,
// and a last slide whose two photos (kept at full colour, as a camera's
// finest setting does) are each about as wide as the slide; drawn by a
// fresh renderer at 1920 and at 960 wide on one core. Beside each slide's
// decoding and drawing stands libjpeg-turbo's own decoding of the same
// photos at full size, in the same run, and their ratio (goal: 1.5 or less).
//   photo_slide_bench [SLIDES]
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CSlideRenderer.h"
#include "tests/support/TestEnvironment.h"

#include <cairo.h>
#include <turbojpeg.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double Millis(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A photo-like picture: broad soft light, a textured middle and per-pixel
// grain, so it compresses to the megabytes a phone's photo takes.
std::string PhotoJpeg(int width, int height, unsigned seed, int subsampling = TJSAMP_420)
{
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    unsigned state = seed * 2654435761u + 1;
    const double phase = seed * 0.7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            state = state * 1664525u + 1013904223u;
            const double u = double(x) / width, v = double(y) / height;
            const double light = 0.5 + 0.35 * std::sin(3 * u + phase) * std::cos(2 * v - phase);
            const double texture = 0.08 * std::sin(x * 0.05 + std::sin(y * 0.03) * 4) +
                                   0.05 * std::sin((x + y) * 0.21);
            const double grain = ((state >> 24) - 128) / 128.0 * 0.02;
            const double level = std::clamp(light + texture + grain, 0.0, 1.0);
            unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(255 * std::pow(level, 0.9));
            p[1] = static_cast<unsigned char>(255 * level * (0.8 + 0.2 * v));
            p[2] = static_cast<unsigned char>(255 * std::pow(level, 1.3) * (0.7 + 0.3 * u));
        }
    tjhandle codec = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(codec, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, subsampling, 90, 0);
    std::string bytes(reinterpret_cast<char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(codec);
    return bytes;
}

// libjpeg-turbo's decoding of `jpeg` at full size, best of three.
double FullDecodeMillis(const std::string& jpeg)
{
    tjhandle codec = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colours = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
    tjDecompressHeader3(codec, data, jpeg.size(), &width, &height, &subsampling, &colours);
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        const auto start = Clock::now();
        tjDecompress2(codec, data, jpeg.size(), pixels.data(), width, 0, height, TJPF_BGRA, 0);
        best = std::min(best, Millis(start, Clock::now()));
    }
    tjDestroy(codec);
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    const int slides = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    testing_support::TempDir dir;
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    std::vector<std::vector<std::string>> photos(slides + 1);
    size_t bytes = 0;
    for (int k = 0; k <= slides; ++k)
    {
        const bool wide = k == slides;
        auto slide = pres->GetSlides().Add(k + 1, 12);
        for (int i = 0; i < 2; ++i)
        {
            photos[k].push_back(
                PhotoJpeg(4000, 3000, unsigned(2 * k + i + 1), wide ? TJSAMP_444 : TJSAMP_420));
            bytes += photos[k].back().size();
            const std::string file =
                (dir / ("photo" + std::to_string(2 * k + i) + ".jpg")).string();
            std::ofstream(file, std::ios::binary) << photos[k].back();
            if (wide) // overlapping, each as wide as the slide but a margin
                slide->GetShapes().AddPicture(file, 0, -1, 10 + i * 20, 7 + i * 15, 700, 525);
            else // side by side, as a teacher lays them
                slide->GetShapes().AddPicture(file, 0, -1, 20 + i * 350, 120, 330, 247.5);
        }
    }
    const std::string deck = (dir / "photos.pptx").string();
    pres->SaveAs(deck);
    pres->Close();
    std::printf("%d slides of two 4000 x 3000 photos side by side and one of two as wide as the "
                "slide at full colour (%.1f MB of JPEG), cold, one core\n\n",
                slides, bytes / 1e6);

    auto opened = app->GetPresentations().Open(deck, -1, 0, 0);
    for (const int width : {1920, 960})
    {
        const int height = width * 9 / 16;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        // Painted black first, untimed, as the show paints its slide's.
        cairo_t* black = cairo_create(surface);
        cairo_paint(black);
        cairo_destroy(black);
        std::printf("at %d x %d:\n", width, height);
        double worst = 0;
        for (int k = 1; k <= slides + 1; ++k)
        {
            double turbo = 0;
            for (const std::string& photo : photos[k - 1])
                turbo += FullDecodeMillis(photo);
            CSlideRenderer fresh;
            cairo_t* cr = cairo_create(surface);
            const auto start = Clock::now();
            fresh.Draw(cr, opened->GetSlides().Item(k), wxSize(width, height));
            cairo_surface_flush(surface);
            const double drawn = Millis(start, Clock::now());
            cairo_destroy(cr);
            worst = std::max(worst, drawn / turbo);
            std::printf("  slide %d: decode %6.1f ms, decode and draw %6.1f ms; libjpeg-turbo "
                        "full-size decode %6.1f ms; ratio %.2f\n",
                        k, fresh.DecodingMilliseconds(), drawn, turbo, drawn / turbo);
        }
        std::printf("  worst ratio %.2f (goal 1.5 or less)\n\n", worst);
        cairo_surface_destroy(surface);
    }
    opened->Close();
    return 0;
}
