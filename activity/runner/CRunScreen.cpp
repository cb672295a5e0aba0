/*
 * Asks wxDisplay which display holds the main window and returns its full geometry, taskbar area
 * included, with display 0 as fallback.
 */
#include "activity/runner/CRunScreen.h"

#include "app/CResponseApp.h"

#include <wx/display.h>

wxRect CRunScreen::Rect()
{
    int index = theApp.m_pMainWnd ? wxDisplay::GetFromWindow(theApp.m_pMainWnd) : wxNOT_FOUND;
    if (index == wxNOT_FOUND || index >= static_cast<int>(wxDisplay::GetCount()))
        index = 0;
    return wxDisplay(static_cast<unsigned>(index)).GetGeometry();
}
