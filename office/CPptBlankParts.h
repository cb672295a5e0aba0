#pragma once

#include <map>
#include <string>

// The parts of a new, empty presentation: one master with a plain theme and
// the four layouts the engine adds slides with (title, title and content,
// title only, blank). Slides are 720 x 540 points.
class CPptBlankParts
{
public:
    static std::map<std::string, std::string> Parts();
    // The plain theme (colours, fonts, fill and line styles); workbooks take
    // it too, as the source of their charts' automatic colours.
    static std::string Theme();
};
