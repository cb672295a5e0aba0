#pragma once

#include <optional>
#include <string>

// Date-and-time texts of the date columns. The database keeps every date as
// "%04d-%02d-%02d %02d:%02d:%02d" so that text order is time order and
// comparisons with date texts work; callers write dates in several forms
// (the time stamp form, "%m-%d-%Y" for birth dates, "/" separators), which
// the old engine converted on write and SQLite does not.
class CDbDate
{
public:
    // The stored form of `text`, or nothing when it is no valid date.
    // Accepted: year-month-day or month-day-year (4-digit year, "-" or "/"),
    // optionally followed by hours:minutes[:seconds] with AM/PM, optionally
    // between hash marks.
    static std::optional<std::string> Normalize(const std::string& text);

    // The stored form of the given fields (no range checks).
    static std::string Format(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
};
