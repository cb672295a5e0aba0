/*
 * Takes the administrator's name and password and passes them to CLoginModel::Login, whose result
 * decides whether the dialog ends or stays for another try. RunLogin stores the caller's option,
 * runs OnInitDialog and then the modal loop. OnInitDialog opens the database and puts STATE_LOGIN
 * into g_quizSession, keeping the state it found so that RestoreProgramState can put it back.
 * Cancel, Escape and closing the window share OnClickCancel, so each of them restores that state
 * before the dialog ends.
 */
#include "roster/CLoginDlg.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "roster/CLoginModel.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CLoginDlg::CLoginDlg(wxWindow* parent) : CIconDialog(IDD, parent, "User Login")
{
    m_userNameEdit =
        new wxTextCtrl(this, IDC_USER_NAME, wxString(), wxDefaultPosition, Dlu(100, 12));
    m_passwordEdit = new wxTextCtrl(this, IDC_PASSWORD, wxString(), wxDefaultPosition, Dlu(100, 12),
                                    wxTE_PASSWORD);
    m_loginButton = new CFormsButton(this, IDC_LOGIN, "  Login");
    m_cancelButton = new CFormsButton(this, IDC_CANCEL, " Cancel");

    const int gap = Dlu(7, 0).x;
    auto* fields = new wxFlexGridSizer(2, gap / 2, gap);
    fields->Add(new wxStaticText(this, wxID_ANY, "User Name:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_userNameEdit, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, "Password:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_passwordEdit, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_loginButton, 0, wxRIGHT, gap);
    buttons->Add(m_cancelButton);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 0, wxEXPAND | wxALL, gap);
    sizer->Add(buttons, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    FinishLayout(sizer);

    // Serves a showing that does not come through RunLogin. After RunLogin the setup is already
    // done and this call returns at once. Skip lets wxWidgets carry on with its own handling of
    // the event.
    Bind(wxEVT_INIT_DIALOG,
         [this](wxInitDialogEvent& e)
         {
             OnInitDialog();
             e.Skip();
         });
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeUserName(); }, IDC_USER_NAME);
    // A locked Login button takes clicks without acting on them.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            if (!m_loginLocked)
                OnClickLogin();
        },
        IDC_LOGIN);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickCancel(); }, IDC_CANCEL);
    // The hook sees a key before the focused control does, so Enter and Escape can be given their
    // own meaning here.
    Bind(wxEVT_CHAR_HOOK, &CLoginDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CLoginDlg::OnClose, this);
}

int CLoginDlg::RunLogin(wxWindow* parent, bool resultToApp)
{
    CLoginDlg dialog(parent);
    // Has to be set before the modal loop, because OnClickLogin hands it to the model.
    dialog.m_bResultToApp = resultToApp;
    dialog.OnInitDialog();
    return CUiService::RunModal(dialog);
}

void CLoginDlg::OnInitDialog()
{
    // A second pass would save STATE_LOGIN as the state to return to, and RestoreProgramState
    // would then leave the program in the login state.
    if (m_initialized)
        return;
    m_initialized = true;
    // Every showing opens the shared connection afresh; a restore elsewhere
    // may have replaced the file since.
    if (CAdoDatabase* db = theApp.GetDatabase())
        db->Open();
    m_loginLocked = true;
    m_savedProgramState = g_quizSession.m_programState;
    g_quizSession.m_programState = CQuizSession::STATE_LOGIN;
    m_userNameEdit->SetFocus();
}

void CLoginDlg::OnChangeUserName()
{
    // Only the user name counts for the lock; an empty password can still be submitted and is left
    // to the model to judge.
    m_loginLocked = m_userNameEdit->GetValue().empty();
}

void CLoginDlg::RestoreProgramState()
{
    g_quizSession.m_programState = m_savedProgramState;
}

void CLoginDlg::OnClickLogin()
{
    const std::string user(m_userNameEdit->GetValue().utf8_str());
    const CLoginModel::Result result =
        CLoginModel::Login(theApp.GetDatabase(), user,
                           std::string(m_passwordEdit->GetValue().utf8_str()), m_bResultToApp);
    if (result == CLoginModel::Result::Unreadable)
    {
        // The table could not be read: the dialog stays, still marked open.
        CUiService::MessageId(CLoginModel::MessageId(result), wxOK | wxICON_INFORMATION, this);
        return;
    }
    RestoreProgramState();
    if (result == CLoginModel::Result::Ok)
    {
        EndRosterDialog(*this, wxID_OK);
        return;
    }
    CUiService::MessageId(CLoginModel::MessageId(result), wxOK | wxICON_INFORMATION, this);
    // With the result reported to the application, one failed attempt ends the dialog with
    // wxID_CANCEL. Without it the dialog stays open for another attempt.
    if (m_bResultToApp)
        EndRosterDialog(*this, wxID_CANCEL);
}

void CLoginDlg::OnClickCancel()
{
    RestoreProgramState();
    EndRosterDialog(*this, wxID_CANCEL);
}

void CLoginDlg::OnClose(wxCloseEvent&)
{
    OnClickCancel();
}

void CLoginDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    // Enter means something only in the two text boxes. Other keys, and Enter elsewhere, must be
    // skipped or the controls would not receive them.
    wxWindow* focus = FindFocus();
    if (key == WXK_ESCAPE)
        OnClickCancel();
    else if (enter && focus == m_passwordEdit)
        OnClickLogin(); // even while the button is locked
    else if (enter && focus == m_userNameEdit)
        m_passwordEdit->SetFocus();
    else
        event.Skip();
}
