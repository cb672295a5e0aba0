/*
 * Runs the dialogs for classes, students, groups, subjects and teachers against the fixture's
 * database, mostly with an administrator logged in. Earlier tests call handlers such as OnClickAdd
 * directly, while later ones go through Press, ClickTab, Choose and ClickRow to cover the event
 * wiring too. When a tool opens another dialog modally, m_ui->onModal finds the script that On
 * stored under its title and lets it act as the user. Some tools notify Class Settings by queued
 * messages, so tests call ProcessPendingEvents before looking at the outcome. The database,
 * g_quizSession and g_rosterSelection carry state from one tool to the next.
 */
#include "tests/roster/RosterFixture.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/HostConstants.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorkbooks.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "roster/CAddClassDlg.h"
#include "roster/CAddFromRosterDlg.h"
#include "roster/CAddNewStudentDlg.h"
#include "roster/CAddStudentsDlg.h"
#include "roster/CAddSubjectDlg.h"
#include "roster/CAddTeacherDlg.h"
#include "roster/CClassSettingsDlg.h"
#include "roster/CDeleteClassDlg.h"
#include "roster/CDeleteSubjectDlg.h"
#include "roster/CDeleteTeacherDlg.h"
#include "roster/CEditClassDlg.h"
#include "roster/CGenderChoice.h"
#include "roster/CGroupEditDlg.h"
#include "roster/CGroupManagementDlg.h"
#include "roster/CModifyTeacherDlg.h"
#include "roster/CRenameClassDlg.h"
#include "roster/CRenameSubjectDlg.h"
#include "roster/CRosterImportDlg.h"
#include "roster/CRosterSelection.h"
#include "roster/CRosterTools.h"
#include "roster/CStudentProfilesDlg.h"
#include "roster/CStudentSettingsDlg.h"
#include "roster/CSubjectManagementDlg.h"
#include "roster/CTeacherProfilesDlg.h"
#include "ui/CBitmapTabCtrl.h"
#include "ui/CDragTreeCtrl.h"
#include "ui/CFormsButton.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// Presses the Forms button `id` of `page` as the mouse does.
void Press(wxWindow* page, int id)
{
    // A user cannot click a disabled button, so that is checked before Click is called. A failed
    // ASSERT leaves just this function; the calling test carries on.
    auto* button = dynamic_cast<CFormsButton*>(page->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsEnabled()) << id;
    button->Click();
}

// Clicks tab `index` of a tool dialog's strip.
void ClickTab(CRosterTabDlg& dialog, int index)
{
    CBitmapTabCtrl* tabs = dialog.GetTabs();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // The point lies 4 pixels in from the tab's top left corner, so it falls within the tab and
    // not on its border.
    down.SetPosition(tabs->GetItemRect(index).GetPosition() + wxPoint(4, 4));
    down.SetEventObject(tabs);
    // ProcessWindowEvent calls the handlers before it returns, so the new page is in place when
    // the caller goes on.
    tabs->ProcessWindowEvent(down);
}

// Picks entry `index` of a drop-down list as the user does.
void Choose(wxComboBox* combo, int index)
{
    // SetSelection changes the entry without sending an event. The selection event is therefore
    // built by hand, with the index in it, or the dialog would not notice the choice.
    combo->SetSelection(index);
    wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
    picked.SetEventObject(combo);
    picked.SetInt(index);
    combo->ProcessWindowEvent(picked);
}

// Selects `row` of a list as a click does: the list tells its owner.
void ClickRow(wxListCtrl* list, long row)
{
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

} // namespace

// The roster tools opened from a real Class Settings window on the shipped
// database, with an administrator logged in; nested dialogs are driven by
// the script instead of being shown.
class RosterToolsDlgTest : public RosterTest
{
protected:
    void SetUp() override
    {
        RosterTest::SetUp();
        theApp.m_pDatabase = &m_db;
        theApp.m_hostType = HOST_MT310;
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        theApp.SetAdminLoggedIn(true);
        g_quizSession = CQuizSession();
        g_rosterSelection = CRosterSelection();
        CRosterTools::Register(true);
        // The title is looked up when a dialog goes modal, so a test can add or replace steps at
        // any time after SetUp. The title has to match exactly.
        m_ui->onModal = [this](wxDialog& dialog)
        {
            for (const auto& [name, step] : m_steps)
                if (dialog.GetTitle() == name)
                    return step(dialog);
            // ADD_FAILURE marks the test as failed without stopping it. Answering with wxID_CANCEL
            // lets the tool that opened the dialog continue as if the user had closed it.
            ADD_FAILURE() << "unexpected dialog " << dialog.GetTitle();
            return int(wxID_CANCEL);
        };
    }
    void TearDown() override
    {
        // The global must let go of the fixture's database before the fixture is destroyed.
        theApp.m_pDatabase = nullptr;
        theApp.SetAdminLoggedIn(false);
        wxTheApp->ProcessIdle();
    }

    // Stores the script for the dialog with this title; a second call with the same title replaces
    // the first. The step acts on the dialog, for instance through OnClickOk, and the code this
    // leaves in the dialog becomes the modal result. A dialog of another type makes the cast
    // throw, which fails the test.
    template <class Dialog> void On(const char* title, std::function<void(Dialog&)> step)
    {
        m_steps[title] = [step](wxDialog& d)
        {
            step(dynamic_cast<Dialog&>(d));
            return d.GetReturnCode();
        };
    }
    std::vector<std::string> Texts() { return m_ui->TakeTexts(); }

    std::map<std::string, std::function<int(wxDialog&)>> m_steps;
};

TEST_F(RosterToolsDlgTest, NewClassGetsStudentsByHandAndImportThenGroupsAndCounts)
{
    // Ten students in a workbook.
    const auto book = m_dir / "ten.xlsx";
    {
        // The inner block destroys the application object, and the workbook with it, before the
        // import opens the file.
        CXlsxApplication app;
        CXlsxWorkbook& wb = app.Workbooks().Add();
        wb.Worksheets(1).Cells(1, 1).SetValue("Student ID");
        wb.Worksheets(1).Cells(1, 2).SetValue("Student Name");
        wb.Worksheets(1).Cells(1, 3).SetValue("Class Name");
        for (int i = 1; i <= 10; ++i)
        {
            // The IDs 101 to 110 are written as numbers, not text, so the import has to turn them
            // into ID strings.
            wb.Worksheets(1).Cells(i + 1, 1).SetValue(CXlsxVariant(100 + i));
            wb.Worksheets(1).Cells(i + 1, 2).SetValue("Imported " + std::to_string(i));
            // The class named here does not exist and is not meant to be used: the import started
            // from Class Settings puts the students into its current class. The column is still
            // filled, because without it students stay without a class.
            wb.Worksheets(1).Cells(i + 1, 3).SetValue("Anything");
        }
        wb.SaveAs(book);
    }

    CClassSettingsDlg settings;
    // Called by hand because this window is not shown modally, which is when wxWidgets would
    // initialise it.
    settings.OnInitDialog();
    EXPECT_EQ(settings.GetClassCombo()->GetValue(), "Free Class");

    // The three steps are registered before anything opens, because one action sets off the chain:
    // adding a class leads to Student Settings, and OK there leads to Student Profiles.
    On<CEditClassDlg>("Edit Class",
                      [](CEditClassDlg& d)
                      {
                          // The spaces around the name test trimming: the class has to turn up as
                          // "Form 1" below.
                          d.GetAddPage()->GetNameEdit()->SetValue("  Form 1 ");
                          EXPECT_TRUE(d.GetAddPage()->GetAddButton()->IsEnabled());
                          d.GetAddPage()->OnClickAdd();
                      });
    // OK with the preselected choice leads to entering students by hand. Choosing the import
    // instead is covered in a later test.
    On<CStudentSettingsDlg>("Student Settings", [](CStudentSettingsDlg& d) { d.OnClickOk(); });
    On<CStudentProfilesDlg>(
        "Student Profiles",
        [](CStudentProfilesDlg& d)
        {
            EXPECT_TRUE(d.GetButton(CStudentProfilesDlg::IDC_SAVE)->IsEnabled());
            for (int i = 1; i <= 3; ++i)
            {
                d.GetEdit(CStudentProfilesDlg::IDC_ID)->SetValue("H" + std::to_string(i));
                d.GetEdit(CStudentProfilesDlg::IDC_NAME)->SetValue("Hand " + std::to_string(i));
                d.GetEdit(CStudentProfilesDlg::IDC_DEVICE)->SetValue(std::to_string(i));
                // Save stores the student, and Add then prepares the form for the next one. The
                // last Add leaves a blank form that is not saved, so the list stops at three.
                d.OnClickSave();
                d.OnClickAdd();
            }
            EXPECT_EQ(d.GetList()->GetItemCount(), 3);
            d.OnClickClose();
        });
    settings.OnClickEditClass();
    EXPECT_EQ(settings.GetClassCombo()->GetValue(), "Form 1") << "the new class is current";
    // The queued messages: Student Settings, then Student Profiles.
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(settings.GetStudentList()->GetItemCount(), 3);

    // The answer waits here for the file dialog that OnClickImportStudents asks for, so it must be
    // set first.
    m_ui->fileAnswers = {book.string()};
    On<CRosterImportDlg>("Importing Students",
                         [](CRosterImportDlg& d) { EXPECT_TRUE(d.RunImport()); });
    settings.OnClickImportStudents();
    EXPECT_EQ(m_ui->fileRequests.back().title, "Import Students");
    // The three students entered by hand and the ten from the workbook make 13.
    EXPECT_EQ(settings.GetStudentList()->GetItemCount(), 13);

    On<CGroupManagementDlg>("Group Management",
                            [](CGroupManagementDlg& d)
                            {
                                EXPECT_EQ(d.GetClassCombo()->GetValue(), "Form 1");
                                EXPECT_EQ(d.GetParticipantsEdit()->GetValue(), "13");
                                // 13 students in 4 groups is 3 each with one left over. The check
                                // after closing finds 4 students in group 4, so the last group
                                // takes the extra one.
                                d.GetSplitEdit()->SetValue("4");
                                d.OnClickOrder();
                                EXPECT_EQ(d.GetCurrentGroups(), 4);
                            });
    settings.OnClickGrouping();
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE GROUP_NO=4"), 4);

    settings.OnClickOk();
    // OK copies the chosen class and its number of students into the session.
    EXPECT_EQ(g_quizSession.m_studentCount, 13);
    EXPECT_EQ(g_quizSession.m_className, "Form 1");
    // Nothing has taken the texts before this line, so an empty list means the whole run raised no
    // message.
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}

TEST_F(RosterToolsDlgTest, EditClassPagesRenameAndDelete)
{
    AddClass(3, "Form 3", 1);
    AddClass(4, "Form 4", 0);
    CClassSettingsDlg settings;
    settings.OnInitDialog();
    CEditClassDlg edit(&settings);
    edit.SelectTab(2);
    CRenameClassDlg* rename = edit.GetRenamePage();
    // The three entries are Free Class, Form 3 and Form 4, so index 1 below is Form 3 and index 2
    // is Form 4.
    ASSERT_EQ(rename->GetClassCombo()->GetCount(), 3u);
    rename->GetClassCombo()->SetSelection(1);
    rename->OnSelchangeClass();
    EXPECT_EQ(g_quizSession.m_classNo, 3) << "choosing a class makes it the session's";
    // The name differs from "Form 4" in case alone and is still refused, so class names are unique
    // regardless of case.
    rename->GetNewNameEdit()->SetValue("FORM 4");
    rename->OnClickUpdate();
    EXPECT_EQ(Texts(), std::vector<std::string>{"The class name: FORM 4 already exists."});
    rename->GetNewNameEdit()->SetValue("Form 3b");
    rename->OnClickUpdate();
    EXPECT_EQ(rename->GetClassCombo()->GetString(1), "Form 3b");
    // The renaming used up the entered name, so the button is disabled again.
    EXPECT_FALSE(rename->GetUpdateButton()->IsEnabled());

    edit.SelectTab(1);
    CDeleteClassDlg* del = edit.GetDeletePage();
    // The page opens on the class that was chosen for renaming, already under its new name: the
    // selection is shared between the pages.
    EXPECT_EQ(del->GetClassCombo()->GetValue(), "Form 3b");
    // The class still has its one student, so it is refused. Form 4 has none and can go.
    del->OnClickDelete();
    EXPECT_EQ(Texts(), std::vector<std::string>{"The class is not empty,deletion not permitted."});
    del->GetClassCombo()->SetSelection(2);
    del->OnSelchangeClass();
    del->OnClickDelete();
    EXPECT_EQ(del->GetClassCombo()->GetCount(), 2u);
    // The deletion reaches Class Settings as a queued message, so its list is up to date only
    // after this call.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(settings.GetClassCombo()->GetCount(), 2u) << "Class Settings follows";
}

TEST_F(RosterToolsDlgTest, EditingToolsOpenOverTheStudentListInsideTheScreen)
{
    CClassSettingsDlg settings;
    settings.OnInitDialog();
    // Dragged half off the right edge after it opened (it opens inside).
    settings.Show();
    // With its left edge half its width short of the screen's right edge, the window has its other
    // half off the screen.
    settings.Move(wxGetDisplaySize().x - settings.GetSize().x / 2, 50);
    // Yield lets the window system carry out the move, so that the positions read next are the
    // real ones.
    wxTheApp->Yield();
    // Both values are taken before the dialog is built, because its constructor may move Class
    // Settings. The height must stay the same while the left edge must change.
    const int listTop = settings.GetStudentList()->GetScreenPosition().y;
    const int settingsLeft = settings.GetPosition().x;
    CSubjectManagementDlg subjects(&settings);
    // The dialog would pass the right edge: Class Settings moved left by the excess.
    EXPECT_EQ(subjects.GetPosition().x + subjects.GetSize().x, wxGetDisplaySize().x);
    EXPECT_LT(settings.GetPosition().x, settingsLeft);
    EXPECT_EQ(subjects.GetPosition().y, listTop);
    // The list's position is read again here, after the move. The dialog still lines up with it,
    // so the two windows shifted together.
    EXPECT_EQ(subjects.GetPosition().x, settings.GetStudentList()->GetScreenPosition().x);
    settings.Hide();
}

TEST_F(RosterToolsDlgTest, GroupEditMovesStudentsByNumberAndKeepsUngrouped)
{
    AddClass(3, "Form 3", 3);
    // With the same name on all three students, a save that matched them by name could not tell
    // them apart.
    Exec("UPDATE STUDENT SET STUDENT_NAME='Twin'");
    Exec("UPDATE CLASSSET_STUDENTANDCLASS SET GROUP_NO = STUDENT_NO - 1"); // 0, 1, 2
    // Three groups are requested although just 1 and 2 are in use, so group 3 starts empty and can
    // receive the moved student.
    CGroupEditDlg edit(nullptr, "Form 3", 3);
    ASSERT_EQ(edit.GetGroupCount(), 3);
    CDragTreeCtrl* tree = edit.GetTree();
    ASSERT_TRUE(edit.GetUngroupedItem().IsOk());
    EXPECT_EQ(tree->GetItemText(edit.GetUngroupedItem()), "Ungrouped");
    EXPECT_EQ(tree->GetChildrenCount(edit.GetGroupItem(3), false), 0u);
    // Move the student of group 1 into group 3.
    wxTreeItemIdValue cookie;
    // The groups were set to STUDENT_NO - 1, so the one child of group 1 is student 2.
    const wxTreeItemId student = tree->GetFirstChild(edit.GetGroupItem(1), cookie);
    ASSERT_TRUE(tree->DropItem(student, edit.GetGroupItem(3)).IsOk());
    // Student 2 goes to group 3, while student 3 must stay in group 2 and student 1 in group 0.
    // The checks use student numbers because the names are equal.
    ASSERT_TRUE(edit.SaveGroups());
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE STUDENT_NO=2 AND GROUP_NO=3"), 1);
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE STUDENT_NO=3 AND GROUP_NO=2"), 1);
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE STUDENT_NO=1 AND GROUP_NO=0"), 1)
        << "the ungrouped student keeps its number";
}

TEST_F(RosterToolsDlgTest, GroupManagementChecksAndManualRegroupsFirst)
{
    AddClass(3, "Form 3", 10);
    AddClass(4, "Empty", 0);
    // Student 1 goes to group 5 and the other nine stay in group 1, so the highest group number is
    // 5, which the split box then shows.
    Exec("UPDATE CLASSSET_STUDENTANDCLASS SET GROUP_NO = 5 WHERE STUDENT_NO = 1");
    // The index is a position in the class list, not a class number: 0 is Free Class, 1 is Form 3
    // and 2 is Empty.
    g_rosterSelection.SetClassIndex(1);
    CGroupManagementDlg groups(nullptr);
    EXPECT_EQ(groups.GetClassCombo()->GetValue(), "Form 3");
    EXPECT_EQ(groups.GetSplitEdit()->GetValue(), "5");
    groups.GetSplitEdit()->SetValue("");
    EXPECT_EQ(groups.GetSplitEdit()->GetValue(), "1") << "an emptied split becomes 1";
    // Eleven groups for ten students is one too many, so this is the smallest split that is
    // refused.
    groups.GetSplitEdit()->SetValue("11");
    groups.OnClickRandom();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "The number of groups can not exceed the number of students."});
    groups.GetSplitEdit()->SetValue("3");
    int requested = 0;
    On<CGroupEditDlg>("Group Edit",
                      [&](CGroupEditDlg& d)
                      {
                          requested = d.GetGroupCount();
                          d.OnClickSave();
                      });
    // Manual first regroups into the three groups asked for and then opens Group Edit. Student 1
    // has left group 5 by then, so the editor starts with 3 groups and not 5.
    groups.OnClickManual();
    EXPECT_EQ(requested, 3) << "group 5 went in the regrouping before the edit";
    // Count gives the number of rows, not a value. HAVING therefore turns the check into one row
    // if the highest group is 3 and none otherwise.
    EXPECT_EQ(Count("SELECT MAX(GROUP_NO) AS M FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO=3 "
                    "HAVING M=3"),
              1);
    // SetSelection sends no event, so the dialog has to be told to load the class.
    groups.GetClassCombo()->SetSelection(2);
    groups.RefreshClass();
    groups.OnClickOrder();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please add student to this class first."});
}

TEST_F(RosterToolsDlgTest, SubjectAndTeacherPages)
{
    // This activity uses subject 0 and teacher 0, the shipped ones. Both deletions tried in this
    // test are refused because of it.
    Exec("INSERT INTO ACTION_TABLE (ACT_NO, SUBJECT_NO, TEACHER_NO) VALUES (1, 0, 0)");
    CClassSettingsDlg settings;
    settings.OnInitDialog();
    CSubjectManagementDlg subjects(&settings);
    // The spaces must go: the rename page finds the subject as "Maths".
    subjects.GetAddPage()->GetNameEdit()->SetValue(" Maths ");
    subjects.GetAddPage()->OnClickAdd();
    EXPECT_EQ(settings.GetSubjectCombo()->GetCount(), 2u) << "sent to Class Settings at once";
    subjects.SelectTab(2);
    CRenameSubjectDlg* rename = subjects.GetRenamePage();
    // The page opens on the subject that was just added, without a choice being made.
    EXPECT_EQ(rename->GetSubjectCombo()->GetValue(), "Maths");
    // The shipped subject is "General", so this name is taken although its case differs.
    rename->GetNewNameEdit()->SetValue("general");
    rename->OnClickUpdate();
    EXPECT_EQ(Texts(), std::vector<std::string>{"The subject name: general already exists."});
    subjects.SelectTab(1);
    subjects.GetDeletePage()->GetSubjectCombo()->SetSelection(0);
    subjects.GetDeletePage()->OnSelchangeSubject();
    subjects.GetDeletePage()->OnClickDelete();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "The subject is used by some activities. deletion not permitted."});

    CTeacherProfilesDlg teachers(&settings);
    CAddTeacherDlg* add = teachers.GetAddPage();
    add->GetNameEdit()->SetValue("Ms Grey");
    EXPECT_EQ(add->GetGender().Get(), -1) << "no sex chosen at first";
    // With no sex chosen, the teacher is stored with SEX 0.
    add->OnClickAdd();
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NAME='Ms Grey' AND SEX=0"), 1);
    teachers.SelectTab(2);
    CModifyTeacherDlg* modify = teachers.GetModifyPage();
    // Index 0 is the shipped teacher and index 1 is Ms Grey. Setting the index raises no event,
    // hence the call to LoadSelected.
    modify->GetTeacherCombo()->SetSelection(1);
    modify->LoadSelected();
    EXPECT_EQ(modify->GetGender().Get(), 0) << "a stored 0 shows Male";
    EXPECT_TRUE(modify->GetUpdateButton()->IsEnabled() == false);
    // Changing the title is enough to enable Update.
    modify->GetTitleEdit()->SetValue("Dr");
    EXPECT_TRUE(modify->GetUpdateButton()->IsEnabled());
    modify->GetNewNameEdit()->SetValue("teacher");
    modify->OnClickUpdate();
    EXPECT_EQ(Texts(), std::vector<std::string>{"The teacher name: teacher already exists."});
    modify->GetNewNameEdit()->SetValue("");
    modify->OnClickUpdate();
    // The name is unchanged and the title is new. SEX has gone from 0 to 1, because the page
    // showed the stored 0 as Male and saved that choice: button 0 is written as 1 and button 1 as
    // 2.
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NAME='Ms Grey' AND TITLE='Dr' AND SEX=1"),
              1);

    teachers.SelectTab(1);
    CDeleteTeacherDlg* del = teachers.GetDeletePage();
    del->GetTeacherCombo()->SetSelection(0);
    del->ShowSelected();
    // Showing a teacher on the delete page also makes it the session's teacher, here the one
    // numbered 0.
    EXPECT_EQ(g_quizSession.m_teacherNo, 0);
    del->OnClickDelete();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "The teacher has activity records. deletion not permitted."});
}

TEST_F(RosterToolsDlgTest, AddStudentsPages)
{
    // The two members get devices 12 and 13, so the numbers given to students added later can be
    // told apart from sheet rows or counts from 1.
    AddClass(3, "Form 3", 2, 12);
    AddClass(4, "Other", 3);
    theApp.m_hostType = HOST_MT620;
    g_rosterSelection.SetClassIndex(1);
    CAddStudentsDlg add(nullptr);
    CAddFromRosterDlg* roster = add.GetFromRosterPage();
    // The roster list shows the students of both classes, 2 and 3, not just those of the chosen
    // one.
    ASSERT_EQ(roster->GetRosterList()->GetItemCount(), 5);
    EXPECT_EQ(roster->GetClassCombo()->GetValue(), "Form 3");
    // Rows 0 to 2 of the roster, sorted by ID: Form 3-001 (a member), 3-002, Other-001.
    for (long row : {0L, 2L, 3L})
        roster->GetRosterList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    roster->OnClickAdd();
    // Rows 2 and 3 are Other-001 and Other-002. The member selected along with them is not added
    // twice, so two members become four. The new devices are 15 and 16, and 14 stays unused.
    EXPECT_EQ(roster->GetMemberList()->GetItemCount(), 4);
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO=3 AND DEVICE_NO IN "
                    "(15, 16)"),
              2);
    // Row 3 is the last of the four members, so removing it leaves three.
    roster->GetMemberList()->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    roster->OnClickRemove();
    EXPECT_EQ(roster->GetMemberList()->GetItemCount(), 3);

    add.SelectTab(1);
    CAddNewStudentDlg* addNew = add.GetAddNewPage();
    EXPECT_FALSE(addNew->GetDeviceEdit()->IsShown()) << "MT620 hosts number remotes themselves";
    addNew->GetIdEdit()->SetValue("NEW1");
    addNew->OnClickAdd();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please enter student name."});
    addNew->GetNameEdit()->SetValue("Newcomer");
    // Button 1 is stored as SEX 2, which the query below looks for.
    addNew->GetGender().Set(1);
    addNew->OnClickAdd();
    EXPECT_EQ(addNew->GetMemberList()->GetItemCount(), 4);
    EXPECT_EQ(addNew->GetIdEdit()->GetValue(), "") << "the form is cleared";
    // On this host the device number is stored as 0. No birth date was entered, so the default
    // date is written.
    EXPECT_EQ(Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE STUDENT_ID='NEW1' AND SEX=2 AND "
                    "DEVICE_NO=0 AND AGE='1900-01-01 00:00:00'"),
              1);
    // The same ID again: asked, and No writes nothing.
    addNew->GetIdEdit()->SetValue("new1");
    addNew->GetNameEdit()->SetValue("Again");
    // The answer is queued for the question that the next Add raises; it has to be there before
    // the click.
    m_ui->messageAnswers = {wxNO};
    addNew->OnClickAdd();
    // One text means that the question was the only box shown. The ID was typed as "new1", so IDs
    // are compared without regard to case.
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_ID='NEW1'"), 1);
}

TEST_F(RosterToolsDlgTest, StudentProfilesOpenOnTheDoubleClickedStudent)
{
    AddClass(3, "F3", 2);
    // Unlike the teacher page, which shows a stored 0 as Male, this dialog leaves both buttons
    // off.
    Exec("UPDATE STUDENT SET SEX=0");
    CClassSettingsDlg settings;
    settings.OnInitDialog();
    // Setting the index sends no event, so the handler is called directly to make F3 the current
    // class.
    settings.GetClassCombo()->SetSelection(1);
    settings.OnSelchangeClass();
    On<CStudentProfilesDlg>(
        "Student Profiles",
        [](CStudentProfilesDlg& d)
        {
            // Starting from -1, GetNextItem returns the first selected row, or -1 if there is
            // none.
            const long row = d.GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
            EXPECT_EQ(d.GetList()->GetItemText(row), "F3-002");
            EXPECT_EQ(d.GetEdit(CStudentProfilesDlg::IDC_NAME)->GetValue(), "Pupil 2");
            EXPECT_EQ(d.GetGender().Get(), -1) << "SEX 0 selects neither button";
            EXPECT_EQ(d.GetModel().GetState(), CStudentProfiles::Modifying);
            d.GetEdit(CStudentProfilesDlg::IDC_GROUP)->SetValue("");
            EXPECT_EQ(d.GetEdit(CStudentProfilesDlg::IDC_GROUP)->GetValue(), "0");
            d.GetEdit(CStudentProfilesDlg::IDC_GROUP)->SetValue("7");
            d.OnClickSave();
        });
    // The argument is the row in the student list, so 1 stands for the second student, F3-002.
    settings.OnDblclkStudentList(1);
    // SEX is still 0 after the save, so having neither button selected is not turned into a
    // choice.
    EXPECT_EQ(Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE STUDENT_ID='F3-002' AND "
                    "GROUP_NO=7 AND SEX=0"),
              1);
}

TEST_F(RosterToolsDlgTest, ExportsThroughClassSettings)
{
    AddClass(3, "Form 3", 2);
    CClassSettingsDlg settings;
    settings.OnInitDialog();
    settings.GetClassCombo()->SetSelection(1);
    settings.OnSelchangeClass();
    // The path has no extension on purpose: the export is expected to add ".xlsx".
    const auto students = m_dir / "students";
    m_ui->fileAnswers = {students.string()};
    settings.OnClickExportStudents();
    EXPECT_TRUE(Texts().empty());
    ASSERT_TRUE(std::filesystem::exists(students.string() + ".xlsx"));

    // Teachers: no login needed.
    theApp.SetAdminLoggedIn(false);
    // A second Class Settings is opened after the logout, so it starts out without an
    // administrator.
    CClassSettingsDlg loggedOut;
    loggedOut.OnInitDialog();
    const auto teachers = m_dir / "teachers.xlsx";
    m_ui->fileAnswers = {teachers.string()};
    loggedOut.OnClickExportTeachers();
    EXPECT_TRUE(std::filesystem::exists(teachers));
    // This removes the shipped teacher as well. With nobody to export, a message appears in place
    // of a written file.
    Exec("DELETE FROM TEACHER");
    loggedOut.OnClickExportTeachers();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Not record about teacher in database."});
}

TEST_F(RosterToolsDlgTest, ImportDialogListsRejectedRows)
{
    const auto book = m_dir / "bad.xlsx";
    {
        CXlsxApplication app;
        CXlsxWorkbook& wb = app.Workbooks().Add();
        wb.Worksheets(1).Cells(1, 1).SetValue("Teacher Name");
        wb.Worksheets(1).Cells(1, 2).SetValue("Title");
        // "Teacher" is the name of the shipped teacher, so this one data row is bound to be
        // rejected.
        wb.Worksheets(1).Cells(2, 1).SetValue("Teacher");
        wb.Worksheets(1).Cells(2, 2).SetValue("Dr");
        wb.SaveAs(book);
    }
    CRosterImportDlg dialog(nullptr, book.string(), false);
    EXPECT_EQ(dialog.GetTitle(), "Importing Teachers");
    // The import starts from the dialog's timer. No event loop runs here, so the handler is called
    // directly and the result is there when it returns.
    dialog.OnTimer();
    EXPECT_EQ(dialog.GetStatus()->GetLabel(),
              "Some records are either already in database or invalid.");
    ASSERT_EQ(dialog.GetRejectedList()->GetItemCount(), 1);
    // Column 1 of the rejected list is the title, so the row keeps more than the name that caused
    // the refusal.
    EXPECT_EQ(dialog.GetRejectedList()->GetItemText(0, 1), "Dr");
}

// The same tools driven only through their controls: buttons, tabs, lists.
TEST_F(RosterToolsDlgTest, ClassAndGroupToolsAnswerTheirControls)
{
    AddClass(3, "Form 3", 4);
    CClassSettingsDlg settings;
    settings.OnInitDialog();
    // A step that does nothing. Adding a class leads to Student Settings, which would otherwise be
    // reported as an unexpected dialog.
    On<CStudentSettingsDlg>("Student Settings", [](CStudentSettingsDlg&) {});

    CEditClassDlg edit(&settings);
    ClickTab(edit, 2);
    EXPECT_EQ(edit.GetRenamePage()->GetClassCombo()->GetCount(), 2u) << "the tab refills";
    ClickTab(edit, 0);
    edit.GetAddPage()->GetNameEdit()->SetValue("Form 9");
    Press(edit.GetAddPage(), CAddClassDlg::IDC_ADD);
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME='Form 9'"), 1);
    EXPECT_EQ(edit.GetReturnCode(), wxID_CANCEL) << "Add closes Edit Class";

    CGroupManagementDlg groups(&settings);
    // Index 1 is Form 3, whose four students then appear as participants.
    Choose(groups.GetClassCombo(), 1);
    EXPECT_EQ(groups.GetParticipantsEdit()->GetValue(), "4");
    groups.GetSplitEdit()->SetValue("2");
    Press(&groups, CGroupManagementDlg::IDC_ORDER);
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO=3 AND GROUP_NO=2"), 2);
    // Chance decides who goes where but not how many: four students in two groups still make two
    // each, so the check holds for any draw.
    Press(&groups, CGroupManagementDlg::IDC_RANDOM);
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO=3 AND GROUP_NO=2"), 2);
    int saved = 0;
    On<CGroupEditDlg>("Group Edit",
                      [&](CGroupEditDlg& d)
                      {
                          Press(&d, CGroupEditDlg::IDC_SAVE);
                          // The code is copied out while the dialog exists, because the reference
                          // is of no use once Manual has finished with it.
                          saved = d.GetReturnCode();
                      });
    Press(&groups, CGroupManagementDlg::IDC_MANUAL);
    EXPECT_EQ(saved, wxID_OK);
    Press(&groups, CGroupManagementDlg::IDC_CLOSE);
    EXPECT_EQ(groups.GetReturnCode(), wxID_CANCEL);

    // The file does not exist, but it is not opened: the import would start from the timer, which
    // does not run here. OK by itself must end the dialog with its own code.
    CRosterImportDlg import(&settings, (m_dir / "none.xlsx").string());
    Press(&import, CRosterImportDlg::IDC_OK);
    EXPECT_EQ(import.GetReturnCode(), int(CRosterImportDlg::kReviewedCode));
}

TEST_F(RosterToolsDlgTest, StudentSubjectAndTeacherToolsAnswerTheirControls)
{
    AddClass(3, "F3", 2);
    CClassSettingsDlg settings;
    settings.OnInitDialog();
    // The tools opened below work on the class chosen here, F3, whose members are F3-001 and
    // F3-002.
    Choose(settings.GetClassCombo(), 1);

    {
        CStudentProfilesDlg profiles(&settings, "");
        Press(&profiles, CStudentProfilesDlg::IDC_CANCEL);
        // A click on a row loads the student; Cancel, then Delete.
        ClickRow(profiles.GetList(), 0);
        EXPECT_EQ(profiles.GetEdit(CStudentProfilesDlg::IDC_ID)->GetValue(), "F3-001");
        // Another row with a change pending: saved when asked, and the clicked
        // row stays selected in the list read again.
        profiles.GetEdit(CStudentProfilesDlg::IDC_NAME)->SetValue("Changed");
        // The answer must be ready before the click, since changing rows raises the question at
        // once.
        m_ui->messageAnswers = {wxYES};
        ClickRow(profiles.GetList(), 1);
        EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_NAME='Changed'"), 1);
        EXPECT_EQ(profiles.GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
        EXPECT_EQ(profiles.GetEdit(CStudentProfilesDlg::IDC_ID)->GetValue(), "F3-002");
        // Nothing has changed since the last save, so this move to another row raises no question.
        ClickRow(profiles.GetList(), 0);
        Press(&profiles, CStudentProfilesDlg::IDC_CANCEL);
        m_ui->messageAnswers = {wxOK};
        Press(&profiles, CStudentProfilesDlg::IDC_DELETE);
        // Delete removes the student from STUDENT itself, not just from the class.
        EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_ID='F3-001'"), 0);
        Press(&profiles, CStudentProfilesDlg::IDC_ADD);
        profiles.GetEdit(CStudentProfilesDlg::IDC_ID)->SetValue("N1");
        profiles.GetEdit(CStudentProfilesDlg::IDC_NAME)->SetValue("New");
        Press(&profiles, CStudentProfilesDlg::IDC_SAVE);
        EXPECT_EQ(Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE STUDENT_ID='N1'"), 1);
        Press(&profiles, CStudentProfilesDlg::IDC_CLOSE);
        EXPECT_EQ(profiles.GetReturnCode(), wxID_CANCEL);
        // These two questions are all the boxes in the block: adding and saving N1 raised none.
        EXPECT_EQ(Texts(),
                  (std::vector<std::string>{"Do you want to update?",
                                            "Are you sure to delete the student : F3-001."}));
    }

    // "Import Students" hands over to Class Settings, which asks for the file.
    CStudentSettingsDlg choice(nullptr);
    choice.GetImportButton()->SetValue(true);
    Press(&choice, CStudentSettingsDlg::IDC_OK);
    EXPECT_EQ(choice.GetReturnCode(), wxID_OK);
    m_ui->fileAnswers = {""};
    // OK in Student Settings just queues a message. The file is asked for when that message is
    // handled here.
    wxTheApp->ProcessPendingEvents();
    // ASSERT is needed because calling back() on an empty list is undefined.
    ASSERT_FALSE(m_ui->fileRequests.empty());
    EXPECT_EQ(m_ui->fileRequests.back().title, "Import Students");

    CAddStudentsDlg add(&settings);
    ClickTab(add, 1);
    EXPECT_TRUE(add.GetAddNewPage()->IsShown());
    // ID and name are both empty, and the message is about the ID: it is checked before the name.
    Press(add.GetAddNewPage(), CAddNewStudentDlg::IDC_ADD);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please enter student ID."});
    ClickTab(add, 0);
    // The class now holds F3-002 and N1. The first member is taken out, leaving one, and then put
    // back.
    add.GetFromRosterPage()->GetMemberList()->SetItemState(0, wxLIST_STATE_SELECTED,
                                                           wxLIST_STATE_SELECTED);
    Press(add.GetFromRosterPage(), CAddFromRosterDlg::IDC_REMOVE);
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO=3"), 1);
    // A student removed from a class stays in the roster, so the same student can be picked there
    // again. The count of 2 confirms that this row was not the remaining member.
    add.GetFromRosterPage()->GetRosterList()->SetItemState(0, wxLIST_STATE_SELECTED,
                                                           wxLIST_STATE_SELECTED);
    Press(add.GetFromRosterPage(), CAddFromRosterDlg::IDC_ADD);
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO=3"), 2);
    Press(add.GetFromRosterPage(), CAddFromRosterDlg::IDC_CLOSE);
    EXPECT_EQ(add.GetReturnCode(), wxID_CANCEL);

    CSubjectManagementDlg subjects(&settings);
    subjects.GetAddPage()->GetNameEdit()->SetValue("Art");
    Press(subjects.GetAddPage(), CAddSubjectDlg::IDC_ADD);
    ClickTab(subjects, 2);
    CRenameSubjectDlg* rename = subjects.GetRenamePage();
    // The rename page opens on the subject just added, and the delete page further down opens on
    // it under its new name.
    EXPECT_EQ(rename->GetSubjectCombo()->GetValue(), "Art");
    rename->GetNewNameEdit()->SetValue("Drawing");
    Press(rename, CRenameSubjectDlg::IDC_UPDATE);
    ClickTab(subjects, 1);
    EXPECT_EQ(subjects.GetDeletePage()->GetSubjectCombo()->GetValue(), "Drawing");
    Press(subjects.GetDeletePage(), CDeleteSubjectDlg::IDC_DELETE);
    // Just the shipped subject is left. No activity uses "Drawing", so its deletion is allowed.
    EXPECT_EQ(Count("SELECT * FROM SUBJECT"), 1);
    // This button belongs to the page, but it closes the whole dialog.
    Press(subjects.GetDeletePage(), CDeleteSubjectDlg::IDC_CANCEL);
    EXPECT_EQ(subjects.GetReturnCode(), wxID_CANCEL);

    CTeacherProfilesDlg teachers(&settings);
    teachers.GetAddPage()->GetNameEdit()->SetValue("Ms Grey");
    Press(teachers.GetAddPage(), CAddTeacherDlg::IDC_ADD);
    ClickTab(teachers, 2);
    CModifyTeacherDlg* modify = teachers.GetModifyPage();
    EXPECT_EQ(modify->GetTeacherCombo()->GetValue(), "Ms Grey");
    modify->GetTitleEdit()->SetValue("Dr");
    Press(modify, CModifyTeacherDlg::IDC_UPDATE);
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NAME='Ms Grey' AND TITLE='Dr'"), 1);
    ClickTab(teachers, 1);
    // Index 1 is Ms Grey, after the shipped teacher. The choice has to load her details, which the
    // title shows.
    Choose(teachers.GetDeletePage()->GetTeacherCombo(), 1);
    EXPECT_EQ(teachers.GetDeletePage()->GetTitleEdit()->GetValue(), "Dr");
    Press(teachers.GetDeletePage(), CDeleteTeacherDlg::IDC_DELETE);
    EXPECT_EQ(Count("SELECT * FROM TEACHER"), 1);
    Press(teachers.GetDeletePage(), CDeleteTeacherDlg::IDC_CANCEL);
    EXPECT_EQ(teachers.GetReturnCode(), wxID_CANCEL);
    // No message since the one about the ID. Unlike deleting a student, deleting an unused subject
    // or teacher asks for no confirmation.
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}

// The boxes limit typing only: numbers stored longer than a box takes (an
// imported device number 100 on a two-digit infrared box, group -10) show
// whole and are saved back unchanged.
TEST_F(RosterToolsDlgTest, ProfileKeepsNumbersLongerThanTheirBoxes)
{
    theApp.m_hostType = HOST_MI150;
    // The class's one student gets device 100, one digit more than the box lets a user type.
    AddClass(3, "F3", 1, 100);
    Exec("UPDATE CLASSSET_STUDENTANDCLASS SET GROUP_NO=-10");
    g_rosterSelection.SetClassIndex(1);
    CStudentProfilesDlg profiles(nullptr, "F3-001");
    wxTextCtrl* device = profiles.GetEdit(CStudentProfilesDlg::IDC_DEVICE);
    EXPECT_EQ(device->GetValue(), "100");
    EXPECT_EQ(profiles.GetEdit(CStudentProfilesDlg::IDC_GROUP)->GetValue(), "-10");
    // Changing the name alone makes the dialog save the student with its other boxes as they
    // stand. If the device box had cut 100 to two digits, 10 would be written back.
    profiles.GetEdit(CStudentProfilesDlg::IDC_NAME)->SetValue("Renamed");
    Press(&profiles, CStudentProfilesDlg::IDC_SAVE);
    EXPECT_EQ(Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE STUDENT_NAME='Renamed' AND "
                    "DEVICE_NO=100 AND GROUP_NO=-10"),
              1);

    // A digit beyond the box's two is refused; with a digit selected it replaces it.
    const auto typed = [device](int ch)
    {
        // The key is put in both fields, the key code and the character, since a handler may read
        // either one.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = ch;
        key.m_uniChar = ch;
        key.SetEventObject(device);
        return !device->ProcessWindowEvent(key); // passed on to the box
    };
    device->ChangeValue("12");
    // The insertion point at the end leaves nothing selected, so the next digit would be a third
    // one.
    device->SetInsertionPointEnd();
    EXPECT_FALSE(typed('3'));
    EXPECT_TRUE(typed(WXK_BACK)) << "editing keys always pass";
    // This selects the "1" of "12". Typing 3 would replace it and give "32", which is still two
    // digits, so the key is let through.
    device->SetSelection(0, 1);
    EXPECT_TRUE(typed('3'));
}
