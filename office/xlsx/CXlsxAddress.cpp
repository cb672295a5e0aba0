/*
 * Converts between 1-based row and column numbers and A1-style text, in both directions, and adds
 * or strips the sheet name in front of a block. The functions keep no state and build on one
 * another: ParseQualified peels off the sheet and hands the rest to ParseRect, which gives each
 * corner to ParseCell, which has ColumnNumber read the letters. The parsers write their outputs
 * only on success, so a caller's values survive a refused text.
 */
#include "office/xlsx/CXlsxAddress.h"

#include <cctype>
#include <utility>

std::string CXlsxAddress::ColumnName(int column)
{
    if (column < 1 || column > kMaxColumns)
        return "";
    std::string name;
    while (column > 0)
    {
        // The letters form a base 26 without a zero, hence the minus 1 before each division: 28
        // gives rest 1, 'B', then 27 / 26 = 1 gives 'A', so "AB".
        const int rest = (column - 1) % 26;
        name.insert(name.begin(), char('A' + rest));
        column = (column - 1) / 26;
    }
    return name;
}

int CXlsxAddress::ColumnNumber(const std::string& name)
{
    // The last column, 16384, is "XFD", so three letters are enough, and the sum below stays far
    // from overflow.
    if (name.empty() || name.size() > 3)
        return 0;
    int column = 0;
    for (char c : name)
    {
        const char u = char(std::toupper(static_cast<unsigned char>(c)));
        if (u < 'A' || u > 'Z')
            return 0;
        column = column * 26 + (u - 'A' + 1);
    }
    return column <= kMaxColumns ? column : 0;
}

std::string CXlsxAddress::CellName(int row, int column)
{
    return ColumnName(column) + std::to_string(row);
}

std::string CXlsxAddress::RectName(const CXlsxRect& rect, bool absolute)
{
    auto cell = [absolute](int row, int col)
    { return absolute ? "$" + ColumnName(col) + "$" + std::to_string(row) : CellName(row, col); };
    std::string text = cell(rect.row1, rect.col1);
    // An absolute block is written with both corners even when it is one cell, as in "$A$1:$A$1".
    if (rect.row1 != rect.row2 || rect.col1 != rect.col2 || absolute)
        text += ":" + cell(rect.row2, rect.col2);
    return text;
}

bool CXlsxAddress::ParseCell(const std::string& text, int& row, int& column)
{
    size_t i = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    const size_t letters = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
        ++i;
    const int col = ColumnNumber(text.substr(letters, i - letters));
    if (i < text.size() && text[i] == '$')
        ++i;
    // Refuses text that ends before the row digits, and a column of 0, which ColumnNumber returns
    // for no letters, too many letters or a column past the limit.
    if (i == text.size() || !col)
        return false;
    long r = 0;
    for (; i < text.size(); ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        r = r * 10 + (text[i] - '0');
        // Tested after each digit, so a long run of digits is refused before r can overflow.
        if (r > kMaxRows)
            return false;
    }
    if (r < 1)
        return false;
    row = int(r);
    column = col;
    return true;
}

bool CXlsxAddress::ParseRect(const std::string& text, CXlsxRect& rect)
{
    const size_t colon = text.find(':');
    CXlsxRect r;
    // Without a colon, substr(0, npos) is the whole text.
    if (!ParseCell(text.substr(0, colon), r.row1, r.col1))
        return false;
    if (colon == std::string::npos)
    {
        r.row2 = r.row1;
        r.col2 = r.col1;
    }
    else if (!ParseCell(text.substr(colon + 1), r.row2, r.col2))
        return false;
    if (r.row1 > r.row2)
        std::swap(r.row1, r.row2);
    if (r.col1 > r.col2)
        std::swap(r.col1, r.col2);
    rect = r;
    return true;
}

std::string CXlsxAddress::QuoteSheetName(const std::string& sheet)
{
    bool plain = !sheet.empty() && !std::isdigit(static_cast<unsigned char>(sheet[0]));
    for (char c : sheet)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.')
            plain = false;
    // A name that reads as a cell ("AB12") must be quoted too.
    int row, col;
    if (plain && !ParseCell(sheet, row, col))
        return sheet;
    std::string quoted = "'";
    for (char c : sheet)
    {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

std::string CXlsxAddress::Qualified(const std::string& sheet, const CXlsxRect& rect)
{
    return QuoteSheetName(sheet) + "!" + RectName(rect, true);
}

bool CXlsxAddress::ParseQualified(const std::string& text, std::string& sheet, CXlsxRect& rect)
{
    std::string name;
    size_t i = 0;
    if (!text.empty() && text[0] == '\'')
    {
        for (i = 1; i < text.size(); ++i)
        {
            // Two apostrophes in a row stand for one, and a single one ends the name: 'It''s'
            // gives It's.
            if (text[i] == '\'')
            {
                if (i + 1 < text.size() && text[i + 1] == '\'')
                {
                    name += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            name += text[i];
        }
        // The text ran out before a closing apostrophe.
        if (i >= text.size())
            return false;
        ++i;
    }
    else
    {
        i = text.find('!');
        if (i == std::string::npos)
            return false;
        name = text.substr(0, i);
    }
    if (i >= text.size() || text[i] != '!')
        return false;
    if (!ParseRect(text.substr(i + 1), rect))
        return false;
    sheet = name;
    return true;
}
