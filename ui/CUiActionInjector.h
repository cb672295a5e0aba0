#pragma once

#include "host/CInputInjector.h"

// Simulated input on the desktop through the toolkit's input simulator.
class CUiActionInjector : public CInputInjector
{
public:
    void GetCursor(int& x, int& y) override;
    void SetCursor(int x, int y) override;
    void GetScreenSize(int& width, int& height) override;
    void ButtonEvent(MouseButton button, bool down) override;
    void KeyEvent(Key key, bool down) override;
    void Wait(int milliseconds) override;
};
