// Metafiles drawn in the program (the libraries called in place) and through
// the helper process the program uses: for each EMF or WMF of the decks
// given, its size, the drawing's milliseconds both ways at the size a slide
// of 1920 pixels shows it at full frame, and the helper's peak memory. In
// place, a metafile is drawn only where the helper drew it within its
// limits (a runaway would take this process with it).
//   metafile_bench DECK...
#include "office/drawing/CMetafileHelper.h"
#include "office/drawing/CMetafilePicture.h"
#include "office/package/COpcPackage.h"
#include "tests/support/TestEnvironment.h"

#include <cairo.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double Millis(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

long ChildrenPeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: metafile_bench DECK...\n");
        return 2;
    }
    // The build's helper, as the tests use it.
    setenv("BUNTO_METAFILE_HELPER", (testing_support::BinDir() / "bunto-metafile").c_str(), 0);
    std::printf("%-60s %9s %10s %10s %8s  %s\n", "picture", "bytes", "here ms", "helper ms",
                "peak MB", "helper said");
    double hereTotal = 0, helperTotal = 0;
    int drawn = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::vector<std::pair<std::string, std::string>> pictures;
        try
        {
            COpcPackage package = COpcPackage::Load(argv[i]);
            for (const std::string& name : package.PartNames())
                if (const std::string bytes = package.GetBytes(name);
                    CMetafilePicture::IsMetafile(bytes))
                    pictures.emplace_back(name, bytes);
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
            continue;
        }
        std::string deck = argv[i];
        deck = deck.substr(deck.find_last_of('/') + 1).substr(0, 28);
        for (const auto& [name, bytes] : pictures)
        {
            cairo_surface_t* out = nullptr;
            int halvings = 0;
            double w = 0, h = 0;
            const Clock::time_point a = Clock::now();
            const std::string why = CMetafilePicture::Draw(bytes, 1920, 1080, out, halvings, w, h);
            const Clock::time_point b = Clock::now();
            const long peak = ChildrenPeakMegabytes();
            double here = -1;
            if (out)
            {
                cairo_surface_destroy(out);
                out = nullptr;
                const Clock::time_point c = Clock::now();
                CMetafilePicture::DrawHere(bytes, 1920, 1080, out, halvings, w, h);
                here = Millis(c, Clock::now());
                if (out)
                    cairo_surface_destroy(out);
                hereTotal += here;
                helperTotal += Millis(a, b);
                ++drawn;
            }
            std::printf("%-60s %9zu %10.1f %10.1f %8ld  %s\n", (deck + ":" + name).c_str(),
                        bytes.size(), here, Millis(a, b), peak,
                        why.empty() ? "drawn" : why.c_str());
        }
    }
    if (drawn > 0)
        std::printf("drawn both ways: %d; mean %.1f ms in place, %.1f ms through the helper "
                    "(%.1f ms more a picture)\n",
                    drawn, hereTotal / drawn, helperTotal / drawn,
                    (helperTotal - hereTotal) / drawn);
    return 0;
}
