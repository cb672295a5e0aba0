/*
 * Makes, converts and compares tagged values: m_kind tells which of m_int, m_real and m_text holds
 * the content. Single and Date set the kind themselves, as the constructors would make a float a
 * Double and a string a Text. ToInt reads non-integers through ToNumber, so both follow the same
 * rules for text.
 */
#include "app/db/CDbValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

CDbValue CDbValue::Single(float v)
{
    CDbValue value;
    value.m_kind = Kind::Single;
    value.m_real = v;
    return value;
}

CDbValue CDbValue::Date(std::string normalizedText)
{
    CDbValue value;
    value.m_kind = Kind::Date;
    value.m_text = std::move(normalizedText);
    return value;
}

std::string CDbValue::ToText() const
{
    switch (m_kind)
    {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return std::to_string(m_int);
    case Kind::Single:
    case Kind::Double:
    {
        char buf[64];
        // A Single is narrowed back to float first, so 0.1f gives 0.1 and not 0.10000000149011612.
        auto res = m_kind == Kind::Single
                       ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(m_real))
                       : std::to_chars(buf, buf + sizeof buf, m_real);
        return std::string(buf, res.ptr);
    }
    case Kind::Date:
    case Kind::Text:
        break;
    }
    return m_text;
}

bool CDbValue::ToNumber(double& out) const
{
    switch (m_kind)
    {
    case Kind::Integer:
        out = static_cast<double>(m_int);
        return true;
    case Kind::Single:
    case Kind::Double:
        out = m_real;
        return true;
    case Kind::Text:
    {
        const char* begin = m_text.c_str();
        while (std::isspace(static_cast<unsigned char>(*begin)))
            ++begin;
        if (!*begin)
            return false;
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        while (std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        // The whole text must be used up: " 12 " gives 12, "12 abc" is refused and `out` stays
        // untouched.
        if (*end || end == begin)
            return false;
        out = v;
        return true;
    }
    default:
        return false;
    }
}

int CDbValue::ToInt() const
{
    if (m_kind == Kind::Integer)
        return static_cast<int>(std::clamp<long long>(m_int, INT_MIN, INT_MAX));
    double d = 0;
    // `d == d` is false only for NaN, which has no int value.
    if (m_kind == Kind::Date || !ToNumber(d) || !(d == d))
        return 0;
    // Halves round away from zero (2.5 to 3, -2.5 to -3). The limits are tested before the cast,
    // which is undefined outside the int range.
    const double r = std::round(d);
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

bool CDbValue::operator==(const CDbValue& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind)
    {
    case Kind::Null:
        return true;
    case Kind::Integer:
        return m_int == other.m_int;
    case Kind::Single:
    case Kind::Double:
        return m_real == other.m_real;
    default:
        return m_text == other.m_text;
    }
}
