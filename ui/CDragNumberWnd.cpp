/*
 * Shows a picture that follows the mouse, with a question number above it. The panel and its two
 * children share the same mouse handlers, which work in panel coordinates: OnLeftDown records
 * where picture and pointer were, OnMotion places the picture from those, and OnLeftUp ends the
 * drag. The number arrives by an application message.
 */
#include "ui/CDragNumberWnd.h"

#include "app/CAppMessageEvent.h"
#include "app/CResponseApp.h"
#include "ui/CColorStatic.h"

#include <wx/statbmp.h>

CDragNumberWnd::CDragNumberWnd(wxWindow* parent, const wxSize& size)
    : wxPanel(parent, IDD, wxDefaultPosition, size, wxBORDER_NONE)
{
    m_picture = new wxStaticBitmap(this, IDC_PICTURE, wxBitmap(), wxPoint(0, 40));
    m_numberText = new CColorStatic(this, IDC_NUMBER, wxString(), wxPoint(4, 2), wxSize(160, 36));
    m_numberText->Hide();
    OnInitDialog();
    // The children lie over the panel and receive the mouse events there, so all three windows
    // need the handlers.
    for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_picture),
                        static_cast<wxWindow*>(m_numberText)})
    {
        w->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnLeftDown(ClientPoint(e)); });
        w->Bind(wxEVT_MOTION,
                [this](wxMouseEvent& e)
                {
                    if (m_bDragging)
                        OnMotion(ClientPoint(e));
                });
        w->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { OnLeftUp(); });
        w->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { OnLeftDoubleClick(); });
    }
    // The capture is already gone here, so only the flag is cleared; ReleaseMouse must not be
    // called.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_bDragging = false; });
    Bind(wxEVT_APP_MESSAGE, &CDragNumberWnd::OnAppMessage, this, WM_FREESTYLE_GOTO);
}

void CDragNumberWnd::OnInitDialog()
{
    SetBackgroundColour(*wxWHITE);
    m_numberText->SetBkColor(0xFFFFFF);
    m_numberText->SetTextColor(0xFF0000); // blue
    m_numberText->SetFont(
        wxFont(20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));
}

wxPoint CDragNumberWnd::ClientPoint(wxMouseEvent& event) const
{
    // Goes through screen coordinates because the picture moves during a drag, and a point
    // relative to it would shift along with it.
    auto* from = static_cast<wxWindow*>(event.GetEventObject());
    return ScreenToClient(from->ClientToScreen(event.GetPosition()));
}

void CDragNumberWnd::ShowNumber(int number)
{
    m_numberText->SetLabel(wxString::Format("Qu: %d", number));
    m_numberText->Show();
}

void CDragNumberWnd::SetPicture(const wxBitmap& picture)
{
    m_picture->SetBitmap(picture);
    // Only the size follows the new bitmap; the position stays where the last drag left it.
    // Without a valid bitmap the control shrinks to nothing.
    m_picture->SetSize(picture.IsOk() ? picture.GetSize() : wxSize(0, 0));
}

wxBitmap CDragNumberWnd::GetPicture() const
{
    return m_picture->GetBitmap();
}

void CDragNumberWnd::OnLeftDown(const wxPoint& at)
{
    // A second press while the mouse is held must not capture it again, since each capture needs
    // its own release.
    if (IsShownOnScreen() && !HasCapture())
        CaptureMouse();
    wxPoint corner = m_picture->GetPosition();
    m_pictureLeft = corner.x;
    m_pictureTop = corner.y;
    m_grabX = at.x;
    m_grabY = at.y;
    m_bDragging = true;
}

void CDragNumberWnd::OnMotion(const wxPoint& at)
{
    // Measured from the start of the drag, so rounding or missed moves cannot add up: a picture at
    // (0, 40) grabbed at (100, 90) and pulled to (130, 80) lands at (30, 30).
    if (m_bDragging)
        m_picture->Move(m_pictureLeft + at.x - m_grabX, m_pictureTop + at.y - m_grabY);
}

void CDragNumberWnd::OnLeftUp()
{
    // OnLeftDown may have skipped the capture, and releasing one that is not held is an error.
    if (HasCapture())
        ReleaseMouse();
    m_bDragging = false;
}

void CDragNumberWnd::OnLeftDoubleClick()
{
    // Ends the drag first, so the mouse is not still captured when the owner's callback runs.
    OnLeftUp();
    // Nothing was taken yet: there is no picture to show.
    if (theApp.m_captureCount == 0 || !m_showFullScreen)
        return;
    m_showFullScreen(GetPicture());
}

void CDragNumberWnd::OnAppMessage(CAppMessageEvent& event)
{
    ShowNumber(static_cast<int>(event.GetWParam()));
}
