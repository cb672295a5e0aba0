#pragma once

#include <cstdio>
#include <string>

// The status line of question-number navigation (group participation and a
// survey by number): "Qu: 3", "Qu: 3(Done)" or "Qu: 3(All Done)".
inline std::string GroupStatus(int q, int allDone, int done)
{
    char text[48];
    std::snprintf(text, sizeof text, "Qu: %d%s", q,
                  allDone ? "(All Done)" : (done ? "(Done)" : ""));
    return text;
}
