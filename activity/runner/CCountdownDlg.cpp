/*
 * Shows the exam clock model as a line of green text in a window that stays on top. SetTime copies
 * the session's exam time into the model and redraws; after any other change to the model,
 * RefreshFromModel must be called to bring the label up to date. The model is held by reference
 * and must outlive the window.
 */
#include "activity/runner/CCountdownDlg.h"

#include "activity/runner/CExamClockModel.h"
#include "activity/runner/CRunScreen.h"
#include "app/CQuizSession.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

CCountdownDlg::CCountdownDlg(wxWindow* parent, CExamClockModel& model)
    : wxFrame(parent, IDD, "Exam Clock", wxDefaultPosition, wxDefaultSize,
              wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT),
      m_model(model)
{
    SetBackgroundColour(*wxBLACK);
    // This text stands until the first SetTime or RefreshFromModel, as the constructor does not
    // read the model.
    m_label = new wxStaticText(this, IDC_TIME, "00:00:00", wxDefaultPosition, wxDefaultSize,
                               wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_label->SetFont(wxFont(16, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    m_label->SetForegroundColour(*wxGREEN);
    // A fixed-size label measures its text in the font it had when made:
    // give it room for the time in its own font, within a bar's height.
    m_label->SetMinSize(m_label->GetTextExtent("00:00:00"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_label, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    SetSizerAndFit(sizer);
    Bind(wxEVT_CHAR_HOOK,
         [](wxKeyEvent& e)
         {
             if (e.GetKeyCode() != WXK_ESCAPE)
                 e.Skip();
         });
}

void CCountdownDlg::OnInitDialog()
{
    wxRect screen = CRunScreen::Rect();
    Move(screen.GetRight() + 1 - GetSize().x, screen.y);
}

void CCountdownDlg::SetTime()
{
    // Overwrites whatever time the model still had left.
    m_model.SetTime(g_quizSession.m_examHours, g_quizSession.m_examMinutes,
                    g_quizSession.m_examSeconds);
    RefreshFromModel();
}

void CCountdownDlg::RefreshFromModel()
{
    m_label->SetLabel(wxString::FromUTF8(m_model.GetText()));
}

wxString CCountdownDlg::GetText() const
{
    // Returns the text on screen, which lags behind the model until the next refresh.
    return m_label->GetLabel();
}
