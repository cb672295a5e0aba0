/*
 * Base panel that routes button clicks to RunButton and filters keys before the focused control
 * gets them. Whatever neither hook handles is skipped on to the toolkit.
 */
#include "authoring/CAuthoringPage.h"

#include "authoring/CQuestionSettingDlg.h"

#include "ui/ColorRef.h"

#include <algorithm>

CAuthoringPage::CAuthoringPage(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    SetBackgroundColour(ColorFromRef(kDialogBackColor));
    Bind(wxEVT_BUTTON, &CAuthoringPage::OnButton, this);
    Bind(wxEVT_CHAR_HOOK, &CAuthoringPage::OnCharHook, this);
}

void CAuthoringPage::OnCharHook(wxKeyEvent& event)
{
    // Returning without Skip swallows Escape, so it reaches no control or default handler.
    if (event.GetKeyCode() == WXK_ESCAPE)
        return;
    wxWindow* focus = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!focus)
        focus = FindFocus();
    if ((event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) && focus)
    {
        // The page's own Enter handling comes first; only then do controls in m_tabOnEnter treat
        // Enter as Tab.
        if (OnEnterKey(focus))
            return;
        if (std::find(m_tabOnEnter.begin(), m_tabOnEnter.end(), focus) != m_tabOnEnter.end())
        {
            focus->Navigate();
            return;
        }
    }
    event.Skip();
}

void CAuthoringPage::OnButton(wxCommandEvent& event)
{
    if (!RunButton(event.GetId()))
        event.Skip();
}

bool CAuthoringPage::RaiseQuestionEditor()
{
    // A destroyed window can stay listed until its deferred deletion, hence the IsBeingDeleted
    // test.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* editor = dynamic_cast<CQuestionSettingDlg*>(window);
            editor && editor->IsShown() && !editor->IsBeingDeleted())
        {
            editor->Raise();
            return true;
        }
    return false;
}
