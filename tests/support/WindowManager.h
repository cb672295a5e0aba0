#pragma once

#include <wx/image.h>

#include <string>

class wxWindow;
class wxPoint;
class wxRect;

// Window tests of a run or a pop-up run under a real window manager, as a
// teacher's desktop has one: stacking, focus and placement are the manager's
// then, which a bare X server does not show.
//
// Opt in for a whole test program by writing, in any of its files,
//     BUNTO_TESTS_UNDER_WINDOW_MANAGER();
// The test main then starts the manager on the display before the toolkit
// and stops it at the end. BUNTO_TEST_WM picks it: "openbox" (the default)
// or "metacity". A manager that is missing or does not come up fails the
// program; it never runs the tests without one.
namespace testing_support
{

// Marks the program as wanting a window manager; returns true.
bool WantWindowManager();
bool WindowManagerWanted();

// Starts the chosen manager on $DISPLAY and waits until it manages the
// screen; a manager already running there is used as it is. Returns an
// empty text, or why there is none. Safe to call again.
std::string StartWindowManager();

// The name the running manager gives itself ("Openbox", "Metacity"), or
// empty when none runs.
std::string RunningWindowManager();

// Stops the manager this program started.
void StopWindowManager();

// Whether the display shows `window` at the screen point `at`: among the
// windows on the screen, the one on top there is `window`'s (its frame when
// the manager gave it one). The stacking as the X server has it, which is
// what a click at that point reaches.
bool IsOnTopAt(wxWindow* window, const wxPoint& at);
// Where the X server shows the top-level window of `window`, its frame
// included; empty when it is not on the screen. The toolkit does not know
// this of the desktop's own dialogs (a file chooser), nor before the manager
// has placed a window.
wxRect ShownRect(wxWindow* window);
// The program's top-level window on top at the screen point `at`, or null
// when none of them is (nothing there, or another program's window).
wxWindow* TopLevelAt(const wxPoint& at);

// Where the display shows a pop-up menu now (the topmost mapped window that
// the manager does not manage and that is no top-level window of the
// program's), empty when none is up.
wxRect PopupMenuRect();

// What the display shows in the screen rectangle `area`: the X server's own
// picture, as a screenshot has it. Not ok without a display.
wxImage ShownImage(const wxRect& area);
// What the display shows of `window` once the paints it has asked for are
// done (the event loop runs a little first).
wxImage ShownWindowImage(wxWindow* window);
// The colour shown at the screen point `at`, as 0xRRGGBB; -1 without a display.
long ShownColourAt(const wxPoint& at);

// Asks the manager to close the top-level window of `window`, as a click on
// its close box does; the toolkit hears of it later, through the event loop.
bool AskManagerToClose(wxWindow* window);

// Runs the event loop until `window` is on the screen. Under a manager a
// shown window is mapped only once the manager has answered, later than
// Show() returns; positions and clicks mean nothing before. False after a
// generous time-out.
bool WaitUntilMapped(wxWindow* window);
// Whether the X server has `window` on the screen now. Runs no events: the
// program may not have heard of it yet.
bool IsOnScreen(wxWindow* window);

} // namespace testing_support

#define BUNTO_TESTS_UNDER_WINDOW_MANAGER()                                                         \
    [[maybe_unused]] static const bool bunto_tests_under_window_manager =                          \
        testing_support::WantWindowManager()
