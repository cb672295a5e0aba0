#pragma once

// Messages between the program's own windows (a page telling the main window
// a button changed, the main window telling the pages the host changed). Each
// travels as one event type whose id is the message number, so a window binds
// only the numbers it handles:
//   Bind(wxEVT_APP_MESSAGE, &CPage::OnHostChanged, this, WM_HOST_CHANGED);
// The event does not climb to parent windows: a message is for its target.

#include <wx/event.h>

inline constexpr int WM_USER = 0x0400;
inline constexpr int WM_HOST_CHANGED = WM_USER + 200;
inline constexpr int WM_LOAD_BUTTON_STATE = WM_USER + 208;
// Sent to an open Class Settings window by the other roster dialogs:
// wParam names the list to refill, lParam the dialog to open.
inline constexpr int WM_ROSTER_COMMAND = WM_USER + 222;
inline constexpr int WM_TEMPLATE_REFRESH = WM_USER + 223;
inline constexpr int WM_RECONNECT_POWERPOINT = WM_USER + 224;
inline constexpr int WM_SHOW_ACTIVITY_BAR = WM_USER + 226;

class CAppMessageEvent : public wxCommandEvent
{
public:
    explicit CAppMessageEvent(int message = 0, long wParam = 0, long lParam = 0);

    int GetMessage() const { return GetId(); }
    long GetWParam() const { return m_wParam; }
    long GetLParam() const { return m_lParam; }
    // What a sent message answers its sender.
    void SetResult(long result) { m_result = result; }
    long GetResult() const { return m_result; }

    wxEvent* Clone() const override { return new CAppMessageEvent(*this); }

private:
    long m_wParam;
    long m_lParam;
    long m_result = 0;
};

wxDECLARE_EVENT(wxEVT_APP_MESSAGE, CAppMessageEvent);

// Queued: handled later on the user-interface thread. Nothing for a null
// target.
void PostAppMessage(wxEvtHandler* target, int message, long wParam = 0, long lParam = 0);
// Handled now; returns the handler's result (0 when nobody handled it).
long SendAppMessage(wxEvtHandler* target, int message, long wParam = 0, long lParam = 0);
