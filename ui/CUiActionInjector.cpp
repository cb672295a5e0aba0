/*
 * Carries out the injector's mouse, keyboard and timing calls with wxWidgets' global functions and
 * short-lived wxUIActionSimulator objects. It keeps no state, so a caller must pair each press
 * with its own release.
 */
#include "ui/CUiActionInjector.h"

#include <wx/gdicmn.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace
{

int KeyCodeOf(CInputInjector::Key key)
{
    switch (key)
    {
    case CInputInjector::KeyPageUp:
        return WXK_PAGEUP;
    case CInputInjector::KeyPageDown:
        return WXK_PAGEDOWN;
    case CInputInjector::KeyEscape:
        return WXK_ESCAPE;
    case CInputInjector::KeyEnter:
        return WXK_RETURN;
    case CInputInjector::KeyUp:
        return WXK_UP;
    case CInputInjector::KeyDown:
        return WXK_DOWN;
    case CInputInjector::KeyLeft:
        return WXK_LEFT;
    case CInputInjector::KeyRight:
        return WXK_RIGHT;
    case CInputInjector::KeyTab:
        return WXK_TAB;
    }
    // Reached only for a value outside the listed keys; 0 is WXK_NONE.
    return 0;
}

} // namespace

void CUiActionInjector::GetCursor(int& x, int& y)
{
    wxGetMousePosition(&x, &y);
}

// Takes absolute screen coordinates, as GetCursor returns them.
void CUiActionInjector::SetCursor(int x, int y)
{
    wxUIActionSimulator().MouseMove(x, y);
}

void CUiActionInjector::GetScreenSize(int& width, int& height)
{
    wxDisplaySize(&width, &height);
}

void CUiActionInjector::ButtonEvent(MouseButton button, bool down)
{
    // Whatever is not LeftButton is sent as the right button.
    const int which = button == LeftButton ? wxMOUSE_BTN_LEFT : wxMOUSE_BTN_RIGHT;
    wxUIActionSimulator sim;
    if (down)
        sim.MouseDown(which);
    else
        sim.MouseUp(which);
}

void CUiActionInjector::KeyEvent(Key key, bool down)
{
    wxUIActionSimulator sim;
    if (down)
        sim.KeyDown(KeyCodeOf(key));
    else
        sim.KeyUp(KeyCodeOf(key));
}

// Blocks the calling thread; no events are handled meanwhile.
void CUiActionInjector::Wait(int milliseconds)
{
    wxMilliSleep(milliseconds);
}
