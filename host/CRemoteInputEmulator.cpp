/*
 * HandleKey picks an action for each code, and the action sends cursor, button or key events to
 * m_injector. Relative moves read the cursor, add the offset and write it back through SetCursor.
 * m_held carries state from one code to the next, so a button pressed by one code can be released
 * by a later one.
 */
#include "host/CRemoteInputEmulator.h"

#include <algorithm>

CRemoteInputEmulator g_remoteInput;

void CRemoteInputEmulator::GetCursor(int& x, int& y)
{
    // Zeroed first, so callers such as MoveBy get defined values even without an injector.
    x = y = 0;
    if (m_injector)
        m_injector->GetCursor(x, y);
}

void CRemoteInputEmulator::SetCursor(int x, int y)
{
    if (!m_injector)
        return;
    int width = 0, height = 0;
    m_injector->GetScreenSize(width, height);
    // A screen size of 0 would make the upper bound -1, below the lower one, which std::clamp does
    // not allow. On a screen 1024 wide, x = 1030 becomes 1023.
    if (width > 0 && height > 0)
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
    }
    m_injector->SetCursor(x, y);
}

void CRemoteInputEmulator::MoveBy(int dx, int dy)
{
    int x, y;
    GetCursor(x, y);
    SetCursor(x + dx, y + dy);
}

void CRemoteInputEmulator::MoveUp(int pixels)
{
    // Screen y grows downwards, so up is negative.
    MoveBy(0, -pixels);
}

void CRemoteInputEmulator::MoveDown(int pixels)
{
    MoveBy(0, pixels);
}

void CRemoteInputEmulator::MoveLeft(int pixels)
{
    MoveBy(-pixels, 0);
}

void CRemoteInputEmulator::MoveRight(int pixels)
{
    MoveBy(pixels, 0);
}

void CRemoteInputEmulator::LeftClick()
{
    if (!m_injector)
        return;
    // A short trip away and back makes the window under the cursor see a
    // fresh move before the click.
    int x, y;
    GetCursor(x, y);
    // The sign depends on x alone and serves y too: from (100, 50) the trip goes to (500, 450),
    // from (600, 500) to (200, 100). SetCursor limits a y that leaves the screen, and the way back
    // uses the saved x and y, so the click still lands where it started.
    const int d = x < CLICK_EXCURSION ? CLICK_EXCURSION : -CLICK_EXCURSION;
    SetCursor(x + d, y + d);
    m_injector->Wait(1);
    SetCursor(x, y);
    m_injector->ButtonEvent(CInputInjector::LeftButton, true);
    m_injector->ButtonEvent(CInputInjector::LeftButton, false);
}

void CRemoteInputEmulator::RightClick()
{
    if (!m_injector)
        return;
    m_injector->ButtonEvent(CInputInjector::RightButton, true);
    m_injector->ButtonEvent(CInputInjector::RightButton, false);
}

void CRemoteInputEmulator::DoubleClick()
{
    if (!m_injector)
        return;
    // Nothing moves the cursor between the two clicks, so both land on the same point.
    for (int i = 0; i < 2; ++i)
    {
        m_injector->ButtonEvent(CInputInjector::LeftButton, true);
        m_injector->ButtonEvent(CInputInjector::LeftButton, false);
    }
}

void CRemoteInputEmulator::PressKey(CInputInjector::Key key)
{
    if (!m_injector)
        return;
    m_injector->KeyEvent(key, true);
    m_injector->KeyEvent(key, false);
}

void CRemoteInputEmulator::HandleKey(unsigned code)
{
    // A plain move code ends a drag before it moves. The same move with bit 7 set keeps the button
    // down: 0x81 fails this test, is masked to 1 and still moves up.
    if (code >= 1 && code <= 4 && m_held)
    {
        m_held = false;
        if (m_injector)
            m_injector->ButtonEvent(CInputInjector::LeftButton, false);
    }
    else if (code & 0x80)
        code &= 0x0F; // the pointer codes with bit 7 release nothing
    switch (code)
    {
    case 1:
        MoveUp(STEP);
        break;
    case 2:
        MoveDown(STEP);
        break;
    case 3:
        MoveLeft(STEP);
        break;
    case 4:
        MoveRight(STEP);
        break;
    case 5:
        LeftClick();
        break;
    case 6:
        RightClick();
        break;
    case 7:
        DoubleClick();
        break;
    case 8:
        PressKey(CInputInjector::KeyPageUp);
        break;
    case 9:
        PressKey(CInputInjector::KeyPageDown);
        break;
    case 10:
        PressKey(CInputInjector::KeyEscape);
        break;
    case 11:
        PressKey(CInputInjector::KeyEnter);
        break;
    case 12:
        PressKey(CInputInjector::KeyUp);
        m_held = true;
        break;
    case 13:
        PressKey(CInputInjector::KeyDown);
        break;
    case 14:
        PressKey(CInputInjector::KeyLeft);
        break;
    case 15:
        PressKey(CInputInjector::KeyRight);
        break;
    case 16:
        PressKey(CInputInjector::KeyTab);
        break;
    case 17:
        // Press without release: the button stays down for a drag, and m_held lets the next code
        // from 1 to 4 let go of it.
        if (m_injector)
            m_injector->ButtonEvent(CInputInjector::LeftButton, true);
        m_held = true;
        break;
    case 18:
        if (m_injector)
            m_injector->ButtonEvent(CInputInjector::LeftButton, false);
        break;
    // The big steps lie outside 1 to 4, so they move the cursor without releasing a held button.
    case 21:
        MoveUp(BIG_STEP);
        break;
    case 22:
        MoveDown(BIG_STEP);
        break;
    case 23:
        MoveLeft(BIG_STEP);
        break;
    case 24:
        MoveRight(BIG_STEP);
        break;
    default:
        break;
    }
}
