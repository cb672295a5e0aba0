/*
 * Owns one cairo reference per cached surface and drops them all in Clear(), which the destructor
 * also runs.
 */
#include "office/CPictureCache.h"

CPictureCache::~CPictureCache()
{
    Clear();
}

cairo_surface_t* CPictureCache::Surface(CPptPackage&, const std::string&)
{
    return nullptr; // FIXME: stub until pictures are decoded
}

void CPictureCache::Clear()
{
    for (auto& [key, surface] : m_surfaces)
        if (surface)
            cairo_surface_destroy(surface);
    m_surfaces.clear();
}
