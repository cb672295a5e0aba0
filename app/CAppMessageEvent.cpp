/*
 * Carries a message number and two values to one window, either queued for later or handled before
 * the call returns.
 */
#include "app/CAppMessageEvent.h"

wxDEFINE_EVENT(wxEVT_APP_MESSAGE, CAppMessageEvent);

CAppMessageEvent::CAppMessageEvent(int message, long wParam, long lParam)
    : wxCommandEvent(wxEVT_APP_MESSAGE, message), m_wParam(wParam), m_lParam(lParam)
{
    // Command events climb to parent windows by default, so this must be switched off here.
    m_propagationLevel = wxEVENT_PROPAGATE_NONE;
}

void PostAppMessage(wxEvtHandler* target, int message, long wParam, long lParam)
{
    if (target)
        wxQueueEvent(target, new CAppMessageEvent(message, wParam, lParam));
}

long SendAppMessage(wxEvtHandler* target, int message, long wParam, long lParam)
{
    if (!target)
        return 0;
    CAppMessageEvent event(message, wParam, lParam);
    target->ProcessEvent(event);
    return event.GetResult();
}
