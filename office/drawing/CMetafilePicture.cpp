#include "office/drawing/CMetafilePicture.h"

#include "office/drawing/CMetafileHelper.h"
#include "office/drawing/CPictureCache.h"
#include "office/drawing/CSymbolFaces.h"

#include <emf2svg.h>
#include <librsvg/rsvg.h>
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>
#include <stb/stb_image.h>
#include <uemf.h>
#include <uemf_safe.h>

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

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

void SetLe32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = static_cast<char>(value >> (8 * i));
}

void AppendLe32(std::string& bytes, uint32_t value)
{
    bytes.append(4, '\0');
    SetLe32(bytes, bytes.size() - 4, value);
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

// The points of an EMF record's lines and shapes (their counts the record
// check has held to the record's size), where their count stands.
long long EmfVertices(const unsigned char* record, uint32_t type)
{
    switch (type)
    {
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYGON:
    case U_EMR_POLYLINE:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO:
    case U_EMR_POLYDRAW:
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE16:
    case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16:
    case U_EMR_POLYDRAW16:
        return Le32(record + 24);
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYGON:
    case U_EMR_POLYPOLYLINE16:
    case U_EMR_POLYPOLYGON16:
        return Le32(record + 28);
    default:
        return 0;
    }
}

constexpr uint32_t kEmfPlusKey = 0x2B464D45; // "EMF+"

// Why the EMF+ records within a comment record of `size` bytes cannot be
// trusted, or empty: each within the comment and its data within it, and
// an object continued over several records no larger than what of the
// file is left to hold it (the library reserves what it claims).
std::string WalkEmfPlus(const unsigned char* comment, size_t size, size_t leftInFile)
{
    if (size < 16 || Le32(comment + 12) != kEmfPlusKey)
        return {};
    const size_t end = std::min<size_t>(size, 12 + size_t(Le32(comment + 8)));
    for (size_t at = 16; at + 12 <= end;)
    {
        const unsigned type = Le16(comment + at), flags = Le16(comment + at + 2);
        const uint32_t length = Le32(comment + at + 4), data = Le32(comment + at + 8);
        if (length < 12 || length % 4 || length > end - at || data > length - 12)
            return "has an EMF+ record that lies about its size";
        constexpr unsigned kObject = 0x4008, kContinued = 0x8000;
        if (type == kObject && flags & kContinued &&
            (data < 4 || Le32(comment + at + 12) > leftInFile))
            return "has an EMF+ object larger than the file";
        at += length;
    }
    return {};
}

// Why the records of an EMF cannot be trusted, or empty; `length` is where
// its end record ends.
std::string WalkEmf(std::string_view bytes, size_t& length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t at = 0, records = 0;
    long long pixels = 0, points = 0;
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
        if (type == U_EMR_COMMENT)
            if (const std::string why = WalkEmfPlus(p + at, size, n - at); !why.empty())
                return why;
        // Each point costs the library a few words of SVG, and more to draw.
        points += EmfVertices(p + at, type);
        if (points > CMetafilePicture::kMaxPoints)
            return "has more points than a picture needs";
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
    long long pixels = 0, points = 0;
    while (at + 6 <= n)
    {
        const uint64_t size = uint64_t(Le32(p + at)) * 2;
        const unsigned function = Le16(p + at + 4);
        if (size < 6 || size > n - at)
            return "has a record that lies about its size";
        if (++records > CMetafilePicture::kMaxRecords)
            return "has more records than a picture needs";
        // A polygon's, a line's or a set of polygons' points fill their record.
        if (function == 0x0324 || function == 0x0325 || function == 0x0538)
            points += static_cast<long long>((size - 6) / 4);
        if (points > CMetafilePicture::kMaxPoints)
            return "has more points than a picture needs";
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
// libemf2svg takes a rectangle cut out of the clipping region as the whole
// of it, so that all drawn after it (a chart's gridlines and walls after
// its legend is cut out) is clipped to the rectangle. Each such record is
// made a comment: what was to stay outside the rectangle is drawn in full.
// The records are those the walk has let through.
void LeaveOutClipExclusions(std::string& emf)
{
    const auto* p = reinterpret_cast<const unsigned char*>(emf.data());
    for (size_t at = 0; at + 8 <= emf.size();)
    {
        const uint32_t type = Le32(p + at), size = Le32(p + at + 4);
        if (type == U_EMR_EXCLUDECLIPRECT && size == 24)
        {
            SetLe32(emf, at, U_EMR_COMMENT);
            SetLe32(emf, at + 8, 12); // 12 bytes of comment
        }
        if (type == U_EMR_EOF || size < 8)
            break;
        at += size;
    }
}

// A font's face name ends at its first nul; the office suite leaves what
// its buffer held after that, and libemf2svg, reading all 32 characters,
// takes a name with bytes of no character for none and names no face, so
// that the text falls to the SVG reader's serif. What follows the nul is
// cleared.
void ClearAfterFaceNames(std::string& emf)
{
    constexpr size_t kFace = 40, kFaceBytes = 64; // U_LOGFONT_W's lfFaceName, in the record
    const auto* p = reinterpret_cast<const unsigned char*>(emf.data());
    for (size_t at = 0; at + 8 <= emf.size();)
    {
        const uint32_t type = Le32(p + at), size = Le32(p + at + 4);
        if (size < 8 || size > emf.size() - at)
            break;
        if (type == U_EMR_EXTCREATEFONTINDIRECTW && size >= kFace + kFaceBytes)
            for (size_t i = at + kFace; i < at + kFace + kFaceBytes; i += 2)
                if (Le16(p + i) == 0)
                {
                    std::fill(emf.begin() + std::ptrdiff_t(i),
                              emf.begin() + std::ptrdiff_t(at + kFace + kFaceBytes), '\0');
                    break;
                }
        if (type == U_EMR_EOF)
            break;
        at += size;
    }
}

// libemf2svg writes a pie's clipping path twice in one element, which no
// SVG reader takes: the second is dropped.
void DropRepeatedClipPaths(std::string& svg)
{
    constexpr std::string_view kClip = " clip-path=\"";
    std::string out;
    out.reserve(svg.size());
    size_t copied = 0; // svg's bytes before this are in `out`
    for (size_t tag = svg.find('<'); tag != std::string::npos;)
    {
        const size_t tagEnd = svg.find('>', tag);
        if (tagEnd == std::string::npos)
            break;
        const std::string_view inside = std::string_view(svg).substr(tag, tagEnd - tag);
        const size_t first = inside.find(kClip);
        const size_t again =
            first == std::string::npos ? first : inside.find(kClip, first + kClip.size());
        const size_t againEnd =
            again == std::string::npos ? again : inside.find('"', again + kClip.size());
        if (againEnd != std::string::npos)
        {
            out.append(svg, copied, tag + again - copied);
            copied = tag + againEnd + 1;
        }
        tag = svg.find('<', tagEnd);
    }
    out.append(svg, copied, std::string::npos);
    svg = std::move(out);
}

// libemf2svg writes a pie's arc as the shorter way round whatever its
// angle: a slice of more than half the pie comes out as its rest. The
// flag is set again from the slice's ends and centre, going the way EMF
// arcs go (counterclockwise as the screen shows them).
void MendPieArcs(std::string& svg)
{
    constexpr std::string_view kArc = " A ";
    for (size_t arc = svg.find(kArc); arc != std::string::npos; arc = svg.find(kArc, arc + 1))
    {
        // The move to the arc's start stands just before it.
        const size_t from = arc > 48 ? arc - 48 : 0;
        const size_t back = std::string_view(svg).substr(from, arc - from).rfind("M ");
        if (back == std::string::npos)
            continue;
        const size_t move = from + back;
        // A bounded copy: sscanf would measure the whole SVG each time.
        char text[256] = {};
        svg.copy(text, sizeof text - 1, move);
        double x0, y0, rx, ry, rotation, x1, y1, cx, cy;
        int large = 0, sweep = 0, flagAt = 0, read = 0;
        if (std::sscanf(text, "M %lf,%lf A %lf,%lf %lf %n%d %d %lf,%lf L %lf,%lf%n", &x0, &y0, &rx,
                        &ry, &rotation, &flagAt, &large, &sweep, &x1, &y1, &cx, &cy, &read) != 11 ||
            read == 0 || !(rx > 0) || !(ry > 0) || sweep != 0 || (large != 0 && large != 1))
            continue;
        const double a0 = std::atan2((y0 - cy) / ry, (x0 - cx) / rx),
                     a1 = std::atan2((y1 - cy) / ry, (x1 - cx) / rx);
        // Counterclockwise on the screen, whose y runs down: the angle falls.
        const double turn = std::fmod(a0 - a1 + 4 * M_PI, 2 * M_PI);
        svg[move + size_t(flagAt)] = turn > M_PI ? '1' : '0';
    }
}

// Sets what the attribute `name` of the element starting at `element`
// holds; false when it has none.
bool SetAttribute(std::string& svg, size_t element, std::string_view name, const std::string& value)
{
    const size_t end = svg.find('>', element);
    const size_t at = svg.find(" " + std::string(name) + "=\"", element);
    if (end == std::string::npos || at == std::string::npos || at > end)
        return false;
    const size_t from = at + name.size() + 3, to = svg.find('"', from);
    if (to == std::string::npos || to > end)
        return false;
    svg.replace(from, to - from, value);
    return true;
}

// libemf2svg sizes its drawing to the header's bounds, the part of the
// picture drawn on; the picture is the header's frame, which may hold
// margins (a page's preview whose text fills half its width). The drawing
// is set to the frame, in the device units the records are drawn in,
// where the frame holds the bounds.
void SetToFrame(std::string& svg, std::string_view emf)
{
    const auto* p = reinterpret_cast<const unsigned char*>(emf.data());
    const double bounds[4] = {double(SignedLe32(p + 8)), double(SignedLe32(p + 12)),
                              double(SignedLe32(p + 16)), double(SignedLe32(p + 20))};
    const double device[2] = {double(SignedLe32(p + 72)), double(SignedLe32(p + 76))};
    const double mm[2] = {double(SignedLe32(p + 80)), double(SignedLe32(p + 84))};
    if (!(device[0] > 0 && device[1] > 0 && mm[0] > 0 && mm[1] > 0))
        return;
    // The frame is in hundredths of a millimetre.
    const double kx = device[0] / (mm[0] * 100), ky = device[1] / (mm[1] * 100);
    const double frame[4] = {SignedLe32(p + 24) * kx, SignedLe32(p + 28) * ky,
                             SignedLe32(p + 32) * kx, SignedLe32(p + 36) * ky};
    // A pixel's slack: both are rounded, and the bounds count their last pixel.
    constexpr double kSlack = 2;
    if (!(frame[2] - frame[0] >= 1 && frame[3] - frame[1] >= 1) || frame[0] > bounds[0] + kSlack ||
        frame[1] > bounds[1] + kSlack || frame[2] < bounds[2] - kSlack ||
        frame[3] < bounds[3] - kSlack)
        return;
    const size_t root = svg.find("<svg ");
    const size_t group = svg.find("<g transform=\"translate(", root);
    if (root == std::string::npos || group == std::string::npos)
        return;
    auto number = [](double v) { return std::to_string(v); };
    SetAttribute(svg, group, "transform",
                 "translate(" + number(-frame[0]) + ", " + number(-frame[1]) + ")") &&
        SetAttribute(svg, root, "width", number(frame[2] - frame[0])) &&
        SetAttribute(svg, root, "height", number(frame[3] - frame[1]));
}

// libwmf's SVG device names each colour by the nearest colour SVG has a
// name for, fills half transparent where the background mode is
// transparent, places a bitmap at its frame and then scales and moves it
// there once more, writes a font it does not know as Times, and a text's
// bytes as the file holds them. So each drawing call of the device is
// wrapped, and what the device wrote for it is mended from the device
// context it drew with.
// The raster operations of an icon's or a logo's two bitmaps: its mask,
// and its colours drawn over the mask's black (or, OR-ed and AND-ed, the
// mask's white).
constexpr uint32_t kSourceAnd = 0x008800C6, kSourceInvert = 0x00660046, kSourcePaint = 0x00EE0086,
                   kSourceCopy = 0x00CC0020;

// A bitmap's pixels (0xRRGGBB) as its file holds them, its rows from its
// foot up as the library counts them.
struct DibPixels
{
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
};

struct WmfOutput
{
    std::string svg;
    bool tooLarge = false;
    wmfFunctionReference device{}; // the device's own calls
    // The bitmaps read here, by the library's own decoding of each: it
    // takes the colours of an 8-bit bitmap from the wrong place in its
    // palette, and draws it black.
    std::map<const void*, DibPixels> bitmaps;
};

// A colour mask: where its lowest bit stands and how many bits it holds.
struct ColourMask
{
    uint32_t mask = 0;
    int shift = 0, bits = 0;

    explicit ColourMask(uint32_t m) : mask(m)
    {
        for (; m && !(m & 1u); m >>= 1)
            ++shift;
        for (; m & 1u; m >>= 1)
            ++bits;
    }

    // The channel of `value` as 8 bits.
    uint32_t operator()(uint32_t value) const
    {
        if (!bits)
            return 0;
        const uint32_t v = (value & mask) >> shift, top = uint32_t((1ULL << bits) - 1);
        return bits >= 8 ? v >> (bits - 8) : (v * 255 + top / 2) / top;
    }
};

// The pixels of a device-independent bitmap of `n` bytes: uncompressed, of
// 1, 4, 8, 16, 24 or 32 bits, its colours in a palette or in masks. False
// for what this does not read (compressed bitmaps, a file within), which
// is left to the library.
bool ReadDib(const unsigned char* p, size_t n, DibPixels& out)
{
    if (n < 12)
        return false;
    const uint32_t headerSize = Le32(p);
    long long width = 0, height = 0;
    unsigned bits = 0, compression = 0, used = 0, entry = 4;
    if (headerSize == 12)
    {
        width = Le16(p + 4);
        height = Le16(p + 6);
        bits = Le16(p + 10);
        entry = 3;
    }
    else if (headerSize >= 40 && headerSize <= n)
    {
        width = SignedLe32(p + 4);
        height = SignedLe32(p + 8);
        bits = Le16(p + 14);
        compression = Le32(p + 16);
        used = Le32(p + 32);
    }
    else
        return false;
    const bool topDown = height < 0;
    height = std::llabs(height);
    if (width < 1 || height < 1 || width > CPictureCache::kMaxSide ||
        height > CPictureCache::kMaxSide || width * height > CMetafilePicture::kMaxBitmapPixels)
        return false;
    size_t at = headerSize;
    uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
    if (bits == 16)
        masks[0] = 0x7C00, masks[1] = 0x3E0, masks[2] = 0x1F;
    if (compression == 3 && (bits == 16 || bits == 32)) // colours in masks
    {
        const size_t from = headerSize >= 52 ? 40 : headerSize;
        if (from + 12 > n)
            return false;
        for (int i = 0; i < 3; ++i)
            masks[i] = Le32(p + from + 4 * i);
        if (headerSize < 52)
            at += 12;
    }
    else if (compression != 0 ||
             !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return false;
    std::vector<uint32_t> palette;
    if (bits <= 8)
    {
        const size_t colours = used && used < (1u << bits) ? used : (size_t(1) << bits);
        if (at > n || colours * entry > n - at)
            return false;
        for (size_t i = 0; i < colours; ++i, at += entry)
            palette.push_back((uint32_t(p[at + 2]) << 16) | (uint32_t(p[at + 1]) << 8) | p[at]);
    }
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    if (at > n || stride * size_t(height) > n - at)
        return false;
    const ColourMask red(masks[0]), green(masks[1]), blue(masks[2]);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgb.assign(size_t(width) * size_t(height), 0);
    for (long long row = 0; row < height; ++row)
    {
        const unsigned char* line = p + at + stride * size_t(topDown ? height - 1 - row : row);
        uint32_t* to = out.rgb.data() + size_t(row) * size_t(width);
        for (long long x = 0; x < width; ++x)
        {
            if (bits <= 8)
            {
                const size_t bit = size_t(x) * bits;
                const unsigned index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                to[x] = index < palette.size() ? palette[index] : 0;
            }
            else if (bits == 24 && compression == 0)
            {
                const unsigned char* px = line + 3 * x;
                to[x] = (uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0];
            }
            else
            {
                const uint32_t v = bits == 16 ? Le16(line + 2 * x) : Le32(line + 4 * x);
                to[x] = (red(v) << 16) | (green(v) << 8) | blue(v);
            }
        }
    }
    return true;
}

// libemf2svg draws a bitmap as it stands, whatever its raster operation: a
// logo's mask OR-ed and its colours AND-ed over what is drawn come out as a
// box. Each such bitmap (of a STRETCHDIBITS record, with its own colours) is
// made one of 32 bits, transparent where the operation leaves what lies
// below as it was (black OR-ed or XOR-ed, white AND-ed), and copied.
// Records are rebuilt only while the file stays within kMaxBytes.
void MasksAsTransparency(std::string& emf)
{
    const auto* p = reinterpret_cast<const unsigned char*>(emf.data());
    std::string out;
    out.reserve(emf.size());
    bool changed = false;
    for (size_t at = 0; at + 8 <= emf.size();)
    {
        const uint32_t type = Le32(p + at), size = Le32(p + at + 4);
        if (size < 8 || size > emf.size() - at)
            return;
        std::string_view record(emf.data() + at, size);
        std::string rebuilt;
        const unsigned char* r = p + at;
        const uint32_t rop = size >= 80 ? Le32(r + 68) : 0;
        const bool keepsBlack = rop == kSourcePaint || rop == kSourceInvert,
                   keepsWhite = rop == kSourceAnd;
        DibPixels dib;
        if (type == U_EMR_STRETCHDIBITS && (keepsBlack || keepsWhite) && Le32(r + 64) == 0 &&
            Le32(r + 48) >= 80 && Le32(r + 48) < size &&
            uint64_t(Le32(r + 56)) == uint64_t(Le32(r + 48)) + Le32(r + 52) &&
            ReadDib(r + Le32(r + 48), size - Le32(r + 48), dib))
        {
            const uint32_t bits = uint32_t(dib.rgb.size() * 4);
            if (out.size() + 120 + size_t(bits) > CMetafilePicture::kMaxBytes)
                return;
            rebuilt.reserve(120 + size_t(bits));
            rebuilt.assign(record.substr(0, 80));
            for (const uint32_t word : {40u, uint32_t(dib.width), uint32_t(dib.height),
                                        1 | (32u << 16), 0u, bits, 0u, 0u, 0u, 0u})
                AppendLe32(rebuilt, word);
            // The rows run from the foot up, as a bitmap of positive height keeps them.
            for (const uint32_t rgb : dib.rgb)
            {
                const bool kept = keepsBlack ? rgb == 0 : rgb == 0xFFFFFF;
                AppendLe32(rebuilt, kept ? 0u : 0xFF000000u | rgb);
            }
            SetLe32(rebuilt, 4, uint32_t(rebuilt.size()));
            SetLe32(rebuilt, 48, 80);
            SetLe32(rebuilt, 52, 40);
            SetLe32(rebuilt, 56, 120);
            SetLe32(rebuilt, 60, bits);
            SetLe32(rebuilt, 68, kSourceCopy);
            changed = true;
        }
        out += rebuilt.empty() ? record : std::string_view(rebuilt);
        if (out.size() > CMetafilePicture::kMaxBytes)
            return;
        at += size;
        if (type == U_EMR_EOF)
            break;
    }
    if (!changed)
        return;
    SetLe32(out, 48, uint32_t(out.size())); // the header's count of the file's bytes
    emf = std::move(out);
}

std::string EmfSvg(std::string_view bytes)
{
    generatorOptions options{};
    char noNameSpace[] = "";
    options.nameSpace = noNameSpace;
    options.emfplus = true;
    options.svgDelimiter = true;
    std::string copy(bytes); // the library takes the bytes as writable
    LeaveOutClipExclusions(copy);
    ClearAfterFaceNames(copy);
    MasksAsTransparency(copy);
    char* out = nullptr;
    size_t length = 0;
    const int done = emf2svg(copy.data(), copy.size(), &out, &length, &options);
    std::string svg = done && out ? std::string(out, length) : std::string();
    std::free(out);
    DropRepeatedClipPaths(svg);
    MendPieArcs(svg);
    SetToFrame(svg, bytes);
    return svg;
}

int PutWmfSvg(char* text, void* context)
{
    auto* out = static_cast<WmfOutput*>(context);
    const size_t n = std::strlen(text);
    if (out->tooLarge || n > CMetafilePicture::kMaxBytes - out->svg.size())
    {
        out->tooLarge = true;
        return EOF;
    }
    out->svg.append(text, n);
    return 0;
}

int ResetWmfSvg(void* context)
{
    static_cast<WmfOutput*>(context)->svg.clear();
    return 0;
}

std::string Hex(const wmfRGB& rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
    return text;
}

// Sets what follows each `key` in svg[from, to) (a colour, or a font) to
// `value`, where it is not "none"; the new end.
size_t SetEach(std::string& svg, size_t from, size_t to, std::string_view key,
               const std::string& value)
{
    for (size_t at = svg.find(key, from); at < to; at = svg.find(key, at))
    {
        at += key.size();
        const size_t end = svg.find_first_of(";\"", at);
        if (end == std::string::npos || end > to)
            break;
        if (svg.compare(at, end - at, "none") != 0)
        {
            svg.replace(at, end - at, value);
            to = to + value.size() - (end - at);
        }
        at += value.size();
    }
    return to;
}

// The encoding of a font's character set.
const char* Encoding(unsigned charSet)
{
    static const std::pair<unsigned, const char*> kSets[] = {
        {128, "CP932"},  {129, "CP949"},  {130, "JOHAB"},  {134, "GBK"},    {136, "BIG5"},
        {161, "CP1253"}, {162, "CP1254"}, {163, "CP1258"}, {177, "CP1255"}, {178, "CP1256"},
        {186, "CP1257"}, {204, "CP1251"}, {222, "CP874"},  {238, "CP1250"}};
    for (const auto& [set, name] : kSets)
        if (set == charSet)
            return name;
    return "CP1252";
}

// UTF-8 text as SVG text.
std::string Escaped(const std::string& utf8)
{
    std::string xml;
    for (const char c : utf8)
        if (c == '<')
            xml += "&lt;";
        else if (c == '>')
            xml += "&gt;";
        else if (c == '&')
            xml += "&amp;";
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            xml += c;
    return xml;
}

// A text's bytes in its font's character set, as SVG text. A symbol face
// (none is installed) keeps pictures in the places of letters: each is
// written as the character the installed faces draw.
std::string XmlText(std::string_view bytes, const wmfFont* font)
{
    std::string utf8;
    const std::string face = font && font->lfFaceName ? font->lfFaceName : "";
    if (CSymbolFaces::Is(face))
    {
        for (const char byte : bytes)
        {
            const auto c = static_cast<unsigned char>(byte);
            const char32_t u = CSymbolFaces::Unicode(face, c);
            char text[8];
            utf8.append(text, size_t(g_unichar_to_utf8(static_cast<gunichar>(u ? u : c), text)));
        }
        return Escaped(utf8);
    }
    if (iconv_t to = iconv_open("UTF-8", Encoding(font ? font->lfCharSet : 0)); to != iconv_t(-1))
    {
        std::string in(bytes);
        utf8.resize(in.size() * 4 + 4);
        char* inAt = in.data();
        char* outAt = utf8.data();
        size_t inLeft = in.size(), outLeft = utf8.size();
        while (inLeft > 0 && iconv(to, &inAt, &inLeft, &outAt, &outLeft) == size_t(-1))
        {
            if (errno != EILSEQ && errno != EINVAL)
                break;
            ++inAt; // a byte of no character is left out
            --inLeft;
        }
        utf8.resize(utf8.size() - outLeft);
        iconv_close(to);
    }
    return Escaped(utf8);
}

// A face name as a CSS family: only the characters names are made of.
std::string Family(const char* name)
{
    std::string family;
    for (const char* c = name; c && *c && family.size() < 64; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == ' ' || *c == '-')
            family += *c;
    return family.empty() ? std::string("sans-serif") : "'" + family + "'";
}

void Mend(std::string& svg, size_t from, const wmfDrawText_t& text, const WmfOutput&)
{
    // The style is in the element's start; the text follows it.
    const size_t start = svg.find("\n\t>", from);
    if (start == std::string::npos)
        return;
    const wmfDC& dc = *text.dc;
    size_t to = SetEach(svg, from, start, "fill:", Hex(dc.textcolor));
    // A symbol face's text is drawn in the face that holds its shapes, as
    // the slides' own text is.
    if (dc.font)
        to = SetEach(svg, from, to, "font-family:",
                     CSymbolFaces::Is(dc.font->lfFaceName ? dc.font->lfFaceName : "")
                         ? std::string("'OpenSymbol'")
                         : Family(dc.font->lfFaceName));
    const size_t end = svg.rfind("</text>");
    if (end != std::string::npos && end >= to + 3)
        svg.replace(to + 3, end - to - 3, XmlText(text.str ? text.str : "", dc.font));
}

void Mend(std::string& svg, size_t from, const wmfDrawPixel_t& pixel, const WmfOutput&)
{
    SetEach(svg, from, svg.size(), "fill:", Hex(pixel.color));
}

void Mend(std::string& svg, size_t from, const wmfBMP_Draw_t&, const WmfOutput&)
{
    // The bitmap fills the frame the device states; its transform would
    // scale and move it again.
    const size_t image = svg.find("<image ", from);
    if (image == std::string::npos)
        return;
    const size_t transform = svg.find("\n\ttransform=\"", image);
    const size_t end = transform == std::string::npos ? transform : svg.find(")\"", transform);
    if (end != std::string::npos)
        svg.erase(transform, end + 2 - transform);
    svg.insert(image + 7, "preserveAspectRatio=\"none\" ");
}

// A shape: filled with its brush's colour, opaque (the background mode
// is for hatches and text only), outlined with its pen's.
// The colour a brush fills with: a pattern's (a bitmap the device cannot
// draw) is the mean of its pixels, which is how it looks from afar.
wmfRGB BrushColour(const WmfOutput& out, const wmfBrush& brush)
{
    if (brush.lbStyle != U_BS_PATTERN && brush.lbStyle != U_BS_DIBPATTERN &&
        brush.lbStyle != U_BS_DIBPATTERNPT)
        return brush.lbColor;
    const auto read = out.bitmaps.find(brush.bmp.data);
    if (read == out.bitmaps.end() || read->second.rgb.empty())
        return brush.lbColor;
    unsigned long long sum[3] = {0, 0, 0};
    for (const uint32_t rgb : read->second.rgb)
        for (int i = 0; i < 3; ++i)
            sum[i] += (rgb >> (16 - 8 * i)) & 0xFF;
    const size_t n = read->second.rgb.size();
    return wmfRGB{static_cast<unsigned char>((sum[0] + n / 2) / n),
                  static_cast<unsigned char>((sum[1] + n / 2) / n),
                  static_cast<unsigned char>((sum[2] + n / 2) / n)};
}

template <typename Draw>
void Mend(std::string& svg, size_t from, const Draw& draw, const WmfOutput& out)
{
    const wmfDC& dc = *draw.dc;
    size_t to = svg.size();
    if (dc.brush)
        to = SetEach(svg, from, to, "fill:", Hex(BrushColour(out, *dc.brush)));
    if (dc.pen)
        to = SetEach(svg, from, to, "stroke:", Hex(dc.pen->lopnColor));
    SetEach(svg, from, to, "fill-opacity:", "1.0");
}

cairo_status_t AppendPng(void* png, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(png)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The device's units to the SVG's in x and y; false when the picture's
// box is empty.
bool DeviceScale(const wmf_svg_t& device, double& kx, double& ky)
{
    const double boxWidth = device.bbox.BR.x - device.bbox.TL.x,
                 boxHeight = device.bbox.BR.y - device.bbox.TL.y;
    if (!(boxWidth > 0) || !(boxHeight > 0))
        return false;
    kx = device.width / boxWidth;
    ky = device.height / boxHeight;
    return true;
}

// The part of a bitmap a drawing call shows, as base64 PNG, from the
// pixels read here where there are any. With `rop` an icon's mask or
// colours, the pixels the raster operation leaves as they were (the mask's
// white, the colours' black) are transparent: the device's images have no
// transparency, and draw the two as one black box.
std::string CropBase64(wmfAPI* api, const WmfOutput& out, const wmfBMP_Draw_t& bitmap, bool rop)
{
    const int width = bitmap.crop.w, height = bitmap.crop.h;
    if (!bitmap.bmp.data || width < 1 || height < 1)
        return {};
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(image);
        return {};
    }
    const auto read = out.bitmaps.find(bitmap.bmp.data);
    const DibPixels* own = read == out.bitmaps.end() ? nullptr : &read->second;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const bool mask = bitmap.type == kSourceAnd;
    wmfBMP pixels = bitmap.bmp;
    for (int j = 0; j < height; ++j)
    {
        // The bitmap's rows run up from its foot.
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(height - 1 - j) * size_t(stride));
        const int y = bitmap.crop.y + j;
        // The part's top is counted from the bitmap's top (an icon's mask
        // above its image in one bitmap of twice its height).
        const long long ownY = own ? (long long)own->height - bitmap.crop.y - height + j : 0;
        for (int i = 0; i < width; ++i)
        {
            const int x = bitmap.crop.x + i;
            uint32_t rgb = 0;
            if (own)
                rgb = x < own->width && ownY >= 0 && ownY < own->height
                          ? own->rgb[size_t(ownY) * size_t(own->width) + size_t(x)]
                          : 0;
            else
            {
                wmfRGB colour{};
                wmf_ipa_bmp_color(api, &pixels, &colour, x, y);
                rgb = (uint32_t(colour.r) << 16) | (uint32_t(colour.g) << 8) | colour.b;
            }
            const bool left = rop && (mask ? rgb == 0xFFFFFF : rgb == 0);
            row[i] = left ? 0 : 0xFF000000u | rgb;
        }
    }
    cairo_surface_mark_dirty(image);
    std::string png;
    cairo_surface_write_to_png_stream(image, AppendPng, &png);
    cairo_surface_destroy(image);
    gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
    std::string text = base64;
    g_free(base64);
    return text;
}

// An icon's mask and colours, each written as an image of its own.
void DrawRasterBitmap(wmfAPI* api, WmfOutput& out, const wmfBMP_Draw_t& bitmap,
                      const wmf_svg_t& device)
{
    double kx = 0, ky = 0;
    if (!DeviceScale(device, kx, ky))
        return;
    const std::string base64 = CropBase64(api, out, bitmap, true);
    if (base64.empty())
        return;
    char place[256];
    std::snprintf(place, sizeof place,
                  "<image x=\"%f\" y=\"%f\" width=\"%f\" height=\"%f\" "
                  "preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,",
                  (bitmap.pt.x - device.bbox.TL.x) * kx, (bitmap.pt.y - device.bbox.TL.y) * ky,
                  std::fabs(bitmap.pixel_width * bitmap.crop.w * kx),
                  std::fabs(bitmap.pixel_height * bitmap.crop.h * ky));
    out.svg += place;
    out.svg += base64;
    out.svg += "\"/>\n";
}

// A bitmap the device drew: its pixels those read here.
void RepaintBitmap(wmfAPI* api, WmfOutput& out, size_t from, const wmfBMP_Draw_t& bitmap)
{
    if (out.bitmaps.find(bitmap.bmp.data) == out.bitmaps.end())
        return;
    const std::string_view key = "base64,";
    const size_t at = out.svg.find(key, from);
    const size_t end = at == std::string::npos ? at : out.svg.find('"', at);
    if (end == std::string::npos)
        return;
    const std::string base64 = CropBase64(api, out, bitmap, false);
    if (!base64.empty())
        out.svg.replace(at + key.size(), end - at - key.size(), base64);
}

// The library's reading of a bitmap, and this file's own beside it.
void ReadBitmap(wmfAPI* api, wmfBMP_Read_t* read)
{
    auto* out = static_cast<WmfOutput*>(api->user_data);
    if (!out->device.bmp_read)
        return;
    out->device.bmp_read(api, read);
    DibPixels own;
    if (read->bmp.data && read->buffer && read->length > 0 &&
        ReadDib(read->buffer, size_t(read->length), own))
        out->bitmaps[read->bmp.data] = std::move(own);
}

void FreeBitmap(wmfAPI* api, wmfBMP* bitmap)
{
    auto* out = static_cast<WmfOutput*>(api->user_data);
    out->bitmaps.erase(bitmap->data);
    if (out->device.bmp_free)
        out->device.bmp_free(api, bitmap);
}

enum class ArcEnd
{
    Open,
    Pie,
    Chord
};

// libwmf's device places an arc's ends about the picture's corner instead
// of the ellipse's centre, always takes the shorter way round, and draws
// a whole ellipse where the ends share a row or a column. The arc is drawn
// again here from the player's figures, with the device's style: from its
// start counterclockwise (as the screen shows it) to its end.
void RedrawArc(std::string& svg, size_t from, const wmfDrawArc_t& arc, const wmf_svg_t& device,
               ArcEnd end)
{
    const size_t style = svg.find("style=\"", from);
    const size_t styleEnd = style == std::string::npos ? style : svg.find('"', style + 7);
    if (styleEnd == std::string::npos)
        return;
    std::string look = svg.substr(style + 7, styleEnd - style - 7);
    if (end == ArcEnd::Open)
    {
        const size_t stroke = look.find("stroke");
        look = "fill:none; " + (stroke == std::string::npos ? "stroke:none" : look.substr(stroke));
    }
    svg.resize(from);
    double kx = 0, ky = 0;
    if (!DeviceScale(device, kx, ky))
        return;
    const double cx = (double(arc.TL.x) + arc.BR.x) / 2, cy = (double(arc.TL.y) + arc.BR.y) / 2;
    const double rx = std::fabs(double(arc.BR.x) - arc.TL.x) / 2,
                 ry = std::fabs(double(arc.BR.y) - arc.TL.y) / 2;
    if (!(rx > 0) || !(ry > 0))
        return;
    // The player holds the record's end as its start, and its start as
    // its end.
    const double a0 = std::atan2(arc.end.y / ry, arc.end.x / rx),
                 a1 = std::atan2(arc.start.y / ry, arc.start.x / rx);
    // Counterclockwise on the screen, whose y runs down: the angle falls.
    double sweep = std::fmod(a0 - a1 + 4 * M_PI, 2 * M_PI);
    if (sweep < 1e-9)
        sweep = 2 * M_PI;
    auto at = [&](char command, double x, double y)
    {
        char text[128];
        std::snprintf(text, sizeof text, "%c%f,%f ", command, (x - device.bbox.TL.x) * kx,
                      (y - device.bbox.TL.y) * ky);
        return std::string(text);
    };
    auto on = [&](char command, double a)
    { return at(command, cx + rx * std::cos(a), cy + ry * std::sin(a)); };
    // Each part no more than half a turn, so always the small arc.
    auto turn = [&](double to)
    {
        char text[128];
        std::snprintf(text, sizeof text, "A%f,%f 0 0,0 ", rx * kx, ry * ky);
        return text + on(' ', to).substr(1);
    };
    std::string path = "<path d=\"" + on('M', a0);
    // More than half a turn is drawn in two halves (a whole turn cannot be
    // one arc, which would end where it began).
    if (sweep > M_PI)
        path += turn(a0 - sweep / 2);
    path += turn(a0 - sweep);
    if (end == ArcEnd::Pie)
        path += at('L', cx, cy);
    if (end != ArcEnd::Open)
        path += "Z";
    svg += path + "\"\n\tstyle=\"" + look + "\" />\n";
}

// The device places centred and right-aligned text by its own measure of
// it, in a face of its own, and the text is drawn in another, wider or
// narrower: it runs off to one side. Level text is anchored at its
// reference point instead (half or all of the measured run right of where
// the device starts it), and its spaces are kept, as the format counts
// them.
void AnchorText(std::string& svg, size_t from, const wmfDrawText_t& text, const wmf_svg_t& device)
{
    const size_t element = svg.find("<text ", from);
    const size_t start = element == std::string::npos ? element : svg.find("\n\t>", element);
    if (start == std::string::npos)
        return;
    svg.insert(element + 6, "xml:space=\"preserve\" ");
    const unsigned align = text.dc->textalign & U_TA_CENTER;
    double kx = 0, ky = 0;
    if (align == U_TA_LEFT || !text.dc->font || text.dc->font->lfEscapement != 0 ||
        !DeviceScale(device, kx, ky))
        return;
    const double share = align == U_TA_CENTER ? 0.5 : 1;
    const size_t matrix = svg.find("transform=\"matrix(", element);
    const size_t end = matrix == std::string::npos ? matrix : svg.find(')', matrix);
    if (end == std::string::npos || end > start + 22)
        return;
    const size_t numbers = matrix + 18;
    double m[6];
    char tail = 0;
    char copy[256] = {};
    svg.copy(copy, std::min(sizeof copy - 1, end + 1 - numbers), numbers);
    if (std::sscanf(copy, "%lf %lf %lf %lf %lf %lf%c", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5],
                    &tail) != 7 ||
        tail != ')')
        return;
    m[4] += (double(text.bbox.TR.x) - text.bbox.TL.x) * kx * share;
    char values[256];
    std::snprintf(values, sizeof values, "%f %f %f %f %f %f", m[0], m[1], m[2], m[3], m[4], m[5]);
    svg.replace(numbers, end - numbers, values);
    const size_t style = svg.find("style=\"", element);
    if (style != std::string::npos && style < matrix)
        svg.insert(style + 7, align == U_TA_CENTER ? "text-anchor:middle; " : "text-anchor:end; ");
}

template <typename Draw, void (*wmfFunctionReference::*Call)(wmfAPI*, Draw*)>
void Mended(wmfAPI* api, Draw* draw)
{
    auto* out = static_cast<WmfOutput*>(api->user_data);
    if (!(out->device.*Call) || out->tooLarge)
        return;
    if constexpr (std::is_same_v<Draw, wmfBMP_Draw_t>)
        if (draw->type == kSourceAnd || draw->type == kSourceInvert || draw->type == kSourcePaint)
        {
            DrawRasterBitmap(api, *out, *draw, *WMF_SVG_GetData(api));
            out->tooLarge = out->svg.size() > CMetafilePicture::kMaxBytes;
            return;
        }
    const size_t from = out->svg.size();
    (out->device.*Call)(api, draw);
    if (out->tooLarge || !draw->dc)
        return;
    if constexpr (std::is_same_v<Draw, wmfBMP_Draw_t>)
    {
        RepaintBitmap(api, *out, from, *draw);
        out->tooLarge = out->svg.size() > CMetafilePicture::kMaxBytes;
    }
    // The device writes no fill for an open line, which SVG reads as black.
    if constexpr (std::is_same_v<Draw, wmfPolyLine_t>)
        if (Call == &wmfFunctionReference::poly_line)
            if (const size_t style = out->svg.find("style=\"", from); style != std::string::npos)
                out->svg.insert(style + 7, "fill:none;");
    if constexpr (std::is_same_v<Draw, wmfDrawText_t>)
        AnchorText(out->svg, from, *draw, *WMF_SVG_GetData(api));
    if constexpr (std::is_same_v<Draw, wmfDrawArc_t>)
    {
        constexpr bool pie = Call == &wmfFunctionReference::draw_pie,
                       chord = Call == &wmfFunctionReference::draw_chord;
        if (pie || chord || Call == &wmfFunctionReference::draw_arc)
            RedrawArc(out->svg, from, *draw, *WMF_SVG_GetData(api),
                      pie     ? ArcEnd::Pie
                      : chord ? ArcEnd::Chord
                              : ArcEnd::Open);
    }
    Mend(out->svg, from, *draw, *out);
}

// A rectangle a raster operation without a bitmap paints (PATBLT), which
// the device leaves out: the brush's colour, black or white. Those that
// invert what lies below are left out.
void DrawRop(wmfAPI* api, wmfROP_Draw_t* rop)
{
    auto* out = static_cast<WmfOutput*>(api->user_data);
    if (out->tooLarge || !rop->dc)
        return;
    constexpr U32 kPatternCopy = 0x00F00021, kBlackness = 0x00000042, kWhiteness = 0x00FF0062;
    wmfRGB colour{};
    if (rop->ROP == kPatternCopy && rop->dc->brush && rop->dc->brush->lbStyle != U_BS_NULL)
        colour = BrushColour(*out, *rop->dc->brush);
    else if (rop->ROP == kWhiteness)
        colour = wmfRGB{255, 255, 255};
    else if (rop->ROP != kBlackness)
        return;
    const wmf_svg_t& device = *WMF_SVG_GetData(api);
    double kx = 0, ky = 0;
    if (!DeviceScale(device, kx, ky))
        return;
    char rect[256];
    std::snprintf(rect, sizeof rect,
                  "<rect x=\"%f\" y=\"%f\" width=\"%f\" height=\"%f\" "
                  "style=\"fill:%s; stroke:none\" />\n",
                  (std::min(rop->TL.x, rop->BR.x) - device.bbox.TL.x) * kx,
                  (std::min(rop->TL.y, rop->BR.y) - device.bbox.TL.y) * ky,
                  std::fabs(double(rop->BR.x) - rop->TL.x) * kx,
                  std::fabs(double(rop->BR.y) - rop->TL.y) * ky, Hex(colour).c_str());
    out->svg += rect;
    out->tooLarge = out->svg.size() > CMetafilePicture::kMaxBytes;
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

// A WMF with the header that states its size is as large as that, as
// LibreOffice shows it, its window (when its first records set one) laid
// over it; the library takes the box of what it draws, so that clip art
// drawn short of its box would be stretched over it. The library's device
// units are then points from the header's corner. False without that
// header.
bool PlaceableBox(std::string_view bytes, wmfD_Rect& box)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    double width = 0, height = 0;
    if (!WmfPoints(bytes, width, height))
        return false;
    const double left = std::min(SignedLe16(p + 6), SignedLe16(p + 10)),
                 top = std::min(SignedLe16(p + 8), SignedLe16(p + 12)), k = 72.0 / Le16(p + 14);
    double x = left, y = top, across = width / k, down = height / k;
    size_t at = 22 + 18;
    for (int records = 0; records < 8 && at + 10 <= bytes.size(); ++records)
    {
        const uint64_t size = uint64_t(Le32(p + at)) * 2;
        const unsigned function = Le16(p + at + 4);
        if (size < 10 || size > bytes.size() - at || function == 0x020D || function == 0x020E)
            break; // a viewport is left to the library
        if (function == 0x020B)
        {
            y = SignedLe16(p + at + 6);
            x = SignedLe16(p + at + 8);
        }
        if (function == 0x020C && SignedLe16(p + at + 6) > 0 && SignedLe16(p + at + 8) > 0)
        {
            down = SignedLe16(p + at + 6);
            across = SignedLe16(p + at + 8);
        }
        at += size;
    }
    box.TL.x = float((x - left) * k);
    box.TL.y = float((y - top) * k);
    box.BR.x = float((x - left + across) * k);
    box.BR.y = float((y - top + down) * k);
    return true;
}

// A WMF without the header that states its size is as large as the
// window its first records set, as LibreOffice shows it; the library
// takes the box of what it draws (a line of text drawn as shapes is then
// stretched to the frame's height). The library's device units are the
// window's less its origin, unless a viewport scales them; under an
// anisotropic mapping without one, the window is 1024 units each way,
// which are not square: `aspect` is then the window's height to its width,
// else 0.
void WindowBox(std::string_view bytes, wmfD_Rect& box, double& aspect)
{
    aspect = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (Le32(p) == kPlaceableKey)
        return;
    double width = 0, height = 0;
    bool anisotropic = false;
    size_t at = 18;
    // The window is set before anything is drawn.
    for (int records = 0; records < 8 && at + 6 <= bytes.size(); ++records)
    {
        const uint64_t size = uint64_t(Le32(p + at)) * 2;
        const unsigned function = Le16(p + at + 4);
        if (size < 6 || size > bytes.size() - at)
            break;
        if (function == 0x020D || function == 0x020E) // a viewport
            return;
        constexpr unsigned kAnisotropic = 8;
        if (function == 0x0103 && size >= 8)
            anisotropic = Le16(p + at + 6) == kAnisotropic;
        if (function == 0x020C && size >= 10)
        {
            height = SignedLe16(p + at + 6);
            width = SignedLe16(p + at + 8);
        }
        at += size;
    }
    if (!(width > 0) || !(height > 0))
        return;
    if (anisotropic)
    {
        aspect = height / width;
        width = height = 1024;
    }
    box.TL.x = box.TL.y = 0;
    box.BR.x = float(width);
    box.BR.y = float(height);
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
    WmfOutput out;
    auto& device = *static_cast<wmfFunctionReference*>(api->function_reference);
    out.device = device;
    api->user_data = &out;
    using F = wmfFunctionReference;
    device.draw_pixel = Mended<wmfDrawPixel_t, &F::draw_pixel>;
    device.draw_pie = Mended<wmfDrawArc_t, &F::draw_pie>;
    device.draw_chord = Mended<wmfDrawArc_t, &F::draw_chord>;
    device.draw_arc = Mended<wmfDrawArc_t, &F::draw_arc>;
    device.draw_ellipse = Mended<wmfDrawArc_t, &F::draw_ellipse>;
    device.draw_line = Mended<wmfDrawLine_t, &F::draw_line>;
    device.poly_line = Mended<wmfPolyLine_t, &F::poly_line>;
    device.draw_polygon = Mended<wmfPolyLine_t, &F::draw_polygon>;
    device.draw_polypolygon = Mended<wmfPolyPoly_t, &F::draw_polypolygon>;
    device.draw_rectangle = Mended<wmfDrawRectangle_t, &F::draw_rectangle>;
    device.region_paint = Mended<wmfPolyRectangle_t, &F::region_paint>;
    device.region_frame = Mended<wmfPolyRectangle_t, &F::region_frame>;
    device.bmp_draw = Mended<wmfBMP_Draw_t, &F::bmp_draw>;
    device.draw_text = Mended<wmfDrawText_t, &F::draw_text>;
    device.rop_draw = DrawRop;
    device.bmp_read = ReadBitmap;
    device.bmp_free = FreeBitmap;
    wmfStream stream{&out, PutWmfSvg, ResetWmfSvg};
    std::string copy(bytes);
    wmfD_Rect bbox{};
    bool played = false;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()),
                     static_cast<long>(copy.size())) == wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None)
    {
        unsigned int width = 0, height = 0;
        // At any other resolution the device scales pictures within it twice.
        wmf_display_size(api, &width, &height, 72, 72);
        const double drawnWidth = bbox.BR.x - bbox.TL.x, drawnHeight = bbox.BR.y - bbox.TL.y;
        wmfD_Rect box{};
        if (PlaceableBox(bytes, box))
        {
            // Where the drawing stands outside it, the library's units are
            // another mapping's (an anisotropic one without a viewport): its
            // own box is kept.
            const float slack = 0.02f * std::max(box.BR.x - box.TL.x, box.BR.y - box.TL.y);
            if (bbox.TL.x > box.TL.x - slack && bbox.TL.y > box.TL.y - slack &&
                bbox.BR.x < box.BR.x + slack && bbox.BR.y < box.BR.y + slack)
                bbox = box;
        }
        // Without it, that is the size of what is drawn; the window's is in
        // proportion (when it is of a size a picture has).
        else if (wmfD_Rect window = bbox; drawnWidth > 0 && drawnHeight > 0)
        {
            double aspect = 0;
            WindowBox(bytes, window, aspect);
            const double w = width * (window.BR.x - window.TL.x) / drawnWidth,
                         h = aspect > 0 ? w * aspect
                                        : height * (window.BR.y - window.TL.y) / drawnHeight;
            if (w >= 1 && h >= 1 && w <= 1e5 && h <= 1e5)
            {
                bbox = window;
                width = unsigned(std::lround(w));
                height = unsigned(std::lround(h));
            }
        }
        wmf_svg_t* svg = WMF_SVG_GetData(api);
        svg->bbox = bbox;
        svg->flags |= WMF_SVG_INLINE_IMAGES;
        svg->width = width;
        svg->height = height;
        svg->out = &stream;
        played = wmf_play(api, 0, &bbox) == wmf_E_None;
        svg->out = nullptr;
    }
    wmf_api_destroy(api);
    if (!played || out.tooLarge)
        return {};
    // The device names no namespaces, which an SVG reader needs.
    const size_t root = out.svg.find("<svg ");
    if (root == std::string::npos)
        return {};
    out.svg.insert(root + 5, "xmlns=\"http://www.w3.org/2000/svg\" "
                             "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ");
    return std::move(out.svg);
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
