/*
 * Turns the date spellings callers write into the one stored text, or refuses them. Normalize
 * strips the outer blanks and hash marks, then moves a Cursor once from left to right over three
 * date fields, an optional time and an optional AM or PM. Fields that pass the range checks go to
 * Format; any failure on the way gives no value instead of a partial date.
 */
#include "app/db/CDbDate.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace
{

struct Cursor
{
    // Only a reference: the text must outlive the cursor and keep its content while `pos` moves
    // over it.
    const std::string& text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    void SkipBlanks()
    {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
    }
    // Digits as a number; `digits` counts them (0 when none).
    int Number(int& digits)
    {
        int value = 0;
        digits = 0;
        // Stopping at nine digits keeps the value within int (at most 999999999); further digits
        // stay unread and fail the caller's next test.
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text[pos])) && digits < 9)
        {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        return value;
    }
};

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must already be 1 to 12, since it indexes the array.
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

} // namespace

std::string CDbDate::Format(int year, int month, int day, int hour, int minute, int second)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::optional<std::string> CDbDate::Normalize(const std::string& input)
{
    std::string text = input;
    // Date literals of the old dialect stand between hash marks.
    {
        size_t a = text.find_first_not_of(" \t");
        size_t b = text.find_last_not_of(" \t");
        if (a == std::string::npos)
            return std::nullopt;
        text = text.substr(a, b - a + 1);
        if (text.size() >= 2 && text.front() == '#' && text.back() == '#')
            text = text.substr(1, text.size() - 2);
    }
    Cursor c{text};
    c.SkipBlanks();

    int fields[3];
    int digits[3];
    char separator = 0;
    for (int i = 0; i < 3; ++i)
    {
        fields[i] = c.Number(digits[i]);
        if (digits[i] == 0)
            return std::nullopt;
        if (i < 2)
        {
            char sep = c.Peek();
            if (sep != '-' && sep != '/')
                return std::nullopt;
            // Both separators must be the same: 2024-03/05 is refused.
            if (separator && sep != separator)
                return std::nullopt;
            separator = sep;
            ++c.pos;
        }
    }
    int year, month, day;
    // The digit counts choose the field order, not the values: 2024-3-5 is year first, 03-05-2024
    // is March 5, and 24-03-05 fits neither form.
    if (digits[0] == 4 && digits[1] <= 2 && digits[2] <= 2)
    {
        year = fields[0];
        month = fields[1];
        day = fields[2];
    }
    else if (digits[2] == 4 && digits[0] <= 2 && digits[1] <= 2)
    {
        month = fields[0];
        day = fields[1];
        year = fields[2];
    }
    else
        return std::nullopt;
    // The month is tested before the day because DaysInMonth may only run on a valid month.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;

    // A date without a time is stored as midnight.
    int hour = 0, minute = 0, second = 0;
    if (c.Peek() == 'T' || std::isspace(static_cast<unsigned char>(c.Peek())))
    {
        ++c.pos;
        c.SkipBlanks();
    }
    if (!c.AtEnd())
    {
        int d = 0;
        hour = c.Number(d);
        if (d == 0 || d > 2 || c.Peek() != ':')
            return std::nullopt;
        ++c.pos;
        minute = c.Number(d);
        if (d != 2)
            return std::nullopt;
        if (c.Peek() == ':')
        {
            ++c.pos;
            second = c.Number(d);
            if (d != 2)
                return std::nullopt;
        }
        c.SkipBlanks();
        if (!c.AtEnd())
        {
            std::string rest = text.substr(c.pos);
            for (auto& ch : rest)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // With AM or PM the hour must be on the twelve-hour clock, so 13:00 PM is refused.
            if ((rest != "AM" && rest != "PM") || hour < 1 || hour > 12)
                return std::nullopt;
            // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
            if (rest == "AM" && hour == 12)
                hour = 0;
            else if (rest == "PM" && hour != 12)
                hour += 12;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }
    return Format(year, month, day, hour, minute, second);
}
