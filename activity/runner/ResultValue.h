#pragma once

#include "ui/CColorStatic.h"

#include <wx/stattext.h>

// A value of a result window (an average, a count): black on the result
// windows' orange, centred in its box.
inline CColorStatic* NewResultValue(wxWindow* parent, int id, const wxSize& size,
                                    const wxString& text = wxString())
{
    constexpr COLORREF kValueBack = 0x80C0FF;
    auto* value = new CColorStatic(parent, id, text, wxDefaultPosition, size,
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    value->SetBkColor(kValueBack);
    value->SetTextColor(kBlackColor);
    return value;
}
