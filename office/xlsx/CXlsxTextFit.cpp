#include "office/xlsx/CXlsxTextFit.h"

#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{

// Advance widths of the printable ASCII letters in thousandths of an em, of
// a wide sans-serif face; a digit is 636.
constexpr int kAsciiWidths[95] = {
    318,  401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337, // ' '../
    636,  636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, // 0..?
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787, // @..O
    603,  787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500, // P.._
    500,  613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612, // `..o
    635,  635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};     // p..~
constexpr double kDigit = 636;
constexpr double kBoldWidening = 1.1;
// Room a cell keeps free beside its text, in digit widths.
constexpr double kCellPadding = 0.5;

// The next code point of UTF-8 text; a byte that starts no valid sequence
// counts as one letter.
char32_t NextCodePoint(const std::string& text, size_t& at)
{
    const unsigned char c = static_cast<unsigned char>(text[at++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t code = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    while (extra-- > 0 && at < text.size() && (text[at] & 0xC0) == 0x80)
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return code;
}

double LetterWidth(char32_t code)
{
    if (code >= 32 && code < 127)
        return kAsciiWidths[code - 32];
    // East Asian scripts take a full em; other letters about a wide capital.
    if ((code >= 0x1100 && code <= 0x11FF) || (code >= 0x2E80 && code <= 0xA4CF) ||
        (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
        (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) || code >= 0x20000)
        return 1000;
    return 780;
}

struct CellFont
{
    bool wrap = false;
    double points = 11;
    bool bold = false;
};

// A text in a width and a font: a report repeats each of its texts over
// hundreds of cells alike, and measures it once.
struct Measure
{
    const CXlsxStringPool::Entry* text;
    double width;
    double points;
    bool bold;
    bool operator==(const Measure&) const = default;
};

struct MeasureHash
{
    size_t operator()(const Measure& m) const
    {
        const size_t h = std::hash<const void*>()(m.text) * 31 + std::hash<double>()(m.width);
        return (h * 31 + std::hash<double>()(m.points)) * 2 + m.bold;
    }
};

CellFont FontOf(const CXlsxStyles& styles, int style, double defaultPoints)
{
    CellFont font;
    font.wrap = styles.WrapsText(style);
    const CXlsxStyles::FontLook& look = styles.FontOf(style);
    font.points = look.Points(defaultPoints);
    font.bold = look.bold;
    return font;
}

} // namespace

double CXlsxTextFit::TextWidth(const std::string& text, double points, bool bold,
                               double defaultPoints)
{
    double width = 0;
    for (size_t at = 0; at < text.size();)
        width += LetterWidth(NextCodePoint(text, at));
    return width / kDigit * points / defaultPoints * (bold ? kBoldWidening : 1.0);
}

int CXlsxTextFit::LineCount(const std::string& text, double width, double points, bool bold,
                            double defaultPoints)
{
    const double scale = points / defaultPoints * (bold ? kBoldWidening : 1.0) / kDigit;
    const double space = LetterWidth(' ') * scale;
    int lines = 1;
    double x = 0;       // width taken on the current line
    double pending = 0; // spaces before the next word
    bool fresh = true;  // nothing on the current line yet
    size_t at = 0;
    while (at < text.size())
    {
        if (text[at] == '\n' || text[at] == ' ')
        {
            if (text[at] == '\n')
            {
                ++lines;
                x = pending = 0;
                fresh = true;
            }
            else if (!fresh)
                pending += space;
            ++at;
            continue;
        }
        const size_t start = at, end = std::min(text.find_first_of(" \n", at), text.size());
        double word = 0;
        for (size_t i = start; i < end;)
            word += LetterWidth(NextCodePoint(text, i)) * scale;
        at = end;
        if (!fresh && x + pending + word <= width)
        {
            x += pending + word;
            pending = 0;
            continue;
        }
        if (!fresh)
            ++lines;
        x = pending = 0;
        if (word <= width)
        {
            x = word;
            fresh = false;
            continue;
        }
        // A word longer than a line breaks between its letters (measured
        // again: a report has many words and few this long).
        fresh = true;
        for (size_t i = start; i < end;)
        {
            const double letter = LetterWidth(NextCodePoint(text, i)) * scale;
            if (!fresh && x + letter > width)
            {
                ++lines;
                x = 0;
            }
            x += letter;
            fresh = false;
        }
    }
    return lines;
}

double CXlsxTextFit::LinesHeight(int lines, double points)
{
    return lines * points * 1.3 + 3;
}

void CXlsxTextFit::GrowRows(CXlsxWorksheet& sheet)
{
    CXlsxStyles& styles = sheet.Parent().Styles();
    const double defaultPoints = styles.FontOf(0).Points();
    std::unordered_map<int, CellFont> fonts;
    auto fontOf = [&](int style) -> const CellFont&
    {
        auto it = fonts.find(style);
        if (it == fonts.end())
            it = fonts.emplace(style, FontOf(styles, style, defaultPoints)).first;
        return it->second;
    };
    // Merged areas by their top-left cell, and by the rows they cover: the
    // other cells of an area show nothing.
    std::unordered_map<long long, CXlsxRect> areas;
    auto key = [](int row, int column) { return (long long)row << 16 | column; };
    std::unordered_map<int, std::vector<CXlsxRect>> byRow;
    std::vector<CXlsxRect> tall; // too many rows to list each
    for (const CXlsxRect& m : sheet.MergedAreas())
    {
        areas.emplace(key(m.row1, m.col1), m);
        if (m.Rows() > 1000)
            tall.push_back(m);
        else
            for (int r = m.row1; r <= m.row2; ++r)
                byRow[r].push_back(m);
    }
    auto hidden = [&](int row, int column)
    {
        if (auto it = byRow.find(row); it != byRow.end())
            for (const CXlsxRect& m : it->second)
                if (m.Contains(row, column))
                    return true;
        return std::any_of(tall.begin(), tall.end(),
                           [&](const CXlsxRect& m) { return m.Contains(row, column); });
    };

    std::vector<std::pair<CXlsxRect, double>> needs;
    std::unordered_map<Measure, int, MeasureHash> lineCounts;
    for (const auto& [row, data] : sheet.Rows())
    {
        if (data.hidden)
            continue;
        for (const auto& [column, cell] : data.cells)
        {
            if (cell.Kind() != CXlsxVariant::Kind::Text || cell.Text().empty())
                continue;
            const CellFont& font = fontOf(cell.Style());
            if (!font.wrap)
                continue;
            CXlsxRect area{row, column, row, column};
            if (auto it = areas.find(key(row, column)); it != areas.end())
                area = it->second;
            else if (hidden(row, column))
                continue;
            double width = -kCellPadding;
            for (int c = area.col1; c <= area.col2; ++c)
                width += sheet.ColumnWidth(c);
            auto [measured, added] =
                lineCounts.try_emplace({cell.TextEntry(), width, font.points, font.bold}, 0);
            if (added)
                measured->second =
                    LineCount(cell.Text(), width, font.points, font.bold, defaultPoints);
            const int lines = measured->second;
            if (lines > 1)
                needs.emplace_back(area, LinesHeight(lines, font.points));
        }
    }
    for (const auto& [area, need] : needs)
    {
        double have = 0;
        for (int r = area.row1; r <= area.row2; ++r)
            have += sheet.RowHeight(r);
        if (have < need)
            sheet.SetRowHeight(
                area.row2, std::min(409.0, sheet.RowHeight(area.row2) + std::ceil(need - have)));
    }
}
