/*
 * Lays out five text fields and hands their contents to CLoginModel::ChangePassword when OK is
 * clicked. The model decides whether the change is made; the dialog shows the result, closing on
 * Ok and staying open otherwise. Two handlers shape the typing: OnCharHook sees Enter before the
 * focused control does, and OnEditChar filters the characters that reach a field.
 */
#include "roster/CChangePasswordDlg.h"

#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "roster/CLoginModel.h"
#include "roster/RosterDialogEnd.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace RosterUi;

namespace
{

constexpr unsigned IDS_SETUP_SUCCESSFUL = 125;

} // namespace

CChangePasswordDlg::CChangePasswordDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Change Password")
{
    const int gap = Dlu(7, 0).x;
    auto* fields = new wxFlexGridSizer(2, gap / 2, gap);
    // Makes one labelled field. The fields share the length limit, its message and the character
    // filter, and differ in id, label and masking.
    auto addEdit = [&](int id, const char* label, bool masked)
    {
        auto* edit = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, Dlu(100, 12),
                                    masked ? wxTE_PASSWORD : 0);
        edit->SetMaxLength(kFieldLimit);
        edit->Bind(wxEVT_TEXT_MAXLEN, [this](wxCommandEvent&) { ShowLimitMessage(kFieldLimit); });
        edit->Bind(wxEVT_CHAR, &CChangePasswordDlg::OnEditChar, this);
        fields->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(edit, 1, wxEXPAND);
        return edit;
    };
    m_userName = addEdit(IDC_USER_NAME, "User Name:", false);
    m_oldPassword = addEdit(IDC_OLD_PASSWORD, "Old Password:", true);
    m_newUserName = addEdit(IDC_NEW_USER_NAME, "New User Name:", false);
    m_newPassword = addEdit(IDC_NEW_PASSWORD, "New Password:", true);
    m_confirmation = addEdit(IDC_CONFIRM, "Confirm Password:", true);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new CFormsButton(this, IDC_OK, "OK"), 0, wxRIGHT, gap);
    buttons->Add(new CFormsButton(this, IDC_CLOSE, "Close"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 0, wxEXPAND | wxALL, gap);
    sizer->Add(buttons, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickOk(); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickClose(); }, IDC_CLOSE);
    Bind(wxEVT_CHAR_HOOK, &CChangePasswordDlg::OnCharHook, this);
}

// Null when no control has the id or when it is not a text field.
wxTextCtrl* CChangePasswordDlg::GetEdit(int id) const
{
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

void CChangePasswordDlg::OnEditChar(wxKeyEvent& event)
{
    // Printable characters pass the letters-and-digits filter; control and
    // navigation keys pass untouched.
    const int ch = event.GetUnicodeKey();
    // Skip hands the key on to the field; without it the character is dropped. A space is 32, not
    // below ' ', so FilterAlnumChar decides on it.
    if (ch == WXK_NONE || ch < ' ' || ch == WXK_DELETE || FilterAlnumChar(ch) != 0)
        event.Skip();
}

void CChangePasswordDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    // Enter in the name fields and the new password moves on, as Tab does.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) &&
        (focus == m_newPassword || focus == m_userName || focus == m_newUserName))
    {
        focus->Navigate();
        // Without Skip the Enter ends here. In the old password and confirmation fields it goes on
        // to the normal handling.
        return;
    }
    event.Skip();
}

void CChangePasswordDlg::OnClickOk()
{
    CLoginModel::PasswordChange change{Text(m_userName), Text(m_oldPassword), Text(m_newUserName),
                                       Text(m_newPassword), Text(m_confirmation)};
    const CLoginModel::Result result = CLoginModel::ChangePassword(theApp.GetDatabase(), change);
    if (result == CLoginModel::Result::Ok)
    {
        CUiService::MessageId(IDS_SETUP_SUCCESSFUL, wxOK | wxICON_INFORMATION, this);
        EndRosterDialog(*this, wxID_OK);
        return;
    }
    // Both entries are masked, so neither shows which one was mistyped; both are emptied, while
    // the names and the old password stay.
    if (result == CLoginModel::Result::Mismatch)
    {
        m_newPassword->Clear();
        m_confirmation->Clear();
    }
    CUiService::MessageId(CLoginModel::MessageId(result), wxOK | wxICON_INFORMATION, this);
}

void CChangePasswordDlg::OnClickClose()
{
    EndRosterDialog(*this, wxID_CANCEL);
}
