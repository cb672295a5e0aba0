/*
 * Makes the values that are not plain numbers or texts and turns a value into the text shown for
 * it; the calendar conversions are passed on to COfficeDate. The kind decides which field counts:
 * truth values and dates are held in the number, error codes in the text.
 */
#include "office/xlsx/CXlsxVariant.h"

#include "office/package/COfficeDate.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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
    return COfficeDate::SerialFromDate(year, month, day, serial);
}

bool CXlsxVariant::DateFromSerial(double serial, int& year, int& month, int& day)
{
    return COfficeDate::DateFromSerial(serial, year, month, day);
}

std::string CXlsxVariant::NumberText(double value)
{
    // Negative zero compares equal to zero as well, so it comes out as 0 and not -0.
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
        // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3, where NumberText gives
        // 0.30000000000000004.
        std::snprintf(buffer, sizeof buffer, "%.15g", m_number);
        return buffer;
    }
    }
    return "";
}
