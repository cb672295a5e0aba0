#include "ui/CMenuButton.h"

#include "ui/CUiService.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <dlfcn.h>

namespace
{

const int kArrowWidth = 20;
const int kFaceGap = 21; // the face ends 21 pixels before the right edge

void DrawRaisedEdge(wxDC& dc, const wxRect& rect)
{
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetLeft(), rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
    dc.DrawLine(rect.GetRight(), rect.GetBottom(), rect.GetLeft() - 1, rect.GetBottom());
}

// The menu's height as the toolkit will show it, 0 when unknown: its items'
// heights and room for its frame (the toolkit gives no height for the menu
// itself before it shows). The toolkit's call is found at run time: the
// program builds without its headers.
int MenuHeight(wxMenu& menu)
{
#ifdef __WXGTK__
    using PreferredHeightFn = void (*)(void* widget, int* minimum, int* natural);
    static const auto preferredHeight =
        reinterpret_cast<PreferredHeightFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    if (!preferredHeight)
        return 0;
    int height = 0;
    for (wxMenuItem* item : menu.GetMenuItems())
    {
        int minimum = 0, natural = 0;
        if (item->GetMenuItem())
            preferredHeight(item->GetMenuItem(), &minimum, &natural);
        height += std::max(minimum, natural);
    }
    constexpr int kFrame = 16;
    return height > 0 ? height + kFrame : 0;
#else
    (void)menu;
    return 0;
#endif
}

} // namespace

CMenuButton::CMenuButton(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size)
    : m_bkColor(ColorToRef(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxBORDER_NONE);
    wxControl::SetLabel(caption);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CMenuButton::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &CMenuButton::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CMenuButton::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CMenuButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CMenuButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CMenuButton::OnLeftUp, this);
}

void CMenuButton::SetMenu(MenuBuilder builder)
{
    m_menu = std::move(builder);
}

void CMenuButton::SetCaption(const wxString& caption)
{
    wxControl::SetLabel(caption);
    InvalidateBestSize();
    Refresh();
}

void CMenuButton::SetTextColor(COLORREF color)
{
    m_textColor = color & 0xFFFFFF;
    Refresh();
}

void CMenuButton::SetBkColor(COLORREF color)
{
    m_bkColor = color & 0xFFFFFF;
    Refresh();
}

wxRect CMenuButton::GetFaceRect() const
{
    // Without a caption the button is its arrow alone: an empty face would
    // show as a blank square beside it.
    if (GetLabel().empty())
        return wxRect();
    wxRect rect = GetClientRect();
    rect.width = std::max(0, rect.width - kFaceGap);
    return rect;
}

wxRect CMenuButton::GetArrowRect() const
{
    wxRect rect = GetClientRect();
    rect.x = rect.GetRight() + 1 - kArrowWidth;
    rect.width = kArrowWidth;
    return rect;
}

CMenuButton::Part CMenuButton::HitPart(const wxPoint& point) const
{
    if (GetArrowRect().Contains(point))
        return PartArrow;
    if (GetFaceRect().Contains(point))
        return PartFace;
    return PartNone;
}

wxVisualAttributes CMenuButton::GetDefaultAttributes() const
{
    // Each paint's DC takes the window's colours and font, which default to
    // the theme's; asked of the toolkit each time, they cost a style lookup.
    static const wxVisualAttributes theme = wxControl::GetDefaultAttributes();
    return theme;
}

wxSize CMenuButton::DoGetBestSize() const
{
    wxClientDC dc(const_cast<CMenuButton*>(this));
    dc.SetFont(GetFont());
    wxSize text = dc.GetTextExtent(GetLabel().empty() ? wxString("W") : GetLabel());
    if (GetLabel().empty())
        return wxSize(kArrowWidth, text.y + 10);
    return wxSize(text.x + 12 + kFaceGap, text.y + 10);
}

void CMenuButton::SetState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Refresh();
}

void CMenuButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect all = GetClientRect();
    const wxRect face = GetFaceRect();
    const wxRect arrow = GetArrowRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColorFromRef(m_bkColor)));
    dc.DrawRectangle(all);

    // The pressed part loses its edge and so looks pushed in.
    if (m_state != StateFacePressed && !face.IsEmpty())
        DrawRaisedEdge(dc, face);
    if (m_state != StateArrowPressed)
        DrawRaisedEdge(dc, arrow);
    if (m_state == StateHover)
    {
        dc.SetPen(wxPen(wxColour(192, 192, 192)));
        dc.DrawLine(all.GetLeft(), all.GetTop(), all.GetRight() + 1, all.GetTop());
    }

    const wxPoint centre(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
    const wxPoint triangle[] = {
        {centre.x - 3, centre.y - 2}, {centre.x + 4, centre.y - 2}, {centre.x, centre.y + 2}};
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawPolygon(3, triangle);

    dc.SetFont(GetFont());
    dc.SetTextForeground(ColorFromRef(m_textColor));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxRect textRect = face.Deflate(3, 0);
    if (!m_caption.Holds(dc.GetFont(), GetLabel(), textRect.width))
        m_caption.Measure(dc, GetLabel(), textRect.width,
                          wxControl::Ellipsize(GetLabel(), dc, wxELLIPSIZE_END, textRect.width));
    m_caption.Draw(dc, textRect);
}

void CMenuButton::OnEnter(wxMouseEvent&)
{
    SetState(StateHover);
}

void CMenuButton::OnLeave(wxMouseEvent&)
{
    m_bPressed = false;
    m_clickPending = false;
    SetState(StateNormal);
}

void CMenuButton::OnLeftDown(wxMouseEvent& event)
{
    if (!m_bEnabled)
        return;
    Part part = HitPart(event.GetPosition());
    if (part == PartFace && m_faceOpensMenu && HasMenu())
        part = PartArrow;
    switch (part)
    {
    case PartFace:
        m_bPressed = true;
        m_clickPending = true;
        SetState(StateFacePressed);
        break;
    case PartArrow:
        m_bPressed = false;
        SetState(StateArrowPressed);
        if (HasMenu())
            ShowMenu();
        else
            m_clickPending = true;
        break;
    case PartNone:
        break;
    }
}

void CMenuButton::OnLeftUp(wxMouseEvent& event)
{
    if (!m_bEnabled)
        return;
    SetState(StateNormal);
    const bool click = m_clickPending && HitPart(event.GetPosition()) != PartNone;
    m_clickPending = false;
    if (click)
    {
        wxCommandEvent clicked(wxEVT_BUTTON, GetId());
        clicked.SetEventObject(this);
        ProcessWindowEvent(clicked);
    }
}

void CMenuButton::ShowMenu()
{
    // The pop-up runs its own loop until it closes, so a second click on
    // the arrow, which lands outside the menu, closes it.
    std::unique_ptr<wxMenu> menu = m_menu();
    if (!menu)
        return;
    wxWindow* owner = wxGetTopLevelParent(this);
    const wxRect button = GetScreenRect();
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
    wxPoint at =
        MenuPosition(wxRect(ClientToScreen(GetArrowRect().GetPosition()), button.GetSize()),
                     MenuHeight(*menu), screen);
    at = owner->ScreenToClient(at);
    m_bMenuShown = true;
    CUiService::PopupMenu(*owner, *menu, at.x, at.y);
    m_bMenuShown = false;
    SetState(StateNormal);
}

wxPoint CMenuButton::MenuPosition(const wxRect& button, int menuHeight, const wxRect& display)
{
    const bool fitsBelow = menuHeight > 0
                               ? button.GetBottom() + 1 + menuHeight <= display.GetBottom() + 1
                               : button.GetTop() < display.y + display.height / 2;
    if (fitsBelow)
        return {button.x, button.GetBottom() + 1};
    // Its foot on the button's top edge. Of unknown height, it starts just
    // above the button and the toolkit, finding no room below, turns it
    // upwards from there.
    if (menuHeight <= 0)
        return {button.x, button.y - 1};
    return {button.x, std::max(display.y, button.y - menuHeight)};
}
