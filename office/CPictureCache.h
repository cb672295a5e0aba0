#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <utility>

class CPptPackage;

// Decoded pictures of the open presentations, by package and part, decoded
// once. A picture whose header claims more pixels than a screen can show is
// refused before it is decoded; one that cannot be decoded is left out with
// one line in the log and not tried again.
class CPictureCache
{
public:
    CPictureCache() = default;
    CPictureCache(const CPictureCache&) = delete;
    CPictureCache& operator=(const CPictureCache&) = delete;
    ~CPictureCache();

    // The picture of `part` (PNG, JPEG, GIF or BMP) as an ARGB32 surface
    // owned by the cache until Clear(); null when it cannot be shown.
    cairo_surface_t* Surface(CPptPackage& package, const std::string& part);
    // Forgets every picture (a presentation was closed or reloaded).
    void Clear();

private:
    std::map<std::pair<const CPptPackage*, std::string>, cairo_surface_t*> m_surfaces;
};
