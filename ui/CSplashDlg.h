#pragma once

// The product picture shown for two seconds while the main window starts.
// It closes itself; Esc cannot close it early. While it shows, the program
// state says so, so that nothing else claims the window title.

#include "ui/CIconDialog.h"

#include <wx/timer.h>

class CSplashDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 261,
        IDC_PICTURE = 1413,
        ID_SPLASH_TIMER = 321,
    };
    static constexpr int kShowMillis = 2000;
    static constexpr int kShowingState = 11;
    static constexpr int kClosedState = -1;

    // `programState` is the session's program state, set while shown.
    CSplashDlg(wxWindow* parent, int& programState);

    bool IsTimerRunning() const { return m_timerRunning; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);

    int& m_programState;
    bool m_timerRunning = false;
    wxTimer m_timer;
};
