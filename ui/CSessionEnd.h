#pragma once

class wxWindow;

// The desktop session ends (the program is sent SIGTERM at logout): nobody
// is there to answer. Every window that waits for an answer is answered
// Cancel, no new one opens, and the main window closes without asking once
// none is left, which ends the program.
class CSessionEnd
{
public:
    // From here on the session ends (on the user-interface thread).
    static void Begin();
    static bool IsEnding();
    // One step of the end, run from a timer: ends the modal runs; once none
    // is left, closes `main`. True when `main` was closed.
    static bool Step(wxWindow* main);
};
