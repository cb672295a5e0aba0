#pragma once

// Writes a picture as an uncompressed .bmp file: a 14-byte file header, a
// 40-byte information header and the rows bottom-up, no palette. The bit
// count follows the display's depth as the screen-capture window reads it.

#include <cstdint>
#include <filesystem>
#include <vector>

// 24 for a display of up to 24 bits per pixel, else 32.
int BitmapBitsForDepth(int displayDepth);

// `rgb`: width x height pixels, top row first, 3 bytes each (red, green,
// blue). `bits` is 24 or 32. The file is written to a temporary file beside
// it and renamed into place; false, leaving an earlier file as it was, when
// that fails.
bool WriteBitmapFile(const std::filesystem::path& path, int width, int height, int bits,
                     const std::vector<std::uint8_t>& rgb);
