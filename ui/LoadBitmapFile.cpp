/*
 * Shows a BMP file as a thumbnail. LoadBitmapFile reads the size from the headers, lets
 * FitBitmapSize choose the shown size, and only then decodes and scales the picture.
 */
#include "ui/LoadBitmapFile.h"

#include "ui/ImageHandlers.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/statbmp.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace
{

// Puts a little-endian value together byte by byte, so neither the host's byte order nor alignment
// matters.
std::int32_t ReadInt32(const unsigned char* bytes)
{
    return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                                     (std::uint32_t(bytes[2]) << 16) |
                                     (std::uint32_t(bytes[3]) << 24));
}

} // namespace

bool ReadBitmapFileSize(const std::filesystem::path& path, BitmapSize& size)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char headers[54];
    if (!in || !in.read(reinterpret_cast<char*>(headers), sizeof headers))
        return false;
    // The information header follows the 14-byte file header; width and
    // height are its second and third fields.
    const std::int64_t width = ReadInt32(headers + 18);
    // Widened before the absolute value is taken, as that of the lowest 32-bit number does not fit
    // in 32 bits; the check below then rejects it.
    const std::int64_t height = std::llabs(std::int64_t(ReadInt32(headers + 22)));
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

BitmapSize FitBitmapSize(BitmapSize size, int maxWidth, int maxHeight)
{
    const std::int64_t width = size.width, height = size.height;
    // With both limits at 100, 400 x 300 becomes 100 x 75, and 1000 x 2 becomes 100 x 1 instead of
    // vanishing. A limit of 0 or less is not applied.
    if (width > height && width > maxWidth && maxWidth > 0)
        return {maxWidth, static_cast<int>(std::max<std::int64_t>(1, height * maxWidth / width))};
    // Square pictures are handled here, by their height.
    if (width <= height && height > maxHeight && maxHeight > 0)
        return {static_cast<int>(std::max<std::int64_t>(1, width * maxHeight / height)), maxHeight};
    return size;
}

int LoadBitmapFile(wxStaticBitmap& target, const std::filesystem::path& path, int maxWidth,
                   int maxHeight)
{
    BitmapSize size;
    if (!ReadBitmapFileSize(path, size))
        return 0;
    const BitmapSize shown = FitBitmapSize(size, maxWidth, maxHeight);

    EnsureImageHandlers();
    wxImage image;
    {
        wxLogNull quiet; // a broken file is answered by the return value
        if (!image.LoadFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_BMP))
            return 0;
    }
    if (image.GetWidth() != shown.width || image.GetHeight() != shown.height)
        image.Rescale(shown.width, shown.height, wxIMAGE_QUALITY_HIGH);
    // The control is first touched here, after the last step that can return 0.
    target.SetBitmap(wxBitmap(image));
    target.SetSize(target.GetBestSize());
    return 1;
}
