#pragma once

#include <cairo.h>
#include <pugixml.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class COpcPackage;

// Decoded pictures of the open presentations, by package and part, decoded
// once. A picture whose header claims more pixels than a screen can show is
// refused before it is decoded; one that cannot be decoded is left out with
// one line in the log and not tried again.
class CPictureCache
{
public:
    // The largest picture decoded: twice the widest screen on a side, and
    // 64 Mpixel (256 MB decoded), which still takes a 50-megapixel photo.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;

    CPictureCache() = default;
    CPictureCache(const CPictureCache&) = delete;
    CPictureCache& operator=(const CPictureCache&) = delete;
    ~CPictureCache();

    // The picture of `part` (PNG, JPEG, GIF or BMP) as an ARGB32 surface
    // owned by the cache until Clear(); null when it cannot be shown.
    cairo_surface_t* Surface(COpcPackage& package, const std::string& part);
    // The picture an a:blip of `part` shows: its r:embed, or, when that is an
    // SVG, EMF or WMF, the PNG the file keeps beside it (the blip's other
    // embeds); null, with one line in the log, when there is none.
    cairo_surface_t* Blip(COpcPackage& package, const std::string& part, pugi::xml_node blip);
    // `picture` halved as often as drawing it at `scale` of its size allows
    // (so the scale left is 0.5 or more and a short filter samples it well);
    // `picture` itself when scale is 0.5 or more.
    cairo_surface_t* Reduced(cairo_surface_t* picture, double scale);
    // A surface `make` makes from `picture` (recoloured, ...), made once per
    // `key` and kept until Clear(); `make` may return null.
    cairo_surface_t* Derived(cairo_surface_t* picture, const std::string& key,
                             const std::function<cairo_surface_t*(cairo_surface_t*)>& make);
    // The size of a picture of this cache in points, at the resolution its
    // file states (96 pixels per inch when it states none).
    static void SizeInPoints(cairo_surface_t* picture, double& width, double& height);
    // Forgets every picture (a presentation was closed or reloaded).
    void Clear();
    // Milliseconds spent decoding pictures and making their derived
    // surfaces since the cache was made, for timing a drawing.
    double DecodingMilliseconds() const { return m_decodingMs; }
    // The file a package was read from, named by the log lines of its
    // pictures that cannot be shown.
    void NameFile(const COpcPackage& package, const std::string& fileName);

private:
    // " of FILE" for the log, or nothing when the file is not known.
    std::string OfFile(const COpcPackage& package) const;

    cairo_surface_t* SurfaceLocked(COpcPackage& package, const std::string& part);

    std::map<std::pair<const COpcPackage*, std::string>, cairo_surface_t*> m_surfaces;
    std::map<std::pair<cairo_surface_t*, std::string>, cairo_surface_t*> m_derived;
    std::map<const COpcPackage*, std::string> m_fileNames;
    // The show may draw the next slide while the current one is drawn.
    std::recursive_mutex m_lock;
    double m_decodingMs = 0;
};
