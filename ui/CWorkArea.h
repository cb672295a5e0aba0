#pragma once

// Where the program's windows open: wholly inside the work area of their
// display (the screen less the desktop's panels), so no button of theirs is
// out of reach below the screen's edge or under a window kept on top.

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

class CWorkArea
{
public:
    // The work area of the display that shows `window` (the first display
    // when it is on none).
    static wxRect Of(const wxWindow& window);
    // `rect` moved, and made smaller where it is larger, to lie wholly
    // inside `area`.
    static wxRect Inside(const wxRect& rect, const wxRect& area);
    // A place for a window of `size` inside `area` that leaves `avoid` free:
    // below, beside or above it, wherever most of the window fits; the
    // window is made smaller where the room is.
    static wxRect Beside(const wxRect& avoid, const wxSize& size, const wxRect& area);
    // Moves `window` into its work area, smaller where it does not fit.
    static void KeepInside(wxTopLevelWindow& window);
};
