#pragma once

#include "ui/CIconDialog.h"

class wxTextCtrl;
class CFormsButton;

// "User Login": the administrator login. Showing it also opens the shared
// database connection afresh, which is how the program opens it at start-up.
class CLoginDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 281,
        IDC_LOGIN = 1027,
        IDC_CANCEL = 1265,
        IDC_USER_NAME = 1409,
        IDC_PASSWORD = 1410,
    };

    explicit CLoginDlg(wxWindow* parent = nullptr);

    // Runs the dialog once (through the modal service) and returns its end
    // code; callers read theApp.IsAdminLoggedIn() or m_loginForSetup after.
    static int RunLogin(wxWindow* parent, bool resultToApp = false);
    // The start-up showing of the main window: opens the shared connection
    // and offers the login; the result is not needed.
    static void RunStartupLogin(wxWindow* parent) { RunLogin(parent); }

    // Opens the shared connection, locks the Login button and marks the
    // program state; runs once, on the first showing or when called.
    void OnInitDialog();
    void OnChangeUserName();
    void OnClickLogin();
    void OnClickCancel();

    bool IsLoginLocked() const { return m_loginLocked; }
    wxTextCtrl* GetUserNameEdit() const { return m_userNameEdit; }
    wxTextCtrl* GetPasswordEdit() const { return m_passwordEdit; }

    // Set by the caller before showing: report the result in
    // theApp.m_loginForSetup and close on a failed attempt.
    bool m_bResultToApp = false;

private:
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void RestoreProgramState();

    wxTextCtrl* m_userNameEdit = nullptr;
    wxTextCtrl* m_passwordEdit = nullptr;
    CFormsButton* m_loginButton = nullptr;
    CFormsButton* m_cancelButton = nullptr;
    bool m_loginLocked = true;
    bool m_initialized = false;
    int m_savedProgramState = 0;
};
