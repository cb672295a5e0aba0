#pragma once

#include <string>

// The symbol faces of office decks (Symbol, Wingdings, Wingdings 2 and 3,
// Webdings) keep their pictures in the places of letters, or in those
// places' private-use copies (U+F020..U+F0FF). None is installed here: each
// place is read as the character that the installed faces (OpenSymbol,
// whose private-use places copy the picture faces' shapes, DejaVu, the
// Symbol face's twin) draw.
class CSymbolFaces
{
public:
    // `face` is one of the symbol faces.
    static bool Is(const std::string& face);
    // A picture face, whose places hold no letters at all (every one but Symbol).
    static bool IsPictureFace(const std::string& face);
    // The Unicode character at place `c` (0x20..0xFF or its private copy) of
    // `face`; 0 when the face is none of them or the place is not known.
    static char32_t Unicode(const std::string& face, char32_t c);
};
