/*
 * Rewrites the references in a formula as if its cell had been copied elsewhere, in one pass from
 * left to right without building a syntax tree. Shift copies quoted text, bracketed parts and
 * operators as they are and cuts the rest into name tokens. The character after a token, and
 * whether the token parses as a cell, column or row, decide if it moves. Parsing yields Part
 * values, Move shifts them, and ColumnText and RowText write them back with their $ signs.
 */
#include "office/xlsx/CXlsxFormula.h"

#include "office/xlsx/CXlsxAddress.h"

#include <cctype>
#include <optional>

namespace
{

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

// One half of a reference, a column or a row numbered from 1; `absolute` records the $ so that it
// can be written back.
struct Part
{
    bool absolute = false;
    int value = 0;
};

// "$AB" or "AB" (up to three letters) as a column; nothing else.
std::optional<Part> ParseColumn(const std::string& text)
{
    Part p;
    size_t i = 0;
    if (i < text.size() && text[i] == '$')
        p.absolute = true, ++i;
    const std::string letters = text.substr(i);
    // Longer words such as TRUE are left to be copied as names.
    if (letters.empty() || letters.size() > 3)
        return std::nullopt;
    for (char c : letters)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return std::nullopt;
    p.value = CXlsxAddress::ColumnNumber(letters);
    if (!p.value)
        return std::nullopt;
    return p;
}

std::optional<Part> ParseRow(const std::string& text)
{
    Part p;
    size_t i = 0;
    if (i < text.size() && text[i] == '$')
        p.absolute = true, ++i;
    const std::string digits = text.substr(i);
    // Seven digits at most keep stoi within an int, and refusing a leading 0 also refuses row 0.
    if (digits.empty() || digits.size() > 7 || digits[0] == '0')
        return std::nullopt;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    p.value = std::stoi(digits);
    if (p.value > CXlsxAddress::kMaxRows)
        return std::nullopt;
    return p;
}

// Splits "$A$1" into its column and row; nothing for other names.
bool ParseCell(const std::string& token, Part& column, Part& row)
{
    // A leading $ belongs to the column, so letters are looked for after it: "$A$1" splits at 2
    // into "$A" and "$1".
    size_t split = token[0] == '$' ? 1 : 0;
    while (split < token.size() && std::isalpha(static_cast<unsigned char>(token[split])))
        ++split;
    const auto c = ParseColumn(token.substr(0, split));
    const auto r = ParseRow(token.substr(split));
    if (!c || !r)
        return false;
    column = *c;
    row = *r;
    return true;
}

// Moves one part; false when it leaves the sheet.
bool Move(Part& p, int by, int max)
{
    // Absolute parts skip the range check as well, since they do not change.
    if (p.absolute)
        return true;
    // The part keeps its out-of-range value when this fails, so callers write #REF! and drop it.
    p.value += by;
    return p.value >= 1 && p.value <= max;
}

std::string ColumnText(const Part& p)
{
    return (p.absolute ? "$" : "") + CXlsxAddress::ColumnName(p.value);
}

std::string RowText(const Part& p)
{
    return (p.absolute ? "$" : "") + std::to_string(p.value);
}

} // namespace

std::string CXlsxFormula::Shift(const std::string& formula, int rows, int columns)
{
    if (rows == 0 && columns == 0)
        return formula;
    std::string out;
    const size_t n = formula.size();
    size_t i = 0;
    auto copyQuoted = [&](char quote)
    {
        // The opening quote is taken before the loop, which would otherwise see it as the closing
        // one. Text with no closing quote is copied to its end.
        out += formula[i++];
        while (i < n)
        {
            out += formula[i];
            if (formula[i++] == quote)
            {
                if (i < n && formula[i] == quote)
                    out += formula[i++]; // a doubled quote stays inside
                else
                    return;
            }
        }
    };
    // Reads a name token at i without consuming it.
    auto tokenAt = [&](size_t at)
    {
        size_t end = at;
        while (end < n && IsNameChar(formula[end]))
            ++end;
        return formula.substr(at, end - at);
    };
    while (i < n)
    {
        const char c = formula[i];
        if (c == '"' || c == '\'')
        {
            copyQuoted(c);
            continue;
        }
        if (c == '[')
        {
            // Structured and external-book references are left as written.
            while (i < n && formula[i] != ']')
                out += formula[i++];
            // The closing bracket is left for the next pass, which copies it as a character
            // outside names.
            continue;
        }
        if (!IsNameChar(c))
        {
            out += formula[i++];
            continue;
        }
        const std::string token = tokenAt(i);
        const size_t after = i + token.size();
        const char next = after < n ? formula[after] : '\0';
        i = after;
        // In "LOG10(A1)" the bracket after the token keeps LOG10 from being moved as column LOG,
        // row 10.
        if (next == '(' || next == '!')
        {
            out += token; // a function or a sheet name
            continue;
        }
        Part column, row;
        if (ParseCell(token, column, row))
        {
            // Copied two rows down and one column right, "B$3" becomes "C$3". The two ends of
            // "A1:B2" come through here one after the other, with the colon copied between them.
            if (!Move(column, columns, CXlsxAddress::kMaxColumns) ||
                !Move(row, rows, CXlsxAddress::kMaxRows))
                out += "#REF!";
            else
                out += ColumnText(column) + RowText(row);
            continue;
        }
        // Whole columns ("A:C") and whole rows ("1:3").
        if (next == ':')
        {
            // A lone "A" or "1" may be a name or a number, so both ends must parse before either
            // moves. One column to the right, "$A:C" becomes "$A:D".
            const std::string second = tokenAt(after + 1);
            const auto c1 = ParseColumn(token), c2 = ParseColumn(second);
            const auto r1 = ParseRow(token), r2 = ParseRow(second);
            if (c1 && c2)
            {
                Part a = *c1, b = *c2;
                const bool ok = Move(a, columns, CXlsxAddress::kMaxColumns) &&
                                Move(b, columns, CXlsxAddress::kMaxColumns);
                out += ok ? ColumnText(a) + ":" + ColumnText(b) : "#REF!";
                // Skips the colon and the second end, which are already written.
                i = after + 1 + second.size();
                continue;
            }
            if (r1 && r2)
            {
                Part a = *r1, b = *r2;
                const bool ok =
                    Move(a, rows, CXlsxAddress::kMaxRows) && Move(b, rows, CXlsxAddress::kMaxRows);
                out += ok ? RowText(a) + ":" + RowText(b) : "#REF!";
                i = after + 1 + second.size();
                continue;
            }
        }
        // Numbers, constants and defined names end here and are copied unchanged.
        out += token;
    }
    return out;
}
