#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

// The metafile libraries were not written for hostile files: one can take
// minutes or gigabytes, or crash. So a metafile is drawn in a process of
// its own, bunto-metafile (beside the program's executable), held to a
// processor time, a wall-clock time and a memory size; it hands back the
// drawn pixels through a socket. A drawing stopped by a limit, or a helper
// that dies, costs only that picture. The helper is kept for the pictures
// that follow while it draws them well.
class CMetafileHelper
{
public:
    // Far above what the corpus's metafiles take (the costliest about a
    // fifth of a second and 100 MB), far below what would stall a slide:
    // the processor time the helper may spend, and the time it may wait
    // without working. The wall-clock time is a last stop only, far longer,
    // so that a picture is not lost to a busy machine (with four programs'
    // work on its core a drawing takes five times its processor time).
    static constexpr int kCpuSeconds = 2;
    static constexpr double kIdleSeconds = 2;
    static constexpr double kWallSeconds = 30;
    // Resident memory, checked as the helper works; past it the helper is
    // stopped. Where the build allows, the helper's address space is held
    // to kMaxAddressSpace as well, so a huge request fails at once.
    static constexpr long long kMaxResident = 480LL << 20;
    static constexpr long long kMaxAddressSpace = 1LL << 30;

    // The helper program: BUNTO_METAFILE_HELPER when set (tests, whose
    // programs stand elsewhere), else bunto-metafile beside the running
    // executable.
    static std::string Path();
    // As CMetafilePicture::Draw, run in the helper.
    static std::string Draw(std::string_view bytes, double wantedWidth, double wantedHeight,
                            cairo_surface_t*& out, int& halvings, double& widthPt,
                            double& heightPt);
    // The helper's side: reads requests from `in`, draws each under the
    // limits and writes its answer to `out`, until the program closes the
    // socket. The status to exit with.
    static int Serve(int in, int out);
};
