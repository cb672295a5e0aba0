#pragma once

// A push button carrying its own tool tip, set once and changed later.

#include <wx/button.h>

class CToolTipButton : public wxButton
{
public:
    CToolTipButton(wxWindow* parent, wxWindowID id, const wxString& label,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0);

    // The first call creates the tip; later calls only change its text.
    void SetToolTipText(const wxString& text);
};
