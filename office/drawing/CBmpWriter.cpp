/*
 * Builds an uncompressed BMP in a string and puts it on disk. Encode checks the picture, then
 * appends headers, palette and pixel rows in file order, with sizes taken from RowSize and
 * PaletteSize. Write calls Encode first, so a refused picture creates no file, and then goes
 * through a temporary file and a rename. Failures come back as false, with a text if the caller
 * gave a place for it.
 */
#include "office/drawing/CBmpWriter.h"

#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{

// Shifts put the low byte first whatever the host's byte order; bits above the sixteenth are
// dropped.
void Put16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool Refuse(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

std::uint64_t CBmpWriter::RowSize(int width, int bitsPerPixel)
{
    if (width <= 0 || bitsPerPixel <= 0)
        return 0;
    // Rows are padded to whole groups of four bytes. Three pixels of 24 bits give (72 + 31) / 32 =
    // 3 groups, so 12 bytes for 9 bytes of colour.
    return (static_cast<std::uint64_t>(bitsPerPixel) * static_cast<std::uint64_t>(width) + 31) /
           32 * 4;
}

int CBmpWriter::PaletteSize(int bitsPerPixel)
{
    // Gives 2, 16 or 256 entries for 1, 4 or 8 bits, and none for 24 or 32, where pixels hold
    // their colour themselves.
    return bitsPerPixel < 24 && bitsPerPixel > 0 ? 1 << bitsPerPixel : 0;
}

bool CBmpWriter::Encode(const Picture& picture, std::string& out, std::string* reason)
{
    const int bits = picture.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return Refuse(reason, "bits per pixel must be 1, 4, 8, 24 or 32");
    if (picture.width <= 0 || picture.height <= 0)
        return Refuse(reason, "width and height must be positive");
    // Even the largest width and height at 32 bits fit in 64 bits, so the product can't wrap round
    // below the limit.
    const std::uint64_t imageSize = RowSize(picture.width, bits) * picture.height;
    if (imageSize > kMaxImageSize)
        return Refuse(reason, "the picture is too large");
    if (picture.pixels.size() < imageSize)
        return Refuse(reason, "the pixel data is shorter than the picture");
    const int colours = PaletteSize(bits);
    // The pixels start after both headers and four bytes per palette entry, which is 1024 bytes at
    // 8 bits.
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * colours;

    out.clear();
    out.reserve(offset + imageSize);
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(offset + imageSize));
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(picture.width));
    // A positive height means rows run from bottom to top. The pixels are copied unchanged, so the
    // caller must supply them in that order, padding included.
    Put32(out, static_cast<std::uint32_t>(picture.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0); // no compression
    Put32(out, static_cast<std::uint32_t>(imageSize));
    for (int i = 0; i < 4; ++i)
        Put32(out, 0); // resolutions and colour counts: defaults
    for (int i = 0; i < colours; ++i)
    {
        // Entries the palette lacks become black, since the file must hold the full count for the
        // offset to be right.
        std::uint32_t rgb = i < static_cast<int>(picture.palette.size()) ? picture.palette[i] : 0;
        out.push_back(static_cast<char>(rgb & 0xFF));         // blue
        out.push_back(static_cast<char>((rgb >> 8) & 0xFF));  // green
        out.push_back(static_cast<char>((rgb >> 16) & 0xFF)); // red
        out.push_back(0);
    }
    out.append(picture.pixels, 0, static_cast<size_t>(imageSize));
    return true;
}

bool CBmpWriter::Write(const std::filesystem::path& path, const Picture& picture,
                       std::string* reason)
{
    std::string bytes;
    if (!Encode(picture, bytes, reason))
        return false;
    // A fresh temporary name that nobody could have prepared, renamed into
    // place once the whole file is written.
    std::string temp = path.string() + ".XXXXXX";
    // mkstemp overwrites the X characters in temp, which from here on holds the real file name.
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return Refuse(reason, "the file cannot be written");
    size_t written = 0;
    while (written < bytes.size())
    {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    // mkstemp creates the file for its owner alone; this lets others read it.
    bool ok = written == bytes.size() && ::fchmod(fd, 0644) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temp, path, ec);
    if (!ok || ec)
    {
        std::filesystem::remove(temp, ec);
        return Refuse(reason, "the file cannot be written");
    }
    return true;
}
