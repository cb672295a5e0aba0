#include "activity/runner/CDeviceStripDlg.h"

#include "activity/runner/CDeviceStripModel.h"
#include "activity/runner/CRunScreen.h"
#include "app/CAppMessageEvent.h"
#include "ui/ColorRef.h"
#include "ui/TieAboveParent.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>

#include <algorithm>
#include <map>

CDeviceStripDlg::CDeviceStripDlg(wxWindow* parent, const CDeviceStripModel& model,
                                 std::function<std::string(int)> caption)
    : wxFrame(parent, IDD, "Device Strip", wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT |
                  wxFULL_REPAINT_ON_RESIZE),
      m_model(model), m_caption(std::move(caption))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    // The buttons are drawn on a child filling the frame: GTK hands a
    // top-level window's paint the whole window whatever was invalidated,
    // a child only the rectangles refreshed.
    m_canvas = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A paint's DC takes the window's colours, asked of the theme at each
    // paint unless the window has its own.
    m_canvas->SetOwnForegroundColour(*wxWHITE);
    m_canvas->SetOwnBackgroundColour(*wxBLACK);
    m_canvas->Bind(wxEVT_PAINT, &CDeviceStripDlg::OnPaint, this);
    for (wxWindow* w : {static_cast<wxWindow*>(this), m_canvas})
    {
        w->Bind(wxEVT_LEFT_DOWN, &CDeviceStripDlg::OnLeftDown, this);
        w->Bind(wxEVT_MOTION, &CDeviceStripDlg::OnMotion, this);
        w->Bind(wxEVT_LEFT_UP, &CDeviceStripDlg::OnLeftUp, this);
    }
    m_canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDeviceStripDlg::OnCaptureLost, this);
    Bind(wxEVT_CHAR_HOOK, &CDeviceStripDlg::OnKey, this);
    Bind(wxEVT_APP_MESSAGE, &CDeviceStripDlg::OnAppMessage, this, WM_STRIP_DOCK);
    Bind(wxEVT_IDLE, &CDeviceStripDlg::OnIdle, this);
    Bind(wxEVT_MOVE, &CDeviceStripDlg::OnMove, this);
    Bind(wxEVT_SHOW, &CDeviceStripDlg::OnShow, this);
    // Shown and raised at every slide change over the show, whose keys turn
    // the slides: the strip never takes the keyboard.
    KeepOffKeyboard(*this);
}

void CDeviceStripDlg::OnInitDialog(int hostFamily, int reservedWidth)
{
    m_reservedWidth = reservedWidth;
    m_screen = CRunScreen::Rect();
    m_layout = CDeviceStripLayout();
    m_layout.m_sizeCounter = hostFamily == 2 ? 1 : 0;
    m_layout.m_layoutWithoutButtons = hostFamily != 2;
    m_layout.SetScreen(m_screen.width, m_screen.height, reservedWidth);
    // The template button: 18 dialog units high in the strip's Arial 8.
    m_layout.SetTemplateHeight(ConvertDialogToPixels(wxSize(0, 18)).y);
    m_layout.SetCount(m_model.m_loginCount);
    m_shownCount = m_model.m_loginCount;
    m_layout.LayoutTop();
    Apply(m_layout.InitialRect(m_model.m_loginCount));
}

int CDeviceStripDlg::GetLastButton() const
{
    return m_model.m_lastButton;
}

CDeviceStripLayout::Rect CDeviceStripDlg::Current() const
{
    wxRect r = GetScreenRect();
    return {r.x - m_screen.x, r.y - m_screen.y, r.width, r.height};
}

void CDeviceStripDlg::Apply(const CDeviceStripLayout::Rect& r)
{
    m_placed =
        wxRect(m_screen.x + r.x, m_screen.y + r.y, std::max(1, r.width), std::max(1, r.height));
    SetSize(m_placed);
    RefreshAll();
}

void CDeviceStripDlg::RefreshAll()
{
    m_refreshedColours.assign(static_cast<size_t>(CDeviceStripModel::MAX_BUTTONS) + 1, 0);
    for (int i = 1; i <= m_model.m_loginCount; ++i)
        m_refreshedColours[static_cast<size_t>(i)] = m_model.GetButtonColor(i);
    m_shownRevision = m_model.Revision();
    m_canvas->Refresh(false);
}

void CDeviceStripDlg::RefreshChanged()
{
    m_shownRevision = m_model.Revision();
    if (m_refreshedColours.empty())
    {
        RefreshAll();
        return;
    }
    const int n =
        std::min<int>(m_model.m_loginCount, static_cast<int>(m_layout.GetButtons().size()));
    std::vector<int> changed;
    for (int i = 1; i <= n; ++i)
    {
        uint32_t& shown = m_refreshedColours[static_cast<size_t>(i)];
        if (shown != m_model.GetButtonColor(i))
        {
            shown = m_model.GetButtonColor(i);
            changed.push_back(i);
        }
    }
    // Past half the strip one rectangle costs less than many.
    if (static_cast<int>(changed.size()) * 2 > n)
    {
        m_canvas->Refresh(false);
        return;
    }
    for (int i : changed)
        m_canvas->RefreshRect(GetButtonRect(i), false);
}

void CDeviceStripDlg::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (!event.IsShown())
        return;
    // A window manager may place a window that asks for the screen's corner
    // where it likes when it maps it (and keeps that place for the next
    // showing): the strip goes back where it was laid out. Mapped, it is
    // painted whole.
    m_placeChecks = 2;
    CallAfter([this] { PutBack(); });
}

void CDeviceStripDlg::OnMove(wxMoveEvent& event)
{
    event.Skip();
    if (m_dragging || m_placeChecks <= 0 || GetScreenPosition() == m_placed.GetPosition())
        return;
    --m_placeChecks;
    CallAfter([this] { PutBack(); });
}

void CDeviceStripDlg::PutBack()
{
    if (m_dragging || !IsShown() || m_placed.IsEmpty())
        return;
    if (GetScreenPosition() != m_placed.GetPosition())
        SetSize(m_placed);
    RefreshAll();
}

void CDeviceStripDlg::RefreshButtons()
{
    if (m_model.m_loginCount != m_shownCount)
    {
        // New logins: the strip grows in its arrangement, at the same size.
        m_shownCount = m_model.m_loginCount;
        m_layout.SetCount(m_shownCount);
        Apply(m_layout.Layout(Current()));
        return;
    }
    RefreshChanged();
}

void CDeviceStripDlg::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // The strip follows its model whoever changes it: a colour changed with
    // no refresh of its own (a roll call's arrivals) shows all the same.
    if (m_model.m_loginCount != m_shownCount)
        RefreshButtons();
    else if (m_model.Revision() != m_shownRevision)
        RefreshChanged();
}

void CDeviceStripDlg::Relayout()
{
    m_layout.SetCount(m_model.m_loginCount);
    m_shownCount = m_model.m_loginCount;
    Apply(m_layout.Relayout(Current()));
}

void CDeviceStripDlg::LayoutTop()
{
    m_layout.SetCount(m_model.m_loginCount);
    Apply(m_layout.LayoutTop());
}

void CDeviceStripDlg::LayoutLeft()
{
    m_layout.SetCount(m_model.m_loginCount);
    CDeviceStripLayout::Rect r;
    m_layout.Dock(2, Current(), r);
    Apply(r);
}

void CDeviceStripDlg::LayoutRight()
{
    m_layout.SetCount(m_model.m_loginCount);
    CDeviceStripLayout::Rect r;
    m_layout.Dock(1, Current(), r);
    Apply(r);
}

void CDeviceStripDlg::LayoutFloating()
{
    m_layout.SetCount(m_model.m_loginCount);
    Apply(m_layout.LayoutFloating(Current()));
}

wxRect CDeviceStripDlg::GetButtonRect(int i) const
{
    const auto& buttons = m_layout.GetButtons();
    if (i < 1 || i > static_cast<int>(buttons.size()) || i > m_model.m_loginCount)
        return {};
    const auto& b = buttons[static_cast<size_t>(i - 1)];
    return {b.x, b.y, b.width, b.height};
}

int CDeviceStripDlg::GetButtonAt(const wxPoint& p) const
{
    for (int i = 1; i <= m_model.m_loginCount; ++i)
        if (GetButtonRect(i).Contains(p))
            return i;
    return 0;
}

void CDeviceStripDlg::Draw(wxDC& dc)
{
    DrawButtons(dc, nullptr);
}

int CDeviceStripDlg::DrawButtons(wxDC& dc, const wxRegion* area)
{
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    if (!m_buttonFont.IsOk() || m_buttonPoints != m_layout.FontPoints())
    {
        m_buttonPoints = m_layout.FontPoints();
        m_buttonFont = wxFont(m_buttonPoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                              wxFONTWEIGHT_BOLD, false, "Arial");
        m_captions.clear();
    }
    const int n =
        std::min<int>(m_model.m_loginCount, static_cast<int>(m_layout.GetButtons().size()));
    std::vector<int> shown;
    for (int i = 1; i <= n; ++i)
        if (!area || area->Contains(GetButtonRect(i)) != wxOutRegion)
            shown.push_back(i);
    const wxColour edge(64, 64, 64);
    auto caption = [this](int i)
    { return wxString::FromUTF8(m_caption ? m_caption(i) : std::to_string(i)); };
    // No outline: a pen would also move the fills by half a pixel.
    dc.SetPen(*wxTRANSPARENT_PEN);
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc)
    {
        dc.SetFont(m_buttonFont);
        dc.SetTextForeground(*wxWHITE);
        for (int i : shown)
        {
            const wxRect r = GetButtonRect(i);
            dc.SetBrush(wxBrush(edge));
            dc.DrawRectangle(r);
            if (r.width > 2 && r.height > 2)
            {
                dc.SetBrush(wxBrush(ColorFromRef(m_model.GetButtonColor(i))));
                dc.DrawRectangle(r.x + 1, r.y + 1, r.width - 2, r.height - 2);
            }
            const wxString text = caption(i);
            const wxSize extent = dc.GetTextExtent(text);
            dc.DrawText(text, r.x + (r.width - extent.x) / 2, r.y + (r.height - extent.y) / 2);
        }
        return static_cast<int>(shown.size());
    }
    // The edges, the faces of each colour and the captions are each drawn
    // at once: a fill or a text call for each button costs more than what
    // it draws. The edge and the face are two fills, as a pen's outline is
    // stroked as a path, several times the cost of a fill. Neighbours may
    // share an edge: where rectangles of one fill meet, they stay filled.
    wxGraphicsPath edges = gc->CreatePath();
    std::map<uint32_t, wxGraphicsPath> faces;
    std::vector<CShapedText::Placed> captions;
    m_captions.resize(static_cast<size_t>(std::max(n, 0)) + 1);
    for (int i : shown)
    {
        const wxRect r = GetButtonRect(i);
        edges.AddRectangle(r.x, r.y, r.width, r.height);
        if (r.width > 2 && r.height > 2)
        {
            auto face = faces.find(m_model.GetButtonColor(i));
            if (face == faces.end())
                face = faces.emplace(m_model.GetButtonColor(i), gc->CreatePath()).first;
            face->second.AddRectangle(r.x + 1, r.y + 1, r.width - 2, r.height - 2);
        }
        const wxString text = caption(i);
        CShapedText& shaped = m_captions[static_cast<size_t>(i)];
        if (!shaped.Holds(m_buttonFont, text))
            shaped = m_numerals.LayOutNumber(*gc, m_buttonFont, text);
        const wxSize extent = shaped.GetExtent();
        captions.push_back({&shaped, static_cast<double>(r.x + (r.width - extent.x) / 2),
                            static_cast<double>(r.y + (r.height - extent.y) / 2)});
    }
    gc->SetBrush(wxBrush(edge));
    gc->FillPath(edges, wxWINDING_RULE);
    for (const auto& [colour, face] : faces)
    {
        gc->SetBrush(wxBrush(ColorFromRef(colour)));
        gc->FillPath(face, wxWINDING_RULE);
    }
    CShapedText::Draw(*gc, captions, *wxWHITE);
    return static_cast<int>(shown.size());
}

void CDeviceStripDlg::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(m_canvas);
    const wxRegion area = m_canvas->GetUpdateRegion();
    m_lastPaintCount = DrawButtons(dc, &area);
}

void CDeviceStripDlg::OnLeftDown(wxMouseEvent& event)
{
    // A press on a button or the background drags the whole strip.
    m_dragging = true;
    m_dragOffset = event.GetPosition();
    if (!m_canvas->HasCapture())
        m_canvas->CaptureMouse();
}

void CDeviceStripDlg::OnMotion(wxMouseEvent& event)
{
    if (!m_dragging || !event.LeftIsDown())
        return;
    wxPoint cursor = ClientToScreen(event.GetPosition());
    Move(cursor - m_dragOffset);
    m_layout.OnMoving(cursor.x - m_screen.x, cursor.y - m_screen.y);
}

void CDeviceStripDlg::OnLeftUp(wxMouseEvent&)
{
    if (m_dragging)
        m_placed = GetScreenRect();
    m_dragging = false;
    if (m_canvas->HasCapture())
        m_canvas->ReleaseMouse();
}

void CDeviceStripDlg::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_dragging = false;
}

void CDeviceStripDlg::OnKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        return;
    event.Skip();
}

void CDeviceStripDlg::OnAppMessage(CAppMessageEvent& event)
{
    m_layout.SetCount(m_model.m_loginCount);
    CDeviceStripLayout::Rect r;
    if (m_layout.Dock(static_cast<int>(event.GetWParam()), Current(), r))
        Apply(r);
}
