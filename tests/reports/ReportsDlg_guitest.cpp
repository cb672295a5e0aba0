/*
 * Drives the reports dialog through its controls and checks what it shows, which files it writes
 * and which messages it raises. Each test gets a filled database inside a fresh install folder and
 * a new dialog on top of it. Choose() picks an activity and a report kind, a generate or preview
 * action follows, and the files are then looked up on disk. Save As and message boxes are answered
 * from lists in m_ui, so an answer has to be queued before the action that asks for it. The first
 * tests call handlers or send events they build themselves; the last one sends real mouse and key
 * input and pumps the event loop until the effect appears.
 */
#include "app/CAppConfig.h"
#include "app/CResponseApp.h"
#include "reports/CReportsDlg.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/WindowManager.h"
#include "ui/CFormsButton.h"
#include "ui/CPictureCtrl.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>

namespace fs = std::filesystem;

// The dialog on an install folder of its own: the fixture's database, the
// built templates, and an empty reports folder.
class ReportsDlgTest : public ReportsDbTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base class fills the database, InstallForReports closes and
        // copies it and points theApp at the copy, and only then is the dialog built.
        ReportsDbTest::SetUp();
        m_install = InstallForReports(m_dir.Path(), m_db, m_path);
        m_dialog = new CReportsDlg();
    }
    void TearDown() override
    {
        // Destroy() on a top-level window only queues it for deletion; the idle pass carries the
        // deletion out, so no dialog is left over for the next test.
        m_dialog->Destroy();
        wxTheApp->ProcessIdle();
        // theApp is global and outlives the test, so the host type 2 set by InstallForReports is
        // put back to 0.
        theApp.m_hostType = 0;
    }

    // Selects the stored activity `name` in the grid and the report `kind`.
    void Choose(const std::string& name, const std::string& kind)
    {
        // The model counts activities from 0 while ClickActivityRow counts from 1: the activity at
        // index 0 is clicked as row 1.
        const auto& rows = m_dialog->Model().m_activities;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                m_dialog->ClickActivityRow(int(i) + 1);
        const int index = m_dialog->m_reportList->FindString(kind);
        ASSERT_NE(index, wxNOT_FOUND) << kind;
        m_dialog->SelectReport(index);
    }

    // Previews land in this folder. directory_iterator gives no fixed order, so callers check the
    // count and properties that hold for each file, not positions.
    std::vector<fs::path> ReportsFolder() const
    {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(m_install / "User/Reports"))
            files.push_back(e.path());
        return files;
    }

    fs::path m_install;
    // Owned by wxWidgets once created: TearDown releases it through Destroy(), not delete.
    CReportsDlg* m_dialog = nullptr;
};

TEST_F(ReportsDlgTest, QueryStepsFillTheViews)
{
    EXPECT_EQ(m_dialog->GetTitle(), "Reports");
    EXPECT_EQ(m_dialog->m_queryModeCombo->GetCount(), 3u);
    EXPECT_EQ(m_dialog->m_classCombo->GetString(0), "All Classes");
    EXPECT_EQ(m_dialog->m_activityModeCombo->GetCount(), 10u);
    ASSERT_EQ(m_dialog->m_activityGrid->GetItemCount(), 1);
    // The database stores the name and its timestamp as one text, "Quiz 12013-05-06 09:10:11"; the
    // grid shows the two parts in separate columns.
    EXPECT_EQ(m_dialog->m_activityGrid->GetItemText(0, 1), "Quiz 1");
    EXPECT_EQ(m_dialog->m_activityGrid->GetItemText(0, 2), "2013-05-06 09:10:11");
    EXPECT_TRUE(m_dialog->m_activityGrid->IsShown());
    EXPECT_EQ(m_dialog->m_reportList->GetCount(), 5u);
    EXPECT_TRUE(m_dialog->m_generate->IsEnabled());
    EXPECT_EQ(m_dialog->m_previewPicture->GetPicturePath().filename(),
              "Results by question report2007.JPG");

    // By Class, then back: the filters start again with their "All" entries.
    m_dialog->m_queryModeCombo->SetSelection(1);
    // SetSelection() sends no event, so the change event is built by hand and sent from the combo,
    // which runs the handler the dialog has bound to it.
    wxCommandEvent change(wxEVT_CHOICE, CReportsDlg::IDC_QUERY_MODE);
    change.SetInt(1);
    change.SetEventObject(m_dialog->m_queryModeCombo);
    m_dialog->m_queryModeCombo->ProcessWindowEvent(change);
    EXPECT_FALSE(m_dialog->m_activityGrid->IsShown());
    EXPECT_TRUE(m_dialog->m_classTestList->IsShown());
    EXPECT_FALSE(m_dialog->m_activityModeCombo->IsEnabled());
    EXPECT_EQ(m_dialog->m_classTestList->GetItemCount(), 1);
    EXPECT_EQ(m_dialog->m_reportList->GetString(0), "Result by class");
    EXPECT_FALSE(m_dialog->m_generate->IsEnabled());
    m_dialog->SelectFilter(CReportsDlg::IDC_QUERY_MODE, 2);
    EXPECT_EQ(m_dialog->m_classCombo->GetString(0), "7A");
    m_dialog->SelectFilter(CReportsDlg::IDC_SUBJECT, 1); // "Maths", after the built-in subject
    // The fixture puts Cid, Ann and Bob in 7A and Dan in 7B, so 7A gives three rows. Each of the
    // three has one stored mark, so whichever comes first shows one test.
    EXPECT_EQ(m_dialog->m_studentGrid->GetItemCount(), 3);
    m_dialog->ClickStudentRow(1);
    EXPECT_EQ(m_dialog->m_studentTestList->GetItemCount(), 1);
    m_dialog->SelectFilter(CReportsDlg::IDC_QUERY_MODE, 0);
    EXPECT_EQ(m_dialog->m_classCombo->GetString(0), "All Classes");
    EXPECT_EQ(m_dialog->m_activityModeCombo->GetString(0), "All Activity Modes");
    EXPECT_TRUE(m_dialog->m_activityGrid->IsShown());
}

TEST_F(ReportsDlgTest, GenerateWritesTheChosenFileAndPreviewsGetFreshNames)
{
    Choose("Quiz 1", "Results by question report(Graphics)");
    const fs::path out = m_dir.Path() / "report.xlsx";
    // Queued first, because the file is asked for while OnClickGenerate() runs.
    m_ui->fileAnswers.push_back(out.string());
    m_dialog->OnClickGenerate();
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(m_dialog->LastReport(), out.string());
    EXPECT_EQ(m_dialog->m_progress->GetValue(), 100);
    ASSERT_EQ(m_ui->fileRequests.size(), 1u);
    EXPECT_EQ(m_ui->fileRequests[0].wildcard, "MS Excel Files(*.xlsx)|*.xlsx");
    ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
    // The stored title is "Capital of France?2013-05-06 09:10:11"; the report has to drop the
    // timestamp.
    EXPECT_EQ(OpenpyxlCells(out)["By question(Graphics)!A7"], "Capital of France?");

    // Two previews: two workbooks with their own names, no placeholder left.
    Choose("Quiz 1", "Results by question report(No Graphics)");
    m_dialog->OnDblclkReportList();
    m_dialog->OnDblclkReportList();
    const auto files = ReportsFolder();
    ASSERT_EQ(files.size(), 2u);
    for (const auto& f : files)
    {
        EXPECT_EQ(f.extension(), ".xlsx");
        // With start position 0, rfind can match only at the very beginning, so a result of 0
        // means the name starts with "rpt".
        EXPECT_EQ(f.filename().string().rfind("rpt", 0), 0u);
    }
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(ReportsDlgTest, FailuresWriteNothing)
{
    Choose("Quiz 1", "Graphical result by question type");
    const fs::path out = m_dir.Path() / "kept.xlsx";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // dialog looks at the file.
    std::ofstream(out) << "earlier content";

    // Any one of the report templates missing stops every report.
    const fs::path students = m_install / "Systems/module/Results of Students.xltx";
    fs::rename(students, m_dir.Path() / "moved.xltx");
    m_ui->fileAnswers.push_back(out.string());
    m_dialog->OnClickGenerate();
    // The templates are checked before Save As opens. The queued file answer is therefore still
    // unused and serves the next click.
    EXPECT_TRUE(m_ui->fileRequests.empty());
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_NE(m_ui->shown[0].text.find("Results of Students.xltx"), std::string::npos);
    fs::rename(m_dir.Path() / "moved.xltx", students);
    m_ui->shown.clear();

    // A damaged template fails inside the writer: "Error in process", and the
    // chosen file, which the teacher agreed to replace, keeps what it held.
    std::ofstream(m_install / "Systems/module/Results by question report_S.xltx") << "damaged";
    // The chosen file exists, so the question about replacing it comes first and needs a yes; the
    // error is then the second message.
    m_ui->messageAnswers = {wxYES};
    m_dialog->OnClickGenerate();
    ASSERT_EQ(m_ui->shown.size(), 2u);
    EXPECT_NE(m_ui->shown[0].text.find("Do you want to replace it?"), std::string::npos);
    EXPECT_EQ(m_ui->shown[1].text, "Error in process");
    EXPECT_EQ(m_dialog->m_progress->GetValue(), 0);
    std::ifstream in(out);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "earlier content");

    // Save As cancelled: nothing is asked or written.
    m_ui->shown.clear();
    // The single queued file answer was used up by the previous click, so this Save As gets none
    // and counts as cancelled.
    m_dialog->OnClickGenerate();
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_TRUE(ReportsFolder().empty());
}

TEST_F(ReportsDlgTest, EnterInTheReportListWritesTheReport)
{
    Choose("Quiz 1", "Results by question report(No Graphics)");
    const fs::path out = m_dir.Path() / "enter.xlsx";
    m_ui->fileAnswers.push_back(out.string());
    m_dialog->Show();
    m_dialog->m_reportList->SetFocus();
    wxTheApp->ProcessIdle();
    // Focus depends on the desktop the test runs on, so its absence skips the test instead of
    // failing it.
    if (wxWindow::FindFocus() != m_dialog->m_reportList)
        GTEST_SKIP() << "the window manager gives no focus";
    wxKeyEvent enter(wxEVT_CHAR_HOOK);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(m_dialog->m_reportList);
    m_dialog->m_reportList->ProcessWindowEvent(enter);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_TRUE(m_dialog->IsShown()); // Enter writes, it does not close the dialog
}

namespace
{
// Runs the event loop until `done`, for at most a few seconds.
bool PumpUntil(const std::function<bool()>& done)
{
    // 800 rounds with a 5 ms sleep each wait at least 4 seconds. `done` is called again after the
    // loop, so it must be harmless to repeat.
    for (int i = 0; i < 800 && !done(); ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
    return done();
}
} // namespace

// Keys and clicks as the teacher gives them, through the display: Enter on
// a line of the report list asks for the output file as Generate does; a
// double-click writes a preview.
TEST_F(ReportsDlgTest, EnterInTheReportListAsksForTheFileADoubleClickPreviews)
{
    Choose("Quiz 1", "Results by question report(No Graphics)");
    m_dialog->Show();
    ASSERT_TRUE(testing_support::WaitUntilMapped(m_dialog));
    wxListBox* list = m_dialog->m_reportList;
    ASSERT_EQ(list->GetString(1), "Results by question report(No Graphics)");
    // One and a half character heights plus 4 pixels: a height of 16 gives 28, which lies in the
    // second line for line heights from 16 to 28 pixels.
    const wxPoint secondLine = list->ClientToScreen(wxPoint(20, list->GetCharHeight() * 3 / 2 + 4));
    wxUIActionSimulator sim;
    sim.MouseMove(secondLine);
    sim.MouseClick();
    // Simulated input arrives through the display some time later; a key sent before the list has
    // focus would go elsewhere.
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == list; }));
    ASSERT_EQ(list->GetSelection(), 1);

    const fs::path out = m_dir.Path() / "enter.xlsx";
    m_ui->fileAnswers.push_back(out.string());
    sim.Char(WXK_RETURN);
    // Waiting for either outcome ends the wait at once when a preview is written by mistake, and
    // the checks below then tell which of the two happened.
    ASSERT_TRUE(PumpUntil([&] { return !m_ui->fileRequests.empty() || !ReportsFolder().empty(); }));
    EXPECT_EQ(m_ui->fileRequests.size(), 1u);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_TRUE(ReportsFolder().empty()) << "Enter wrote a preview";
    EXPECT_TRUE(m_dialog->IsShown());

    // The pointer still rests on the second line, so the same report is previewed without another
    // move.
    sim.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return !ReportsFolder().empty(); }));
    EXPECT_EQ(m_ui->fileRequests.size(), 1u) << "a double-click asks for no file";
}
