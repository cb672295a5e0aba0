#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writes uncompressed Windows bitmaps (bottom-up, BITMAPINFOHEADER) from a
// pixel array that is already laid out as the file stores it. Pictures that
// the format cannot describe, or pixel data too short for the header, are
// refused before anything is written.
class CBmpWriter
{
public:
    static constexpr int kFileHeaderSize = 14;
    static constexpr int kInfoHeaderSize = 40;
    // Larger pictures are refused: no bitmap of a question bank comes near
    // this, and a header claiming more must not make us allocate it.
    static constexpr std::uint64_t kMaxImageSize = std::uint64_t(256) << 20;

    struct Picture
    {
        int width = 0;
        int height = 0; // rows, stored bottom-up
        int bitsPerPixel = 0;
        // 0x00RRGGBB per entry; fewer entries than the depth needs are padded
        // with black, more are ignored.
        std::vector<std::uint32_t> palette;
        // At least RowSize(width, bitsPerPixel) * height bytes; more is ignored.
        std::string pixels;
    };

    // Bytes of one padded row: ((bits * width + 31) / 32) * 4.
    static std::uint64_t RowSize(int width, int bitsPerPixel);
    // Palette entries the depth needs: 2^bits below 24, else none.
    static int PaletteSize(int bitsPerPixel);

    // The whole file as bytes; false (with a reason) when the picture is
    // refused.
    static bool Encode(const Picture& picture, std::string& out, std::string* reason = nullptr);
    // Encodes and writes `path` through a temporary file renamed into place;
    // false when refused or when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const Picture& picture,
                      std::string* reason = nullptr);
};
