#pragma once

#include <string>

// A block of cells, 1-based and inclusive.
struct CXlsxRect
{
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;

    int Rows() const { return row2 - row1 + 1; }
    int Columns() const { return col2 - col1 + 1; }
    bool Contains(int row, int col) const
    {
        return row >= row1 && row <= row2 && col >= col1 && col <= col2;
    }
    bool Overlaps(const CXlsxRect& o) const
    {
        return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
    }
    bool operator==(const CXlsxRect&) const = default;
};

// Cell and range addresses in A1 notation, and references qualified by a
// sheet name as formulas and chart series write them.
class CXlsxAddress
{
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    // 1 -> "A", 27 -> "AA"; empty for a column out of range.
    static std::string ColumnName(int column);
    // "AD" -> 30; 0 for anything that is not a column name.
    static int ColumnNumber(const std::string& name);
    // "B7" for (7, 2).
    static std::string CellName(int row, int column);
    // "A1:C4" (one cell: "A1"); absolute adds the dollar signs.
    static std::string RectName(const CXlsxRect& rect, bool absolute = false);

    // Parses "A1", "$B$2", "A1:I8" (either corner order); false on anything else.
    static bool ParseRect(const std::string& text, CXlsxRect& rect);
    static bool ParseCell(const std::string& text, int& row, int& column);

    // A sheet name as a reference writes it: quoted with '' for an apostrophe
    // whenever it holds more than letters, digits, '_' and '.'.
    static std::string QuoteSheetName(const std::string& sheet);
    // "'My sheet'!$A$1:$A$5".
    static std::string Qualified(const std::string& sheet, const CXlsxRect& rect);
    // Splits "'It''s'!$A$1:$B$2" into sheet name and block; false when the
    // text is no such reference.
    static bool ParseQualified(const std::string& text, std::string& sheet, CXlsxRect& rect);
};
