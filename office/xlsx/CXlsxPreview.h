#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

class CXlsxWorksheet;

// A small picture of the top-left of a worksheet as a spreadsheet shows it:
// column widths, row heights, fills, borders, text in its cell's font and
// alignment (laid out with Pango as the slides' text is, so in the same
// faces), and charts as framed bar sketches. The reports dialog shows such
// pictures as previews of the report kinds.
class CXlsxPreview
{
public:
    struct Picture
    {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb; // width * height * 3
    };

    // Renders columns A to `lastColumn` scaled to `width`, as many rows as fit `height`.
    static Picture Render(CXlsxWorksheet& sheet, int width, int height, int lastColumn);
    // A plain picture with a line of text in the middle.
    static Picture Blank(int width, int height, const char* text);
    // Writes a JPEG file; throws CXlsxError when it cannot be written.
    static void SaveJpeg(const Picture& picture, const std::filesystem::path& path);
};
