#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

// Metafile pictures (EMF, EMF+ and WMF), which pasted drawings and the
// previews of embedded objects carry, drawn into an image through the
// system's metafile libraries: an EMF or EMF+ is turned into SVG by
// libemf2svg, a WMF by libwmf's SVG device, and the SVG drawn by librsvg on
// cairo. Before a library sees a file, its records are walked: one that
// lies about its size, or more of them than a picture needs, and the file
// is refused, as a picture that cannot be decoded is. The libraries then
// work in a helper process under limits of time and memory
// (CMetafileHelper).
class CMetafilePicture
{
public:
    // The longest side a metafile is drawn at when drawn at full size: its
    // "pixels" are only as fine as this, halved for smaller drawings.
    static constexpr int kFullSide = 4096;
    // More than a picture of any deck seen holds; past them the libraries'
    // work would stall the show (50,000 shapes take about a second to draw).
    // The SVG made of a metafile is held to the same size.
    static constexpr size_t kMaxBytes = size_t(32) << 20;
    static constexpr size_t kMaxRecords = 50000;
    // The points of lines and shapes, all together: each takes the SVG a
    // dozen bytes or more, so more than these make an SVG past kMaxBytes,
    // and would be refused only after the library had built it.
    static constexpr long long kMaxPoints = 2'000'000;
    // The pixels of the bitmaps within, all together (a 24-megapixel
    // photo): the libraries unpack each whole and pass it on as PNG, in
    // several copies at once.
    static constexpr long long kMaxBitmapPixels = 24LL << 20;

    // Whether `bytes` begin as an EMF or a WMF does.
    static bool IsMetafile(std::string_view bytes);
    // Why `bytes` cannot be drawn, or empty when `out` holds the picture
    // drawn at kFullSide halved `halvings` times (the fewest that leave it
    // at least half of `wantedWidth` x `wantedHeight` pixels, the whole
    // picture's size where it is drawn; at full size when those are 0),
    // with its size in points.
    static std::string Draw(std::string_view bytes, double wantedWidth, double wantedHeight,
                            cairo_surface_t*& out, int& halvings, double& widthPt,
                            double& heightPt);
    // The same, drawn by the libraries in this process: the helper's work.
    static std::string DrawHere(std::string_view bytes, double wantedWidth, double wantedHeight,
                                cairo_surface_t*& out, int& halvings, double& widthPt,
                                double& heightPt);
};
