#pragma once

#include "res/StringTable.h"

#include <cstdio>
#include <string>

// A numbered message whose text holds two "%d" for the bounds of a range
// ("ID must be between %d and %d.").
inline std::string RangeMessage(unsigned id, int low, int high)
{
    const std::string format = CStringTable::Load(id);
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), low, high);
    return text;
}
