#pragma once

#include "office/drawing/CGeometryProgram.h"

#include <string>
#include <string_view>
#include <vector>

// The preset shapes ("roundRect", "rightArrow", ...) by name, each read
// once, on first use, from the program's compact table of their formulas.
class CPresetGeometries
{
public:
    // Null for a name that is no preset.
    static const CGeometryProgram* Find(std::string_view name);
    // Every preset's name, in the table's order.
    static std::vector<std::string> Names();
};
