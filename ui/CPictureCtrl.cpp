/*
 * Paints a picture at its natural size over a plain background, drawing whatever its loader holds
 * at that moment.
 */
#include "ui/CPictureCtrl.h"

#include <wx/dcbuffer.h>

CPictureCtrl::CPictureCtrl(wxWindow* parent, wxWindowID id, const std::filesystem::path& path,
                           const wxPoint& pos, const wxSize& size)
    : m_path(path)
{
    // The buffered paint DC needs this style, under which OnPaint has to fill the whole area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxBORDER_NONE);
    Bind(wxEVT_PAINT, &CPictureCtrl::OnPaint, this);
    if (id > 0 && !m_path.empty())
        m_picture.LoadFromPath(m_path);
}

void CPictureCtrl::SetPicturePath(const std::filesystem::path& path)
{
    m_path = path;
    m_picture.LoadFromPath(m_path);
    Refresh();
}

wxRect CPictureCtrl::GetPictureRect() const
{
    // A 300 x 50 picture in a 100 x 80 client area gives 100 x 50; no picture gives an empty rect.
    return GetClientRect().Intersect(wxRect(wxPoint(0, 0), m_picture.GetSize()));
}

void CPictureCtrl::OnPaint(wxPaintEvent&)
{
    // Buffered, so the picture does not flicker when the area around it is
    // filled.
    wxAutoBufferedPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(GetClientRect());
    const wxRect shown = GetPictureRect();
    if (shown.IsEmpty())
        return;
    wxDCClipper clip(dc, shown);
    m_picture.Render(dc, wxRect());
}
