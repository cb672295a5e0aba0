// Metafiles drawn in the program (the libraries called in place) and through
// the helper process the program uses: for each EMF or WMF of the decks
// given, its size, the drawing's milliseconds both ways (and the processor
// time, the helper's with the program's) at the size a slide of 1920 pixels
// shows it at full frame, and the helpers' peak memory so far. In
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
#include <ctime>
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

// Processor time, which a busy machine does not stretch: this thread's, and
// the helpers' waited for.
double ThreadMillis()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

double ChildrenMillis()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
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
    std::printf("%-60s %9s %8s %8s %8s %8s %7s  %s\n", "picture", "bytes", "here ms", "cpu ms",
                "helper", "cpu ms", "peak MB", "helper said");
    double hereTotal = 0, helperTotal = 0, hereCpu = 0, helperCpu = 0;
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
            const double cpu0 = ThreadMillis() + ChildrenMillis();
            const Clock::time_point a = Clock::now();
            const std::string why = CMetafilePicture::Draw(bytes, 1920, 1080, out, halvings, w, h);
            const Clock::time_point b = Clock::now();
            const double helperMs = ThreadMillis() + ChildrenMillis() - cpu0;
            double hereMs = -1;
            const long peak = ChildrenPeakMegabytes();
            double here = -1;
            if (out)
            {
                cairo_surface_destroy(out);
                out = nullptr;
                const double cpu1 = ThreadMillis();
                const Clock::time_point c = Clock::now();
                CMetafilePicture::DrawHere(bytes, 1920, 1080, out, halvings, w, h);
                here = Millis(c, Clock::now());
                hereMs = ThreadMillis() - cpu1;
                hereCpu += hereMs;
                helperCpu += helperMs;
                if (out)
                    cairo_surface_destroy(out);
                hereTotal += here;
                helperTotal += Millis(a, b);
                ++drawn;
            }
            std::printf("%-60s %9zu %8.1f %8.1f %8.1f %8.1f %7ld  %s\n",
                        (deck + ":" + name).c_str(), bytes.size(), here, hereMs, Millis(a, b),
                        helperMs, peak, why.empty() ? "drawn" : why.c_str());
        }
    }
    if (drawn > 0)
        std::printf("drawn both ways: %d; mean %.1f ms (%.1f ms of processor time) in place, "
                    "%.1f ms (%.1f ms) through the helper\n",
                    drawn, hereTotal / drawn, hereCpu / drawn, helperTotal / drawn,
                    helperCpu / drawn);
    return 0;
}
