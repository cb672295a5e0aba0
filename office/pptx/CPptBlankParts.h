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
};
