#pragma once

#include <string>
#include <string_view>

// Decodes the Base64 pixel data of a question bank (standard alphabet, "="
// padding required). Blanks, tabs and line breaks anywhere are skipped; any
// other character outside the alphabet, missing or misplaced padding, or
// leftover bits that are not zero make the text invalid. A bank's pictures
// are most of its bytes, so this reads them a table lookup per character.
class CBase64
{
public:
    // False for an invalid text; `out` then holds nothing useful.
    static bool Decode(std::string_view text, std::string& out);
};
