#pragma once

#include <chrono>
#include <memory>
#include <string>

typedef struct _XDisplay Display;

// The X display the window tests run on ($DISPLAY). On a busy machine the
// server may not take a connection at once, so a test tries again for a while
// before it gives up, and then says which display it tried and why it failed.
namespace testing_support
{

// Points $DISPLAY at the X server ctest gave this test (its "displays"
// resource, named by the server's number), so that window tests run side by
// side, each on a server of its own. Without such a server (the build's
// default of one display, or the program run by hand), $DISPLAY stays.
void UseDisplayGivenByCtest();

// Opens $DISPLAY, trying again until `patience` has passed. Null when it never
// opened; `why` then names the display and the cause as far as it shows.
Display* OpenTestDisplay(std::string* why = nullptr,
                         std::chrono::milliseconds patience = std::chrono::seconds(10));

// Moves the pointer to the middle of the screen.
void CentrePointer(Display* dpy);

struct DisplayCloser
{
    void operator()(Display* dpy) const;
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

} // namespace testing_support
