#include "ui/CStatusLight.h"

#include <wx/dcbuffer.h>

CStatusLight::CStatusLight(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxControl(parent, id, wxDefaultPosition, size, wxBORDER_NONE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(size);
    Bind(wxEVT_PAINT, &CStatusLight::OnPaint, this);
}

void CStatusLight::SetState(int state)
{
    m_state = state;
    Refresh();
}

COLORREF CStatusLight::GetColor() const
{
    switch (m_state)
    {
    case Success:
        return MakeColorRef(0, 255, 0);
    case Failure:
        return MakeColorRef(255, 0, 0);
    default:
        return MakeColorRef(192, 192, 192);
    }
}

void CStatusLight::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void CStatusLight::Draw(wxDC& dc) const
{
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const int d = GetClientSize().y;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(ColorFromRef(GetColor())));
    // A box as wide as the control puts the outline's right and bottom
    // edges one pixel outside it, where they are cut off.
    dc.DrawEllipse(0, 0, d - 1, d - 1);
}
