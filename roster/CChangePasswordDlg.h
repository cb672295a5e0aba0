#pragma once

#include "ui/CIconDialog.h"

class wxTextCtrl;
class CFormsButton;

// "Change Password": rewrites the account whose user name and old password
// are typed, with a new user name and password.
class CChangePasswordDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 303,
        IDC_OK = 1027,
        IDC_CLOSE = 1265,
        IDC_NEW_PASSWORD = 1127,
        IDC_USER_NAME = 1128,
        IDC_NEW_USER_NAME = 1129,
        IDC_OLD_PASSWORD = 1410,
        IDC_CONFIRM = 1417,
    };
    static constexpr int kFieldLimit = 50;

    explicit CChangePasswordDlg(wxWindow* parent = nullptr);

    void OnClickOk();
    void OnClickClose();

    wxTextCtrl* GetEdit(int id) const;

private:
    void OnCharHook(wxKeyEvent& event);
    void OnEditChar(wxKeyEvent& event);

    wxTextCtrl* m_newPassword = nullptr;
    wxTextCtrl* m_newUserName = nullptr;
    wxTextCtrl* m_oldPassword = nullptr;
    wxTextCtrl* m_userName = nullptr;
    wxTextCtrl* m_confirmation = nullptr;
};
