/*
 * Paints tabs, tab borders and the page frame on the geometry CDrawnTabCtrl supplies. PaintControl
 * fills the background, draws the frame, then the unselected tabs and last the selected one, so
 * later steps cover earlier ones on purpose. A tab takes its face and text from DrawSystemTab or
 * DrawItem, as the draw mode says, and then its edges from DrawItemBorder. Tab colour and draw
 * mode belong to one control, while the style flags are shared by all controls of the class.
 */
#include "ui/CGradientTabCtrl.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

int CGradientTabCtrl::g_tabStyleFlags = 0;

namespace
{

COLORREF SystemRef(wxSystemColour which)
{
    return ColorToRef(wxSystemSettings::GetColour(which));
}

void Line(wxDC& dc, COLORREF color, int x1, int y1, int x2, int y2)
{
    dc.SetPen(wxPen(ColorFromRef(color)));
    dc.DrawLine(x1, y1, x2, y2);
}

} // namespace

CGradientTabCtrl::CGradientTabCtrl(wxWindow* parent, wxWindowID id, int drawMode,
                                   const wxPoint& pos, const wxSize& size)
    : CDrawnTabCtrl(parent, id, pos, size),
      m_drawMode(drawMode >= 0 && drawMode <= 2 ? drawMode : 0)
{
}

void CGradientTabCtrl::SetTabColor(COLORREF color)
{
    // The marker for "no colour" is compared before the masking, which could otherwise turn it
    // into an ordinary colour.
    m_tabColor = color == kNoTabColor ? color : (color & 0xFFFFFF);
    Refresh();
}

bool CGradientTabCtrl::SetDrawMode(int mode)
{
    if (mode < DrawSystem || mode > DrawAll)
        return false;
    m_drawMode = mode;
    Refresh();
    return true;
}

void CGradientTabCtrl::SetTabStyleFlags(int enable, int flags)
{
    // Without `enable` the flags are cleared, whatever `flags` holds. Being static, this has no
    // control to refresh, so a change shows at each control's next paint.
    g_tabStyleFlags = enable ? flags : 0;
}

COLORREF CGradientTabCtrl::GetTabColor() const
{
    return SystemRef(wxSYS_COLOUR_BTNFACE);
}

COLORREF CGradientTabCtrl::GetTabTextColor() const
{
    // Black, not the theme's text colour: the tabs are light whatever the
    // desktop theme, and a dark theme's light text would vanish on them.
    return kBlackColor;
}

COLORREF CGradientTabCtrl::ResolvedTabColor() const
{
    return m_tabColor == kNoTabColor ? GetTabColor() : m_tabColor;
}

void CGradientTabCtrl::PaintControl(wxDC& dc)
{
    const wxRect client = GetClientRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColorFromRef(ResolvedTabColor())));
    dc.DrawRectangle(client);

    // Takes back the 2 pixel frame GetPageRect leaves: a page of 196x122 at (2, 26) becomes
    // 200x126 at (0, 24).
    const wxRect page = GetPageRect().Inflate(2);
    if (m_drawMode == DrawAll)
        DrawMainBorder(dc, page);
    else
    {
        // The plain frame a system tab control draws.
        const wxRect& r = page;
        Line(dc, SystemRef(wxSYS_COLOUR_BTNHIGHLIGHT), r.GetLeft(), r.GetBottom(), r.GetLeft(),
             r.GetTop());
        Line(dc, SystemRef(wxSYS_COLOUR_BTNHIGHLIGHT), r.GetLeft(), r.GetTop(), r.GetRight(),
             r.GetTop());
        // The extra pixel makes up for the end point DrawLine leaves out, so the right edge
        // includes the bottom corner; the bottom line can then stop just short of it.
        Line(dc, SystemRef(wxSYS_COLOUR_BTNSHADOW), r.GetRight(), r.GetTop(), r.GetRight(),
             r.GetBottom() + 1);
        Line(dc, SystemRef(wxSYS_COLOUR_BTNSHADOW), r.GetLeft(), r.GetBottom(), r.GetRight(),
             r.GetBottom());
    }

    // Unselected tabs from the last to the first, then the selected one on
    // top, standing 2 pixels higher and reaching into the page frame.
    const int selected = GetCurSel();
    for (int i = GetItemCount() - 1; i >= 0; --i)
    {
        if (i == selected)
            continue;
        wxRect rect = GetItemRect(i);
        // Lowers the top and keeps the bottom: y 2 and height 22 become y 4 and height 20, both
        // ending at row 23.
        rect.height -= 2;
        rect.y += 2;
        if (m_drawMode == DrawSystem)
            DrawSystemTab(dc, i, rect, false);
        else
            DrawItem(dc, i, rect, false);
        DrawItemBorder(dc, i, rect, false);
    }
    if (selected >= 0)
    {
        wxRect rect = GetItemRect(selected);
        // With y 2 and height 22 the selected tab now ends at row 25, covering the frame's top
        // line at row 24, so tab and page look joined.
        rect.height += 2;
        if (m_drawMode == DrawSystem)
            DrawSystemTab(dc, selected, rect, true);
        else
            DrawItem(dc, selected, rect, true);
        DrawItemBorder(dc, selected, rect, true);
    }
}

void CGradientTabCtrl::DrawSystemTab(wxDC& dc, int index, const wxRect& rect, bool selected)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(
        wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_BTNFACE : wxSYS_COLOUR_3DLIGHT)));
    dc.DrawRectangle(rect);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    DrawTabText(dc, index, rect);
}

void CGradientTabCtrl::DrawItem(wxDC& dc, int index, const wxRect& rect, bool selected)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Flags and colour depth decide together; when the gradient is ruled out, the tab gets one
    // flat colour.
    if (TabUsesGradient(g_tabStyleFlags, wxDisplayDepth()))
    {
        const COLORREF base =
            TabBaseColor(selected, m_tabColor, g_tabStyleFlags, SystemRef(wxSYS_COLOUR_BTNFACE));
        const std::vector<COLORREF> bands = TabGradientBands(rect.height, base);
        for (std::size_t i = 0; i < bands.size(); ++i)
        {
            // A band is 2 pixels high and the last one is cut at the tab's bottom. For y 4 and
            // height 21, band 10 starts at 24 and gets only 1 pixel.
            const int top = rect.y + 2 * static_cast<int>(i);
            dc.SetBrush(wxBrush(ColorFromRef(bands[i])));
            dc.DrawRectangle(rect.x, top, rect.width, std::min(2, rect.GetBottom() + 1 - top));
        }
    }
    else
    {
        dc.SetBrush(wxBrush(ColorFromRef(kTabGradientStart)));
        dc.DrawRectangle(rect);
    }
    dc.SetTextForeground(ColorFromRef(GetTabTextColor()));
    DrawTabText(dc, index, rect);
}

void CGradientTabCtrl::DrawTabText(wxDC& dc, int index, wxRect rect)
{
    // `rect` is a copy, so these insets, and the shift past the image below, don't reach the
    // caller's border drawing.
    rect.y += 3;
    rect.height -= 3;
    rect.x += 11;
    rect.width -= 14; // 11 at the left, 3 at the right
    wxImageList* images = GetImageList();
    const int image = GetItemImage(index);
    // The same test as in TabWidth: an image number outside the list counts as no image, in the
    // width as in the drawing.
    if (images && image >= 0 && image < images->GetImageCount())
    {
        int width = 0, height = 0;
        images->GetSize(image, width, height);
        images->Draw(image, dc, rect.x, rect.y + std::max(0, (rect.height - height) / 2) - 1,
                     wxIMAGELIST_DRAW_TRANSPARENT);
        rect.x += width + 3;
        rect.width -= width + 3;
    }
    // At most 99 characters, ampersands shown as they are.
    const wxString text = GetItemText(index).Left(99);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize extent = dc.GetTextExtent(text);
    // Centres the text in what the image leaves. A text too wide for that starts at the left of
    // the room and does not run back over the image.
    dc.DrawText(text, rect.x + std::max(0, (rect.width - extent.x) / 2),
                rect.y + std::max(0, (rect.height - extent.y) / 2) - 1);
}

void CGradientTabCtrl::DrawItemBorder(wxDC& dc, int, const wxRect& rect, bool selected)
{
    const COLORREF highlight = SystemRef(wxSYS_COLOUR_BTNHIGHLIGHT);
    const COLORREF shadow = SystemRef(wxSYS_COLOUR_BTNSHADOW);
    if (selected || (g_tabStyleFlags & kTabSelectedBorders))
    {
        // This edge lies at x - 1, in the last column of the tab to the left. Among unselected
        // tabs that neighbour is painted later and covers it with its own right edge; the selected
        // tab comes last and keeps it.
        Line(dc, highlight, rect.x - 1, rect.GetBottom(), rect.x - 1, rect.y);
        Line(dc, highlight, rect.x, rect.y, rect.GetRight(), rect.y);
    }
    else
        Line(dc, shadow, rect.x - 1, rect.GetBottom(), rect.x - 1, rect.y);
    Line(dc, shadow, rect.GetRight(), rect.y, rect.GetRight(), rect.GetBottom() + 1);
}

void CGradientTabCtrl::DrawMainBorder(wxDC& dc, const wxRect& pageRect)
{
    // Both shades come from the resolved colour, so the frame follows SetTabColor and falls back
    // with it to the default.
    const COLORREF light = TabFrameLight(ResolvedTabColor());
    const COLORREF dark = TabFrameDark(ResolvedTabColor());
    const wxRect& r = pageRect;
    Line(dc, light, r.GetLeft(), r.GetBottom(), r.GetLeft(), r.GetTop());
    Line(dc, light, r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
    Line(dc, dark, r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom() + 1);
    Line(dc, dark, r.GetLeft(), r.GetBottom(), r.GetRight(), r.GetBottom());
}
