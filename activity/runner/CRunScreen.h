#pragma once

#include <wx/gdicmn.h>

// The display the activity runs on: the one holding the program's main
// window (the teacher may have moved it to the projector), else the first.
// Every run window places itself in this rectangle.
class CRunScreen
{
public:
    static wxRect Rect();
};
