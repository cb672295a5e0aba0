#pragma once

#include <wx/string.h>

#include <string>

// A text as a title or a label shows it: the line break that ends a question
// text read from a slide would show as a glyph or an empty line there.
inline wxString ShownText(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return wxString::FromUTF8(text);
}
