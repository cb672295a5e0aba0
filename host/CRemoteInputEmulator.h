#pragma once

#include "host/CInputInjector.h"

#include <memory>

// Turns the teacher remote's pointer codes into cursor moves, clicks and key
// presses on the teacher's PC, so the remote drives the slide show and the
// program's own windows. One instance, g_remoteInput; the input goes to the
// injector it is given (none: the codes do nothing).
class CRemoteInputEmulator
{
public:
    static constexpr int STEP = 10;
    static constexpr int BIG_STEP = 20;
    static constexpr int CLICK_EXCURSION = 400;

    CRemoteInputEmulator() = default;
    virtual ~CRemoteInputEmulator() = default;

    void SetInjector(std::unique_ptr<CInputInjector> injector) { m_injector = std::move(injector); }
    CInputInjector* GetInjector() const { return m_injector.get(); }

    void HandleKey(unsigned code);

    void GetCursor(int& x, int& y);
    void MoveUp(int pixels);
    void MoveDown(int pixels);
    void MoveLeft(int pixels);
    void MoveRight(int pixels);
    void LeftClick();
    void RightClick();
    void DoubleClick();
    // A key press is followed by its release, so no key stays held.
    void PressKey(CInputInjector::Key key);

    bool IsHeld() const { return m_held; }

private:
    void MoveBy(int dx, int dy);
    // Positions outside the screen are brought back onto it.
    void SetCursor(int x, int y);

    std::unique_ptr<CInputInjector> m_injector;
    bool m_held = false;
};

extern CRemoteInputEmulator g_remoteInput;
