/*
 * Collects the answer and points for a question asked aloud and hands them to COralQuestion, which
 * scores at once. m_answerIndex follows the radio buttons, whether clicked or stepped by the up
 * and down messages, while the points stay in the text box until they are needed. OK, Enter, the
 * window's close and the close message all run Store and then end the dialog. m_stored makes the
 * first of them the only one that scores.
 */
#include "activity/runner/COralSettingDlg.h"

#include "activity/runner/COralQuestion.h"
#include "activity/runner/CRunScreen.h"
#include "app/CAppMessageEvent.h"
#include "res/StringTable.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

COralSettingDlg::COralSettingDlg(wxWindow* parent, COralQuestion& question)
    : CIconDialog(IDD, parent, "Oral Questioning Setting", wxCAPTION | wxSTAY_ON_TOP),
      m_question(question)
{
    SetKeyFilter(FilterEsc);
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Answer Sheet");
    const char* names[] = {"None", "A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 7; ++i)
    {
        auto* radio = new wxRadioButton(box->GetStaticBox(), IDC_FIRST_ANSWER + i, names[i],
                                        wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        // Setting a radio button from code sends no event, so OnOralUp and OnOralDown update
        // m_answerIndex themselves.
        radio->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { m_answerIndex = i; });
        m_answers.push_back(radio);
        box->Add(radio, 0, wxALL, 4);
    }
    auto* help = new wxStaticText(this, IDC_HELP, wxString::FromUTF8(LoadResString(166)));
    // wxTE_PROCESS_ENTER is what makes the box send wxEVT_TEXT_ENTER, bound below.
    m_points = new wxTextCtrl(this, IDC_POINTS, wxEmptyString, wxDefaultPosition, Dlu(30, 12),
                              wxTE_PROCESS_ENTER);
    // Three characters allow up to 999, so OnPointsChanged still has to bring the value down to
    // 250.
    m_points->SetMaxLength(3);
    auto* ok = new CFormsButton(this, IDC_OK, "OK", wxDefaultPosition, Dlu(50, 14));
    auto* mark = new wxBoxSizer(wxHORIZONTAL);
    mark->Add(new wxStaticText(this, wxID_ANY, "Mark:"), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 6);
    mark->Add(m_points, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 6);
    mark->Add(new wxStaticText(this, wxID_ANY, "Points(0-250)"), 0, wxALIGN_CENTRE_VERTICAL);
    mark->AddStretchSpacer();
    mark->Add(ok, 0, wxALIGN_CENTRE_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxEXPAND | wxALL, 8);
    sizer->Add(help, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(mark, 0, wxEXPAND | wxALL, 8);
    FinishLayout(sizer);
    OnInitDialog();

    // The lambda holds only `this`, and each handler keeps its own copy, so it stays valid after
    // the constructor returns.
    auto finish = [this]
    {
        Store();
        EndRosterDialog(*this, wxID_OK);
    };
    Bind(
        wxEVT_BUTTON, [finish](wxCommandEvent&) { finish(); }, IDC_OK);
    m_points->Bind(wxEVT_TEXT_ENTER, [finish](wxCommandEvent&) { finish(); });
    m_points->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnPointsChanged(); });
    Bind(wxEVT_CLOSE_WINDOW, [finish](wxCloseEvent&) { finish(); });
    Bind(wxEVT_APP_MESSAGE, &COralSettingDlg::OnAppMessage, this);
}

void COralSettingDlg::OnInitDialog()
{
    m_answerIndex = 0;
    ShowAnswer();
    m_points->ChangeValue(std::to_string(COralQuestion::DEFAULT_POINTS));
    // Cleared on each initialisation; otherwise a dialog set up again would ignore its next Store.
    m_stored = false;
    wxRect screen = CRunScreen::Rect();
    Move(screen.x + (screen.width - GetSize().x) / 2, screen.y + 200);
}

void COralSettingDlg::ShowAnswer()
{
    m_answers[static_cast<size_t>(m_answerIndex)]->SetValue(true);
}

void COralSettingDlg::OnOralUp()
{
    if (m_answerIndex > 0)
        --m_answerIndex;
    ShowAnswer();
}

void COralSettingDlg::OnOralDown()
{
    // 6 is "F", the last of the seven buttons; the index must stay within m_answers.
    if (m_answerIndex < 6)
        ++m_answerIndex;
    ShowAnswer();
}

void COralSettingDlg::OnPointsChanged()
{
    // The text is compared with its cleaned form: "300" becomes "250", "07" becomes "7" and an
    // empty box becomes "0". Text already in that form is left alone, so the caret does not jump
    // while typing.
    std::string typed = m_points->GetValue().utf8_string();
    std::string kept = std::to_string(COralQuestion::ClampPoints(typed));
    if (typed == kept)
        return;
    // ChangeValue sends no wxEVT_TEXT, so this does not call itself again as SetValue would.
    m_points->ChangeValue(kept);
    // With the corrected value selected, the next digit replaces it: after clearing the box,
    // typing 5 gives "5" and not "05".
    m_points->SelectAll();
}

void COralSettingDlg::Store()
{
    // The window's close and its OK may both come: the question is scored once.
    if (m_stored)
        return;
    m_stored = true;
    // Index 0 stands for no answer and becomes ""; index 3 gives 'A' + 3 - 1, which is "C".
    std::string answer = m_answerIndex == 0 ? "" : std::string(1, char('A' + m_answerIndex - 1));
    m_question.SetAnswer(answer, COralQuestion::ClampPoints(m_points->GetValue().utf8_string()));
}

void COralSettingDlg::OnAppMessage(CAppMessageEvent& event)
{
    if (event.GetMessage() == WM_ORAL_UP)
        OnOralUp();
    else if (event.GetMessage() == WM_ORAL_DOWN)
        OnOralDown();
    else if (event.GetMessage() == WM_CLOSE_KEY)
    {
        // Store comes before the end of the dialog, so the scoring is done by the time the dialog
        // is told to close.
        Store();
        EndRosterDialog(*this, wxID_OK);
    }
    else
    {
        event.Skip();
        return;
    }
    event.SetResult(1);
}
