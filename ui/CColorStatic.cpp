/*
 * Draws a text label in its own colours, keeping the laid-out glyphs between paints. Changes to
 * text or font pass through FitContent, which renews the best size, resizes the label if it sizes
 * itself, and asks for a repaint; colour changes only repaint. OnPaint then reuses the kept layout
 * while font and text still match it.
 */
#include "ui/CColorStatic.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/stattext.h>

CColorStatic::CColorStatic(wxWindow* parent, wxWindowID id, const wxString& text,
                           const wxPoint& pos, const wxSize& size, long style)
{
    // Set before Create makes the window; wxAutoBufferedPaintDC in OnPaint relies on this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, style | wxBORDER_NONE);
    // The base call skips the override, so the first text is not counted in m_labelChanges.
    wxControl::SetLabel(text);
    m_autoSize = size == wxDefaultSize && !HasFlag(wxST_NO_AUTORESIZE);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CColorStatic::OnPaint, this);
}

void CColorStatic::SetTextColor(COLORREF color)
{
    // Keeps the three colour bytes and drops the top one.
    m_textColor = color & 0xFFFFFF;
    Refresh();
}

void CColorStatic::SetBkColor(COLORREF color)
{
    m_bkColor = color & 0xFFFFFF;
    Refresh();
}

void CColorStatic::SetFont(const wxString& faceName, int height)
{
    wxFont font(wxFontInfo().Family(wxFONTFAMILY_SWISS).FaceName(faceName).Bold());
    font.SetPixelSize(wxSize(0, height));
    wxControl::SetFont(font);
    m_bDefaultFont = false;
    FitContent();
}

void CColorStatic::SetCentreVertically(bool centre)
{
    m_centreVertically = centre;
    Refresh();
}

void CColorStatic::SetLabel(const wxString& label)
{
    if (label == GetLabel())
        return;
    wxControl::SetLabel(label);
    ++m_labelChanges;
    FitContent();
}

void CColorStatic::FitContent()
{
    // The best size is cached, so it must be dropped before SetInitialSize asks for it.
    InvalidateBestSize();
    if (m_autoSize)
        SetInitialSize();
    Refresh();
}

wxVisualAttributes CColorStatic::GetDefaultAttributes() const
{
    // A paint's DC takes the window's colours and font, which default to the
    // theme's: asked of the toolkit each time, they cost a style lookup per
    // paint. The theme is asked once.
    static const wxVisualAttributes theme = wxControl::GetDefaultAttributes();
    return theme;
}

wxSize CColorStatic::DoGetBestSize() const
{
    wxClientDC dc(const_cast<CColorStatic*>(this));
    dc.SetFont(GetFont());
    wxCoord width = 0, height = 0;
    // An empty label is measured as "W", so it keeps the height of a line.
    dc.GetMultiLineTextExtent(GetLabel().empty() ? wxString("W") : GetLabel(), &width, &height);
    // One pixel on each side, matching the inset OnPaint draws with: a 50 by 16 text needs 52 by
    // 18.
    return wxSize(width + 2, height + 2);
}

void CColorStatic::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    wxRect rect = GetClientRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColorFromRef(m_bkColor)));
    dc.DrawRectangle(rect);

    dc.SetFont(GetFont());
    dc.SetTextForeground(ColorFromRef(m_textColor));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    int align = m_centreVertically ? wxALIGN_CENTRE_VERTICAL : wxALIGN_TOP;
    if (HasFlag(wxALIGN_CENTRE_HORIZONTAL))
        align |= wxALIGN_CENTRE_HORIZONTAL;
    else if (HasFlag(wxALIGN_RIGHT))
        align |= wxALIGN_RIGHT;
    // A single plain line at the top left is laid out once and drawn from
    // its glyphs where it starts, without measuring it for the placing.
    const wxString& text = GetLabel();
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // wxALIGN_TOP is zero, as is left alignment, so this equality holds only when no centring or
    // right flag was added.
    if (align == wxALIGN_TOP && !text.Contains('\n') && !text.Contains('&') && gc)
    {
        // Colour is not part of the match: a new text colour reuses the glyphs, as Draw is given
        // the colour each time.
        if (!m_shaped.Holds(GetFont(), text))
        {
            // The first change is still shaped whole; from the second on, the text is put together
            // from the numerals.
            if (m_labelChanges > 1)
                m_shaped = m_numerals.LayOutNumber(*gc, GetFont(), text);
            else
                m_shaped.Shape(*gc, GetFont(), text);
        }
        m_shaped.Draw(*gc, rect.x + 1, rect.y + 1, ColorFromRef(m_textColor));
    }
    else
        dc.DrawLabel(text, rect.Deflate(1), align);
}
