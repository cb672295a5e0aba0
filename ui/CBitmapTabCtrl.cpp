/*
 * Paints the tabs itself in three layers: PaintControl has PaintBackground fill the client area,
 * then draws each tab's text and outline, and last the page frame, so later layers cover earlier
 * ones. SetBkBitmap only stores the picture with its mode and asks for a repaint. The background
 * is worked out from the current client size at each paint, so a resize leaves nothing stale.
 */
#include "ui/CBitmapTabCtrl.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/settings.h>

CBitmapTabCtrl::CBitmapTabCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size)
    : CDrawnTabCtrl(parent, id, pos, size)
{
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

void CBitmapTabCtrl::SetBkBitmap(const wxBitmap& bitmap, int mode)
{
    m_bkBitmap = bitmap;
    m_bkMode = mode;
    Refresh();
}

void CBitmapTabCtrl::PaintBackground(wxDC& dc)
{
    const wxRect client = GetClientRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    // This fill stays visible wherever the picture does not reach, as round a centred one, and is
    // the whole background when there is no picture.
    dc.SetBrush(wxBrush(GetParent() ? GetParent()->GetBackgroundColour()
                                    : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(client);
    // An empty client area must stop here, because wxImage cannot be rescaled to a zero width or
    // height.
    if (!m_bkBitmap.IsOk() || m_bkMode == BkNone || client.IsEmpty())
        return;
    if (m_bkMode == BkStretch)
    {
        // Scaling starts from the stored bitmap each time, so repeated resizes do not add up to a
        // loss of quality.
        wxImage image = m_bkBitmap.ConvertToImage();
        image.Rescale(client.width, client.height, wxIMAGE_QUALITY_HIGH);
        dc.DrawBitmap(wxBitmap(image), 0, 0);
    }
    else if (m_bkMode == BkCentre)
        dc.DrawBitmap(m_bkBitmap, (client.width - m_bkBitmap.GetWidth()) / 2,
                      (client.height - m_bkBitmap.GetHeight()) / 2, true);
    else
    {
        // A bitmap brush repeats the picture over the rectangle; the pen is still transparent, so
        // no border is drawn.
        dc.SetBrush(wxBrush(m_bkBitmap));
        dc.DrawRectangle(client);
    }
}

void CBitmapTabCtrl::PaintControl(wxDC& dc)
{
    PaintBackground(dc);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const int selected = GetCurSel();

    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxColour(0, 0, 255));
    for (int i = 0; i < GetItemCount(); ++i)
    {
        const wxRect tab = GetItemRect(i);
        wxRect textRect = tab;
        if (i == selected)
        {
            // The text rises by the same 2 pixels as the selected tab's outline below.
            textRect.y -= 2;
            // The focus mark, inset 2 pixels at the sides, down to 3 pixels
            // above the tab's bottom.
            dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(tab.x + 2, tab.y, tab.width - 4, tab.height - 3);
        }
        dc.DrawLabel(GetItemText(i).Left(255), textRect, wxALIGN_CENTRE);

        // Outline: light left side with a bevelled top-left corner and top;
        // shadow right side, doubled, except next to the selected tab.
        wxRect outline = tab;
        if (i == selected)
        {
            // The selected tab overlaps its neighbours while its bottom stays put: x 50, width 40,
            // y 10, height 20 becomes x 48, width 43, y 8, height 22, so the right edge goes from
            // 89 to 90 and the bottom stays at 29.
            outline.x -= 2;
            outline.width += 3;
            outline.y -= 2;
            outline.height += 2;
        }
        dc.SetPen(wxPen(highlight));
        // With no selection (-1), tab 0 would equal selected + 1; the second test keeps its left
        // side drawn.
        const bool rightOfSelected = i == selected + 1 && selected >= 0;
        if (!rightOfSelected)
        {
            dc.DrawLine(outline.x, outline.GetBottom(), outline.x, outline.y + 2);
            dc.DrawLine(outline.x, outline.y + 2, outline.x + 2, outline.y);
            dc.DrawLine(outline.x + 2, outline.y, outline.GetRight(), outline.y);
        }
        else
            dc.DrawLine(outline.x + 4, outline.y, outline.GetRight(), outline.y);
        if (i != selected - 1)
        {
            dc.SetPen(wxPen(shadow));
            dc.DrawLine(outline.GetRight(), outline.y + 1, outline.GetRight(), outline.GetBottom());
            dc.DrawLine(outline.GetRight() + 1, outline.y + 2, outline.GetRight() + 1,
                        outline.GetBottom());
        }
    }

    // The page frame: a light line along the page's top except under the
    // selected tab, and a red line round the rest of the control.
    const wxRect client = GetClientRect();
    const int top = GetPageRect().y - 2;
    dc.SetPen(wxPen(highlight));
    if (selected >= 0)
    {
        const wxRect tab = GetItemRect(selected);
        // The gap matches the widened outline: for a tab at x 50, width 40, the left part stops
        // before 48 and the right part resumes at 90.
        dc.DrawLine(client.x, top, tab.x - 2, top);
        dc.DrawLine(tab.GetRight() + 1, top, client.GetRight() + 1, top);
    }
    else
        dc.DrawLine(client.x, top, client.GetRight() + 1, top);
    dc.SetPen(wxPen(wxColour(255, 0, 0)));
    dc.DrawLine(client.x, top, client.x, client.GetBottom());
    dc.DrawLine(client.x, client.GetBottom(), client.GetRight(), client.GetBottom());
    // DrawLine leaves out its end point, so ending at top - 1 still paints the pixel at top.
    dc.DrawLine(client.GetRight(), client.GetBottom(), client.GetRight(), top - 1);
}
