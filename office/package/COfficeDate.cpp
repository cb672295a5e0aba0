/*
 * Converts calendar days to spreadsheet serials and back, recognises date format codes and writes
 * a serial out in such a code. Both conversions pass through a plain day number, made by
 * DaysFromCivil, undone by CivilFromDays and measured from kEpoch; the invented 1900-02-29 is
 * answered apart. Text asks DateFromSerial for the day, takes the time from the serial's fraction
 * and walks the code once from left to right. No call leaves state behind for the next.
 */
#include "office/package/COfficeDate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{

// Days from 0000-03-01 in the proleptic Gregorian calendar (H. Hinnant's
// civil-from-days pair).
long DaysFromCivil(long y, unsigned m, unsigned d)
{
    // January and February count with the year before, so a leap day comes last in the counted
    // year and shifts no later month.
    y -= m <= 2;
    // Division truncates towards zero, so a negative year is moved down by 399 first: year -1
    // falls in era -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: April
    // gives 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468;
}

void CivilFromDays(long z, int& year, int& month, int& day)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Leap days are taken out before dividing by 365; otherwise day 146096, the last of an era,
    // would give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = long(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Day 30 after 1 March gives 152 / 153 = 0, still March; day 31 gives 157 / 153 = 1, April.
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2));
}

// Serial 1 is 1900-01-01; serial 60 is the 1900-02-29 that spreadsheets
// count although it never was, so days from March 1900 on are one further.
const long kEpoch = DaysFromCivil(1899, 12, 31);

} // namespace

bool COfficeDate::SerialFromDate(int year, int month, int day, double& serial)
{
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // The round trip below would refuse this day, so it is answered first.
    if (year == 1900 && month == 2 && day == 29)
    {
        serial = 60;
        return true;
    }
    // The day has no upper check above; going to a day number and back finds it out, as 2023-02-30
    // comes back as 2023-03-02 and is refused.
    int y, m, d;
    const long days = DaysFromCivil(year, unsigned(month), unsigned(day));
    CivilFromDays(days, y, m, d);
    if (y != year || m != month || d != day)
        return false;
    long s = days - kEpoch;
    // 1900-02-28 stays at 59, while 1900-03-01 counts 60 days and becomes 61, leaving 60 for the
    // invented day.
    if (s >= 60)
        ++s;
    serial = double(s);
    return true;
}

bool COfficeDate::DateFromSerial(double serial, int& year, int& month, int& day)
{
    // The upper bound is the day after 9999-12-31, exclusive, so that the last day may still carry
    // a time. NaN and infinities must go before the conversion to long.
    if (!std::isfinite(serial) || serial < 1 || serial >= 2958466)
        return false;
    long s = long(std::floor(serial));
    if (s == 60)
    {
        year = 1900, month = 2, day = 29;
        return true;
    }
    // Undoes the shift of SerialFromDate: 61 becomes 60 days after kEpoch, 1900-03-01.
    if (s > 60)
        --s;
    CivilFromDays(kEpoch + s, year, month, day);
    return true;
}

bool COfficeDate::IsDateCode(const std::string& code)
{
    // Only the first section counts; quoted text, escaped characters and
    // bracketed colours or conditions say nothing about dates.
    bool inQuote = false;
    for (size_t i = 0; i < code.size(); ++i)
    {
        const char c = code[i];
        if (inQuote)
        {
            inQuote = c != '"';
            continue;
        }
        switch (c)
        {
        case '"':
            inQuote = true;
            break;
        case '\\':
        case '_':
        case '*':
            // The next character is a literal, a width or a filler, so the "d" in "\d" must not
            // count as a day.
            ++i;
            break;
        case '[':
        {
            const size_t end = code.find(']', i);
            const std::string inner =
                code.substr(i + 1, end == std::string::npos ? 0 : end - i - 1);
            // One time letter, repeated, fills the whole bracket: "[mm]" passes, "[Magenta]" does
            // not.
            if (!inner.empty() && std::string("hHmMsS").find(inner[0]) != std::string::npos &&
                inner.find_first_not_of(inner[0]) == std::string::npos)
                return true; // elapsed time
            if (end == std::string::npos)
                return false;
            i = end;
            break;
        }
        case ';':
            return false;
        default:
            if (std::string("dDmMyYhHsS").find(c) != std::string::npos)
                return code != "General";
        }
    }
    return false;
}

namespace
{
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
// Indexed by (serial - 1) % 7: serial 61 gives 4, Thursday, which 1900-03-01 was.
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};

// Fills with zeros but never cuts: 5 in width 2 is "05", 2002 would stay "2002", hence the year %
// 100 in Text.
std::string Padded(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

bool StartsWithNoCase(const std::string& code, size_t at, const char* word)
{
    for (size_t k = 0; word[k]; ++k)
        if (at + k >= code.size() || std::tolower(code[at + k]) != std::tolower(word[k]))
            return false;
    return true;
}
} // namespace

bool COfficeDate::Text(double serial, const std::string& code, std::string& text)
{
    int year = 0, month = 0, day = 0;
    if (!DateFromSerial(serial, year, month, day))
        return false;
    // The time of day to the nearest second; a day's last half second
    // stays on that day, as spreadsheets keep it.
    long seconds = std::lround((serial - std::floor(serial)) * 86400);
    // A fraction of 0.999999 rounds to 86400 seconds, which would print as hour 24; the cap makes
    // it 23:59:59.
    seconds = std::min(seconds, 86399L);
    const int hour = int(seconds / 3600), minute = int(seconds / 60 % 60),
              second = int(seconds % 60);
    // Serial 1 is a Sunday in the count that holds 1900-02-29.
    const int weekday = int((long(std::floor(serial)) - 1) % 7);
    // A twelve-hour clock where the code names a half of the day.
    const bool twelve = code.find("AM/PM") != std::string::npos ||
                        code.find("am/pm") != std::string::npos ||
                        code.find("A/P") != std::string::npos;
    // Cleared only once the serial has proved valid, so a refusal leaves the caller's text
    // untouched.
    text.clear();
    bool afterHour = false; // an "m" after an hour counts minutes
    for (size_t i = 0; i < code.size(); ++i)
    {
        const char c = code[i];
        const char lower = char(std::tolower(c));
        // Length of the run of one letter, whatever its case. Cases that break skip the run at the
        // loop's end; those that continue move `i` themselves.
        size_t run = 1;
        while (i + run < code.size() && std::tolower(code[i + run]) == lower)
            ++run;
        switch (lower)
        {
        case ';':
            return true; // only the first section counts
        case '"':
        {
            const size_t end = code.find('"', i + 1);
            text += code.substr(i + 1, (end == std::string::npos ? code.size() : end) - i - 1);
            i = end == std::string::npos ? code.size() : end;
            continue;
        }
        case '\\':
            if (i + 1 < code.size())
                text += code[++i];
            continue;
        case '_':
            text += ' ';
            ++i;
            continue;
        case '*':
            ++i;
            continue;
        case '[':
        {
            const size_t end = code.find(']', i);
            i = end == std::string::npos ? code.size() : end;
            continue;
        }
        case 'y':
            text += run <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
            break;
        case 'd':
            text += run == 1   ? std::to_string(day)
                    : run == 2 ? Padded(day, 2)
                    : run == 3 ? std::string(kDays[weekday]).substr(0, 3)
                               : kDays[weekday];
            break;
        case 'h':
        {
            // Hour 0 shows as 12 and hour 13 as 1 on a twelve-hour clock.
            const int shown = twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            text += run == 1 ? std::to_string(shown) : Padded(shown, 2);
            // Leaves by continue, past the reset at the loop's end, so the flag outlives
            // separators such as the colon in "h:mm".
            afterHour = true;
            i += run - 1;
            continue;
        }
        case 's':
            text += run == 1 ? std::to_string(second) : Padded(second, 2);
            break;
        case 'm':
        {
            // Minutes after an hour or before seconds; else the month.
            size_t next = i + run;
            while (next < code.size() && std::string(" :").find(code[next]) != std::string::npos)
                ++next;
            // In "mm:ss" the seconds ahead make these minutes; in "m/d" the slash stops the look
            // ahead and it is the month. Three letters or more are always a month.
            const bool minutes =
                run <= 2 && (afterHour || (next < code.size() && std::tolower(code[next]) == 's'));
            if (minutes)
                text += run == 1 ? std::to_string(minute) : Padded(minute, 2);
            else
                text += run == 1   ? std::to_string(month)
                        : run == 2 ? Padded(month, 2)
                        : run == 3 ? std::string(kMonths[month - 1]).substr(0, 3)
                        : run == 4 ? std::string(kMonths[month - 1])
                                   : std::string(1, kMonths[month - 1][0]);
            break;
        }
        default:
            // The marker is consumed whole, 4 characters here and 1 by the loop, or its "M" would
            // be read as a month.
            if (StartsWithNoCase(code, i, "AM/PM"))
            {
                text += hour < 12 ? "AM" : "PM";
                i += 4;
            }
            else if (StartsWithNoCase(code, i, "A/P"))
            {
                text += hour < 12 ? "A" : "P";
                i += 2;
            }
            else
                text += c;
            continue;
        }
        // Any field but the hour ends its reach: in "h:mm m/d" the second "m" is a month again.
        afterHour = false;
        i += run - 1;
    }
    return true;
}
