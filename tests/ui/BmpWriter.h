/*
 * Builds the whole file in memory, headers first and then the pixel rows, and writes it in one go.
 * Put16 and Put32 lay numbers down low byte first, as the format wants, whatever the machine's own
 * order.
 */
#pragma once

// Writes small uncompressed 24-bit .bmp files for the picture tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace bmp_test
{

inline void Put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

inline void Put16(std::vector<unsigned char>& out, std::uint16_t value)
{
    out.push_back(value & 0xFF);
    out.push_back(value >> 8);
}

// A `width` x `height` picture in one colour; a negative height writes a
// top-down file.
inline void WriteBmp(const std::filesystem::path& path, int width, int height,
                     unsigned char red = 200, unsigned char green = 40, unsigned char blue = 40)
{
    const int rows = height < 0 ? -height : height;
    // Each row fills a multiple of 4 bytes: a width of 3 has 9 bytes of pixels and a stride of 12.
    const std::uint32_t stride = (3 * width + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * rows;
    std::vector<unsigned char> out{'B', 'M'};
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte picture header.
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i)
        Put32(out, i == 1 ? imageSize : 0);
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // The format stores blue first.
            out.push_back(blue);
            out.push_back(green);
            out.push_back(red);
        }
        for (std::uint32_t pad = 3 * width; pad < stride; ++pad)
            out.push_back(0);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

} // namespace bmp_test
