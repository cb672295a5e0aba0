#pragma once

#include <string>

// Other programs' windows on the desktop, reached through the window
// manager: a document the program handed to the desktop's office program
// is closed again when the activity that showed it ends. X11 only; where
// there is no X display or no manager that closes client windows, nothing
// is done.
class CDesktopWindows
{
public:
    // Asks the window manager to close every top-level window of another
    // program whose title contains `text`, as its close box would (the
    // program may still ask to save first). This program's own windows are
    // left alone here: they are closed through their own objects. Returns
    // how many windows were asked to close.
    static int CloseOthersByTitle(const std::string& text);
};
