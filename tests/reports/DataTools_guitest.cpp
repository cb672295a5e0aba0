/*
 * Tests the weighted average, merge and answer sheet match tools, some through their models and
 * some through the dialogs with made-up events. The fixture fills a small database, builds an
 * install folder in a temporary directory and points the app at both. Message boxes, file choosers
 * and modal dialogs are answered by m_ui, so a file name or an onModal hook must be in place
 * before the click that needs it. Results are read back from the models, the screen, the written
 * workbooks and the database.
 */
#include "app/CResponseApp.h"
#include "app/db/CXlsxTableSource.h"
#include "reports/CAnswerSheetMatchDlg.h"
#include "reports/CDataToolsBar.h"
#include "reports/CMergeDlg.h"
#include "reports/CMergePreviewDlg.h"
#include "reports/CWeightedAverageDlg.h"
#include "reports/CWorkbookTemplates.h"
#include "reports/DbRows.h"
#include "tests/reports/AnswerSheetFixture.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/WindowManager.h"
#include "ui/CDatePicker.h"
#include "ui/CFormsButton.h"
#include "ui/CRenameListCtrl.h"

#include <wx/app.h>
#include <wx/calctrl.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/generic/calctrlg.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace
{

// Class 7A has the fixture's quiz 100 and a second quiz 101; Ann scored 80
// and 90, Bob 10 and 10, Cid nothing in 101.
const char* const kSecondTest = R"SQL(
UPDATE TEST_MARK SET MARK=80 WHERE STUDENT_NO=2 AND ACT_NO=100;
UPDATE TEST_MARK SET MARK=10 WHERE STUDENT_NO=3 AND ACT_NO=100;
UPDATE TEST_MARK SET MARK=30 WHERE STUDENT_NO=1 AND ACT_NO=100;
INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (6, 'Unit 2');
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (6, 101, 'Quiz 22013-05-07 10:00:00', 3, '2013-05-07 10:00:00', 11, 1, 1, 0, 2, 0),
  (6, 102, 'Vote2013-05-08 10:00:00', 14, '2013-05-08 10:00:00', 11, 1, 1, 0, 2, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES
  (6, 2, 1, 101, 1, 90), (6, 3, 1, 101, 1, 10);
)SQL";

} // namespace

// Adds quiz 101 and a vote to the base fixture's data and gives the app an install folder of its
// own. The app holds plain pointers into this object, so TearDown has to take the database away
// from it.
class DataToolsTest : public ReportsDbTest
{
protected:
    void SetUp() override
    {
        ReportsDbTest::SetUp();
        Exec(kSecondTest);
        m_install = m_dir.Path() / "install";
        fs::create_directories(m_install / "User/Reports");
        fs::create_directories(m_install / "Systems");
        // The templates are copied because a test may overwrite one. The copy creates paper_base
        // itself but needs the Systems folder above it to exist.
        fs::copy(testing_support::BinDir() / "Systems/paper_base",
                 m_install / "Systems/paper_base");
        theApp.m_installDir = m_install.string() + "/";
        theApp.m_pDatabase = &m_db;
        CAppConfig::WriteString("DocumentOpener", "true");
    }
    void TearDown() override
    {
        theApp.m_pDatabase = nullptr;
        // A top-level window is not deleted by Destroy() at once but at the next idle time, so
        // this disposes of the frames the tests have left.
        wxTheApp->ProcessIdle();
    }

    // Clicks the merge dialog's test grid on data row `row` (from 0).
    static void ClickTest(CMergeDlg& dialog, int row)
    {
        // Grid rows count from 0 here, while SelectTest counts the header as 0, so a click on row
        // 0 is SelectTest(1).
        wxGridEvent click(CMergeDlg::IDC_TESTS, wxEVT_GRID_CELL_LEFT_CLICK, dialog.m_testGrid, row,
                          0);
        dialog.m_testGrid->ProcessWindowEvent(click);
    }

    // Types `text` into the weight cell of `row` as a user does.
    static void TypeWeight(CWeightedAverageDlg& dialog, int row, const std::string& text)
    {
        wxGrid* grid = dialog.m_grid;
        // The cursor goes first because the grid opens its editor on the current cell.
        grid->SetGridCursor(row, CWeightedAverageDlg::kWeightColumn);
        grid->EnableCellEditControl();
        // GetCellEditor hands out a counted reference, which the smart pointer gives back when the
        // function ends.
        const wxGridCellEditorPtr editor(
            grid->GetCellEditor(row, CWeightedAverageDlg::kWeightColumn));
        auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // with the old weight.
        ASSERT_NE(edit, nullptr);
        edit->SetValue(text);
        // Saving sends the grid's change events, through which the dialog gets the text. Hiding
        // the editor alone would lose it.
        grid->SaveEditControlValue();
        grid->HideCellEditControl();
    }

    // Chooses class 7A in the weight dialog as the teacher does.
    static void PickClass7A(CWeightedAverageDlg& dialog)
    {
        const int seven = dialog.m_classCombo->FindString("7A");
        ASSERT_NE(seven, wxNOT_FOUND);
        // SetSelection sends no event, so the choice event is made by hand to let the dialog load
        // the tests of the class.
        dialog.m_classCombo->SetSelection(seven);
        wxCommandEvent pick(wxEVT_CHOICE, CWeightedAverageDlg::IDC_CLASS);
        pick.SetInt(seven);
        pick.SetEventObject(dialog.m_classCombo);
        dialog.m_classCombo->ProcessWindowEvent(pick);
    }
    // Once `dialog` is on the screen with `grid` drawn afresh.
    static bool Drawn(wxDialog& dialog, wxGrid* grid)
    {
        // Pixels can be read only from a window that is really on the screen, so a dialog that
        // never gets there ends the check.
        if (!testing_support::WaitUntilMapped(&dialog))
            return false;
        grid->Refresh();
        grid->Update();
        wxTheApp->ProcessIdle();
        return true;
    }
    // The colour on the screen just inside `rect` of `window`.
    static long ShownAt(wxWindow* window, const wxRect& rect)
    {
        // Three pixels in from the corner keeps clear of the grid lines. The colour comes back
        // with red on top, so wxColour(144, 163, 228) reads 0x90A3E4.
        return testing_support::ShownColourAt(
            window->ClientToScreen(rect.GetPosition() + wxPoint(3, 3)));
    }

    fs::path m_install;
};

TEST_F(DataToolsTest, WeightsAddUpAndTotalsAreExported)
{
    CWeightedAverageDlg dialog;
    PickClass7A(dialog);
    // The two quizzes; the vote is no test.
    ASSERT_EQ(dialog.m_grid->GetNumberRows(), 2);
    EXPECT_EQ(dialog.m_grid->GetCellValue(0, 0), "Quiz 1");
    // The header of the weight column carries the running sum, with one decimal, and starts from
    // nothing.
    EXPECT_EQ(dialog.m_grid->GetColLabelValue(2), "Weight(0.0%)");
    EXPECT_TRUE(dialog.m_export->IsEnabled());

    TypeWeight(dialog, 0, "150"); // more than 100 is 100
    EXPECT_EQ(dialog.m_grid->GetCellValue(0, 2), "100");
    TypeWeight(dialog, 0, "30");
    TypeWeight(dialog, 1, "50");
    EXPECT_EQ(dialog.m_grid->GetColLabelValue(2), "Weight(80.0%)");
    // 30 and 50 make 80, so the export is refused with a message.
    dialog.m_export->Click();
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "The sum of weight must be 100.");

    // 30 and 70 make 100, and the same button now goes on to ask for a file.
    TypeWeight(dialog, 1, "70");
    const fs::path out = m_dir.Path() / "weights.xlsx";
    m_ui->fileAnswers.push_back(out.string());
    dialog.m_export->Click();
    ASSERT_TRUE(fs::exists(out));
    // Ann 24 + 63, Bob 3 + 7, Cid 9 + none.
    EXPECT_EQ(dialog.Model().m_studentTotals, (std::vector<int>{87, 10, 9}));
    if (!HasOpenpyxl())
        FAIL() << testing_support::kNoOpenpyxl;
    auto cells = OpenpyxlCells(out);
    // Row 1 is the header and the students follow from row 2, so Cid, the third, is on row 4. The
    // ID keeps its leading zeros, which a number would lose.
    EXPECT_EQ(cells["Sheet1!B2"], "001");
    EXPECT_EQ(cells["Sheet1!D2"], "87");
    EXPECT_EQ(cells["Sheet1!C4"], "Cid");
    // Exported: closing asks nothing.
    m_ui->shown.clear();
    // OnClose returns true when the dialog may close. The list was emptied first because it still
    // held the message about the sum.
    EXPECT_TRUE(dialog.OnClose());
    EXPECT_TRUE(m_ui->shown.empty());
}

// The weight grid as the screen shows it: the header, the "No" column and
// the corner on 0xE4A390 (red 144, green 163, blue 228), the even rows
// shaded with it, the odd ones on the dialog's colour.
TEST_F(DataToolsTest, WeightGridColours)
{
    CWeightedAverageDlg dialog;
    PickClass7A(dialog);
    wxGrid* grid = dialog.m_grid;
    ASSERT_EQ(grid->GetNumberRows(), 2);
    const wxColour shaded(144, 163, 228);
    // Rows count from 0 here, so row 1 is the second, shaded one, and row 0 has the dialog's
    // colour.
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 0), shaded);
    EXPECT_EQ(grid->GetCellBackgroundColour(0, 0), wxColour(192, 192, 255));

    dialog.Show();
    // The attributes above say what the cells should be. The labels are painted in windows of
    // their own, so their colours are read from the screen.
    ASSERT_TRUE(Drawn(dialog, grid));
    const wxRect nameCell = grid->CellToRect(0, 0);
    // The header lies in another window but shares its x positions with the cells, so the column's
    // place is taken from its first cell.
    const wxRect header(nameCell.x, 0, nameCell.width, grid->GetColLabelSize());
    EXPECT_EQ(ShownAt(grid->GetGridColLabelWindow(), header), 0x90A3E4) << "a header cell";
    EXPECT_EQ(ShownAt(grid->GetGridCornerLabelWindow(), wxRect(0, 0, 4, 4)), 0x90A3E4)
        << "the \"No\" header";
    for (int row = 0; row < 2; ++row)
    {
        const wxRect cell = grid->CellToRect(row, 0);
        // In the same way the "No" label shares its y position and height with the row beside it.
        const wxRect number(0, cell.y, grid->GetRowLabelSize(), cell.height);
        EXPECT_EQ(ShownAt(grid->GetGridRowLabelWindow(), number), 0x90A3E4) << "No " << row + 1;
        EXPECT_EQ(ShownAt(grid->GetGridWindow(), cell), row == 0 ? 0xC0C0FF : 0x90A3E4)
            << "row " << row + 1;
    }
    // Below the last test the "No" column has ended.
    const wxRect last = grid->CellToRect(1, 0);
    // The rectangle starts 4 pixels under the last row and ShownAt goes 3 further in, which is
    // well past the line that closes the row.
    const wxRect below(0, last.GetBottom() + 4, grid->GetRowLabelSize(), 8);
    EXPECT_EQ(ShownAt(grid->GetGridRowLabelWindow(), below), 0xC0C0FF);
    dialog.Hide();
}

TEST_F(DataToolsTest, DecimalWeightsAndClosingUnexported)
{
    // The model is used without its dialog here, so the weights go in by CommitWeight and the
    // totals are read directly.
    CWeightedAverageModel model(m_db);
    ASSERT_TRUE(model.OnInitDialog());
    model.OnSelchangeClass(int(std::find(model.m_classes.begin(), model.m_classes.end(), "7A") -
                               model.m_classes.begin()));
    ASSERT_EQ(model.m_tests.size(), 2u);
    struct Case
    {
        const char* first;
        const char* second;
        std::vector<int> totals; // Ann (80, 90), Bob (10, 10), Cid (30, -)
    };
    // Each weighted mark loses its decimals before the marks are added. With 33.3 and 66.7, Bob's
    // 3.33 and 6.67 become 3 and 6, which gives 9 and not 10. With 2.5, Cid's 0.75 becomes 0.
    for (const Case& c : {Case{"33.3", "66.7", {86, 9, 9}}, Case{"2.5", "97.5", {89, 9, 0}},
                          Case{"100", "0", {80, 10, 30}}})
    {
        model.CommitWeight(0, c.first);
        model.CommitWeight(1, c.second);
        // Decimal weights such as 33.3 have no exact binary form, so the sum is compared with a
        // tolerance.
        EXPECT_NEAR(model.SumWeights(), 100, 1e-9);
        // Cid counts as a third student although he has no mark in the second quiz, and that quiz
        // then adds nothing to his total.
        EXPECT_EQ(model.ComputeTotals().size(), 3u);
        EXPECT_EQ(model.m_studentTotals, c.totals) << c.first;
    }
    // Characters that are no part of a number are dropped first, which leaves 12.557, and then the
    // decimals are cut to two without rounding.
    EXPECT_EQ(CWeightedAverageModel::LimitWeight("1a2.55x7"), "12.55");
    // These weights have not been exported, so closing would ask.
    EXPECT_TRUE(model.AsksOnClose());
}

TEST_F(DataToolsTest, WeightExportOffersWorkbooksAndSaysWhatWentWrong)
{
    CWeightedAverageModel model(m_db);
    ASSERT_TRUE(model.OnInitDialog());
    model.OnSelchangeClass(int(std::find(model.m_classes.begin(), model.m_classes.end(), "7A") -
                               model.m_classes.begin()));
    model.CommitWeight(0, "30");
    model.CommitWeight(1, "70");
    // A template that opens but holds no workbook: the engine says so.
    const fs::path paper = m_install / "Systems/paper_base";
    const fs::path weightTemplate =
        paper / CWorkbookTemplates::FileName(CWorkbookTemplates::kWeight);
    // The file stays in its place, so finding it succeeds and only reading it as a workbook fails.
    // This spoils the copy in the test's install folder.
    std::ofstream(weightTemplate, std::ios::trunc) << "not a workbook";
    const fs::path out = m_dir.Path() / "weights.xlsx";
    m_ui->fileAnswers.push_back(out.string());
    // The weights add up to 100, so the export gets past that check and asks for a file before the
    // template lets it down.
    EXPECT_FALSE(model.OnClickExport(paper.string() + "/", theApp.GetReportsDir()));
    ASSERT_EQ(m_ui->fileRequests.size(), 1u);
    EXPECT_EQ(m_ui->fileRequests[0].wildcard, "save files(*.xlsx)|*.xlsx");
    EXPECT_TRUE(m_ui->fileRequests[0].save);
    ASSERT_EQ(m_ui->shown.size(), 1u);
    // The message has to name the template, so that the user knows which file to replace.
    EXPECT_NE(m_ui->shown[0].text.find(weightTemplate.filename().string()), std::string::npos)
        << m_ui->shown[0].text;
    // A failed export must not leave a file that looks like a result.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(model.AsksOnClose()) << "still to be exported";

    // Whatever else fails has no description of its own.
    m_ui->shown.clear();
    CWeightedAverageModel::TellExportFailure(std::runtime_error("bad_alloc"));
    EXPECT_EQ(m_ui->TakeTexts(), std::vector<std::string>{"Export failed!"});
}

TEST_F(DataToolsTest, AssignWeightOpensTheDialog)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    auto* page = new CDataToolsBar(frame);
    // The page asks for a login before this tool, so the flag is set to go straight to it.
    theApp.SetAdminLoggedIn(true);
    bool opened = false;
    // The hook is called in place of the modal loop and its return value ends the dialog. The
    // dialog can be looked at only in here.
    m_ui->onModal = [&](wxDialog& shown)
    {
        auto* dialog = dynamic_cast<CWeightedAverageDlg*>(&shown);
        // Another kind of dialog makes the cast null and leaves opened false, so the test fails
        // without a crash.
        opened = dialog && dialog->m_classCombo->GetCount() > 0;
        return wxID_CANCEL;
    };
    page->OnClickAssignWeight();
    EXPECT_TRUE(opened);
    // The flag belongs to the app, not to this test, and would otherwise let the next one past the
    // login.
    theApp.SetAdminLoggedIn(false);
    frame->Destroy();
}

TEST_F(DataToolsTest, GradingOpensTheAnswerSheetMatch)
{
    fs::create_directories(m_install / "Systems/Database");
    // The database is closed before its file is copied, so that the copy has everything that was
    // written.
    m_db.Close();
    // Grading works on the database file in the install folder and not on the app's open one, so
    // the data must be there before the click.
    fs::copy_file(m_path, m_install / "Systems/Database/data470.db");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    auto* page = new CDataToolsBar(frame);
    theApp.SetAdminLoggedIn(true);
    int classes = 0;
    m_ui->onModal = [&](wxDialog& shown)
    {
        // The count stays 0 when some other dialog comes up, and the check after the click then
        // fails.
        if (auto* dialog = dynamic_cast<CAnswerSheetMatchDlg*>(&shown))
            classes = int(dialog->m_cbClass->GetCount());
        return wxID_CANCEL;
    };
    page->OnClickGrading();
    EXPECT_GE(classes, 3); // "All Classes", then the classes
    theApp.SetAdminLoggedIn(false);
    frame->Destroy();
}

TEST_F(DataToolsTest, MergeTestGridColours)
{
    CMergeDlg dialog;
    wxGrid* grid = dialog.m_testGrid;
    ASSERT_EQ(grid->GetNumberRows(), 2);
    // Cell colour 0xE4A390 (red 144, green 163, blue 228), as a COLORREF.
    const wxColour cell(144, 163, 228), grey(128, 128, 128);
    // Gives the colours row by row, number before name, so the four entries are number 1, name 1,
    // number 2 and name 2.
    auto backs = [grid]
    {
        std::vector<wxColour> colours;
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            for (int c = 0; c < 2; ++c)
                colours.push_back(grid->GetCellBackgroundColour(r, c));
        return colours;
    };
    EXPECT_EQ(grid->GetLabelBackgroundColour(), cell);
    EXPECT_EQ(grid->GetDefaultCellBackgroundColour(), wxColour(192, 192, 255));
    // The number column on the cell colour; the names white on row 1,
    // on the cell colour on row 2.
    EXPECT_EQ(backs(), (std::vector<wxColour>{cell, *wxWHITE, cell, cell}));
    // The chosen row turns grey in both columns with white text, and the other row keeps its
    // stripe.
    ClickTest(dialog, 1);
    EXPECT_EQ(backs(), (std::vector<wxColour>{cell, *wxWHITE, grey, grey}));
    EXPECT_EQ(grid->GetCellTextColour(1, 1), *wxWHITE);
    EXPECT_EQ(grid->GetCellTextColour(0, 1), *wxBLACK);
    // Moving the choice must also give the row left behind its own colours again, here the second
    // one.
    ClickTest(dialog, 0);
    EXPECT_EQ(backs(), (std::vector<wxColour>{grey, grey, cell, cell}));
    // The header row chooses nothing.
    wxGridEvent header(CMergeDlg::IDC_TESTS, wxEVT_GRID_LABEL_LEFT_CLICK, grid, -1, 0);
    // A click on the header has row -1. It takes back the choice, so the stripes return and the
    // class list is emptied.
    grid->ProcessWindowEvent(header);
    EXPECT_EQ(backs(), (std::vector<wxColour>{cell, *wxWHITE, cell, cell}));
    EXPECT_EQ(dialog.m_classList->GetCount(), 0u);

    // As the screen shows them: the header and a striped row.
    dialog.Show();
    // The header click above cleared the choice, so row 1 is chosen again to have a grey row on
    // the screen.
    ClickTest(dialog, 1);
    ASSERT_TRUE(Drawn(dialog, grid));
    wxWindow* cells = grid->GetGridWindow();
    const wxRect nameCell = grid->CellToRect(0, 1);
    const wxRect labelRect(nameCell.x, 0, nameCell.width, grid->GetColLabelSize());
    EXPECT_EQ(ShownAt(grid->GetGridColLabelWindow(), labelRect), 0x90A3E4);
    EXPECT_EQ(ShownAt(cells, grid->CellToRect(0, 1)), 0xFFFFFF);
    EXPECT_EQ(ShownAt(cells, grid->CellToRect(0, 0)), 0x90A3E4);
    EXPECT_EQ(ShownAt(cells, grid->CellToRect(1, 1)), 0x808080);
    dialog.Hide();
}

// The date pickers show month-day-year with dashes, whatever the locale,
// and a day chosen in the calendar or stepped with the arrow keys narrows
// the merge to it.
TEST_F(DataToolsTest, MergeDatesShowMonthDayYear)
{
    CMergeDlg dialog;
    CDatePicker* from = dialog.m_dateFrom;
    CDatePicker* to = dialog.m_dateTo;
    // The model keeps its dates as year-month-day while the picker shows them month first, so both
    // forms are checked after each step.
    ASSERT_EQ(dialog.Model().m_from, "2013-05-06");
    EXPECT_EQ(from->GetValue(), "05-06-2013");
    const std::string last = dialog.Model().m_to; // "yyyy-MM-dd"
    // The length is checked first because substr throws when it starts beyond the end of the text.
    ASSERT_EQ(last.size(), 10u);
    // The last day is not fixed by this test, so the expected text is made from the model's own:
    // "2013-05-08" would become "05-08-2013".
    EXPECT_EQ(to->GetValue(),
              last.substr(5, 2) + "-" + last.substr(8, 2) + "-" + last.substr(0, 4));
    EXPECT_TRUE(from->IsEnabled());

    // A click on the 7th in the drop-down calendar.
    dialog.Show();
    ASSERT_TRUE(testing_support::WaitUntilMapped(&dialog));
    from->Popup();
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(from->IsPopupShown());
    // The search below needs the generic calendar, which tells what lies at a point. With any
    // other control the cast is null and the test stops.
    auto* calendar = dynamic_cast<wxGenericCalendarCtrl*>(from->GetPopupControl()->GetControl());
    ASSERT_NE(calendar, nullptr);
    // Brings the calendar to the picker's month, May 2013, so that the 7th is on the page.
    calendar->SetDate(from->GetDate());
    const wxDateTime seventh(7, wxDateTime::May, 2013);
    wxPoint at(-1, -1);
    const wxSize size = calendar->GetClientSize();
    // Where a day is drawn depends on the font, so the calendar is searched in steps of 2 pixels.
    // Both loops end at the first point that is the 7th, and x stays -1 if none is found.
    for (int y = 0; y < size.y && at.x < 0; y += 2)
        for (int x = 0; x < size.x && at.x < 0; x += 2)
        {
            wxDateTime day;
            if (calendar->HitTest(wxPoint(x, y), &day) == wxCAL_HITTEST_DAY && day == seventh)
                at = wxPoint(x, y);
        }
    ASSERT_GE(at.x, 0) << "the 7th is on the calendar's page";
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(at);
    click.SetEventObject(calendar);
    calendar->ProcessWindowEvent(click);
    EXPECT_EQ(from->GetValue(), "05-07-2013");
    EXPECT_EQ(dialog.Model().m_from, "2013-05-07");
    EXPECT_FALSE(from->IsPopupShown()) << "the choice closes the calendar";

    // Down on the closed field: a day back.
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    down.SetEventObject(from);
    from->ProcessWindowEvent(down);
    EXPECT_EQ(from->GetValue(), "05-06-2013");
    EXPECT_EQ(dialog.Model().m_from, "2013-05-06");
    dialog.Hide();
}

TEST_F(DataToolsTest, MergeTwoClassesPreviewAndExport)
{
    // Class 7B ran the same paper (test 5) two days later: Dan scored 7.
    Exec(R"SQL(
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (5, 120, 'Quiz 12013-05-09 09:00:00', 0, '2013-05-09 09:00:00', 10, 2, 1, 0, 2, 0);
INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) VALUES (4, 120, 1, 'B', 7, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES (5, 4, 2, 120, 1, 7);
INSERT INTO STAT_CLASS_MARK (ACT_NO, CLASS_NO, TEST_NO, AVG_MARK, FULL_MARK) VALUES (120, 2, 10, 7, 7);
)SQL");
    // The dialog reads the tests when it is made, so the run of 7B has to be in the database by
    // now.
    CMergeDlg dialog;
    EXPECT_EQ(dialog.m_subjectCombo->GetString(0), "All Subjects");
    EXPECT_FALSE(dialog.m_merge->IsEnabled());
    ASSERT_GE(dialog.m_testGrid->GetNumberRows(), 1);
    // Column 0 holds the test number. Both classes ran test 5, so their runs share one row, and
    // choosing it lists both classes.
    EXPECT_EQ(dialog.m_testGrid->GetCellValue(0, 0), "5");
    ClickTest(dialog, 0);
    ASSERT_EQ(dialog.m_classList->GetCount(), 2u);
    EXPECT_TRUE(dialog.m_merge->IsEnabled());

    dialog.m_merge->Click(); // nothing checked
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "Please select the classes which you want to merge.");
    dialog.m_classList->Check(0);
    dialog.m_classList->Check(1);
    const fs::path preview = m_dir.Path() / "preview.xlsx";
    // The preview opens and exports inside the click on Merge, so its file name must be queued
    // before that click.
    m_ui->fileAnswers.push_back(preview.string());
    int rows = -1;
    std::string total;
    // The values are copied out here because the preview is gone once Merge returns. The export is
    // clicked from inside for the same reason.
    m_ui->onModal = [&](wxDialog& shown)
    {
        // Casting to a reference throws if any other dialog comes up, so the wrong window cannot
        // pass unnoticed.
        auto& dlg = dynamic_cast<CMergePreviewDlg&>(shown);
        rows = dlg.m_previewList->GetItemCount();
        total = dlg.m_totalScore->GetValue().ToStdString();
        dynamic_cast<CFormsButton*>(dlg.FindWindow(CMergePreviewDlg::IDC_EXPORT))->Click();
        return wxID_CANCEL;
    };
    dialog.m_merge->Click();
    EXPECT_EQ(rows, 4); // three of 7A, one of 7B
    // 20 for 7A and 7 for 7B. The totals come from the class statistics and not from TEST_MARK,
    // where 7A now has 80, 10 and 30.
    EXPECT_EQ(total, "27");
    ASSERT_EQ(dialog.m_resultList->GetItemCount(), 1);
    // 27 points over 4 answering students.
    EXPECT_EQ(dialog.m_resultList->GetItemText(0, 0), "7A,7B,");
    EXPECT_EQ(dialog.m_resultList->GetItemText(0, 2), "4");
    EXPECT_EQ(dialog.m_resultList->GetItemText(0, 3), "6.75");

    const fs::path merged = m_dir.Path() / "merged.xlsx";
    m_ui->fileAnswers.push_back(merged.string());
    dialog.m_export->Click();
    if (!HasOpenpyxl())
        FAIL() << testing_support::kNoOpenpyxl;
    // The books come back in the order asked for, the merged results first and the preview second.
    auto books = OpenpyxlCellsOf({merged, preview});
    auto& cells = books[0];
    EXPECT_EQ(cells["Sheet1!B2"], "7A,7B,");
    EXPECT_EQ(cells["Sheet1!E2"], "6.75");
    // cells is a reference to books[0], so this assignment overwrites the merged book. Its checks
    // have to come before this line.
    cells = books[1];
    EXPECT_EQ(cells["Sheet1!D2"], "Testing ---> Normal Quiz");
    // Under the header, rows 2 to 4 are the students of 7A, so row 5 is Dan of 7B with his 7
    // points.
    EXPECT_EQ(cells["Sheet1!E5"], "7B");
    EXPECT_EQ(cells["Sheet1!H5"], "7");
}

TEST_F(DataToolsTest, MergedRowsMergeAgain)
{
    CMergeModel model(m_db);
    // The fields are class names, titles, students, average and whether the row is checked. The
    // third row is unchecked and must stay out of the merge.
    model.m_results = {{"A,", "T1", "10", "30.00", true},
                       {"B,", "T2", "20", "27.00", true},
                       {"C,", "T3", "0", "0.00", false}};
    ASSERT_TRUE(model.OnClickMergeResults());
    const auto& row = model.m_results.back();
    // The averages are weighted by students: 10 times 30 and 20 times 27 make 840, which over 30
    // students is 28.00. The plain mean would be 28.50.
    EXPECT_EQ(row.names + "|" + row.titles + "|" + row.students + "|" + row.average,
              "A,B,|T1,T2|30|28.00");
    // No student to divide by.
    model.m_results = {{"Z,", "T", "0", "0.00", true}};
    ASSERT_TRUE(model.OnClickMergeResults());
    EXPECT_EQ(model.m_results.back().average, "0.00");
}

TEST_F(DataToolsTest, MergeOfTwoClassesByTheirTotals)
{
    // ClassA (total 280, 10 students) and ClassB (250, 12) ran paper 5, and
    // ClassC ran it without class statistics.
    std::string sql = "INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (3, 'ClassA'), "
                      "(4, 'ClassB'), (5, 'ClassC');"
                      "INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, "
                      "TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES "
                      "(5, 130, 'Quiz 12013-05-10 09:00:00', 0, '2013-05-10 09:00:00', 10, 3, 1, "
                      "0, 2, 0), (5, 131, 'Quiz 12013-05-10 10:00:00', 0, '2013-05-10 10:00:00', "
                      "10, 5, 1, 0, 2, 0), (5, 132, 'Quiz 12013-05-10 11:00:00', 0, "
                      "'2013-05-10 11:00:00', 10, 4, 1, 0, 2, 0);"
                      "INSERT INTO STAT_CLASS_MARK (ACT_NO, CLASS_NO, TEST_NO, AVG_MARK, "
                      "FULL_MARK) VALUES (130, 3, 10, 28, 280), (132, 4, 10, 20.83, 250);";
    // Students 200 to 209 answer in run 130 of ClassA and 210 to 221 in run 132 of ClassB. Run 131
    // of ClassC gets no answers.
    for (int s = 0; s < 22; ++s)
    {
        const std::string no = std::to_string(200 + s);
        const std::string act = s < 10 ? "130" : "132";
        sql += "INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES (" + no + ", 'S" +
               no + "', 'Student " + no + "');";
        // Two answers each: students are counted once.
        sql +=
            "INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) VALUES (" +
            no + ", " + act + ", 1, 'B', 5, 0), (" + no + ", " + act + ", 2, 'A', 5, 0);";
    }
    Exec(sql);

    CMergeModel model(m_db);
    model.OnInitDialog();
    // Paper 5's four runs show as one row, beside paper 6.
    ASSERT_EQ(model.m_testRows.size(), 2u);
    model.SelectTest(0); // the header row chooses nothing
    EXPECT_TRUE(model.m_classRows.empty());
    EXPECT_FALSE(model.m_mergeEnabled);
    // The order of the two papers is not taken for granted. SelectTest counts from 1 because 0 is
    // the header.
    const int paper5 = model.m_testRows[0].testNo == 5 ? 1 : 2;
    model.SelectTest(paper5);
    std::vector<std::string> classes;
    for (const auto& row : model.m_classRows)
        classes.push_back(row.name);
    // Sorted so that the comparison does not depend on the order in which the classes are listed.
    std::sort(classes.begin(), classes.end());
    ASSERT_EQ(classes, (std::vector<std::string>{"7A", "ClassA", "ClassB", "ClassC"}));
    EXPECT_TRUE(model.m_mergeEnabled);
    // Checks the named classes and unchecks the others, so nothing is left over from the step
    // before.
    const auto check = [&](std::vector<std::string> names)
    {
        // In list order: ClassA, ClassC, ClassB as the runs were saved.
        for (auto& row : model.m_classRows)
            row.checked = std::find(names.begin(), names.end(), row.name) != names.end();
    };

    check({"ClassA", "ClassB"});
    ASSERT_TRUE(model.OnClickMerge());
    const auto& merged = model.m_results.back();
    // 280 and 250 make 530, which over 10 and 12 students is 24.09. The mean of the two class
    // averages would be 24.42.
    EXPECT_EQ(merged.names + "|" + merged.titles + "|" + merged.students + "|" + merged.average,
              "ClassA,ClassB,|Unit test|22|24.09");
    EXPECT_EQ(model.PreviewTotal(), 530);
    // The preview's total stops at a class without statistics.
    check({"ClassA", "ClassB", "ClassC"});
    // ClassC stands between the two others in the list, so the 250 of ClassB is never reached and
    // 280 is all that is added.
    EXPECT_EQ(model.PreviewTotal(), 280);
    // Nobody answered in ClassC: "0.00", not a division by zero.
    check({"ClassC"});
    ASSERT_TRUE(model.OnClickMerge());
    EXPECT_EQ(model.m_results.back().students + "|" + model.m_results.back().average, "0|0.00");
}

TEST_F(DataToolsTest, RenamedAndDeletedResultRowsInTheExport)
{
    CMergeDlg dialog;
    dialog.SelectTest(1);
    ASSERT_GE(dialog.m_classList->GetCount(), 1u);
    dialog.m_classList->Check(0);
    // Merge opens the preview as a modal dialog, so the hook that closes it must be set before the
    // first call.
    m_ui->onModal = [](wxDialog&) { return wxID_CANCEL; }; // the preview
    // The same merge three times gives three rows that are alike, so afterwards only the new name
    // and the number tell them apart.
    dialog.OnClickMerge();
    dialog.OnClickMerge();
    dialog.OnClickMerge();
    ASSERT_EQ(dialog.m_resultList->GetItemCount(), 3);

    // Row 1 renamed in place, row 2 deleted from the list's menu.
    wxListEvent edited(wxEVT_LIST_END_LABEL_EDIT, CMergeDlg::IDC_RESULTS);
    // An event made by hand carries no row or text of its own, and the dialog needs both to rename
    // the right result.
    edited.m_itemIndex = 0;
    edited.m_item.SetText("Both sevens,");
    edited.SetEventObject(dialog.m_resultList);
    dialog.m_resultList->ProcessWindowEvent(edited);
    // The event comes before the list changes its label, and the real control would do that itself
    // afterwards. Here the test has to.
    dialog.m_resultList->SetItemText(0, "Both sevens,");
    // The menu command names no row, so the row to delete is marked as selected and focused
    // beforehand.
    dialog.m_resultList->SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    wxCommandEvent remove(wxEVT_MENU, CRenameListCtrl::ID_DELETE_ROW);
    remove.SetEventObject(dialog.m_resultList);
    dialog.m_resultList->ProcessWindowEvent(remove);
    ASSERT_EQ(dialog.m_resultList->GetItemCount(), 2);
    // The export writes from the model, so the row must be gone there and not just from the list.
    ASSERT_EQ(dialog.Model().m_results.size(), 2u);

    const fs::path out = m_dir.Path() / "renamed.xlsx";
    m_ui->fileAnswers.push_back(out.string());
    dialog.m_export->Click();
    ASSERT_TRUE(fs::exists(out));
    if (!HasOpenpyxl())
        FAIL() << testing_support::kNoOpenpyxl;
    auto cells = OpenpyxlCells(out);
    EXPECT_EQ(cells["Sheet1!B2"], "Both sevens,");
    // The last row was the third result and is now numbered 2, so the numbers follow the rows that
    // are left.
    EXPECT_EQ(cells["Sheet1!A3"], "2");
    // Looked up with count because the square brackets would add the missing cell to the map.
    EXPECT_EQ(cells.count("Sheet1!A4"), 0u);
}

TEST_F(DataToolsTest, WeightsMustAddUpToAHundred)
{
    // With quizzes 100 and 101 this makes four tests for 7A, and the vote is still left out.
    Exec("INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, "
         "CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES (5, 104, "
         "'Quiz 32013-05-09 10:00:00', 0, '2013-05-09 10:00:00', 10, 1, 1, 0, 2, 0), (5, 105, "
         "'Short', 1, '2013-05-10 10:00:00', 10, 1, 1, 0, 2, 0);");
    CWeightedAverageModel model(m_db);
    ASSERT_TRUE(model.OnInitDialog());
    model.OnSelchangeClass(int(std::find(model.m_classes.begin(), model.m_classes.end(), "7A") -
                               model.m_classes.begin()));
    ASSERT_EQ(model.m_tests.size(), 4u);
    // The title is the activity name without the 19 characters of its time stamp, so "Quiz
    // 32013-05-09 10:00:00" gives "Quiz 3".
    EXPECT_EQ(model.m_tests[3].name, ""); // a name shorter than its time stamp
    struct Case
    {
        std::vector<std::string> weights;
        bool exported;
    } cases[] = {{{"50", "30", "20", "0"}, true},
                 {{"50", "30", "0", "0"}, false},
                 {{"60", "30", "20", "0"}, false},
                 {{"33.3", "66.7", "0", "0"}, true}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weights[0] + "," + c.weights[1] + "," + c.weights[2]);
        m_ui->shown.clear();
        // Sets all four weights, zeros too, so that nothing from the case before counts in the
        // sum.
        for (size_t i = 0; i < c.weights.size(); ++i)
            model.CommitWeight(int(i), c.weights[i]);
        // Each case has a file name of its own, so a file written by an earlier one cannot be
        // taken for its result.
        const fs::path out = m_dir.Path() / ("weights" + std::to_string(++n) + ".xlsx");
        // Assigned and not added, because a refused export may leave its answer unused in the
        // queue.
        m_ui->fileAnswers = {out.string()};
        EXPECT_EQ(model.OnClickExport(theApp.GetPaperDir(), theApp.GetReportsDir()), c.exported);
        EXPECT_EQ(fs::exists(out), c.exported);
        if (!c.exported)
        {
            ASSERT_EQ(m_ui->shown.size(), 1u);
            EXPECT_EQ(m_ui->shown[0].text, "The sum of weight must be 100.");
        }
        // A successful export clears the mark, and a refused one leaves it set, so closing would
        // still ask.
        EXPECT_EQ(model.m_needsExport, !c.exported);
    }
}

TEST_F(DataToolsTest, GradingMatchesAPaperSheetAndImportsIt)
{
    // The quiz goes in while the database is open, since grading sees only the copy made further
    // down.
    Exec(answer_sheets::kFreeStyle);
    CXlsxTableSource::Register();
    const fs::path sheet = m_dir.Path() / "key.sep";
    answer_sheets::WriteWithEditor(
        2, {"Single Answer|4|B|0", "Single Answer|3|C|0", "Single Answer|5|A|0"}, sheet);
    fs::create_directories(m_install / "Systems/Database");
    m_db.Close();
    const fs::path copy = m_install / "Systems/Database/data470.db";
    fs::copy_file(m_path, copy);
    // Set to the host type the sheet was written for, as the type decides which template and how
    // many options belong to it.
    theApp.m_hostType = 2;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    auto* page = new CDataToolsBar(frame);
    theApp.SetAdminLoggedIn(true);
    std::vector<std::string> before, after;
    std::string amount, total;
    // Joins all the columns of the first row into one text, so that a change in any of them shows.
    const auto row = [](wxListCtrl* list)
    {
        std::string cells;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            cells += list->GetItemText(0, c).ToStdString() + "|";
        return cells;
    };
    m_ui->onModal = [&](wxDialog& shown)
    {
        auto& dialog = dynamic_cast<CAnswerSheetMatchDlg&>(shown);
        // Rush Quiz: the free-style quiz alone.
        dialog.m_cbMode->SetSelection(2);
        wxCommandEvent mode(wxEVT_CHOICE, CAnswerSheetMatchDlg::IDC_MODE);
        mode.SetInt(2);
        mode.SetEventObject(dialog.m_cbMode);
        dialog.m_cbMode->ProcessWindowEvent(mode);
        // ASSERT cannot be used in a function that returns a value. Leaving here keeps "before"
        // empty, and the check after the click reports it.
        if (dialog.m_list->GetItemCount() != 1)
            return wxID_CANCEL;
        before.push_back(row(dialog.m_list));
        // The chooser opens inside the click on Browse, so the answer sheet's path is queued
        // first.
        m_ui->fileAnswers.push_back(sheet.string());
        dynamic_cast<CFormsButton*>(dialog.FindWindow(CAnswerSheetMatchDlg::IDC_BROWSE))->Click();
        amount = dialog.m_questionAmount->GetValue().ToStdString();
        total = dialog.m_totalPoint->GetValue().ToStdString();
        // Import works on the selected row, and the test selects it as the user would.
        dialog.m_list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        dynamic_cast<CFormsButton*>(dialog.FindWindow(CAnswerSheetMatchDlg::IDC_IMPORT))->Click();
        after.push_back(row(dialog.m_list));
        return wxID_CANCEL;
    };
    page->OnClickGrading();
    theApp.SetAdminLoggedIn(false);
    frame->Destroy();

    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0], "2009-04-05 08:30:00|3|6.25|3|4|Quiz|");
    EXPECT_EQ(amount, "3");
    // The three questions of the key are worth 4, 3 and 5 points.
    EXPECT_EQ(total, "12");
    ASSERT_EQ(after.size(), 1u);
    // The import puts the key's 12 points in place of the 3 the quiz was saved with, while the
    // list goes on showing the average of 6.25.
    EXPECT_EQ(after[0], "2009-04-05 08:30:00|3|6.25|12|4|Quiz|");
    EXPECT_TRUE(m_ui->shown.empty());
    CAdoDatabase db;
    // The result is looked up in the copy, which is the file the dialog wrote to. The test's own
    // database was closed before and has none of it.
    ASSERT_TRUE(db.OpenFile(copy.string()));
    long matched = 0;
    ForEachRow(db,
               "SELECT COUNT(*) AS N FROM ACTION_TABLE A JOIN STAT_CLASS_MARK S ON "
               "S.ACT_NO=A.ACT_NO WHERE A.ACT_NO=110 AND A.IS_FREESTYLE=3 AND S.AVG_MARK=6",
               {}, [&] { matched = db.GetLong("N"); });
    // The run has gone from free-style mark 1 to 3, and its average is now stored as the whole
    // number 6.
    EXPECT_EQ(matched, 1);
}

TEST_F(DataToolsTest, ExportsOpenInOfficeSuitesWithNothingCut)
{
    // A machine without LibreOffice fails this test rather than passing it with nothing checked.
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    const std::string paper = theApp.GetPaperDir(), reports = theApp.GetReportsDir();
    // The order matters: the expected texts further down are matched to the books by position.
    std::vector<fs::path> books = {m_dir.Path() / "weights.xlsx", m_dir.Path() / "merged.xlsx",
                                   m_dir.Path() / "preview.xlsx"};
    CWeightedAverageModel weights(m_db);
    ASSERT_TRUE(weights.OnInitDialog());
    weights.OnSelchangeClass(
        int(std::find(weights.m_classes.begin(), weights.m_classes.end(), "7A") -
            weights.m_classes.begin()));
    weights.CommitWeight(0, "33.3");
    weights.CommitWeight(1, "66.7");
    m_ui->fileAnswers.push_back(books[0].string());
    ASSERT_TRUE(weights.OnClickExport(paper, reports));

    CMergeModel merge(m_db);
    merge.OnInitDialog();
    ASSERT_EQ(merge.m_testRows.size(), 2u);
    merge.SelectTest(merge.m_testRows[0].testNo == 5 ? 1 : 2);
    ASSERT_FALSE(merge.m_classRows.empty());
    // Without a dialog there is no list to tick, so the mark is set on the model's own row.
    merge.m_classRows[0].checked = true;
    ASSERT_TRUE(merge.OnClickMerge());
    ASSERT_TRUE(merge.OnClickMerge());
    // The two merges of 7A gave two equal rows, and both are checked so that the next step joins
    // them into a third, longer one.
    merge.m_results[0].checked = merge.m_results[1].checked = true;
    ASSERT_TRUE(merge.OnClickMergeResults());
    m_ui->fileAnswers.push_back(books[1].string());
    ASSERT_TRUE(merge.ExportResults(paper, reports));
    m_ui->fileAnswers.push_back(books[2].string());
    // The preview holds the students of the last OnClickMerge, which is 7A alone.
    ASSERT_TRUE(merge.ExportPreview(paper, reports));

    // Ann's 86 is 26 and 60, the whole parts of 26.64 and 60.03. The joined row repeats 7A with
    // its title, and its average stays at 20 points over 3 students, 6.67.
    const std::vector<std::vector<std::string>> expected = {
        {"Student ID", "Ann", "86", "Cid"},
        {"Result Name(s)", "7A,7A,", "Unit test,Unit test", "6.67"},
        {"Activity Mode", "Testing ---> Normal Quiz", "Group No", "Cid"}};
    ExpectPrintedWhole(books, expected, m_dir);
}
