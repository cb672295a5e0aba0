#pragma once

#include <pugixml.hpp>

#include <string>

// The table styles an office suite knows without a file describing them,
// by their ids, written as a:tblStyle elements of this program's own data
// (theme colour references throughout, so they follow the deck's theme).
// Parsed once, read by every drawing after.
class CBuiltInTableStyles
{
public:
    // The a:tblStyle whose styleId is `id` ("{5C22544A-...}", braces and
    // letter case as files write them); null when the id is not built in.
    static pugi::xml_node Find(const std::string& id);
};
