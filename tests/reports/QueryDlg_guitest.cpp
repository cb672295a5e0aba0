/*
 * Drives the query and reports dialogs as a user would and checks both what their lists show and
 * what they write to disk. Events are sent straight to the controls, while m_ui supplies the
 * answers to file prompts and handles modal dialogs through a callback, so those must be set
 * before the click that needs them. Exported workbooks are then read back with openpyxl. The last
 * test skips the dialogs and exports from the preview models directly, then checks the printed
 * form in LibreOffice.
 */
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "reports/CClassQueryPageDlg.h"
#include "reports/CClassResultPreviewDlg.h"
#include "reports/CQueryDlg.h"
#include "reports/CReportsDlg.h"
#include "reports/CResultPreviewModel.h"
#include "reports/CStudentQueryPageDlg.h"
#include "reports/CStudentResultPreviewDlg.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"
#include "ui/CBitmapTabCtrl.h"
#include "ui/CFormsButton.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

namespace fs = std::filesystem;

namespace
{

// Beside the fixture's quiz 100 (7A, 2013-05-06): quizzes 101 and 102 of 7A
// a day and two days later, and a vote (mode 14) that no query lists.
const char* const kMore = R"SQL(
INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (6, 'Unit 2'), (7, 'Unit 3');
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (6, 101, 'Quiz 22013-05-07 10:00:00', 0, '2013-05-07 10:00:00', 11, 1, 1, 0, 2, 0),
  (7, 102, 'Quiz 32013-05-08 10:00:00', 3, '2013-05-08 10:00:00', 12, 1, 1, 0, 2, 0),
  (7, 103, 'Vote2013-06-01 10:00:00', 14, '2013-06-01 10:00:00', 12, 2, 1, 0, 2, 0);
INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, ANS_TIME, GRP_NO) VALUES
  (2, 101, 1, 'A', 4, 7, 0), (2, 101, 2, 'B', 0, 8, 0), (3, 101, 1, 'C', 3, 2, 0),
  (2, 102, 1, 'D', 6, 2, 0), (4, 103, 1, 'A', 0, 1, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES
  (6, 2, 1, 101, 1, 4), (6, 3, 1, 101, 1, 3), (7, 2, 1, 102, 1, 6), (7, 4, 2, 103, 1, 0);
INSERT INTO STAT_CLASS_MARK (ACT_NO, CLASS_NO, TEST_NO, AVG_MARK, FULL_MARK) VALUES
  (101, 1, 11, 3.5, 10), (102, 1, 12, 6, 6), (103, 2, 12, 0, 1);
)SQL";

// Sends the event a user's action on `window` sends.
void Send(wxWindow* window, wxEvent& event)
{
    // The event is handled before this returns, so a test can check the result on the next line.
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

// Ticks the box before sending the event, so a handler that asks the list which rows are checked
// finds the new state.
void CheckRow(wxListCtrl* list, int index)
{
    wxListEvent event(wxEVT_LIST_ITEM_CHECKED, list->GetId());
    event.m_itemIndex = index;
    list->CheckItem(index, true);
    Send(list, event);
}

void ClickButton(wxWindow* parent, int id)
{
    // The cast gives null both for a missing window and for one of another type, so the assertion
    // covers either case.
    auto* button = dynamic_cast<CFormsButton*>(parent->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    button->Click();
}

// Reads the texts of one row across all columns, so that a whole row can be compared at once and a
// column too many or too few fails as well.
std::vector<std::string> Row(wxListCtrl* list, int item)
{
    std::vector<std::string> cells;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        cells.push_back(list->GetItemText(item, c).ToStdString());
    return cells;
}

} // namespace

// Gives each test its own install tree in the temporary directory and points the global theApp at
// that tree and at the test database.
class QueryDlgTest : public ReportsDbTest
{
protected:
    void SetUp() override
    {
        // The base has to set up first, because kMore adds rows to the data of its quiz 100.
        ReportsDbTest::SetUp();
        Exec(kMore);
        m_install = m_dir.Path() / "install";
        // The parent folders must exist before the copies below, as fs::copy creates the target
        // folder itself but not its parents.
        fs::create_directories(m_install / "User/Reports");
        fs::create_directories(m_install / "Systems");
        // Called without options, fs::copy takes the files directly in the folder and leaves out
        // its subfolders.
        fs::copy(testing_support::BinDir() / "Systems/paper_base",
                 m_install / "Systems/paper_base");
        fs::copy(testing_support::BinDir() / "Systems/module", m_install / "Systems/module");
        fs::copy(testing_support::BinDir() / "Systems/Pictures", m_install / "Systems/Pictures");
        // The path is kept as a string that ends in a slash, which fs::path does not add by
        // itself.
        theApp.m_installDir = m_install.string() + "/";
        theApp.m_pDatabase = &m_db;
    }
    void TearDown() override
    {
        // theApp outlives the test but m_db does not, so the pointer is cleared. The idle pass
        // then lets wxWidgets delete windows still waiting for destruction, with no database set
        // for any handler that runs.
        theApp.m_pDatabase = nullptr;
        wxTheApp->ProcessIdle();
    }

    fs::path m_install;
};

// Follows the class page from choosing a class, through narrowing the dates, to exporting the
// checked tests from the preview.
TEST_F(QueryDlgTest, ClassPageListsTestsInTheDateRangeAndExports)
{
    CQueryDlg dialog;
    EXPECT_EQ(dialog.GetTitle(), "Query");
    ASSERT_NE(dialog.m_classPage, nullptr);
    EXPECT_EQ(dialog.m_studentPage, nullptr); // made when first shown
    CClassQueryPageDlg& page = *dialog.m_classPage;
    EXPECT_EQ(page.m_subjectCombo->GetString(0), "All Subject");
    EXPECT_FALSE(page.m_from->IsEnabled());
    EXPECT_FALSE(page.m_preview->IsEnabled());
    // Only classes with quizzes: the vote of class 2 is not one.
    ASSERT_EQ(page.m_grid->GetItemCount(), 1);
    EXPECT_EQ(page.m_grid->GetItemText(0, 1), "7A");

    // The date fields and the Preview button start disabled; selecting the class row is what
    // enables them and fills the test list.
    wxListEvent click(wxEVT_LIST_ITEM_SELECTED, page.m_grid->GetId());
    click.m_itemIndex = 0;
    Send(page.m_grid, click);
    EXPECT_TRUE(page.m_from->IsEnabled());
    // Quizzes 100, 101 and 102 belong to 7A, and with no dates set by the test all three are
    // listed.
    ASSERT_EQ(page.m_testList->GetItemCount(), 3);
    EXPECT_EQ(Row(page.m_testList, 0),
              (std::vector<std::string>{"Unit test 2013-05-06 09:10:11", "6.67", "20"}));
    EXPECT_TRUE(page.m_preview->IsEnabled());

    // From past the latest quiz is put back on its day; To before From on From.
    page.SetFrom("2014-01-01");
    EXPECT_EQ(page.Model().m_from, "2013-05-08");
    EXPECT_EQ(page.m_testList->GetItemCount(), 1);
    // To is moved up to From's day, 2013-05-07, and quiz 101, held at 10:00 that day, is still
    // listed. The range therefore takes in the whole of its last day.
    page.SetFrom("2013-05-07");
    page.SetTo("2013-05-01");
    EXPECT_EQ(page.Model().m_to, "2013-05-07");
    ASSERT_EQ(page.m_testList->GetItemCount(), 1);
    EXPECT_EQ(page.m_testList->GetItemText(0, 0), "Unit 2 2013-05-07 10:00:00");
    page.SetTo("2013-05-08");
    ASSERT_EQ(page.m_testList->GetItemCount(), 2);

    // With the range at 7 to 8 May, rows 0 and 1 are quizzes 101 and 102; quiz 100 has dropped out
    // of the list.
    CheckRow(page.m_testList, 0);
    CheckRow(page.m_testList, 1);
    const fs::path out = m_dir.Path() / "byclass.xlsx";
    m_ui->fileAnswers.push_back(out.string());
    int previews = 0;
    // Runs in place of the modal loop. The cast to a reference throws if a different dialog is
    // shown, and the counter proves that the preview came up once.
    m_ui->onModal = [&](wxDialog& shown)
    {
        auto& preview = dynamic_cast<CClassResultPreviewDlg&>(shown);
        ++previews;
        // Two students in 101, one in 102, numbered through.
        EXPECT_EQ(preview.m_list->GetItemCount(), 3);
        EXPECT_EQ(Row(preview.m_list, 2),
                  (std::vector<std::string>{"3", "7A", "Unit 3", "001", "Ann", "6"}));
        // Exports while the preview is still open; the cancel result afterwards just closes it.
        ClickButton(&preview, CResultPreviewDlg::IDC_EXPORT);
        return wxID_CANCEL;
    };
    ClickButton(&page, CQueryPageDlg::IDC_PREVIEW);
    EXPECT_EQ(previews, 1);
    ASSERT_TRUE(fs::exists(out));
    if (!HasOpenpyxl())
        FAIL() << "python3-openpyxl is needed";
    auto cells = OpenpyxlCells(out);
    EXPECT_EQ(cells["Sheet1!A1"], "No");
    EXPECT_EQ(cells["Sheet1!A2"], "1");
    // The student ID has to reach the sheet as text, or its leading zeros would be lost.
    EXPECT_EQ(cells["Sheet1!D2"], "001");
    EXPECT_EQ(cells["Sheet1!F2"], "4");
    // Row 1 holds the headings, so the third result, from quiz 102, stands in row 4 and nothing
    // may follow in row 5. That check uses count because the [] operator would insert the missing
    // key.
    EXPECT_EQ(cells["Sheet1!C4"], "Unit 3");
    EXPECT_EQ(cells.count("Sheet1!A5"), 0u);
    EXPECT_TRUE(m_ui->shown.empty());
}

// Follows the student page from choosing a class and a student to exporting that student's answers
// in one test.
TEST_F(QueryDlgTest, StudentPageListsTheStudentsTestsAndAnswers)
{
    CQueryDlg dialog;
    // The tab control switches pages.
    wxCommandEvent tab(wxEVT_TAB_SELCHANGE, dialog.m_tabs->GetId());
    tab.SetInt(1);
    Send(dialog.m_tabs, tab);
    ASSERT_NE(dialog.m_studentPage, nullptr);
    CStudentQueryPageDlg& page = *dialog.m_studentPage;
    const int seven = page.m_classCombo->FindString("7A");
    ASSERT_NE(seven, wxNOT_FOUND);
    // In wxWidgets SetSelection changes the choice without sending an event, so the event is sent
    // by hand for the page to react.
    page.m_classCombo->SetSelection(seven);
    wxCommandEvent chosen(wxEVT_CHOICE, CQueryPageDlg::IDC_CLASS);
    chosen.SetInt(seven);
    Send(page.m_classCombo, chosen);
    // Ann, Bob, Cid by student ID.
    ASSERT_EQ(page.m_grid->GetItemCount(), 3);
    EXPECT_EQ(page.m_grid->GetItemText(0, 2), "Ann");
    // The dates have been set to the first and last quiz days of the class.
    EXPECT_EQ(page.Model().m_from, "2013-05-06");
    EXPECT_EQ(page.Model().m_to, "2013-05-08");

    // ClickGrid counts rows from 1, unlike GetItemText: 1 is Ann and 3 is Cid. The click also
    // stores the student's ID in the global quiz session.
    page.ClickGrid(1);
    EXPECT_EQ(g_quizSession.m_queryStudentId, "001");
    ASSERT_EQ(page.m_testList->GetItemCount(), 3);
    EXPECT_EQ(Row(page.m_testList, 1),
              (std::vector<std::string>{"Unit 2 2013-05-07 10:00:00", "4"}));
    page.ClickGrid(3); // Cid answered in quiz 100 only
    EXPECT_EQ(page.m_testList->GetItemCount(), 1);
    page.ClickGrid(1);

    // The subject list empties the tests until a student is clicked again.
    page.m_subjectCombo->SetSelection(0);
    wxCommandEvent subject(wxEVT_CHOICE, CQueryPageDlg::IDC_SUBJECT);
    subject.SetInt(0);
    Send(page.m_subjectCombo, subject);
    EXPECT_EQ(page.m_testList->GetItemCount(), 0);
    EXPECT_FALSE(page.m_preview->IsEnabled());
    // Fills the list again, so that there is a row to check below.
    page.ClickGrid(1);

    // Row 1 is quiz 101, "Unit 2", where Ann answered two questions.
    CheckRow(page.m_testList, 1);
    const fs::path out = m_dir.Path() / "bystudent.xlsx";
    m_ui->fileAnswers.push_back(out.string());
    m_ui->onModal = [&](wxDialog& shown)
    {
        auto& preview = dynamic_cast<CStudentResultPreviewDlg&>(shown);
        // Ann's answers in 101 other than "__", by question.
        EXPECT_EQ(preview.m_list->GetItemCount(), 2);
        // The second row comes from the answer (2, 101, 2, 'B', 0, 8, 0) in kMore: question 2,
        // time 8, answer B, mark 0.
        EXPECT_EQ(Row(preview.m_list, 1),
                  (std::vector<std::string>{"2", "001", "Ann", "Unit 2", "2", "8", "B", "0"}));
        ClickButton(&preview, CResultPreviewDlg::IDC_EXPORT);
        return wxID_CANCEL;
    };
    ClickButton(&page, CQueryPageDlg::IDC_PREVIEW);
    ASSERT_TRUE(fs::exists(out));
    if (!HasOpenpyxl())
        FAIL() << "python3-openpyxl is needed";
    auto cells = OpenpyxlCells(out);
    // Below the headings in row 1, row 2 holds question 1 with its mark of 4, and row 3 holds
    // question 2 with answer B.
    EXPECT_EQ(cells["Sheet1!E3"], "2");
    EXPECT_EQ(cells["Sheet1!G3"], "B");
    EXPECT_EQ(cells["Sheet1!H2"], "4");
}

// Makes one report by class and one by student in the same dialog, the first with the Generate
// button and the second with a double click.
TEST_F(QueryDlgTest, ReportsDialogWritesTheHistoryReports)
{
    // Clears what SetUp prepared, both the tree and the database pointer, before InstallForReports
    // is given the same temporary directory.
    fs::remove_all(m_install);
    theApp.m_pDatabase = nullptr;
    const fs::path install = InstallForReports(m_dir.Path(), m_db, m_path);
    CReportsDlg dialog;
    dialog.SelectFilter(CReportsDlg::IDC_QUERY_MODE, 1);
    ASSERT_GE(dialog.m_classTestList->GetItemCount(), 2);
    CheckRow(dialog.m_classTestList, 0);
    CheckRow(dialog.m_classTestList, 1);
    // Checking tests is not enough to enable Generate; the report kind has to be clicked too.
    EXPECT_FALSE(dialog.m_generate->IsEnabled());
    // A click on the one report kind, already selected, lets Generate on.
    wxMouseEvent up(wxEVT_LEFT_UP);
    Send(dialog.m_reportList, up);
    // Runs the events that were queued during the click, since Send handles just the one it is
    // given.
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(dialog.m_generate->IsEnabled());
    const fs::path byClass = m_dir.Path() / "class.xlsx";
    m_ui->fileAnswers.push_back(byClass.string());
    dialog.m_generate->Click();
    ASSERT_TRUE(fs::exists(byClass));
    EXPECT_EQ(dialog.m_progress->GetValue(), 100);

    // Mode 2 works on the student list, so subject, class and student are chosen in that order
    // before a test can be checked.
    dialog.SelectFilter(CReportsDlg::IDC_QUERY_MODE, 2);
    const int maths = dialog.m_subjectCombo->FindString("Maths");
    ASSERT_NE(maths, wxNOT_FOUND);
    dialog.SelectFilter(CReportsDlg::IDC_SUBJECT, maths);
    dialog.SelectFilter(CReportsDlg::IDC_CLASS, dialog.m_classCombo->FindString("7A"));
    dialog.ClickStudentRow(1);
    ASSERT_GE(dialog.m_studentTestList->GetItemCount(), 2);
    CheckRow(dialog.m_studentTestList, 0);
    dialog.m_reportList->SetSelection(0);
    // A double click on the report kind makes the report without the Generate button; the path is
    // then taken from LastReport.
    wxCommandEvent twice(wxEVT_LISTBOX_DCLICK, CReportsDlg::IDC_REPORT_LIST);
    twice.SetInt(0);
    Send(dialog.m_reportList, twice);
    ASSERT_FALSE(dialog.LastReport().empty());
    if (!HasOpenpyxl())
        FAIL() << "python3-openpyxl is needed";
    // The results come back in the order of the paths given, so index 0 is the class report and
    // index 1 the student report.
    auto books = OpenpyxlCellsOf({byClass, dialog.LastReport()});
    auto& classCells = books[0];
    // Two tests were checked, and the class heading is expected twice in the first row, at A1 and
    // at F1.
    EXPECT_EQ(classCells["Result by class!A1"], "Class:7A");
    EXPECT_EQ(classCells["Result by class!F1"], "Class:7A");
    auto& studentCells = books[1];
    EXPECT_EQ(studentCells["Result by student!A3"], "Student ID: 001");
    EXPECT_EQ(studentCells["Result by student!A10"], "1");
    EXPECT_TRUE(m_ui->shown.empty());
    dialog.Destroy();
}

// Checks that the exported columns are wide enough for their texts once LibreOffice lays the pages
// out.
TEST_F(QueryDlgTest, PreviewExportsOpenInOfficeSuitesWithNothingCut)
{
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    const std::vector<fs::path> books = {m_dir.Path() / "byclass.xlsx",
                                         m_dir.Path() / "bystudent.xlsx"};
    CResultPreviewModel byClass(m_db, CResultPreviewModel::kByClass, {100, 101, 102});
    CResultPreviewModel byStudent(m_db, CResultPreviewModel::kByStudent, {100, 101, 102}, "001");
    // The answers are in the order of the two exports below, so the class report must be exported
    // first to land in books[0].
    m_ui->fileAnswers = {books[0].string(), books[1].string()};
    ASSERT_TRUE(byClass.Export(theApp.GetPaperDir(), theApp.GetReportsDir()));
    ASSERT_TRUE(byStudent.Export(theApp.GetPaperDir(), theApp.GetReportsDir()));

    // One list of texts for each book, in the same order as books: headings, test titles, names
    // and an answer that must appear uncut.
    const std::vector<std::vector<std::string>> expected = {
        {"Class Name", "Unit test", "Unit 2", "Unit 3", "Ann", "Bob"},
        {"Student Name", "Unit test", "Paris", "Unit 3"}};
    ExpectPrintedWhole(books, expected, m_dir);
}
