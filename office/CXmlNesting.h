#pragma once

#include <string>
#include <string_view>

// How deep elements nest in a part's markup, found by a scan that builds no
// tree. Every reader refuses a part nested deeper than kMaxDepth before it
// parses it: the XML library removes a node's subtree by recursion, one
// stack frame per level, so a hostile part could end the program when a
// reader drops or replaces a node. Real documents stay far below the bound.
class CXmlNesting
{
public:
    static constexpr int kMaxDepth = 256;

    // The deepest nesting of elements in `text`; counting stops once it
    // passes `limit`. Comments, CDATA, declarations and quoted attribute
    // values are skipped; markup in UTF-16 or UTF-32 is read through its
    // zero bytes.
    static int Depth(std::string_view text, int limit = kMaxDepth);
    static bool TooDeep(std::string_view text) { return Depth(text) > kMaxDepth; }
    // The refusal, naming the part.
    static std::string Message(const std::string& part);
};
