#include "office/xlsx/CXlsxPreview.h"

#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

namespace
{

struct Canvas
{
    CXlsxPreview::Picture& p;

    void Fill(double x0, double y0, double x1, double y1, uint32_t colorref)
    {
        const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
        const int ix1 = std::min(p.width, int(std::ceil(x1))),
                  iy1 = std::min(p.height, int(std::ceil(y1)));
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x)
            {
                uint8_t* px = &p.rgb[(size_t(y) * p.width + x) * 3];
                px[0] = colorref & 0xFF;
                px[1] = (colorref >> 8) & 0xFF;
                px[2] = (colorref >> 16) & 0xFF;
            }
    }
    void HLine(double x0, double x1, double y, uint32_t c) { Fill(x0, y, x1, y + 1, c); }
    void VLine(double x, double y0, double y1, uint32_t c) { Fill(x, y0, x + 1, y1, c); }

    // Text through the vector font, scaled so capitals are `height` pixels.
    void Text(const std::string& text, double x, double y, double height, double maxWidth,
              uint32_t colorref)
    {
        std::string ascii;
        for (unsigned char c : text)
            ascii += (c >= 32 && c < 127) ? char(c) : '?';
        static char buffer[99999];
        const int quads = stb_easy_font_print(0, 0, ascii.data(), nullptr, buffer, sizeof buffer);
        const double scale = height / 7.0;
        const float* v = reinterpret_cast<const float*>(buffer);
        for (int q = 0; q < quads; ++q)
        {
            const float* quad = v + q * 16; // 4 vertices of x, y, z, colour
            const double qx0 = quad[0] * scale, qy0 = quad[1] * scale;
            const double qx1 = quad[8] * scale, qy1 = quad[9] * scale;
            if (qx1 > maxWidth)
                continue;
            Fill(x + qx0, y + qy0, x + std::max(qx1, qx0 + 0.6), y + std::max(qy1, qy0 + 0.6),
                 colorref);
        }
    }
};

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrid = 0xE0E0E0;
constexpr uint32_t kBorder = 0x404040;

} // namespace

CXlsxPreview::Picture CXlsxPreview::Render(CXlsxWorksheet& sheet, int width, int height,
                                           int lastColumn)
{
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 3, 0xFF)};
    Canvas canvas{picture};
    // Pixel sizes as a spreadsheet shows them at 100%, then one scale for all.
    std::vector<double> left{0};
    for (int c = 1; c <= lastColumn; ++c)
        left.push_back(left.back() + sheet.ColumnWidth(c) * 7 + 5);
    const double scale = width / left.back();
    std::vector<double> top{0};
    while (top.back() * scale < height && int(top.size()) < 200)
        top.push_back(top.back() + sheet.RowHeight(int(top.size())) * 4.0 / 3.0);
    const int rows = int(top.size()) - 1;

    for (int r = 1; r <= rows; ++r)
        canvas.HLine(0, width, top[r] * scale, kGrid);
    for (int c = 1; c <= lastColumn; ++c)
        canvas.VLine(left[c] * scale, 0, height, kGrid);
    CXlsxStyles& styles = sheet.Parent().Styles();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= lastColumn; ++c)
        {
            const double x0 = left[c - 1] * scale, x1 = left[c] * scale;
            const double y0 = top[r - 1] * scale, y1 = top[r] * scale;
            const int style = sheet.StyleAt(r, c);
            if (style)
            {
                const CXlsxStyles::FillLook& fill = styles.FillOf(style);
                if (fill.color != kWhite && fill.solid)
                    canvas.Fill(x0, y0, x1, y1, fill.color);
                if (styles.HasLines(style))
                {
                    canvas.HLine(x0, x1, y0, kBorder);
                    canvas.HLine(x0, x1, y1, kBorder);
                    canvas.VLine(x0, y0, y1, kBorder);
                    canvas.VLine(x1, y0, y1, kBorder);
                }
            }
        }
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= lastColumn; ++c)
        {
            const CXlsxWorksheet::Cell* cell = sheet.FindCell(r, c);
            if (!cell || cell->IsEmpty())
                continue;
            CXlsxFont font = sheet.Cells(r, c).Font();
            const double textHeight = std::max(3.0, font.Size() * 4.0 / 3.0 * 0.55 * scale);
            const double y = (top[r] * scale + top[r - 1] * scale) / 2 - textHeight / 2;
            canvas.Text(cell->Value().ToString(), left[c - 1] * scale + 2, y, textHeight,
                        width - left[c - 1] * scale, font.Color());
        }
    for (int i = 1; i <= sheet.ChartCount(); ++i)
    {
        const auto& a = sheet.ChartObjects(i).Chart().GetAnchor();
        if (a.fromCol >= lastColumn || a.fromRow >= rows)
            continue;
        const double x0 = left[a.fromCol] * scale, y0 = top[a.fromRow] * scale;
        const double x1 = left[std::min(a.toCol, lastColumn)] * scale,
                     y1 = top[std::min(a.toRow, rows)] * scale;
        canvas.Fill(x0, y0, x1, y1, kWhite);
        canvas.HLine(x0, x1, y0, kBorder);
        canvas.HLine(x0, x1, y1, kBorder);
        canvas.VLine(x0, y0, y1, kBorder);
        canvas.VLine(x1, y0, y1, kBorder);
        const uint32_t bars[] = {0xC07040, 0x3050E0, 0x40A040, 0x20A0F0};
        const double heights[] = {0.7, 0.45, 0.85, 0.3};
        const double w = (x1 - x0) / 9;
        for (int b = 0; b < 4; ++b)
            canvas.Fill(x0 + w * (1 + 2 * b), y1 - (y1 - y0 - 4) * heights[b], x0 + w * (2 + 2 * b),
                        y1 - 2, bars[b]);
    }
    return picture;
}

CXlsxPreview::Picture CXlsxPreview::Blank(int width, int height, const char* text)
{
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 3, 0xFF)};
    Canvas canvas{picture};
    for (int y = 0; y < height; y += 16)
        canvas.HLine(0, width, y, kGrid);
    const std::string line = text;
    const double size = 14;
    const double textWidth = stb_easy_font_width(const_cast<char*>(line.c_str())) * size / 7.0;
    canvas.Text(line, (width - textWidth) / 2, (height - size) / 2, size, width, 0x804000);
    return picture;
}

void CXlsxPreview::SaveJpeg(const Picture& picture, const std::filesystem::path& path)
{
    if (!stbi_write_jpg(path.string().c_str(), picture.width, picture.height, 3, picture.rgb.data(),
                        90))
        throw CXlsxError(path.string() + ": the picture cannot be written");
}
