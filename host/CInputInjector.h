#pragma once

// Where simulated pointer and key input goes: the desktop on a real run, a
// recording in tests. The teacher remote drives the PC through it.
class CInputInjector
{
public:
    enum MouseButton
    {
        LeftButton,
        RightButton,
    };
    enum Key
    {
        KeyPageUp,
        KeyPageDown,
        KeyEscape,
        KeyEnter,
        KeyUp,
        KeyDown,
        KeyLeft,
        KeyRight,
        KeyTab,
    };

    virtual ~CInputInjector() = default;
    virtual void GetCursor(int& x, int& y) = 0;
    virtual void SetCursor(int x, int y) = 0;
    virtual void GetScreenSize(int& width, int& height) = 0;
    virtual void ButtonEvent(MouseButton button, bool down) = 0;
    virtual void KeyEvent(Key key, bool down) = 0;
    virtual void Wait(int milliseconds) = 0;
};
