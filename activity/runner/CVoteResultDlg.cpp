/*
 * Shows the histogram that CVote::BuildResult computes. The constructor only lays out the chart
 * and the OK button; OnInitDialog fetches the result and copies it bar by bar into the control. No
 * counting is done here.
 */
#include "activity/runner/CVoteResultDlg.h"

#include "app/CQuizSession.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/CVelmHistogram.h"

#include <wx/sizer.h>

// Without a session the global one is used. The input is copied, but the session is held by
// reference and must outlive the dialog.
CVoteResultDlg::CVoteResultDlg(wxWindow* parent, const CRunResultsInput& input,
                               CQuizSession* session)
    : CIconDialog(IDD, parent, "Vote Result", wxCAPTION | wxSTAY_ON_TOP), m_input(input),
      m_session(session ? *session : g_quizSession)
{
    SetKeyFilter(FilterEnterAndEsc);
    m_histogram = new CVelmHistogram(this, IDC_HISTOGRAM, Dlu(360, 200));
    auto* ok = new CFormsButton(this, IDC_OK, "\"F2\" OK", wxDefaultPosition, Dlu(60, 16));
    const int gap = Dlu(6, 0).x;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_histogram, 1, wxEXPAND | wxALL, gap);
    sizer->Add(ok, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, gap);
    ClickOnKey(WXK_F2, IDC_OK);
    FinishLayout(sizer);
    CentreOnScreen();
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
}

void CVoteResultDlg::OnInitDialog()
{
    CentreOnScreen();
    m_hostFamily = m_input.m_hostFamily;
    m_histogram->SetBackColor(0xFFC0C0);
    m_histogram->SetProperty1(true);
    m_histogram->SetProperty8(0);
    // This call may also change the session's current question, so opening the dialog has an
    // effect beyond the display.
    CVote::Histogram h = CVote::BuildResult(m_session, m_input);
    SetTitle(wxString::FromUTF8(h.caption));
    m_histogram->SetBarCount(static_cast<int>(h.bars.size()));
    m_histogram->SetTitle(h.title);
    for (int i = 0; i < static_cast<int>(h.bars.size()); ++i)
    {
        const CVote::Bar& b = h.bars[static_cast<size_t>(i)];
        m_histogram->SetBarLabel(i, b.label);
        m_histogram->SetBarText(i, b.text);
        m_histogram->SetBarValue(i, b.value);
        m_histogram->SetBarColor(i, b.color);
        // The colours are 64-bit so that -1 can mean "not set"; 0 is a real colour (black) and has
        // to be passed on.
        if (b.color2 >= 0)
            m_histogram->SetBarColor2(i, static_cast<COLORREF>(b.color2));
        if (b.color3 >= 0)
            m_histogram->SetBarColor3(i, static_cast<COLORREF>(b.color3));
    }
}
