/*
 * Decodes the first picture of a TIFF held in memory into a cairo surface, or reads just its size.
 * Size and Decode each put a Source on the stack and pass its address to libtiff, whose callbacks
 * then share its read position and its first error text. The handle keeps that address, so the
 * Source must outlive it; declaring it before the handle ensures this. Decode checks the size
 * before it allocates, lets libtiff write into the surface, then reorders each pixel in place.
 */
#include "office/drawing/CTiffPicture.h"

#include "office/drawing/CPictureCache.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

// The file in memory, and the first complaint libtiff made of it.
struct Source
{
    std::string_view bytes;
    size_t at = 0;
    std::string why;
};

int Complaint(TIFF*, void* source, const char*, const char* format, va_list args)
{
    auto* s = static_cast<Source*>(source);
    // Later messages are dropped, so the reason given is the first error; vsnprintf cuts it at 199
    // characters.
    if (s->why.empty())
    {
        char line[200];
        std::vsnprintf(line, sizeof line, format, args);
        s->why = line;
    }
    // Nonzero tells libtiff the message is dealt with, so its global handler does not print it
    // too.
    return 1;
}

int Ignored(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

tmsize_t Read(thandle_t source, void* into, tmsize_t size)
{
    auto* s = static_cast<Source*>(source);
    // Seek may leave the position past the end; the min then gives 0 bytes left instead of an
    // unsigned wrap to a huge count.
    const size_t left = s->bytes.size() - std::min(s->at, s->bytes.size());
    const size_t n = std::min(left, static_cast<size_t>(std::max<tmsize_t>(size, 0)));
    std::memcpy(into, s->bytes.data() + s->at, n);
    s->at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t Write(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t Seek(thandle_t source, toff_t offset, int whence)
{
    auto* s = static_cast<Source*>(source);
    const uint64_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->bytes.size() : 0;
    // toff_t is unsigned, so a sum that would wrap is refused with -1, libtiff's sign of a failed
    // seek.
    if (offset > UINT64_MAX - base)
        return static_cast<toff_t>(-1);
    s->at = static_cast<size_t>(std::min<uint64_t>(base + offset, SIZE_MAX));
    return static_cast<toff_t>(base + offset);
}

int Close(thandle_t)
{
    return 0;
}

toff_t FileSize(thandle_t source)
{
    return static_cast<Source*>(source)->bytes.size();
}

using Tiff = std::unique_ptr<TIFF, void (*)(TIFF*)>;

Tiff Open(Source& source)
{
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Complaint, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Ignored, &source);
    // No one allocation past the largest picture decoded.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), CPictureCache::kMaxPixels * 4);
    // The "m" turns memory mapping off, which is why the map and unmap callbacks can be null.
    return Tiff(TIFFClientOpenExt("picture", "rm", &source, Read, Write, Seek, Close, FileSize,
                                  nullptr, nullptr, options.get()),
                TIFFClose);
}

bool SizeOf(TIFF* tiff, long long& width, long long& height)
{
    uint32_t w = 0, h = 0;
    // A failed Open arrives here as a null handle, so neither caller tests for it.
    if (!tiff || !TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h))
        return false;
    width = w;
    height = h;
    return true;
}

} // namespace

bool CTiffPicture::IsTiff(std::string_view bytes)
{
    // The length 4 is spelled out because the signatures hold a NUL, where a plain conversion
    // would stop: "MM\0*" would shrink to "MM".
    return bytes.size() > 8 && (bytes.substr(0, 4) == std::string_view("II*\0", 4) ||
                                bytes.substr(0, 4) == std::string_view("MM\0*", 4));
}

bool CTiffPicture::Size(std::string_view bytes, long long& width, long long& height)
{
    Source source{bytes, 0, {}};
    Tiff tiff = Open(source);
    return SizeOf(tiff.get(), width, height);
}

std::string CTiffPicture::Decode(std::string_view bytes, cairo_surface_t*& out)
{
    out = nullptr;
    Source source{bytes, 0, {}};
    Tiff tiff = Open(source);
    long long width = 0, height = 0;
    if (!SizeOf(tiff.get(), width, height) || width <= 0 || height <= 0 ||
        width > CPictureCache::kMaxSide || height > CPictureCache::kMaxSide)
        return "cannot be decoded: " + source.why;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)),
        cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return "no memory for " + std::to_string(width) + " x " + std::to_string(height);
    // Read as R, G, B, A bytes, premultiplied, into the surface itself: its
    // rows are its width's four bytes a pixel.
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface.get()));
    // The final 0 asks libtiff to carry on after a read error, so damage in one part need not lose
    // the whole picture.
    if (!TIFFReadRGBAImageOriented(tiff.get(), uint32_t(width), uint32_t(height), pixels,
                                   ORIENTATION_TOPLEFT, 0))
        return "cannot be decoded: " + source.why;
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
    {
        // Red and blue change places while alpha and green stay: 0xFF332211 (red 0x11, blue 0x33)
        // becomes 0xFF112233, cairo's ARGB32 order.
        const uint32_t abgr = pixels[i];
        pixels[i] = (abgr & 0xFF00FF00) | ((abgr & 0xFF) << 16) | ((abgr >> 16) & 0xFF);
    }
    // Cairo has to be told of pixels written behind its back, or it may go on using stale copies.
    cairo_surface_mark_dirty(surface.get());
    // Ownership passes to the caller, who must destroy the surface; on the earlier returns it is
    // freed here and `out` stays null.
    out = surface.release();
    return {};
}
