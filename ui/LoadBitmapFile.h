#pragma once

// Loads a .bmp file as a thumbnail into a static bitmap control. The size
// arithmetic is separate so it can be checked without a display.

#include <filesystem>

class wxStaticBitmap;

struct BitmapSize
{
    int width = 0;
    int height = 0;
    bool operator==(const BitmapSize&) const = default;
};

// Reads the width and height from the file's 14-byte file header and 40-byte
// information header. False when the file cannot be opened, is shorter than
// the two headers, or gives no positive size. A top-down file (negative
// height) counts by its absolute height.
bool ReadBitmapFileSize(const std::filesystem::path& path, BitmapSize& size);

// A landscape picture wider than `maxWidth` shrinks to that width; any other
// picture higher than `maxHeight` shrinks to that height; the other side
// follows in proportion (truncated, at least 1).
BitmapSize FitBitmapSize(BitmapSize size, int maxWidth, int maxHeight);

// 1 when the picture was set on `target`, 0 when the file could not be
// opened or read (the control is then left as it was).
int LoadBitmapFile(wxStaticBitmap& target, const std::filesystem::path& path, int maxWidth,
                   int maxHeight);
