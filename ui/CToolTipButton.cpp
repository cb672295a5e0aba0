/*
 * Gives a button one tool tip object that is created on first use and has its text replaced
 * afterwards.
 */
#include "ui/CToolTipButton.h"

#include <wx/tooltip.h>

CToolTipButton::CToolTipButton(wxWindow* parent, wxWindowID id, const wxString& label,
                               const wxPoint& pos, const wxSize& size, long style)
    : wxButton(parent, id, label, pos, size, style)
{
}

void CToolTipButton::SetToolTipText(const wxString& text)
{
    if (wxToolTip* tip = GetToolTip())
    {
        tip->SetTip(text);
        return;
    }
    // The window owns the new tip and deletes it.
    SetToolTip(new wxToolTip(text));
}
