#include "office/drawing/CMetafilePicture.h"

#include "office/drawing/CMetafileHelper.h"
#include "office/drawing/CPictureCache.h"

#include <emf2svg.h>
#include <librsvg/rsvg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <stb/stb_image.h>
#include <uemf.h>
#include <uemf_safe.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

uint32_t Le32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

unsigned Le16(const unsigned char* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

int32_t SignedLe32(const unsigned char* p)
{
    return static_cast<int32_t>(Le32(p));
}

int16_t SignedLe16(const unsigned char* p)
{
    return static_cast<int16_t>(Le16(p));
}

bool IsEmf(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return bytes.size() >= 88 && Le32(p) == 1 && std::memcmp(p + 40, " EMF", 4) == 0;
}

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

bool IsWmf(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 22 && Le32(p) == kPlaceableKey)
    {
        p += 22;
        if (bytes.size() < 22 + 18)
            return false;
    }
    else if (bytes.size() < 18)
        return false;
    const unsigned type = Le16(p), words = Le16(p + 2), version = Le16(p + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

constexpr long long kUntrusted = 1LL << 62;

// The pixels the bitmap whose header starts `bmi` bytes into `record` (and
// whose pixels, when they are a whole PNG or JPEG file, start `bits` bytes
// in) claims, which the libraries unpack whole however few bytes it takes
// in the file; kUntrusted past a side a screen shows.
long long BitmapPixels(std::string_view record, size_t bmi, size_t bits = 0, size_t bitsLength = 0)
{
    const auto* p = reinterpret_cast<const unsigned char*>(record.data());
    if (bmi > record.size() || record.size() - bmi < 12)
        return 0; // no bitmap here
    long long width = 0, height = 0;
    unsigned compression = 0;
    if (Le32(p + bmi) == 12)
    {
        width = Le16(p + bmi + 4);
        height = Le16(p + bmi + 6);
    }
    else if (record.size() - bmi >= 40)
    {
        width = std::llabs(SignedLe32(p + bmi + 4));
        height = std::llabs(SignedLe32(p + bmi + 8));
        compression = Le32(p + bmi + 16);
    }
    if (compression == 4 || compression == 5) // a JPEG or PNG file within
    {
        int w = 0, h = 0, channels = 0;
        if (bits > record.size() || bitsLength > record.size() - bits || bitsLength > INT32_MAX ||
            !stbi_info_from_memory(p + bits, static_cast<int>(bitsLength), &w, &h, &channels))
            return kUntrusted;
        width = std::max<long long>(width, w);
        height = std::max<long long>(height, h);
    }
    return width > CPictureCache::kMaxSide || height > CPictureCache::kMaxSide ? kUntrusted
                                                                               : width * height;
}

// The pixels the bitmaps of an EMF record claim. The records that carry
// one, with where in them its header's offset stands.
long long EmfBitmapPixels(std::string_view record, uint32_t type)
{
    static const std::pair<uint32_t, size_t> kBitmaps[] = {{76, 84},  {77, 84}, {78, 84}, {78, 112},
                                                           {79, 96},  {80, 48}, {81, 48}, {114, 84},
                                                           {116, 84}, {93, 16}, {94, 16}};
    const auto* p = reinterpret_cast<const unsigned char*>(record.data());
    long long pixels = 0;
    for (const auto& [kind, at] : kBitmaps)
        if (kind == type && at + 16 <= record.size() && Le32(p + at + 4) > 0)
            pixels =
                std::min(kUntrusted, pixels + BitmapPixels(record, Le32(p + at), Le32(p + at + 8),
                                                           Le32(p + at + 12)));
    return pixels;
}

// The same for a WMF record: where its bitmap's header starts.
long long WmfBitmapPixels(std::string_view record, unsigned function)
{
    static const std::pair<unsigned, size_t> kBitmaps[] = {
        {0x0940, 22}, {0x0B41, 26}, {0x0F43, 28}, {0x0D33, 24}, {0x0142, 10}};
    for (const auto& [kind, at] : kBitmaps)
        if (kind == function)
            return BitmapPixels(record, at);
    return 0;
}

// Why the records of an EMF cannot be trusted, or empty; `length` is where
// its end record ends.
std::string WalkEmf(std::string_view bytes, size_t& length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t at = 0, records = 0;
    long long pixels = 0;
    while (at + 8 <= n)
    {
        const uint32_t type = Le32(p + at), size = Le32(p + at + 4);
        if (size < 8 || size % 4 || size > n - at)
            return "has a record that lies about its size";
        if (type < 1 || type > U_EMR_MAX)
            return "has a record of no known kind";
        // The library reads each record's counts and offsets as they stand.
        if (!U_emf_record_safe(bytes.data() + at))
            return "has a record that does not hold what it claims";
        if (++records > CMetafilePicture::kMaxRecords)
            return "has more records than a picture needs";
        // The bitmaps of all records together.
        pixels = std::min(kUntrusted, pixels + EmfBitmapPixels(bytes.substr(at, size), type));
        if (pixels > CMetafilePicture::kMaxBitmapPixels)
            return "holds bitmaps larger than a picture needs";
        at += size;
        if (type == 14) // EMR_EOF
        {
            length = at;
            return {};
        }
    }
    return "ends before its last record";
}

std::string WalkWmf(std::string_view bytes, size_t& length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t at = Le32(p) == kPlaceableKey ? 22 : 0;
    at += 18;
    size_t records = 0;
    long long pixels = 0;
    while (at + 6 <= n)
    {
        const uint64_t size = uint64_t(Le32(p + at)) * 2;
        const unsigned function = Le16(p + at + 4);
        if (size < 6 || size > n - at)
            return "has a record that lies about its size";
        if (++records > CMetafilePicture::kMaxRecords)
            return "has more records than a picture needs";
        pixels = std::min(kUntrusted, pixels + WmfBitmapPixels(bytes.substr(at, size), function));
        if (pixels > CMetafilePicture::kMaxBitmapPixels)
            return "holds bitmaps larger than a picture needs";
        at += size;
        if (function == 0) // the end record
        {
            length = at;
            return {};
        }
    }
    return "ends before its last record";
}

// The SVG of an EMF or EMF+ picture, empty when the library makes none.
std::string EmfSvg(std::string_view bytes)
{
    generatorOptions options{};
    char noNameSpace[] = "";
    options.nameSpace = noNameSpace;
    options.emfplus = true;
    options.svgDelimiter = true;
    std::string copy(bytes); // the library takes the bytes as writable
    char* out = nullptr;
    size_t length = 0;
    const int done = emf2svg(copy.data(), copy.size(), &out, &length, &options);
    std::string svg = done && out ? std::string(out, length) : std::string();
    std::free(out);
    return svg;
}

// The SVG of a WMF picture at 72 pixels to the inch (its pixels are
// points), empty when the library makes none.
std::string WmfSvg(std::string_view bytes)
{
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None)
    {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    std::string copy(bytes);
    std::string svg;
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()),
                     static_cast<long>(copy.size())) == wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None)
    {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->bbox = bbox;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        unsigned int width = 0, height = 0;
        // At any other resolution the device scales pictures within it twice.
        wmf_display_size(api, &width, &height, 72, 72);
        device->width = width;
        device->height = height;
        device->out = wmf_stream_create(api, nullptr);
        const wmf_error_t played = wmf_play(api, 0, &bbox);
        char* text = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api, device->out, &text, &length);
        if (text)
        {
            if (played == wmf_E_None)
                svg.assign(text, length);
            wmf_free(api, text);
        }
        // The device names no namespaces, which an SVG reader needs.
        const size_t root = svg.find("<svg ");
        if (root != std::string::npos)
            svg.insert(root + 5, "xmlns=\"http://www.w3.org/2000/svg\" "
                                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ");
    }
    wmf_api_destroy(api);
    return svg;
}

// The size an EMF's header states in points (its frame, in hundredths of
// a millimetre); false when it states nothing likely.
bool EmfPoints(std::string_view bytes, double& width, double& height)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    width = (double(SignedLe32(p + 32)) - SignedLe32(p + 24)) / 2540 * 72;
    height = (double(SignedLe32(p + 36)) - SignedLe32(p + 28)) / 2540 * 72;
    return width >= 1 && height >= 1 && width <= 1e5 && height <= 1e5;
}

// The same for a WMF with the header that states its size.
bool WmfPoints(std::string_view bytes, double& width, double& height)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (Le32(p) != kPlaceableKey || Le16(p + 14) == 0)
        return false;
    const double inch = Le16(p + 14);
    width = std::fabs(double(SignedLe16(p + 10)) - SignedLe16(p + 6)) / inch * 72;
    height = std::fabs(double(SignedLe16(p + 12)) - SignedLe16(p + 8)) / inch * 72;
    return width >= 1 && height >= 1;
}

// Why `bytes` are refused before a library sees them, or empty; `bytes`
// then end where the metafile's end record does.
std::string Refusal(std::string_view& bytes)
{
    if (bytes.size() > CMetafilePicture::kMaxBytes)
        return "is a metafile larger than a picture needs";
    if (!CMetafilePicture::IsMetafile(bytes))
        return "is not a metafile";
    size_t length = 0;
    const std::string why = IsEmf(bytes) ? WalkEmf(bytes, length) : WalkWmf(bytes, length);
    if (!why.empty())
        return "is a metafile that " + why;
    bytes = bytes.substr(0, length);
    return {};
}

} // namespace

bool CMetafilePicture::IsMetafile(std::string_view bytes)
{
    return IsEmf(bytes) || IsWmf(bytes);
}

std::string CMetafilePicture::Draw(std::string_view bytes, double wantedWidth, double wantedHeight,
                                   cairo_surface_t*& out, int& halvings, double& widthPt,
                                   double& heightPt)
{
    out = nullptr;
    halvings = 0;
    // Refused here, before a process is started for it.
    if (const std::string why = Refusal(bytes); !why.empty())
        return why;
    return CMetafileHelper::Draw(bytes, wantedWidth, wantedHeight, out, halvings, widthPt,
                                 heightPt);
}

std::string CMetafilePicture::DrawHere(std::string_view bytes, double wantedWidth,
                                       double wantedHeight, cairo_surface_t*& out, int& halvings,
                                       double& widthPt, double& heightPt)
{
    out = nullptr;
    halvings = 0;
    if (const std::string why = Refusal(bytes); !why.empty())
        return why;
    const bool emf = IsEmf(bytes);
    const std::string svg = emf ? EmfSvg(bytes) : WmfSvg(bytes);
    if (svg.empty())
        return "is a metafile its library cannot read";
    if (svg.size() > kMaxBytes)
        return "is a metafile whose drawing is larger than a picture needs";
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (error)
        g_error_free(error);
    if (!handle)
        return "is a metafile whose drawing cannot be read";
    std::unique_ptr<RsvgHandle, void (*)(gpointer)> owned(handle, g_object_unref);
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || !(width >= 1) ||
        !(height >= 1) || width > 1e7 || height > 1e7)
        return "is a metafile of no size";
    if (!(emf ? EmfPoints(bytes, widthPt, heightPt) : WmfPoints(bytes, widthPt, heightPt)))
    {
        const double pointsPerPixel = emf ? 0.75 : 1;
        widthPt = width * pointsPerPixel;
        heightPt = height * pointsPerPixel;
    }
    // Drawn at most kFullSide on its longer side, in the shape of its
    // drawing, halved for a smaller drawing as a decoded picture is.
    const double k = kFullSide / std::max(width, height);
    const long long fullWidth = std::max(1LL, std::llround(width * k)),
                    fullHeight = std::max(1LL, std::llround(height * k));
    halvings = CPictureCache::HalvingsFor(fullWidth, fullHeight, wantedWidth, wantedHeight);
    const int w = static_cast<int>((fullWidth + (1LL << halvings) - 1) >> halvings),
              h = static_cast<int>((fullHeight + (1LL << halvings) - 1) >> halvings);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return "no memory for " + std::to_string(w) + " x " + std::to_string(h);
    }
    cairo_t* cr = cairo_create(surface);
    // The libraries' SVG states a size but no view box, which the reader
    // draws at that size whatever the viewport: scaled here instead.
    cairo_scale(cr, w / width, h / height);
    const RsvgRectangle viewport{0, 0, width, height};
    rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error)
        g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    out = surface;
    return {};
}
