/*
 * Drives the login and change-password dialogs and checks the return codes, the messages shown and
 * the global state they leave behind. The dialogs work on theApp and g_quizSession, so SetUp
 * points those globals at the fixture's database and resets them before the test body runs. Tests
 * that call CLoginDlg::RunLogin put a script in m_ui->onModal, which plays the user and returns
 * how the dialog ended. LoginKeys calls ShowModal itself and queues its key presses beforehand.
 * Message boxes are recorded in m_ui->shown, from which Shown takes the texts.
 */
#include "tests/roster/RosterFixture.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/HostConstants.h"
#include "roster/CChangePasswordDlg.h"
#include "roster/CClassSettingsDlg.h"
#include "roster/CDataManagementDlg.h"
#include "roster/CLoginDlg.h"
#include "roster/CLoginModel.h"
#include "roster/CRosterSelection.h"
#include "ui/CFormsButton.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace
{
// The apostrophe would end a string literal if it were pasted into SQL text, so a successful login
// shows it gets through intact. The capital S matters as well: "secret'1" has to be refused.
constexpr const char* kPassword = "Secret'1";

// Fills the login dialog and clicks Login; returns how it ended (0: still open).
std::function<int(wxDialog&)> TypeLogin(std::string user, std::string password)
{
    // Both strings are captured by copy, because the script is stored in m_ui->onModal and runs
    // after this function has returned.
    return [user, password](wxDialog& d)
    {
        auto& login = dynamic_cast<CLoginDlg&>(d);
        login.GetUserNameEdit()->SetValue(user);
        login.GetPasswordEdit()->SetValue(password);
        login.OnClickLogin();
        return login.GetReturnCode();
    };
}

} // namespace

// The shipped database as the program's shared connection.
class RosterDialogTest : public RosterTest
{
protected:
    void SetUp() override
    {
        RosterTest::SetUp();
        theApp.m_pDatabase = &m_db;
        theApp.m_hostType = HOST_MT310;
        theApp.m_installDir = m_dir.Path().string() + "/";
        theApp.SetAdminLoggedIn(false);
        theApp.m_loginForSetup = 0;
        // These globals outlive a test, so a class or program state chosen by an earlier test
        // would otherwise carry over.
        g_quizSession = CQuizSession();
        g_rosterSelection = CRosterSelection();
    }
    void TearDown() override
    {
        // The database object belongs to the fixture, so the global pointer must not outlast it.
        theApp.m_pDatabase = nullptr;
        theApp.SetAdminLoggedIn(false);
        // wxWidgets deletes objects queued for destruction during idle processing, so this clears
        // out windows the test left waiting.
        wxTheApp->ProcessIdle();
    }

    std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const auto& s : m_ui->shown)
            texts.push_back(s.text);
        return texts;
    }
};

TEST_F(RosterDialogTest, LoginOpensTheConnectionAndLogsIn)
{
    // Starting with a closed connection shows that the login opens it: the script below finds it
    // open.
    m_db.Close();
    g_quizSession.m_programState = CQuizSession::STATE_OTHER_PAGE;
    int stateWhileOpen = -1;
    m_ui->onModal = [&](wxDialog& d)
    {
        stateWhileOpen = g_quizSession.m_programState;
        auto& login = dynamic_cast<CLoginDlg&>(d);
        EXPECT_TRUE(m_db.IsOpened());
        // Locked while the name is empty: the click does nothing.
        EXPECT_TRUE(login.IsLoginLocked());
        login.GetPasswordEdit()->SetValue(kPassword);
        dynamic_cast<CFormsButton*>(login.FindWindow(CLoginDlg::IDC_LOGIN))->Click();
        EXPECT_TRUE(m_ui->shown.empty());
        // SetValue sends a text event, which is what lets the dialog unlock its button. The
        // upper-case name is accepted, so user names are compared without regard to case.
        login.GetUserNameEdit()->SetValue("ADMIN");
        EXPECT_FALSE(login.IsLoginLocked());
        dynamic_cast<CFormsButton*>(login.FindWindow(CLoginDlg::IDC_LOGIN))->Click();
        return login.GetReturnCode();
    };
    EXPECT_EQ(CLoginDlg::RunLogin(nullptr), wxID_OK);
    EXPECT_EQ(stateWhileOpen, CQuizSession::STATE_LOGIN);
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_OTHER_PAGE);
    EXPECT_TRUE(theApp.IsAdminLoggedIn());
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(RosterDialogTest, FailedLoginStaysOpenOrReportsToTheCaller)
{
    // Logged in beforehand, so that the logout caused by the failed attempt can be seen.
    theApp.SetAdminLoggedIn(true);
    m_ui->onModal = TypeLogin("admin", "secret'1");
    EXPECT_EQ(CLoginDlg::RunLogin(nullptr), 0) << "the dialog stays for another attempt";
    EXPECT_FALSE(theApp.IsAdminLoggedIn()) << "a failed attempt logs out";
    EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid user name or password."});
    EXPECT_EQ(m_ui->shown[0].caption, "Ravona Bunto");

    theApp.m_loginForSetup = 1;
    // The script with the wrong password is still in place. With the second argument true the
    // caller gets wxID_CANCEL instead of 0, and m_loginForSetup drops from 1 to 0; a successful
    // login sets it to 1.
    EXPECT_EQ(CLoginDlg::RunLogin(nullptr, true), wxID_CANCEL);
    EXPECT_EQ(theApp.m_loginForSetup, 0);
    m_ui->onModal = TypeLogin("admin", kPassword);
    EXPECT_EQ(CLoginDlg::RunLogin(nullptr, true), wxID_OK);
    EXPECT_EQ(theApp.m_loginForSetup, 1);
}

TEST_F(RosterDialogTest, LoginKeys)
{
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
    CLoginDlg login;
    // The queued function runs once ShowModal has started its event loop, when the dialog is up
    // and can take focus and keys.
    login.CallAfter(
        [&]
        {
            auto press = [&](int key)
            {
                wxKeyEvent event(wxEVT_CHAR_HOOK);
                event.m_keyCode = key;
                event.SetEventObject(&login);
                login.ProcessWindowEvent(event);
            };
            EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_LOGIN);
            login.GetUserNameEdit()->SetFocus();
            // ChangeValue sends no text event, so the login button does not learn about the name
            // and stays locked.
            login.GetUserNameEdit()->ChangeValue("admin");
            press(WXK_RETURN); // to the password
            EXPECT_EQ(wxWindow::FindFocus(), login.GetPasswordEdit());
            login.GetPasswordEdit()->ChangeValue(kPassword);
            press(WXK_RETURN); // logs in, though the button is still locked
        });
    EXPECT_EQ(login.ShowModal(), wxID_OK);
    EXPECT_TRUE(theApp.IsAdminLoggedIn());
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);

    CLoginDlg second;
    second.CallAfter(
        [&]
        {
            wxKeyEvent event(wxEVT_CHAR_HOOK);
            event.m_keyCode = WXK_ESCAPE;
            second.ProcessWindowEvent(event);
        });
    EXPECT_EQ(second.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);
}

TEST_F(RosterDialogTest, ChangePasswordDialog)
{
    CChangePasswordDlg dialog;
    auto set = [&](int id, const char* text) { dialog.GetEdit(id)->ChangeValue(text); };
    set(CChangePasswordDlg::IDC_USER_NAME, "admin");
    set(CChangePasswordDlg::IDC_OLD_PASSWORD, kPassword);
    set(CChangePasswordDlg::IDC_NEW_USER_NAME, "boss");
    set(CChangePasswordDlg::IDC_NEW_PASSWORD, "abc");
    set(CChangePasswordDlg::IDC_CONFIRM, "abd");
    // "abd" differs from "abc", so the dialog empties both new-password boxes and stays open with
    // return code 0. The first three boxes keep their text, which is why the second attempt fills
    // just two.
    dialog.OnClickOk();
    EXPECT_EQ(Shown(), std::vector<std::string>{"The two new passwords mismatch."});
    EXPECT_TRUE(dialog.GetEdit(CChangePasswordDlg::IDC_NEW_PASSWORD)->IsEmpty());
    EXPECT_TRUE(dialog.GetEdit(CChangePasswordDlg::IDC_CONFIRM)->IsEmpty());
    EXPECT_EQ(dialog.GetReturnCode(), 0);

    set(CChangePasswordDlg::IDC_NEW_PASSWORD, "abc");
    set(CChangePasswordDlg::IDC_CONFIRM, "abc");
    dialog.OnClickOk();
    EXPECT_EQ(Shown().back(), "Setup successful.");
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    // Logging in with the new pair shows that both the name and the password reached the database.
    EXPECT_EQ(CLoginModel::Login(&m_db, "boss", "abc", false), CLoginModel::Result::Ok);
}
