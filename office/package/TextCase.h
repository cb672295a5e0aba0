#pragma once

// ASCII case helpers for names the program compares without regard to case
// (table and field names, shape and tag names, file extensions, paths).
// Header-only, so every library can use them without a link dependency.

#include <cstddef>
#include <string>

// Folds only A-Z, whatever the locale: this is also how the database's
// NOCASE collation sees text, which report code sorting in memory must match.
inline char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ToLowerAscii(std::string text)
{
    for (char& c : text)
        c = ToLowerAscii(c);
    return text;
}

inline std::string ToUpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

inline bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i]))
            return false;
    return true;
}

// The text without the blanks, tabs and line ends around it.
inline std::string TrimBlanks(const std::string& text)
{
    const std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}
