/*
 * Shows a notice whose text is chosen once, in the constructor, from the session's activity mode,
 * so a later change of mode does not alter an open notice. GetPrompt reads the text back from the
 * button, whose caption is the only place it is kept.
 */
#include "activity/launcher/CLoadPromptDlg.h"

#include "activity/launcher/CActivityModes.h"
#include "app/CQuizSession.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"

#include <wx/sizer.h>

CLoadPromptDlg::CLoadPromptDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, wxString::FromUTF8(CStringTable::Load(IDS_APP_TITLE_CAPTION)))
{
    m_promptButton = new CFormsButton(this, IDC_PROMPT,
                                      wxString::FromUTF8(PromptFor(g_quizSession.m_activityMode)),
                                      wxDefaultPosition, Dlu(130, 48));
    // The prompt only shows the text: the focus and Return go to OK.
    m_promptButton->SetTakesFocus(false);
    auto* ok = new CFormsButton(this, IDC_OK, "OK");
    SetDefaultButton(IDC_OK);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Dlu(7, 0).x turns seven horizontal dialog units into pixels, so the margin follows the
    // dialog's font.
    sizer->Add(m_promptButton, 0, wxALL, Dlu(7, 0).x);
    sizer->Add(ok, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, Dlu(7, 0).x);
    FinishLayout(sizer);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            if (IsModal())
                EndModal(wxID_OK);
        },
        IDC_OK);
}

std::string CLoadPromptDlg::PromptFor(const std::string& mode)
{
    if (CActivityModes::Is(mode, CActivityModes::kVote))
        return "Please load a vote file";
    if (CActivityModes::Is(mode, CActivityModes::kSurvey))
        return "Please load a survey file";
    if (CActivityModes::Is(mode, CActivityModes::kHomework) ||
        CActivityModes::Is(mode, CActivityModes::kPaperQuiz))
        return "Please load a quiz file or an answer sheet";
    // Any mode not matched above gets this text, so the prompt is never empty.
    return "Please load a quiz file";
}

wxString CLoadPromptDlg::GetPrompt() const
{
    return m_promptButton->GetCaption();
}
