/*
 * Drives the class settings dialog by calling its handlers or clicking its buttons, and checks the
 * controls, the messages and the global session, selection and login state it changes. The fixture
 * fills the database and resets those globals before each test, because they outlive a dialog. It
 * also replaces every roster tool with a recorder, so a test sees which tool would open without
 * opening it. Login dialogs are answered by the onModal hook, which decides whether the
 * administrator gate lets a tool through.
 */
#include "tests/roster/RosterFixture.h"

#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/HostConstants.h"
#include "roster/CClassSettingsDlg.h"
#include "roster/CLoginDlg.h"
#include "roster/CRosterSelection.h"
#include "ui/CFormsButton.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

// Class Settings on the shipped database with three classes, two subjects
// and no teachers.
class ClassSettingsDlgTest : public RosterTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since the rows below go into the database it prepares.
        RosterTest::SetUp();
        // The class list shows these in this order, so list index 0 is Open, 1 is Form 3 (class 3)
        // and 2 is Empty (class 5). Tests choose by list index but check the session by class
        // number.
        AddClass(0, "Open", 30);
        AddClass(3, "Form 3", 4, 1);
        AddClass(5, "Empty", 0);
        Exec("INSERT INTO SUBJECT (SUBJECT_NO, SUBJECT_NAME) VALUES (7, 'Maths'), (8, 'Art')");
        // These tests want no teachers and only the subjects above.
        Exec("DELETE FROM TEACHER");
        // With this row gone, Maths is subject index 0 and Art index 1.
        Exec("DELETE FROM SUBJECT WHERE SUBJECT_NO=0");
        theApp.m_pDatabase = &m_db;
        theApp.m_hostType = HOST_MT310;
        theApp.SetAdminLoggedIn(false);
        g_quizSession = CQuizSession();
        // An empty selection makes the next dialog behave as the first one opened after start-up.
        g_rosterSelection = CRosterSelection();
        // Each opener records the tool number followed directly by the id it is given, so tool 9
        // for student Open-003 becomes "9Open-003" and a tool opened without an id is just its
        // number.
        for (int t = 0; t < CClassSettingsDlg::TOOL_COUNT; ++t)
            CClassSettingsDlg::SetToolOpener(static_cast<CClassSettingsDlg::RosterTool>(t),
                                             [this, t](CClassSettingsDlg&, const std::string& id)
                                             { m_opened.push_back(std::to_string(t) + id); });
    }
    void TearDown() override
    {
        // The recorders are held by the dialog class and capture this fixture, so they must be
        // replaced before the fixture is destroyed.
        for (int t = 0; t < CClassSettingsDlg::TOOL_COUNT; ++t)
            CClassSettingsDlg::SetToolOpener(static_cast<CClassSettingsDlg::RosterTool>(t), {});
        theApp.m_pDatabase = nullptr;
        theApp.SetAdminLoggedIn(false);
        // Lets wxWidgets finish idle work, such as deleting windows already marked for
        // destruction, before the next test starts.
        wxTheApp->ProcessIdle();
    }

    // Setting a combo box selection from code sends no event in wxWidgets, so the handler has to
    // be called by hand as a user's choice would.
    void Choose(CClassSettingsDlg& dialog, int classIndex)
    {
        dialog.GetClassCombo()->SetSelection(classIndex);
        dialog.OnSelchangeClass();
    }

    // Tools opened so far, in order; tests clear it between steps.
    std::vector<std::string> m_opened;
};

TEST_F(ClassSettingsDlgTest, FirstOpeningSelectsTheFirstEntries)
{
    CClassSettingsDlg dialog;
    dialog.OnInitDialog();
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_EQ(dialog.GetTitle(), "Class Settings");
    ASSERT_EQ(dialog.GetClassCombo()->GetCount(), 3u);
    EXPECT_EQ(dialog.GetClassCombo()->GetValue(), "Open");
    EXPECT_EQ(dialog.GetSubjectCombo()->GetValue(), "Maths");
    EXPECT_EQ(dialog.GetTeacherCombo()->GetCount(), 0u);
    EXPECT_EQ(g_rosterSelection.GetClassNo(), 0);
    EXPECT_EQ(dialog.GetStudentList()->GetItemCount(), 30);
    EXPECT_EQ(dialog.GetParticipantsEdit()->GetValue(), "30");
    EXPECT_TRUE(dialog.GetParticipantsEdit()->IsEditable()) << "class 0 takes a typed number";
    Choose(dialog, 1);
    EXPECT_FALSE(dialog.GetParticipantsEdit()->IsEditable());
    EXPECT_EQ(dialog.GetParticipantsEdit()->GetValue(), "4");
    // The selection follows the list at once; no OK is needed for it.
    EXPECT_EQ(g_rosterSelection.GetClassText(), "Form 3");
}

TEST_F(ClassSettingsDlgTest, StudentColumnsByHostType)
{
    // The last row expects neither columns nor students, although the same class of four is chosen
    // for each host type.
    const struct
    {
        int hostType;
        std::vector<std::string> headings;
    } cases[] = {
        {HOST_MT620, {"ID", "Name", "Groups"}},
        {HOST_MT310_NONE, {"ID", "Name", "Device No", "Groups"}},
        {HOST_MI150, {"ID", "Name", "Device No", "Groups"}},
        {HOST_MULTIPLE, {}},
    };
    for (const auto& c : cases)
    {
        // Set before the dialog is built, so that it starts up with this host type.
        theApp.m_hostType = c.hostType;
        CClassSettingsDlg dialog;
        dialog.OnInitDialog();
        Choose(dialog, 1);
        wxListCtrl* list = dialog.GetStudentList();
        std::vector<std::string> headings;
        for (int i = 0; i < list->GetColumnCount(); ++i)
        {
            wxListItem item;
            // GetColumn fills in only the fields named by the mask; without it the heading would
            // come back empty.
            item.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(i, item);
            headings.push_back(item.GetText().ToStdString());
        }
        EXPECT_EQ(headings, c.headings) << c.hostType;
        EXPECT_EQ(list->GetItemCount(), c.headings.empty() ? 0 : 4) << c.hostType;
        // Without columns there are no rows either, so there is no first cell to read.
        if (!c.headings.empty())
            EXPECT_EQ(list->GetItemText(0, 0), "Form 3-001");
    }
}

TEST_F(ClassSettingsDlgTest, OkCommitsTheChoiceTogether)
{
    CClassSettingsDlg dialog;
    dialog.OnInitDialog();
    // One more than the 30 students of class Open. ChangeValue sets the text without sending a
    // text event, so the number is judged when OK is pressed.
    dialog.GetParticipantsEdit()->ChangeValue("31");
    dialog.OnClickOk();
    EXPECT_EQ(m_ui->shown.at(0).text,
              "The number of participants exceeds the max number of students.");
    EXPECT_EQ(g_quizSession.m_activeStudents, 0) << "nothing committed";
    // The return code is still 0, which shows that the refused OK did not end the dialog.
    EXPECT_EQ(dialog.GetReturnCode(), 0);

    // The same dialog goes on after the refusal: 25 is within the 30, and OK now commits class,
    // subject, teacher and counts in one step.
    dialog.GetParticipantsEdit()->ChangeValue("25");
    dialog.GetSubjectCombo()->SetSelection(1);
    dialog.OnSelchangeSubject();
    dialog.OnClickOk();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(g_quizSession.m_classNo, 0);
    EXPECT_EQ(g_quizSession.m_className, "Open");
    EXPECT_EQ(g_quizSession.m_subjectNo, 8);
    EXPECT_EQ(g_quizSession.m_subjectName, "Art");
    EXPECT_EQ(g_quizSession.m_teacherNo, -1) << "empty teacher table";
    EXPECT_EQ(g_quizSession.m_teacherName, "");
    EXPECT_EQ(g_quizSession.m_studentCount, 25);
    EXPECT_EQ(g_quizSession.m_activeStudents, 25);
}

TEST_F(ClassSettingsDlgTest, CancelAndCloseGiveUpTheClassWhileTheNumbersFollowTheLists)
{
    {
        // The first opening after start-up has no numbers to find the class in.
        CClassSettingsDlg first;
        // Leaves its block at once, so the dialog is destroyed, but the lists it loaded serve the
        // dialogs opened below.
        first.OnInitDialog();
        EXPECT_EQ(first.GetClassCombo()->GetValue(), "Open");
    }
    for (bool closeBox : {false, true})
    {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        // Plays a choice committed earlier. In the second round the previous dialog ended on class
        // 5, so finding Form 3 again shows that the session's number decides what is selected.
        g_quizSession.m_classNo = 3;
        g_quizSession.m_subjectNo = 7;
        g_quizSession.m_className = "Form 3";
        g_quizSession.m_studentCount = 4;
        g_quizSession.m_activeStudents = 4;
        // A marker value, planted so that the check below can tell whether giving up the class
        // replaced it.
        g_quizSession.m_sessionByte = 0x5A;
        {
            CClassSettingsDlg dialog;
            dialog.OnInitDialog();
            // The committed class is found again.
            EXPECT_EQ(dialog.GetClassCombo()->GetValue(), "Form 3");
            // Moves to class 5 and, below, to subject 8, so the numbers differ from the session's
            // 3 and 7.
            Choose(dialog, 2);
            dialog.GetSubjectCombo()->SetSelection(1);
            dialog.OnSelchangeSubject();
            if (closeBox)
                dialog.Close();
            else
                dialog.OnClickCancel();
            EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
            // The numbers are taken as the window goes.
            EXPECT_EQ(g_quizSession.m_classNo, 3);
        }
        // After the dialog is destroyed the session is deliberately mixed: name and active count
        // are cleared, while the class and subject numbers are those last chosen in the lists.
        // Code that reads the session after a cancel cannot take a class number as proof of a
        // committed class.
        EXPECT_EQ(g_quizSession.m_className, "");
        EXPECT_EQ(g_quizSession.m_activeStudents, 0);
        EXPECT_EQ(g_quizSession.m_classNo, 5) << "the class chosen before Cancel";
        EXPECT_EQ(g_quizSession.m_subjectNo, 8);
        EXPECT_EQ(g_quizSession.m_teacherNo, -1) << "no teachers";
        EXPECT_EQ(g_quizSession.m_sessionByte, 0x5A) << "no new session byte";
    }
    // A dialog that never started commits nothing.
    g_quizSession.m_classNo = 3;
    {
        // OnInitDialog is not called, so the lists were never filled and destruction must leave
        // the session's class number at 3.
        CClassSettingsDlg unused;
    }
    EXPECT_EQ(g_quizSession.m_classNo, 3);
}

TEST_F(ClassSettingsDlgTest, AdministratorGatesAndPadlocks)
{
    CClassSettingsDlg dialog;
    dialog.OnInitDialog();
    CFormsButton* admin = dialog.GetButton(CClassSettingsDlg::IDC_ADMINISTRATOR);
    EXPECT_EQ(admin->GetCaption(), "Login");
    const wxBitmap& small = dialog.GetButton(CClassSettingsDlg::IDC_EDIT_CLASS)->GetPicture();
    const wxBitmap& large = dialog.GetButton(CClassSettingsDlg::IDC_MANAGE_STUDENTS)->GetPicture();
    ASSERT_TRUE(small.IsOk());
    ASSERT_TRUE(large.IsOk());
    EXPECT_EQ(small.GetWidth(), 16);
    EXPECT_GT(large.GetWidth(), 16);

    // A failed login keeps the tool closed; the open tools run anyway.
    int logins = 0;
    // Runs in place of a modal loop: it fills in the login dialog, presses Login and hands back
    // the resulting code. The first attempt uses a wrong password and the second the right one, so
    // one hook serves both halves of the test.
    m_ui->onModal = [&](wxDialog& d)
    {
        ++logins;
        // The reference cast throws if any other dialog is shown here, so an unexpected one fails
        // the test.
        auto& login = dynamic_cast<CLoginDlg&>(d);
        login.GetUserNameEdit()->SetValue("admin");
        login.GetPasswordEdit()->SetValue(logins == 1 ? "wrong" : "Secret'1");
        login.OnClickLogin();
        return login.GetReturnCode();
    };
    dialog.OnClickEditClass();
    EXPECT_TRUE(m_opened.empty());
    dialog.OnClickExportTeachers();
    dialog.OnClickGrouping();
    // Tools 8 and 4 are the teacher export and the grouping, recorded in click order. The refused
    // class editor left no entry.
    EXPECT_EQ(m_opened, (std::vector<std::string>{"8", "4"}));
    m_opened.clear();

    // The second login succeeds: the tool opens and the padlocks go.
    dialog.OnDblclkStudentList(2);
    // Row 2 counts from 0, so it is the third student of class Open, and the tool is given that
    // student's id. The count of 2 shows that the double click asked for the login again after the
    // failed one.
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(m_opened, std::vector<std::string>{"9Open-003"});
    EXPECT_EQ(admin->GetCaption(), "Logout");
    EXPECT_FALSE(dialog.GetButton(CClassSettingsDlg::IDC_EDIT_CLASS)->GetPicture().IsOk());
    dialog.OnClickEditTeacher();
    EXPECT_EQ(logins, 2) << "no second question once logged in";

    // Logout is silent and brings the padlocks back at once.
    const size_t messages = m_ui->shown.size();
    // The same button that offers the login ends it when logged in; the count taken before shows
    // that no message appears.
    dialog.OnClickAdministrator();
    EXPECT_EQ(m_ui->shown.size(), messages);
    EXPECT_FALSE(theApp.IsAdminLoggedIn());
    EXPECT_EQ(admin->GetCaption(), "Login");
    EXPECT_EQ(dialog.GetButton(CClassSettingsDlg::IDC_EDIT_CLASS)->GetPicture().GetWidth(), 16);
}

// Padlocked or not, no control covers another, and the one visible
// administrator control logs in (logged out) and out.
TEST_F(ClassSettingsDlgTest, PadlocksCoverNoNeighbourAndOneButtonLogsInAndOut)
{
    int logins = 0;
    m_ui->onModal = [&](wxDialog& d)
    {
        ++logins;
        auto& login = dynamic_cast<CLoginDlg&>(d);
        login.GetUserNameEdit()->SetValue("admin");
        login.GetPasswordEdit()->SetValue("Secret'1");
        login.OnClickLogin();
        return login.GetReturnCode();
    };
    CClassSettingsDlg dialog;
    dialog.Show();
    dialog.OnInitDialog();
    // Looks at the visible children only. Each must lie wholly inside the client area, and each
    // pair is compared once, as j starts behind i. Rectangles that merely touch do not intersect,
    // so neighbours may share an edge.
    auto expectApart = [&](const char* state)
    {
        std::vector<wxWindow*> shown;
        for (wxWindow* child : dialog.GetChildren())
            if (child->IsShown())
                shown.push_back(child);
        // A child's rectangle is relative to the parent's client area, hence the origin at 0, 0.
        const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
        for (size_t i = 0; i < shown.size(); ++i)
        {
            EXPECT_TRUE(client.Contains(shown[i]->GetRect())) << shown[i]->GetLabel() << state;
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->GetRect().Intersects(shown[j]->GetRect()))
                    << shown[i]->GetLabel() << " covers " << shown[j]->GetLabel() << state;
        }
    };
    expectApart(" (logged out)");
    EXPECT_FALSE(dialog.GetButton(CClassSettingsDlg::IDC_ADMINISTRATOR_SMALL)->IsShown());
    CFormsButton* admin = dialog.GetButton(CClassSettingsDlg::IDC_ADMINISTRATOR);
    admin->Click();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(theApp.IsAdminLoggedIn());
    EXPECT_EQ(admin->GetCaption(), "Logout");
    // Repeated in each login state, because the button pictures and the caption change with it.
    expectApart(" (logged in)");
    admin->Click();
    EXPECT_FALSE(theApp.IsAdminLoggedIn());
    EXPECT_EQ(admin->GetCaption(), "Login");
    expectApart(" (logged out again)");
    dialog.Hide();
}

TEST_F(ClassSettingsDlgTest, RosterCommandRefillsTheLists)
{
    CClassSettingsDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(CClassSettingsDlg::FindOpen(), &dialog);
    // Inserted after the lists were filled, so the new rows can appear only if the command reads
    // the tables again.
    Exec("INSERT INTO TEACHER (TEACHER_NO, TEACHER_NAME) VALUES (4, 'Ms Grey')");
    Exec("INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (9, 'New')");
    // wParam picks the list to refill: 2 is the teachers, 0 the classes. The answer is 0 for these
    // and 1 for a value such as 7 that it does not accept.
    EXPECT_EQ(SendAppMessage(&dialog, WM_ROSTER_COMMAND, 2, 0), 0);
    // The list was empty before, so the refill must also select the new first entry.
    EXPECT_EQ(dialog.GetTeacherCombo()->GetValue(), "Ms Grey");
    EXPECT_EQ(SendAppMessage(&dialog, WM_ROSTER_COMMAND, 0, 0), 0);
    EXPECT_EQ(dialog.GetClassCombo()->GetCount(), 4u);
    EXPECT_EQ(SendAppMessage(&dialog, WM_ROSTER_COMMAND, 7, 0), 1);
    // lParam 3 opens the student settings tool.
    SendAppMessage(&dialog, WM_ROSTER_COMMAND, 0, 3);
    // A single entry, so the refill commands before it opened no tool.
    EXPECT_EQ(m_opened, std::vector<std::string>{"10"});
}

TEST_F(ClassSettingsDlgTest, NoDatabase)
{
    // Cleared before the dialog is built, so loading the lists already meets the missing database.
    theApp.m_pDatabase = nullptr;
    CClassSettingsDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(m_ui->shown.at(0).text, "Can not open database!");
    EXPECT_EQ(dialog.GetClassCombo()->GetCount(), 0u);
    // OK reports its own message and leaves the dialog open, with the return code still 0.
    dialog.OnClickOk();
    EXPECT_EQ(m_ui->shown.at(1).text, "Can not open record set.");
    EXPECT_EQ(dialog.GetReturnCode(), 0);
}

TEST_F(ClassSettingsDlgTest, EachButtonOpensItsToolBehindItsGate)
{
    using D = CClassSettingsDlg;
    // Every button is tried logged out and logged in. For example, the class editor logged out
    // asks for one login and opens nothing, while grouping opens at once; logged in, both open
    // without a question.
    const struct
    {
        int id;
        int tool; // -1: the button has no action
        bool gated;
    } cases[] = {
        {D::IDC_EDIT_CLASS, D::TOOL_EDIT_CLASS, true},
        {D::IDC_EDIT_CLASS_SPARE, -1, false},
        {D::IDC_MANAGE_STUDENTS, D::TOOL_MANAGE_STUDENTS, true},
        {D::IDC_GROUPING, D::TOOL_GROUPING, false},
        {D::IDC_IMPORT_STUDENTS, D::TOOL_IMPORT_STUDENTS, true},
        {D::IDC_EXPORT_STUDENTS, D::TOOL_EXPORT_STUDENTS, true},
        {D::IDC_EDIT_SUBJECT, D::TOOL_EDIT_SUBJECT, true},
        {D::IDC_EDIT_TEACHER, D::TOOL_EDIT_TEACHER, true},
        {D::IDC_IMPORT_TEACHERS, D::TOOL_IMPORT_TEACHERS, true},
        {D::IDC_EXPORT_TEACHERS, D::TOOL_EXPORT_TEACHERS, false},
        {D::IDC_ADMINISTRATOR_SMALL, -1, false},
    };
    int logins = 0;
    m_ui->onModal = [&](wxDialog&)
    {
        ++logins; // the login is cancelled
        // A cancelled login keeps the user logged out, so each gated button starts from the same
        // state and must ask again.
        return wxID_CANCEL;
    };
    for (bool loggedIn : {false, true})
    {
        theApp.SetAdminLoggedIn(loggedIn);
        CClassSettingsDlg dialog;
        dialog.OnInitDialog();
        for (const auto& c : cases)
        {
            // Counted afresh for each button, so an extra question is traced to the button that
            // asked it.
            logins = 0;
            m_opened.clear();
            CFormsButton* button = dialog.GetButton(c.id);
            ASSERT_NE(button, nullptr) << c.id;
            button->Click();
            // A button without an action opens nothing in either state, whatever its gate says.
            const bool opens = c.tool >= 0 && (loggedIn || !c.gated);
            EXPECT_EQ(m_opened, opens ? std::vector<std::string>{std::to_string(c.tool)}
                                      : std::vector<std::string>{})
                << c.id << (loggedIn ? " logged in" : " logged out");
            EXPECT_EQ(logins, !loggedIn && c.gated ? 1 : 0) << c.id;
        }
        // The roster command's dialogs: a new student opens without the
        // gate, the student import behind it.
        logins = 0;
        m_opened.clear();
        SendAppMessage(&dialog, WM_ROSTER_COMMAND, 5, 1);
        SendAppMessage(&dialog, WM_ROSTER_COMMAND, 5, 2);
        // The tool numbers are compared in the order sent: the profile first, then the import if
        // its gate is open.
        std::vector<std::string> expected{std::to_string(D::TOOL_STUDENT_PROFILE)};
        if (loggedIn)
            expected.push_back(std::to_string(D::TOOL_IMPORT_STUDENTS));
        EXPECT_EQ(m_opened, expected);
        // Logged out, only the import asks, so there is one login for the two commands.
        EXPECT_EQ(logins, loggedIn ? 0 : 1);
    }
    // Also covers the cancelled logins: giving up at the gate brings no message.
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(ClassSettingsDlgTest, HeaderClicksSortDescendingFirst)
{
    CClassSettingsDlg dialog;
    dialog.OnInitDialog();
    Choose(dialog, 1);
    wxListCtrl* list = dialog.GetStudentList();
    // Stops the test unless there are four rows, as rows 0 and 3 are read below.
    ASSERT_EQ(list->GetItemCount(), 4);
    dialog.OnColumnClick(0);
    EXPECT_EQ(list->GetItemText(0, 0), "Form 3-004");
    EXPECT_EQ(list->GetItemText(3, 0), "Form 3-001");
    // A second click on the same column reverses the order.
    dialog.OnColumnClick(0);
    EXPECT_EQ(list->GetItemText(0, 0), "Form 3-001");
    // The device column of the same rows sorts the same way round.
    dialog.OnColumnClick(2);
    // Column 2 is the device number for this host type; the largest of the four devices comes
    // first, so this click sorts descending again.
    EXPECT_EQ(list->GetItemText(0, 2), "4");
}
