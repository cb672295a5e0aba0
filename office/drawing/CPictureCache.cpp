#include "office/drawing/CPictureCache.h"

#include "office/drawing/CMetafilePicture.h"
#include "office/drawing/CTiffPicture.h"
#include "office/package/COfficeLog.h"
#include "office/package/COpcPackage.h"

#include <stb/stb_image.h>
#include <sys/mman.h>
#include <turbojpeg.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace
{

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct PointSize
{
    double width = 0, height = 0;
};
const cairo_user_data_key_t kPointSizeKey{};
const cairo_user_data_key_t kPixelsKey{};

uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint32_t LittleEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Pixels per inch as the file states them (PNG pHYs, JFIF density, BMP
// pixels per metre); 96 when it states none or something unlikely.
void Resolution(std::string_view bytes, double& x, double& y)
{
    x = y = 96;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    double rx = 0, ry = 0;
    if (n > 8 && std::memcmp(p, "\x89PNG", 4) == 0)
    {
        for (size_t at = 8; at + 12 <= n;)
        {
            const uint32_t length = BigEndian32(p + at);
            const std::string_view type(bytes.data() + at + 4, 4);
            if (type == "IDAT" || length > n - at - 12)
                break;
            if (type == "pHYs" && length >= 9 && p[at + 16] == 1)
            {
                rx = BigEndian32(p + at + 8) * 0.0254;
                ry = BigEndian32(p + at + 12) * 0.0254;
                break;
            }
            at += 12 + length;
        }
    }
    else if (n > 18 && p[0] == 0xFF && p[1] == 0xD8 && std::memcmp(p + 6, "JFIF", 5) == 0)
    {
        const double perUnit = p[13] == 1 ? 1 : p[13] == 2 ? 2.54 : 0;
        rx = perUnit * ((p[14] << 8) | p[15]);
        ry = perUnit * ((p[16] << 8) | p[17]);
    }
    else if (n > 46 && p[0] == 'B' && p[1] == 'M')
    {
        rx = static_cast<int32_t>(LittleEndian32(p + 38)) * 0.0254;
        ry = static_cast<int32_t>(LittleEndian32(p + 42)) * 0.0254;
    }
    if (rx >= 10 && rx <= 10000 && ry >= 10 && ry <= 10000)
    {
        x = rx;
        y = ry;
    }
}

// A PNG whose chunks all stand whole but whose closing IEND chunk is missing
// (some programs stop writing after the pixels) is read as if it were there,
// into `repaired`; any other picture stays as it is.
std::string_view WithPngEnd(std::string_view bytes, std::string& repaired)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 8 || std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0)
        return bytes;
    size_t at = 8;
    while (at + 12 <= n)
    {
        const uint32_t length = BigEndian32(p + at);
        if (length > n - at - 12)
            break;
        if (bytes.substr(at + 4, 4) == "IEND")
            return bytes;
        at += 12 + length;
    }
    static constexpr char kEnd[] = "\0\0\0\0IEND\xae\x42\x60\x82";
    repaired.assign(bytes.substr(0, at));
    repaired.append(kEnd, sizeof kEnd - 1);
    return repaired;
}

// `pixels` (R, G, B, A bytes, or cairo's own order when `cairoOrder`)
// premultiplied and reduced by averaging blocks of 2^halvings pixels on a
// side, in one pass, into a new surface; null when there is no memory.
cairo_surface_t* PremultipliedReduced(const unsigned char* pixels, int width, int height,
                                      int halvings, bool cairoOrder)
{
    const int block = 1 << halvings;
    const int outWidth = (width + block - 1) >> halvings,
              outHeight = (height + block - 1) >> halvings;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outWidth, outHeight);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(out);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    const int red = cairoOrder ? 2 : 0, blue = 2 - red;
    // Sums of a row of blocks, weighted by opacity, so each source pixel is
    // read once.
    std::vector<uint64_t> sums(size_t(outWidth) * 4);
    for (int oy = 0; oy < outHeight; ++oy)
    {
        std::fill(sums.begin(), sums.end(), 0);
        const int y0 = oy << halvings, y1 = std::min(height, y0 + block);
        for (int y = y0; y < y1; ++y)
        {
            const unsigned char* row = pixels + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x)
            {
                const unsigned char* p = row + 4 * size_t(x);
                const uint32_t a = p[3];
                uint64_t* s = &sums[size_t(x >> halvings) * 4];
                s[0] += a;
                s[1] += p[red] * a;
                s[2] += p[1] * a;
                s[3] += p[blue] * a;
            }
        }
        auto* outRow = reinterpret_cast<uint32_t*>(data + size_t(oy) * stride);
        for (int ox = 0; ox < outWidth; ++ox)
        {
            const int x0 = ox << halvings, x1 = std::min(width, x0 + block);
            const uint64_t n = uint64_t(x1 - x0) * (y1 - y0);
            const uint64_t* s = &sums[size_t(ox) * 4];
            // cairo keeps colour premultiplied by opacity.
            const uint32_t a = uint32_t((s[0] + n / 2) / n),
                           r = uint32_t((s[1] + n * 127) / (n * 255)),
                           g = uint32_t((s[2] + n * 127) / (n * 255)),
                           b = uint32_t((s[3] + n * 127) / (n * 255));
            outRow[ox] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

// stb's R, G, B, A pixels turned to cairo's premultiplied order in place.
void PremultiplyInPlace(unsigned char* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        unsigned char* at = pixels + 4 * i;
        const uint32_t a = at[3];
        uint32_t r = at[0], g = at[1], b = at[2];
        if (a != 255)
        {
            r = (r * a + 127) / 255;
            g = (g * a + 127) / 255;
            b = (b * a + 127) / 255;
        }
        const uint32_t argb = (a << 24) | (r << 16) | (g << 8) | b;
        std::memcpy(at, &argb, 4);
    }
}

bool IsJpeg(std::string_view bytes)
{
    return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

// What kind of picture `bytes` are by their first bytes, as the log names
// it; empty when no kind is known.
std::string KindOf(std::string_view bytes)
{
    if (bytes.substr(0, 4) == "\x89PNG")
        return "a PNG picture";
    if (IsJpeg(bytes))
        return "a JPEG picture";
    if (bytes.substr(0, 4) == "GIF8")
        return "a GIF picture";
    if (bytes.substr(0, 2) == "BM")
        return "a BMP picture";
    if (CTiffPicture::IsTiff(bytes))
        return "a TIFF picture";
    if (bytes.size() > 44 && bytes.substr(40, 4) == " EMF")
        return "an EMF metafile";
    if (bytes.substr(0, 4) == "\xD7\xCD\xC6\x9A" || CMetafilePicture::IsMetafile(bytes))
        return "a WMF metafile";
    const std::string_view head = bytes.substr(0, 1024);
    if (head.find("<svg") != std::string_view::npos)
        return "an SVG picture";
    return {};
}

// The size `bytes` claim to be, read from their header, or false when no
// header is found; a JPEG is read by the codec that decodes it, which knows
// more kinds than the other decoder.
bool ClaimedSize(std::string_view bytes, long long& width, long long& height)
{
    width = height = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 24 && std::memcmp(p, "\x89PNG", 4) == 0)
    {
        // Read here: the decoder fails a PNG past its own limit as unknown.
        width = BigEndian32(p + 16);
        height = BigEndian32(p + 20);
        return true;
    }
    if (CTiffPicture::IsTiff(bytes))
        return CTiffPicture::Size(bytes, width, height);
    int w = 0, h = 0, channels = 0;
    if (IsJpeg(bytes))
    {
        std::unique_ptr<void, int (*)(tjhandle)> codec(tjInitDecompress(), tjDestroy);
        int subsampling = 0, colours = 0;
        if (codec && tjDecompressHeader3(codec.get(), p, static_cast<unsigned long>(bytes.size()),
                                         &w, &h, &subsampling, &colours) == 0)
        {
            width = w;
            height = h;
            return true;
        }
    }
    if (bytes.empty() ||
        !stbi_info_from_memory(p, static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)), &w,
                               &h, &channels))
        return false;
    width = w;
    height = h;
    return true;
}

cairo_surface_t* Halved(cairo_surface_t* picture)
{
    const int width = cairo_image_surface_get_width(picture),
              height = cairo_image_surface_get_height(picture);
    cairo_surface_t* half = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, std::max(1, (width + 1) / 2), std::max(1, (height + 1) / 2));
    cairo_t* cr = cairo_create(half);
    // Bilinear sampling at exactly half the size averages each 2 x 2 block.
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return half;
}

// A new ARGB32 surface of `width` x `height` pixels, all clear. One of a
// photo's size lies on memory the system maps in large pages: fresh memory
// is met a page at a time, and in small pages that took a photo's drawing
// longer than decoding it.
cairo_surface_t* NewPicture(int width, int height)
{
    constexpr size_t kLargePage = size_t(2) << 20;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const size_t bytes = size_t(std::max(stride, 0)) * size_t(std::max(height, 0));
    if (stride <= 0 || bytes < kLargePage)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const size_t mapped = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* memory = nullptr;
    if (posix_memalign(&memory, kLargePage, mapped) != 0)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    madvise(memory, mapped, MADV_HUGEPAGE);
    std::memset(memory, 0, bytes);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(memory), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kPixelsKey, memory, free) != CAIRO_STATUS_SUCCESS)
        free(memory);
    return surface;
}

// A JPEG decoded by the DCT straight at 1/2, 1/4 or 1/8 of its size where
// it is drawn that small, and straight into cairo's order (a JPEG is opaque,
// nothing to premultiply); the rest of `halvings` reduced after. Null with
// `why` empty for a kind of JPEG the codec does not turn into RGB (CMYK),
// which stb then tries; null with `why` for one that cannot be decoded.
cairo_surface_t* DecodeJpeg(std::string_view bytes, int width, int height, int halvings,
                            std::string& why)
{
    std::unique_ptr<void, int (*)(tjhandle)> codec(tjInitDecompress(), tjDestroy);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colours = 0;
    // Believed only where it names the size the header check let through.
    if (!codec ||
        tjDecompressHeader3(codec.get(), data, size, &w, &h, &subsampling, &colours) != 0 ||
        w != width || h != height || colours == TJCS_CMYK || colours == TJCS_YCCK)
        return nullptr;
    const int dct = std::min(halvings, 3);
    const tjscalingfactor factor{1, 1 << dct};
    w = TJSCALED(width, factor);
    h = TJSCALED(height, factor);
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(NewPicture(w, h),
                                                                         cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    {
        why = "no memory for " + std::to_string(w) + " x " + std::to_string(h);
        return nullptr;
    }
    // A progressive file of thousands of scans would take minutes.
    if (tjDecompress2(codec.get(), data, size, cairo_image_surface_get_data(surface.get()), w,
                      cairo_image_surface_get_stride(surface.get()), h, TJPF_BGRA,
                      TJFLAG_LIMITSCANS) != 0 &&
        // A file cut short is shown as far as it goes.
        tjGetErrorCode(codec.get()) != TJERR_WARNING)
    {
        why = std::string("cannot be decoded: ") + tjGetErrorStr2(codec.get());
        return nullptr;
    }
    cairo_surface_mark_dirty(surface.get());
    if (halvings == dct)
        return surface.release();
    cairo_surface_flush(surface.get());
    return PremultipliedReduced(cairo_image_surface_get_data(surface.get()), w, h, halvings - dct,
                                true);
}

// Why `bytes` cannot be shown, or empty when `out` holds it, decoded
// `halvings` times halved for a drawing of the whole picture at
// `wantedWidth` x `wantedHeight` pixels (at full size when not known).
std::string Decode(std::string_view bytes, cairo_surface_t*& out, int& halvings,
                   double wantedWidth = 0, double wantedHeight = 0)
{
    out = nullptr;
    halvings = 0;
    if (CMetafilePicture::IsMetafile(bytes))
    {
        double widthPt = 0, heightPt = 0;
        std::string why = CMetafilePicture::Draw(bytes, wantedWidth, wantedHeight, out, halvings,
                                                 widthPt, heightPt);
        if (out)
            cairo_surface_set_user_data(out, &kPointSizeKey, new PointSize{widthPt, heightPt},
                                        [](void* p) { delete static_cast<PointSize*>(p); });
        return why;
    }
    std::string repaired;
    bytes = WithPngEnd(bytes, repaired);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = bytes.size() > INT32_MAX ? INT32_MAX : static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    long long claimedWidth = 0, claimedHeight = 0;
    const bool sized = ClaimedSize(bytes, claimedWidth, claimedHeight);
    // The header is believed only this far: a picture larger than any screen
    // could show would take gigabytes before a pixel is drawn.
    if (claimedWidth > CPictureCache::kMaxSide || claimedHeight > CPictureCache::kMaxSide ||
        claimedWidth * claimedHeight > CPictureCache::kMaxPixels)
        return "claims " + std::to_string(claimedWidth) + " x " + std::to_string(claimedHeight) +
               " pixels, more than a screen shows";
    const std::string kind = KindOf(bytes);
    if (!sized || claimedWidth <= 0 || claimedHeight <= 0)
        return kind.empty() ? "not a PNG, JPEG, GIF, BMP or TIFF picture"
                            : "is " + kind + " whose header cannot be read";
    width = int(claimedWidth);
    height = int(claimedHeight);
    const int wanted = CPictureCache::HalvingsFor(width, height, wantedWidth, wantedHeight);
    std::string why;
    cairo_surface_t* surface = nullptr;
    if (IsJpeg(bytes))
        surface = DecodeJpeg(bytes, width, height, wanted, why);
    else if (CTiffPicture::IsTiff(bytes))
    {
        why = CTiffPicture::Decode(bytes, surface);
        for (int k = 0; surface && k < wanted; ++k)
        {
            cairo_surface_t* half = Halved(surface);
            cairo_surface_destroy(surface);
            surface = half;
        }
    }
    if (!why.empty())
        return why;
    if (!surface && !stbi_info_from_memory(data, length, &width, &height, &channels))
        return "is " + (kind.empty() ? std::string("a picture") : kind) +
               " that cannot be decoded: " + stbi_failure_reason();
    if (!surface)
    {
        std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
            stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
        if (!rgba)
            return std::string("cannot be decoded: ") + stbi_failure_reason();
        if (wanted > 0)
            surface = PremultipliedReduced(rgba.get(), width, height, wanted, false);
        else
        {
            // The surface lies on the decoder's own pixels, turned to cairo's
            // order in place: a large picture is held once, not twice.
            stbi_uc* pixels = rgba.get();
            surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width,
                                                          height, width * 4);
            if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
            {
                cairo_surface_set_user_data(surface, &kPixelsKey, rgba.release(), stbi_image_free);
                PremultiplyInPlace(pixels, size_t(width) * height);
                cairo_surface_mark_dirty(surface);
            }
        }
        if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(surface);
            return "no memory for " + std::to_string(width) + " x " + std::to_string(height);
        }
    }
    halvings = wanted;
    double dpiX = 96, dpiY = 96;
    Resolution(bytes, dpiX, dpiY);
    auto* size = new PointSize{width * 72.0 / dpiX, height * 72.0 / dpiY};
    cairo_surface_set_user_data(surface, &kPointSizeKey, size,
                                [](void* p) { delete static_cast<PointSize*>(p); });
    out = surface;
    return {};
}

// A picture decoded into pixels: one of the kinds named by its first bytes,
// or one the decoder knows (it reads a few kinds without a signature).
bool IsRaster(std::string_view bytes)
{
    const std::string kind = KindOf(bytes);
    if (!kind.empty())
        return kind.find("SVG") == std::string::npos && kind.find("metafile") == std::string::npos;
    int width, height, channels;
    return !bytes.empty() &&
           stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                 static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)),
                                 &width, &height, &channels);
}

// The bytes a raster picture takes decoded for a drawing at `wantedWidth` x
// `wantedHeight` pixels; none when its header cannot be read.
size_t DecodedBytes(std::string_view bytes, double wantedWidth, double wantedHeight)
{
    long long width = 0, height = 0;
    if (!ClaimedSize(bytes, width, height) || width <= 0 || height <= 0 ||
        width > CPictureCache::kMaxSide || height > CPictureCache::kMaxSide)
        return 0;
    const int halvings = CPictureCache::HalvingsFor(width, height, wantedWidth, wantedHeight);
    const long long block = 1LL << halvings;
    return size_t((width + block - 1) / block) * size_t((height + block - 1) / block) * 4;
}

} // namespace

int CPictureCache::HalvingsFor(long long width, long long height, double wantedWidth,
                               double wantedHeight)
{
    if (!(wantedWidth > 0) || !(wantedHeight > 0) || width <= 0 || height <= 0)
        return 0;
    double scale = std::min(wantedWidth / width, wantedHeight / height);
    int halvings = 0;
    for (; scale < 0.5 && (width >> (halvings + 1)) > 0 && (height >> (halvings + 1)) > 0;
         scale *= 2)
        ++halvings;
    return halvings;
}

CPictureCache::~CPictureCache()
{
    {
        std::lock_guard lock(m_lock);
        m_ahead.clear();
    }
    if (m_helper.joinable())
        m_helper.join();
    Clear();
}

void CPictureCache::Prefetch(COpcPackage& package, const std::string& part, pugi::xml_node blip,
                             double wantedWidth, double wantedHeight)
{
    const std::string id = blip.attribute("r:embed").value();
    if (id.empty())
        return;
    std::lock_guard lock(m_lock);
    const Name name(package.Identity(), package.RelTarget(part, id));
    if (name.second.empty() || m_surfaces.count(name) || m_pending.count(name) ||
        m_failedAhead.count(name) || !package.HasPart(name.second))
        return;
    std::string bytes = package.GetBytes(name.second);
    if (!IsRaster(bytes))
        return;
    m_pending.insert(name);
    m_ahead.push_back({name, &package, std::move(bytes), wantedWidth, wantedHeight});
    StartHelper();
}

void CPictureCache::StartHelper()
{
    if (m_helperRunning)
        return;
    if (m_helper.joinable())
        m_helper.join(); // it has left its loop
    try
    {
        m_helper = std::thread([this] { DecodeAhead(); });
        m_helperRunning = true;
    }
    catch (const std::exception&)
    {
        // No thread to be had (the system's limit): the drawing decodes
        // what was queued, and a later Prefetch() tries again.
        for (const Ahead& job : m_ahead)
            m_pending.erase(job.name);
        m_ahead.clear();
        m_decoded.notify_all();
    }
}

void CPictureCache::DecodeAhead()
{
    std::unique_lock lock(m_lock);
    while (!m_ahead.empty())
    {
        Ahead job = std::move(m_ahead.front());
        m_ahead.pop_front();
        const unsigned long long generation = m_generation;
        // Room within the budget, made only from what no drawing holds; a
        // picture that finds none is left for its drawing.
        const size_t needs = DecodedBytes(job.bytes, job.wantedWidth, job.wantedHeight);
        while (m_bytes + needs > m_budget && ForgetOldest(m_unheldBefore, true))
        {
        }
        if (m_bytes + needs > m_budget)
        {
            m_pending.erase(job.name);
            m_decoded.notify_all();
            continue;
        }
        ++m_decodedAhead;
        lock.unlock();
        cairo_surface_t* surface = nullptr;
        int halvings = 0;
        try
        {
            Decode(job.bytes, surface, halvings, job.wantedWidth, job.wantedHeight);
        }
        catch (...)
        {
            // Nothing may escape this thread; the drawing that needs the
            // picture decodes it itself and meets the fault behind its guard.
            if (surface)
                cairo_surface_destroy(surface);
            surface = nullptr;
        }
        lock.lock();
        if (surface && generation == m_generation && !m_surfaces.count(job.name))
        {
            m_names[surface] = job.name;
            Kept kept = Keep(surface);
            kept.halvings = halvings;
            kept.package = job.package;
            kept.ahead = true;
            m_surfaces.emplace(job.name, kept);
        }
        else if (surface)
            cairo_surface_destroy(surface);
        else if (generation == m_generation)
            m_failedAhead.insert(job.name);
        m_pending.erase(job.name);
        m_decoded.notify_all();
    }
    m_helperRunning = false;
}

cairo_surface_t* CPictureCache::Use(Kept& kept)
{
    kept.used = ++m_uses;
    kept.ahead = false;
    return kept.surface;
}

cairo_surface_t* CPictureCache::Surface(COpcPackage& package, const std::string& part)
{
    std::lock_guard lock(m_lock);
    cairo_surface_t* surface = SurfaceLocked(package, part, 0, 0);
    m_surfaces[{package.Identity(), part}].held = true;
    return surface;
}

cairo_surface_t* CPictureCache::SurfaceLocked(COpcPackage& package, const std::string& part,
                                              double wantedWidth, double wantedHeight, bool quiet)
{
    const Name key(package.Identity(), part);
    // Being decoded ahead: waited for rather than decoded twice.
    while (m_pending.count(key))
        m_decoded.wait(m_lock);
    auto found = m_surfaces.find(key);
    if (found != m_surfaces.end())
        return Use(found->second);
    cairo_surface_t* surface = nullptr;
    int halvings = 0;
    std::string why = "is not in the file";
    if (!part.empty() && package.HasPart(part))
    {
        const auto start = std::chrono::steady_clock::now();
        why = Decode(package.GetBytes(part), surface, halvings, wantedWidth, wantedHeight);
        m_decodingMs += MillisecondsSince(start);
    }
    // During a run the class is looking: no message may cover the show, and
    // a picture that failed once is not tried again.
    if (!surface && !quiet)
        LogOnce("picture cannot be shown, left out: " + part + OfFile(package) + " " + why);
    else if (surface)
        m_names[surface] = key;
    Kept kept = Keep(surface);
    kept.halvings = halvings;
    kept.package = &package;
    m_surfaces.emplace(key, kept);
    return surface;
}

cairo_surface_t* CPictureCache::Blip(COpcPackage& package, const std::string& part,
                                     pugi::xml_node blip, double wantedWidth, double wantedHeight)
{
    const std::string id = blip.attribute("r:embed").value();
    if (id.empty())
        return nullptr; // a linked picture outside the file is not fetched
    std::lock_guard lock(m_lock);
    const std::string target = package.RelTarget(part, id);
    const Name key(package.Identity(), target);
    while (m_pending.count(key))
        m_decoded.wait(m_lock);
    auto found = m_surfaces.find(key);
    if (found != m_surfaces.end())
        return Use(found->second);
    if (target.empty() || !package.HasPart(target))
        return SurfaceLocked(package, target, wantedWidth, wantedHeight);
    const std::string bytes = package.GetBytes(target);
    if (IsRaster(bytes))
        return SurfaceLocked(package, target, wantedWidth, wantedHeight);
    // A vector picture: the first raster picture among the blip's other
    // embeds is the PNG written for programs that cannot draw it.
    std::string fallback;
    for (pugi::xpath_node other : blip.select_nodes(".//*[@r:embed]"))
    {
        const std::string name = package.RelTarget(part, other.node().attribute("r:embed").value());
        if (name != target && package.HasPart(name) && IsRaster(package.GetBytes(name)))
        {
            fallback = name;
            break;
        }
    }
    // A metafile is drawn itself, which is sharper than its PNG; the PNG
    // stands in where it cannot be drawn, without a word.
    if (CMetafilePicture::IsMetafile(bytes))
        if (cairo_surface_t* drawn =
                SurfaceLocked(package, target, wantedWidth, wantedHeight, !fallback.empty());
            drawn || fallback.empty())
            return drawn;
    if (!fallback.empty())
    {
        cairo_surface_t* surface = SurfaceLocked(package, fallback, wantedWidth, wantedHeight);
        // Counted once, under the fallback's own name.
        Kept alias{surface ? cairo_surface_reference(surface) : nullptr, 0, ++m_uses};
        m_surfaces.insert_or_assign(key, alias);
        return surface;
    }
    const std::string kind = KindOf(bytes);
    LogOnce("picture cannot be shown, left out: " + target + OfFile(package) +
            (kind.empty() ? " is not a picture of a kind that is drawn"
                          : " is " + kind + " without a PNG beside it"));
    m_surfaces.emplace(key, Kept{});
    return nullptr;
}

cairo_surface_t* CPictureCache::Reduced(cairo_surface_t* picture, double scale)
{
    if (!picture)
        return picture;
    std::lock_guard lock(m_lock);
    Kept* kept = PictureOf(picture);
    if (kept && kept->halvings > 0 && scale > 1 && kept->package &&
        kept->package->Identity() == m_names[picture].first)
    {
        // Drawn larger than kept: the file's picture decoded anew, as large
        // as this drawing needs. The one kept may still be held by the
        // caller until the next Trim().
        const Name name = m_names[picture];
        const COpcPackage* package = kept->package;
        cairo_surface_t* larger = nullptr;
        int halvings = 0;
        const auto start = std::chrono::steady_clock::now();
        Decode(package->GetBytes(name.second), larger, halvings,
               cairo_image_surface_get_width(picture) * scale,
               cairo_image_surface_get_height(picture) * scale);
        m_decodingMs += MillisecondsSince(start);
        if (larger && halvings < kept->halvings)
        {
            m_retired.push_back(picture);
            ForgetDerived(picture);
            m_names.erase(picture);
            m_bytes -= kept->bytes;
            scale = std::ldexp(scale, halvings - kept->halvings);
            *kept = Keep(larger);
            kept->halvings = halvings;
            kept->package = package;
            m_names[larger] = name;
            picture = larger;
        }
        else if (larger)
            cairo_surface_destroy(larger);
    }
    cairo_surface_t* level = picture;
    int halvings = 0;
    for (; scale < 0.5 && cairo_image_surface_get_width(level) > 1 &&
           cairo_image_surface_get_height(level) > 1;
         scale *= 2)
        level = Derived(picture, "half" + std::to_string(++halvings),
                        [level](cairo_surface_t*) { return Halved(level); });
    if (kept)
        kept->finest = std::min(kept->finest, halvings);
    return level;
}

CPictureCache::Kept* CPictureCache::PictureOf(cairo_surface_t* surface)
{
    auto name = m_names.find(surface);
    if (name == m_names.end())
        return nullptr;
    auto found = m_surfaces.find(name->second);
    return found == m_surfaces.end() || found->second.surface != surface ? nullptr : &found->second;
}

void CPictureCache::Shrink(const Name& name, Kept& kept, int halvings)
{
    cairo_surface_t* old = kept.surface;
    auto level = m_derived.find({old, "half" + std::to_string(halvings)});
    if (level == m_derived.end() || !level->second.surface)
        return;
    cairo_surface_t* smaller = level->second.surface;
    m_bytes -= level->second.bytes;
    m_derived.erase(level);
    // The smaller levels are the kept one's halvings now.
    for (int more = halvings + 1;; ++more)
    {
        auto deeper = m_derived.find({old, "half" + std::to_string(more)});
        if (deeper == m_derived.end())
            break;
        const Kept moved = deeper->second;
        m_derived.erase(deeper);
        m_derived.emplace(std::make_pair(smaller, "half" + std::to_string(more - halvings)), moved);
    }
    double width = 0, height = 0;
    SizeInPoints(old, width, height);
    cairo_surface_set_user_data(smaller, &kPointSizeKey, new PointSize{width, height},
                                [](void* p) { delete static_cast<PointSize*>(p); });
    ForgetDerived(old);
    m_names.erase(old);
    m_bytes -= kept.bytes;
    cairo_surface_destroy(old);
    const int had = kept.halvings;
    const COpcPackage* package = kept.package;
    kept = Keep(smaller);
    kept.halvings = had + halvings;
    kept.package = package;
    m_names[smaller] = name;
}

cairo_surface_t*
CPictureCache::Derived(cairo_surface_t* picture, const std::string& key,
                       const std::function<cairo_surface_t*(cairo_surface_t*)>& make)
{
    std::lock_guard lock(m_lock);
    // A surface made from the whole picture needs it whole.
    if (key.rfind("half", 0) != 0)
        if (Kept* kept = PictureOf(picture))
            kept->finest = 0;
    const std::pair<cairo_surface_t*, std::string> at(picture, key);
    auto found = m_derived.find(at);
    if (found == m_derived.end())
    {
        const auto start = std::chrono::steady_clock::now();
        cairo_surface_t* made = picture ? make(picture) : nullptr;
        m_decodingMs += MillisecondsSince(start);
        if (made && cairo_surface_status(made) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(made);
            made = nullptr;
        }
        found = m_derived.emplace(at, Keep(made)).first;
    }
    found->second.used = ++m_uses;
    return found->second.surface;
}

void CPictureCache::SizeInPoints(cairo_surface_t* picture, double& width, double& height)
{
    width = height = 0;
    if (!picture)
        return;
    if (auto* size = static_cast<PointSize*>(cairo_surface_get_user_data(picture, &kPointSizeKey)))
    {
        width = size->width;
        height = size->height;
        return;
    }
    width = cairo_image_surface_get_width(picture) * 0.75;
    height = cairo_image_surface_get_height(picture) * 0.75;
}

void CPictureCache::Clear()
{
    std::lock_guard lock(m_lock);
    // What is queued is dropped; what is being decoded is not kept.
    for (const Ahead& job : m_ahead)
        m_pending.erase(job.name);
    m_ahead.clear();
    ++m_generation;
    m_decoded.notify_all();
    for (auto& [key, kept] : m_derived)
        if (kept.surface)
            cairo_surface_destroy(kept.surface);
    m_derived.clear();
    for (auto& [key, kept] : m_surfaces)
        if (kept.surface)
            cairo_surface_destroy(kept.surface);
    m_surfaces.clear();
    m_names.clear();
    for (cairo_surface_t* surface : m_retired)
        cairo_surface_destroy(surface);
    m_retired.clear();
    m_failedAhead.clear();
    m_bytes = 0;
}

CPictureCache::Kept CPictureCache::Keep(cairo_surface_t* surface)
{
    Kept kept{surface, 0, ++m_uses};
    if (surface)
        kept.bytes = size_t(cairo_image_surface_get_stride(surface)) *
                     size_t(cairo_image_surface_get_height(surface));
    m_bytes += kept.bytes;
    return kept;
}

void CPictureCache::ForgetDerived(cairo_surface_t* surface)
{
    auto from = m_derived.lower_bound({surface, std::string()});
    while (from != m_derived.end() && from->first.first == surface)
    {
        const Kept kept = from->second;
        from = m_derived.erase(from);
        m_bytes -= kept.bytes;
        if (kept.surface)
        {
            ForgetDerived(kept.surface);
            cairo_surface_destroy(kept.surface);
        }
        // What was erased may have been made from an entry below `from`.
        from = m_derived.lower_bound({surface, std::string()});
    }
}

void CPictureCache::Trim()
{
    std::lock_guard lock(m_lock);
    for (cairo_surface_t* surface : m_retired)
        cairo_surface_destroy(surface);
    m_retired.clear();
    m_unheldBefore = m_uses + 1;
    while (m_bytes > m_budget && ForgetOldest(m_unheldBefore, false))
    {
    }
}

void CPictureCache::KeepAsDrawn()
{
    std::lock_guard lock(m_lock);
    for (auto& [name, kept] : m_surfaces)
    {
        if (kept.surface && !kept.held && kept.finest > 0 && kept.finest != kUnused &&
            PictureOf(kept.surface) == &kept)
            Shrink(name, kept, kept.finest);
        kept.finest = kUnused;
    }
}

bool CPictureCache::ForgetOldest(unsigned long long before, bool spareAhead)
{
    // A picture that failed stays, so it is neither tried nor logged again.
    auto oldestPicture = m_surfaces.end();
    for (auto at = m_surfaces.begin(); at != m_surfaces.end(); ++at)
        if (at->second.bytes && !at->second.held && at->second.used < before &&
            !(spareAhead && at->second.ahead) &&
            (oldestPicture == m_surfaces.end() || at->second.used < oldestPicture->second.used))
            oldestPicture = at;
    auto oldestDerived = m_derived.end();
    for (auto at = m_derived.begin(); at != m_derived.end(); ++at)
        if (at->second.bytes && at->second.used < before &&
            (oldestDerived == m_derived.end() || at->second.used < oldestDerived->second.used))
            oldestDerived = at;
    cairo_surface_t* gone = nullptr;
    if (oldestDerived != m_derived.end() &&
        (oldestPicture == m_surfaces.end() ||
         oldestDerived->second.used < oldestPicture->second.used))
    {
        gone = oldestDerived->second.surface;
        m_bytes -= oldestDerived->second.bytes;
        m_derived.erase(oldestDerived);
    }
    else if (oldestPicture != m_surfaces.end())
    {
        gone = oldestPicture->second.surface;
        m_bytes -= oldestPicture->second.bytes;
        m_surfaces.erase(oldestPicture);
        m_names.erase(gone);
        // Other names of the same picture (a vector picture's fallback).
        for (auto at = m_surfaces.begin(); at != m_surfaces.end();)
            if (at->second.surface == gone)
            {
                cairo_surface_destroy(at->second.surface);
                at = m_surfaces.erase(at);
            }
            else
                ++at;
    }
    else
        return false;
    ForgetDerived(gone);
    cairo_surface_destroy(gone);
    return true;
}

void CPictureCache::ForgetReading(unsigned long long identity)
{
    for (auto at = m_surfaces.lower_bound({identity, std::string()});
         at != m_surfaces.end() && at->first.first == identity;)
    {
        Kept& kept = at->second;
        // Laid out text may hold its pictures still; they stay, unreached.
        if (kept.held)
        {
            ++at;
            continue;
        }
        if (kept.surface)
        {
            if (PictureOf(kept.surface) == &kept)
            {
                ForgetDerived(kept.surface);
                m_names.erase(kept.surface);
                m_bytes -= kept.bytes;
            }
            m_retired.push_back(kept.surface);
        }
        at = m_surfaces.erase(at);
    }
    m_fileNames.erase(identity);
}

void CPictureCache::LogOnce(const std::string& line)
{
    if (m_logged.insert(line).second)
        COfficeLog::Write(line);
}

void CPictureCache::NameFile(const COpcPackage& package, const std::string& fileName)
{
    std::lock_guard lock(m_lock);
    auto [reading, first] = m_readings.try_emplace(&package, package.Identity());
    if (!first && reading->second != package.Identity())
    {
        ForgetReading(reading->second);
        reading->second = package.Identity();
    }
    m_fileNames[package.Identity()] = fileName;
}

size_t CPictureCache::KeptBytes() const
{
    std::lock_guard lock(m_lock);
    return m_bytes;
}

int CPictureCache::DecodedAhead() const
{
    std::lock_guard lock(m_lock);
    return m_decodedAhead;
}

std::string CPictureCache::OfFile(const COpcPackage& package) const
{
    auto found = m_fileNames.find(package.Identity());
    return found == m_fileNames.end() || found->second.empty() ? "" : " of " + found->second;
}
