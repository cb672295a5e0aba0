/*
 * Builds a whole .bmp image in memory from RGB pixels, then puts it on disk in one write.
 * WriteBitmapFile checks its arguments, lays down the headers with Put, appends the rows, and goes
 * through a temporary file. BitmapBitsForDepth yields a bit count it accepts.
 */
#include "ui/WriteBitmapFile.h"

#include <fstream>
#include <system_error>

namespace
{

// Low byte first, as the format demands on any host: 54 in 4 bytes becomes 54, 0, 0, 0.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

int BitmapBitsForDepth(int displayDepth)
{
    return displayDepth > 24 ? 32 : 24;
}

bool WriteBitmapFile(const std::filesystem::path& path, int width, int height, int bits,
                     const std::vector<std::uint8_t>& rgb)
{
    // Widened to size_t before multiplying, so large dimensions do not overflow int.
    if (width <= 0 || height <= 0 || (bits != 24 && bits != 32) ||
        rgb.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
        return false;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15, and (120 + 31) / 32 *
    // 4 = 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(bits) * width + 31) / 32 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out{'B', 'M'};
    out.reserve(54 + imageSize);
    Put(out, 54 + imageSize, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(width), 4);
    // A positive height declares bottom-up rows, so the loop below must start at the last one.
    Put(out, static_cast<std::uint32_t>(height), 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(bits), 2);
    for (int i = 0; i < 6; ++i)
        Put(out, 0, 4); // no compression; the remaining fields 0
    const int bytesPerPixel = bits / 8;
    for (int y = height - 1; y >= 0; --y)
    {
        const std::uint8_t* row = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x)
        {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
            if (bytesPerPixel == 4)
                out.push_back(0);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(width * bytesPerPixel); pad < stride;
             ++pad)
            out.push_back(0);
    }
    std::filesystem::path temp = path;
    temp += ".part";
    {
        // The inner block closes the stream, flushing its buffer, before the rename.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file || !file.write(reinterpret_cast<const char*>(out.data()),
                                 static_cast<std::streamsize>(out.size())))
        {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
        std::filesystem::remove(temp, ec);
    return !ec;
}
