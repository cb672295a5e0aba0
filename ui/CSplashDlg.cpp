/*
 * Shows a picture scaled to the dialog's size and takes it away by a one-shot timer. The init
 * event starts the timer and marks the caller's program state as showing; the timer event closes
 * the window and marks it closed.
 */
#include "ui/CSplashDlg.h"

#include "ui/CResBitmaps.h"

#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

CSplashDlg::CSplashDlg(wxWindow* parent, int& programState)
    : CIconDialog(IDD, parent, wxString(), wxBORDER_NONE | wxSTAY_ON_TOP),
      m_programState(programState), m_timer(this, ID_SPLASH_TIMER)
{
    SetKeyFilter(FilterEsc);
    const wxSize size = Dlu(320, 240);
    wxImage picture = CResBitmaps::Load(IDB_SPLASH).ConvertToImage();
    picture.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticBitmap(this, IDC_PICTURE, wxBitmap(picture)), 1, wxEXPAND);
    SetSizerAndFit(sizer);
    CentreOnScreen();

    Bind(wxEVT_INIT_DIALOG, &CSplashDlg::OnInitDialog, this);
    Bind(wxEVT_TIMER, &CSplashDlg::OnTimer, this, ID_SPLASH_TIMER);
}

void CSplashDlg::OnInitDialog(wxInitDialogEvent& event)
{
    m_timerRunning = true;
    m_timer.StartOnce(kShowMillis);
    m_programState = kShowingState;
    event.Skip();
}

void CSplashDlg::OnTimer(wxTimerEvent&)
{
    // Ignores a timer event that arrives after the splash has already closed.
    if (!m_timerRunning)
        return;
    m_timer.Stop();
    m_timerRunning = false;
    // A modeless splash is only hidden, not destroyed here.
    if (IsModal())
        EndModal(1);
    else
        Hide();
    m_programState = kClosedState;
}
