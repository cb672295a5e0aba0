#include "office/xlsx/CXlsxVariant.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace
{

// Days from 0000-03-01 in the proleptic Gregorian calendar (H. Hinnant's
// civil-from-days pair).
long DaysFromCivil(long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468;
}

void CivilFromDays(long z, int& year, int& month, int& day)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = long(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2));
}

// Serial 1 is 1900-01-01; serial 60 is the 1900-02-29 that spreadsheets
// count although it never was, so days from March 1900 on are one further.
const long kEpoch = DaysFromCivil(1899, 12, 31);

} // namespace

CXlsxVariant CXlsxVariant::Bool(bool value)
{
    CXlsxVariant v;
    v.m_kind = Kind::Bool;
    v.m_number = value ? 1 : 0;
    return v;
}

CXlsxVariant CXlsxVariant::Error(const std::string& code)
{
    CXlsxVariant v;
    v.m_kind = Kind::Error;
    v.m_text = code;
    return v;
}

CXlsxVariant CXlsxVariant::Date(double serial)
{
    CXlsxVariant v;
    v.m_kind = Kind::Date;
    v.m_number = serial;
    return v;
}

bool CXlsxVariant::SerialFromDate(int year, int month, int day, double& serial)
{
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    if (year == 1900 && month == 2 && day == 29)
    {
        serial = 60;
        return true;
    }
    int y, m, d;
    const long days = DaysFromCivil(year, unsigned(month), unsigned(day));
    CivilFromDays(days, y, m, d);
    if (y != year || m != month || d != day)
        return false;
    long s = days - kEpoch;
    if (s >= 60)
        ++s;
    serial = double(s);
    return true;
}

bool CXlsxVariant::DateFromSerial(double serial, int& year, int& month, int& day)
{
    if (!std::isfinite(serial) || serial < 1 || serial >= 2958466)
        return false;
    long s = long(std::floor(serial));
    if (s == 60)
    {
        year = 1900, month = 2, day = 29;
        return true;
    }
    if (s > 60)
        --s;
    CivilFromDays(kEpoch + s, year, month, day);
    return true;
}

std::string CXlsxVariant::NumberText(double value)
{
    if (value == 0)
        return "0";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string CXlsxVariant::ToString() const
{
    switch (m_kind)
    {
    case Kind::Empty:
        return "";
    case Kind::Text:
    case Kind::Error:
        return m_text;
    case Kind::Bool:
        return m_number != 0 ? "TRUE" : "FALSE";
    case Kind::Number:
    case Kind::Date:
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", m_number);
        return buffer;
    }
    }
    return "";
}
