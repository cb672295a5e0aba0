#pragma once

// The round status light of the remote-ID pages: grey until a setting is
// tried, then green for success or red for failure. A filled circle as
// high as the control.

#include "ui/ColorRef.h"

#include <wx/control.h>
#include <wx/dc.h>

class CStatusLight : public wxControl
{
public:
    enum State
    {
        Unknown = -1,
        Failure = 0,
        Success = 1,
    };

    CStatusLight(wxWindow* parent, wxWindowID id, const wxSize& size);

    void SetState(int state);
    int GetState() const { return m_state; }
    COLORREF GetColor() const;

    bool AcceptsFocus() const override { return false; }

    // Paints the light on `dc`, background and circle.
    void Draw(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& event);

    int m_state = Unknown;
};
