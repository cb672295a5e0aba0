#include "activity/runner/CBackdropDlg.h"

#include "activity/runner/CRunScreen.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "ui/ColorRef.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/stattext.h>

CBackdropDlg::CBackdropDlg(wxWindow* parent)
    : wxFrame(parent, IDD, "Backdrop", wxDefaultPosition, wxSize(300, 120),
              wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_label = new wxStaticText(this, IDC_LABEL, "            Sending...", wxPoint(0, 0),
                               wxSize(300, 120), wxST_NO_AUTORESIZE);
    m_label->SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    Bind(wxEVT_PAINT, &CBackdropDlg::OnPaint, this);
    // The notice keeps the place its screen gives it: a frame would otherwise
    // stretch its only child over the whole window at the next resize, and
    // the notice's first line would go under the strip along the top.
    Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
    {
        Bind(type, &CBackdropDlg::OnPress, this);
        m_label->Bind(type, &CBackdropDlg::OnPress, this);
    }
    Bind(wxEVT_CHAR_HOOK,
         [](wxKeyEvent& e)
         {
             if (e.GetKeyCode() != WXK_RETURN && e.GetKeyCode() != WXK_ESCAPE)
                 e.Skip();
         });
    // Placed from the start, not where the window manager would put it: the
    // toolkit takes a later placement at the corner for "no move" on a window
    // it never moved, and the manager then shifts the notice over the bar.
    PlaceCentred();
}

void CBackdropDlg::PlaceCentred()
{
    wxRect screen = CRunScreen::Rect();
    SetSize(wxRect(screen.GetPosition() + (screen.GetSize() - GetSize()) / 2, GetSize()));
}

void CBackdropDlg::OnInitDialog()
{
    PlaceCentred();
    wxRect screen = CRunScreen::Rect();
    const std::string& mode = g_quizSession.m_activityMode;
    bool picture = (RunModes::Is(mode, RunModes::Homework) && theApp.m_quizKind == 1) ||
                   RunModes::Is(mode, RunModes::RollCall) ||
                   RunModes::Is(mode, RunModes::QuickGrouping);
    m_background = wxBitmap();
    if (!picture)
        return;
    wxImage image;
    std::string path = theApp.GetBackgroundPicture();
    if (!path.empty() && CResponseApp::FileExists(path) &&
        image.LoadFile(wxString::FromUTF8(path)) && image.IsOk())
        m_background = wxBitmap(image.Scale(screen.width, screen.height));
}

void CBackdropDlg::SetLabel(const wxString& text, unsigned backColor)
{
    m_label->SetLabel(text);
    m_label->SetBackgroundColour(ColorFromRef(backColor));
    m_label->Refresh();
}

void CBackdropDlg::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0);
}

void CBackdropDlg::OnPress(wxMouseEvent& event)
{
    if (m_closePopups)
        m_closePopups();
    event.Skip();
}
