/*
 * Produces the text of date and time fields from a field type such as "datetime5". One function
 * formats a given broken-down time and the other feeds it the current local time. Types that are
 * not a known date format give no value, which lets the caller tell them from a formatted result.
 */
#include "office/drawing/CFieldText.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{

// Spelled out here so that the text stays English whatever the process locale; indexed by tm_mon,
// where January is 0.
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

} // namespace

std::optional<std::string> CFieldText::DateTime(std::string_view type, const std::tm& when)
{
    constexpr std::string_view prefix = "datetime";
    if (type.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view number = type.substr(prefix.size());
    int format = 1; // "datetime" alone is the short date
    if (!number.empty())
    {
        format = 0;
        for (char c : number)
        {
            // Testing the value before each further digit keeps it from overflowing: it never
            // exceeds 139. "datetime12" goes 1, then 12; "datetime999" stops at its third digit,
            // with 99 so far.
            if (c < '0' || c > '9' || format > 13)
                return std::nullopt;
            format = format * 10 + (c - '0');
        }
    }
    // Catches what the loop lets through, such as "datetime0" and "datetime14".
    if (format < 1 || format > 13)
        return std::nullopt;
    // The month is clamped because it indexes the name table. On the 12-hour clock, hours 0 and 12
    // both show as 12, and 13 as 1.
    const int month = std::clamp(when.tm_mon, 0, 11) + 1, day = when.tm_mday,
              year = when.tm_year + 1900, hour = when.tm_hour, minute = when.tm_min,
              second = when.tm_sec, hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const char* name = kMonths[static_cast<size_t>(month - 1)];
    const char* weekday = kDays[static_cast<size_t>(std::clamp(when.tm_wday, 0, 6))];
    const char* half = hour < 12 ? "AM" : "PM";
    // Adding 100 keeps the result within 0 to 99 even for a negative year, whose remainder is
    // negative in C++.
    const int yy = ((year % 100) + 100) % 100;
    char text[96];
    switch (format)
    {
    case 1:
        std::snprintf(text, sizeof text, "%d/%d/%d", month, day, year);
        break;
    case 2:
        std::snprintf(text, sizeof text, "%s, %s %d, %d", weekday, name, day, year);
        break;
    case 3:
        std::snprintf(text, sizeof text, "%d %s %d", day, name, year);
        break;
    case 4:
        std::snprintf(text, sizeof text, "%s %d, %d", name, day, year);
        break;
    case 5:
        // The precision .3 cuts the month to three letters: 5 March 2024 gives "5-Mar-24".
        std::snprintf(text, sizeof text, "%d-%.3s-%02d", day, name, yy);
        break;
    case 6:
        std::snprintf(text, sizeof text, "%s %02d", name, yy);
        break;
    case 7:
        std::snprintf(text, sizeof text, "%.3s-%02d", name, yy);
        break;
    case 8:
        std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d %s", month, day, year, hour12, minute,
                      half);
        break;
    case 9:
        std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", month, day, year, hour12,
                      minute, second, half);
        break;
    case 10:
        std::snprintf(text, sizeof text, "%d:%02d", hour, minute);
        break;
    case 11:
        std::snprintf(text, sizeof text, "%d:%02d:%02d", hour, minute, second);
        break;
    case 12:
        std::snprintf(text, sizeof text, "%d:%02d %s", hour12, minute, half);
        break;
    // Only 13 arrives here, since the range was checked above.
    default:
        std::snprintf(text, sizeof text, "%d:%02d:%02d %s", hour12, minute, second, half);
        break;
    }
    return std::string(text);
}

std::optional<std::string> CFieldText::DateTimeNow(std::string_view type)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant form fills the caller's own struct, so concurrent calls do not share
    // localtime's static buffer.
    localtime_r(&now, &local);
    return DateTime(type, local);
}
