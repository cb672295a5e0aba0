#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How deep elements nest in a part's markup and how many nodes its tree
// would hold, found by a scan that builds no tree. Every reader refuses a
// part nested deeper than kMaxDepth before it parses it: the XML library
// removes a node's subtree by recursion, one stack frame per level, so a
// hostile part could end the program when a reader drops or replaces a node.
// It refuses a part of more than kMaxNodes elements, attributes and texts
// too: each costs the library some 40 to 64 bytes, so a few megabytes of
// empty elements would build a tree of gigabytes. Real documents stay far
// below both bounds: a sheet of a million cells holds some 5 million nodes.
class CXmlNesting
{
public:
    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxNodes = size_t(6) << 20;

    struct Shape
    {
        int depth = 0;    // deepest nesting of elements
        size_t nodes = 0; // elements, attributes, CDATA sections and texts not all blank
    };
    // Both measures of `text`; the scan stops once either passes its limit.
    static Shape Measure(std::string_view text, int depthLimit = kMaxDepth,
                         size_t nodeLimit = kMaxNodes);
    // Why a reader must not parse `text` (the message, naming the part), or
    // empty when it may.
    static std::string Refusal(std::string_view text, const std::string& part);

    // The deepest nesting of elements in `text`; counting stops once it
    // passes `limit`. Comments, CDATA, declarations and quoted attribute
    // values are skipped; markup in UTF-16 or UTF-32 is read through its
    // zero bytes.
    static int Depth(std::string_view text, int limit = kMaxDepth);
    static bool TooDeep(std::string_view text) { return Depth(text) > kMaxDepth; }
    // The refusals, naming the part: nested too deep, too many nodes.
    static std::string Message(const std::string& part);
    static std::string NodesMessage(const std::string& part);
};
