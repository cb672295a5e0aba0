// The windows of group activities and Survey on their own: the survey
// report's ranking, the survey result's bars, the group report's table with
// its typed appended points, and the response board's cells.
#include "activity/runner/CGroupReportDlg.h"
#include "activity/runner/CResponseBoardDlg.h"
#include "activity/runner/CSurveyReportDlg.h"
#include "activity/runner/CSurveyResultDlg.h"
#include "activity/runner/RunModes.h"
#include "tests/runner/RunnerDbFixture.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/WindowShot.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// Gives "?" for an id the dialog lacks, so a missing control fails the comparison with a readable
// value instead of crashing the run.
wxString Text(wxWindow& dialog, int id)
{
    wxWindow* w = dialog.FindWindow(id);
    return w ? w->GetLabel() : wxString("?");
}

// Destroy only puts a top-level window on the pending list; the idle pass then deletes it, so that
// no dialog lives on into the next test. The pointer must not be used after this call.
void Close(wxWindow* window)
{
    window->Destroy();
    wxTheApp->ProcessIdle();
}

// Runs the same result data through the dialog three times: with 20 participants, with none, and
// as an answer histogram. The data and mode fields are in place before OnInitDialog, which is
// called directly because ShowModal would block the test.
TEST(SurveyWindows, ResultSpreadsItsBarsOverTheSpan)
{
    CSurveyResultData d;
    d.title = "Lunch";
    d.optionCount = 3;
    d.counts = {5, 10, 0};
    d.optionTexts = {"Soup", "Salad", "Pie"};
    d.totalPoints = 31.0f;
    // The three counts add up to 15, so 5 of the 20 are left for the rest column. The average is
    // 31 / 20 = 1.55.
    d.participants = 20;
    auto* dlg = new CSurveyResultDlg(nullptr, d);
    dlg->OnInitDialog();
    EXPECT_EQ(dlg->GetTitle(), "Survey Result");
    // A, B and C and the rest: 25 %, 50 %, 0 % and 25 % of 20.
    const char* percents[] = {"25.00%", "50.00%", "0.00%"};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Text(*dlg, CSurveyResultDlg::kPercentIds[static_cast<size_t>(c)]), percents[c]);
    EXPECT_EQ(Text(*dlg, 1593), "25.00%");
    EXPECT_EQ(Text(*dlg, 1592), "(5)");
    EXPECT_EQ(Text(*dlg, 1573), "(10)");
    EXPECT_EQ(Text(*dlg, 1067), "Give Up");
    EXPECT_EQ(dlg->ValueText(CSurveyResultDlg::IDC_TOTAL), "31.00");
    EXPECT_EQ(dlg->ValueText(CSurveyResultDlg::IDC_ATTENDANCE), "20");
    EXPECT_EQ(dlg->ValueText(CSurveyResultDlg::IDC_AVERAGE), "1.55");
    // B is twice as high as A; D to J are hidden; the columns spread evenly
    // and the rest column keeps its right edge.
    wxRect a = dlg->GetBarRect(0), b = dlg->GetBarRect(1), rest = dlg->GetBarRect(10);
    // Bar heights are whole pixels, so the double height may be off by one from rounding.
    EXPECT_NEAR(b.height, 2 * a.height, 1);
    // The bars share a baseline and grow upwards from it.
    EXPECT_EQ(a.GetBottom(), b.GetBottom());
    EXPECT_FALSE(dlg->FindWindow(CSurveyResultDlg::kBarIds[3])->IsShown());
    EXPECT_FALSE(dlg->FindWindow(CSurveyResultDlg::kTextIds[3])->IsShown());
    // Eleven columns of 40 with ten gaps of 20 span 640. With three options, four columns remain:
    // (640 - 3 * 20) / 4 = 145 each. The rest column keeps index 10 however many options there
    // are, and still ends at 640.
    auto columns = CSurveyResultDlg::LayoutColumns(3, 0, 40, 20);
    EXPECT_EQ(columns[0].width, 145);
    EXPECT_EQ(columns[1].x - (columns[0].x + columns[0].width), 20);
    EXPECT_EQ(columns[10].x + columns[10].width, 640);
    EXPECT_EQ(rest.width, a.width);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg->FindWindow(CSurveyResultDlg::kTextIds[1]))->GetValue(),
              "Salad");
    EXPECT_EQ(dlg->GetBarColor(1), CSurveyResultDlg::BAR_COLOR);
    Shot(*dlg, "survey_result");
    Close(dlg);

    // Nobody took part: no bars, attendance 0, average 0.00.
    d.participants = 0;
    dlg = new CSurveyResultDlg(nullptr, d);
    dlg->OnInitDialog();
    // The data still holds counts of 5 and 10 and a total of 31, so these zeros come from the
    // participant count alone: there is nothing to divide by.
    EXPECT_EQ(dlg->GetBarRect(1).height, 0);
    EXPECT_EQ(Text(*dlg, 1583), "0.00%");
    EXPECT_EQ(dlg->ValueText(CSurveyResultDlg::IDC_AVERAGE), "0.00");
    Close(dlg);

    // As the answer histogram: "Other", and the right option green.
    d.participants = 20;
    dlg = new CSurveyResultDlg(nullptr, d);
    dlg->m_surveyMode = 0;
    // Options count from 1 here while the bar getters count from 0, so option 2 is B, the bar at
    // index 1.
    dlg->m_correctOption = 2;
    dlg->OnInitDialog();
    EXPECT_EQ(dlg->GetTitle(), "Answer Histogram");
    EXPECT_EQ(Text(*dlg, 1067), "Other");
    EXPECT_EQ(dlg->GetBarColor(1), CSurveyResultDlg::RIGHT_COLOR);
    Close(dlg);
}

// With 5 respondents the averages are 64 / 5 = 12.80, 60.5 / 5 = 12.10 and 17.5 / 5 = 3.50, so the
// objects already stand in ranking order when the list is filled.
TEST(SurveyWindows, ReportRanksTheObjectsByTheirAverages)
{
    auto* dlg = new CSurveyReportDlg(nullptr);
    dlg->m_objectNames = {"Lunch", "Trip", "Film"};
    dlg->m_pointSums = {64.0f, 60.5f, 17.5f};
    dlg->m_respondents = 5;
    dlg->OnInitDialog();
    wxListCtrl* list = dlg->GetList();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    EXPECT_EQ(list->GetItemText(1, 1), "Trip");
    EXPECT_EQ(list->GetItemText(0, 2), "12.80");
    EXPECT_EQ(list->GetItemText(2, 2), "3.50");
    Shot(*dlg, "survey_report");
    // The header click sorts by the whole averages; the places stay with their rows.
    wxListEvent click(wxEVT_LIST_COL_CLICK, CSurveyReportDlg::IDC_LIST);
    click.m_col = CSurveyReportDlg::COLUMN_AVERAGE;
    click.SetEventObject(list);
    // A list event is a command event, so one handed to the list travels up to its parents as a
    // real header click would.
    list->GetEventHandler()->ProcessEvent(click);
    // The lowest average comes to the top and brings its place 3 along; places are not renumbered
    // by row. The order of the other two is left unchecked.
    EXPECT_EQ(list->GetItemText(0, 1), "Film");
    EXPECT_EQ(list->GetItemText(0, 0), "3");
    // Clicks on the other headers do nothing.
    dlg->OnColumnClick(1);
    EXPECT_EQ(list->GetItemText(0, 1), "Film");

    // Without respondents the average is a plain "0", with no decimals. Row 1 held an average
    // above 12 before, so reading "0" there also shows that a second OnInitDialog refills the list
    // and does not append to it.
    dlg->m_respondents = 0;
    dlg->OnInitDialog();
    EXPECT_EQ(list->GetItemText(1, 2), "0");
    Close(dlg);
}

// Class 7 of five remotes: groups 1, 1, 2, 2 and 4.
class GroupWindows : public RunnerDbTest, protected RunnerRig
{
protected:
    void SetUp() override
    {
        RunnerDbTest::SetUp();
        Exec("INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (7, 'Class 7')");
        // Group 3 is left empty between used numbers: the report must still give it a row, so that
        // a row's index stays its group number.
        const int groups[] = {1, 1, 2, 2, 4};
        for (int k = 0; k < 5; ++k)
        {
            Exec("INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES (?, ?, ?)",
                 {10 + k, "S" + std::to_string(k + 1), "Pupil"});
            Exec("INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, GROUP_NO) "
                 "VALUES (?, 7, ?, ?)",
                 {10 + k, k + 1, groups[k]});
        }
        session.m_participation = "Group";
        StartSession(5, RunModes::NormalQuiz);
        session.Reset(HOST_MT310);
        session.PrepareStudentsGroup();
        ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT310));
        core.BeginActivity(HOST_MT310, 1, false);
        session.m_currentQuestion = 1;
        // Remote 1 is in group 1 and remote 4 in group 2. Group 2's marks add up to 4 while its
        // total below is 7, so the report's two columns cannot be mistaken for each other.
        core.SetMark(1, 1, 10);
        core.SetMark(4, 1, 4);
        // These three lists are indexed by group number, so slot 0 belongs to no group and four
        // groups need five entries.
        session.m_groupPoints = {0, 10, 7, 0, 0};
        session.m_groupAddedPoints.assign(5, 0.0f);
        session.m_groupFinalPoints.assign(5, 0.0f);
    }
};

TEST_F(GroupWindows, GroupReportTakesTypedAppendedPointsUntilCancel)
{
    auto* dlg = new CGroupReportDlg(nullptr, core, &m_db);
    dlg->OnInitDialog();
    EXPECT_EQ(dlg->GetTitle(), "Group Report");
    wxGrid* grid = dlg->GetGrid();
    ASSERT_EQ(grid->GetNumberRows(), 5) << "a heading and groups 1 to 4";
    EXPECT_EQ(grid->GetCellValue(0, 4), "Finally Points");
    EXPECT_EQ(grid->GetCellValue(2, 1), "4.00");
    EXPECT_EQ(grid->GetCellValue(3, 1), "0.00") << "group 3 has nobody";
    EXPECT_EQ(grid->GetCellValue(2, 2), "7.00");
    EXPECT_TRUE(grid->IsReadOnly(2, 2)) << "only the appended points take typing";
    EXPECT_FALSE(grid->IsReadOnly(2, CGroupReportDlg::COLUMN_APPEND));
    EXPECT_TRUE(grid->IsReadOnly(0, CGroupReportDlg::COLUMN_APPEND));

    // 2.5 typed for group 2 whose total is 7: its final points read 9.50.
    Shot(*dlg, "group_report");
    grid->SetGridCursor(2, CGroupReportDlg::COLUMN_APPEND);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    {
        // GetCellEditor hands over a counted reference, which the smart pointer gives back at the
        // end of the block.
        wxGridCellEditorPtr editor(grid->GetCellEditor(2, CGroupReportDlg::COLUMN_APPEND));
        auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        ASSERT_NE(edit, nullptr);
        edit->SetValue("2.5");
        // Saving through the grid's own editor raises the cell change events that typing would, so
        // this tests the dialog's handling and not just its arithmetic: 7 + 2.5 = 9.50.
        grid->SaveEditControlValue();
        grid->DisableCellEditControl();
    }
    EXPECT_EQ(grid->GetCellValue(2, CGroupReportDlg::COLUMN_FINAL), "9.50");
    EXPECT_FLOAT_EQ(session.m_groupFinalPoints[2], 9.5f);

    dynamic_cast<CFormsButton*>(dlg->FindWindow(CGroupReportDlg::IDC_CANCEL))->Click();
    EXPECT_FLOAT_EQ(session.m_groupAddedPoints[2], 0.0f);
    // Cancel leaves total plus appended points, 7 + 0, and not the 0 that SetUp stored as the
    // final points.
    EXPECT_FLOAT_EQ(session.m_groupFinalPoints[2], 7.0f);
    EXPECT_FALSE(dlg->DetailChosen());
    Close(dlg);

    // OK keeps what was typed; Detail hands over to the activity report.
    dlg = new CGroupReportDlg(nullptr, core, &m_db);
    dlg->OnInitDialog();
    // Commits the text without the cell editor. Group 1 has 10 points, so its final points become
    // 11.5.
    dlg->CommitAppend(1, "1.5");
    dynamic_cast<CFormsButton*>(dlg->FindWindow(CGroupReportDlg::IDC_OK))->Click();
    EXPECT_FLOAT_EQ(session.m_groupFinalPoints[1], 11.5f);
    dlg->OnInitDialog();
    dynamic_cast<CFormsButton*>(dlg->FindWindow(CGroupReportDlg::IDC_DETAIL))->Click();
    EXPECT_TRUE(dlg->DetailChosen());
    EXPECT_FLOAT_EQ(session.m_groupFinalPoints[1], 11.5f) << "Detail restores nothing";
    Close(dlg);
}

// The teacher types points and presses Enter, as in any table: the dialog
// closes as with OK and what stood in the cell's editor is kept.
TEST_F(GroupWindows, EnterWhileTypingAppendedPointsKeepsThem)
{
    auto* dlg = new CGroupReportDlg(nullptr, core, &m_db);
    dlg->OnInitDialog();
    wxGrid* grid = dlg->GetGrid();
    grid->SetGridCursor(2, CGroupReportDlg::COLUMN_APPEND);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    {
        wxGridCellEditorPtr editor(grid->GetCellEditor(2, CGroupReportDlg::COLUMN_APPEND));
        auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        ASSERT_NE(edit, nullptr);
        edit->SetValue("2.5");
        // Nothing saves the editor's text before this key: 2.5 stands only in the open text
        // control. A char hook event travels from the focused control up to its parents, which
        // lets the dialog see Enter first.
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(edit);
        edit->ProcessWindowEvent(enter); // reaches the dialog as a typed key does
    }
    // The editor must be closed by then, since its value reaches the session only once it is
    // committed.
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_FLOAT_EQ(session.m_groupAddedPoints[2], 2.5f);
    EXPECT_FLOAT_EQ(session.m_groupFinalPoints[2], 9.5f);
    Close(dlg);
}

// Cells are addressed by position from 1, not by remote number: position 21 is remote 121. A
// remote's device cell and answer cell count as one in CellCount, and positions 0 and 46 lie just
// outside the range and must be ignored.
TEST(ResponseBoard, DeviceCellsPairEachRemoteWithItsQuestion)
{
    std::vector<int> devices;
    for (int d = 1; d <= 45; ++d)
        devices.push_back(100 + d);
    auto* board = new CResponseBoardDlg(nullptr);
    board->SetDeviceNumbers(devices);
    board->m_hostType = 7;
    board->m_testId = "12";
    board->m_testTitle = "Fractions";
    board->OnInitDialog();
    int closed = 0;
    // The closer keeps a reference to the local counter, so the board has to be closed before this
    // test returns.
    board->SetPopupCloser([&] { ++closed; });
    EXPECT_EQ(board->CellCount(), 48) << "45 remotes and three row headers";
    EXPECT_EQ(board->DeviceCell(21)->GetLabel(), "121");
    EXPECT_EQ(board->AnswerCell(21)->GetLabel(), "1");
    // The answer cell sits directly below its device cell, without a gap.
    EXPECT_EQ(board->AnswerCell(21)->GetPosition().y,
              board->DeviceCell(21)->GetPosition().y + board->DeviceCell(21)->GetSize().y);
    board->SetAnswerText(21, "3");
    board->SetCellColor(21, 0xFF0000);
    board->SetDeviceCellColor(21, 0x00FF00);
    EXPECT_EQ(board->AnswerCell(21)->GetLabel(), "3");
    EXPECT_EQ(board->GetCellColor(21), 0xFF0000u);
    EXPECT_EQ(board->DeviceCell(21)->GetBkColor(), 0x00FF00u);
    board->SetCellColor(46, 0xFF0000); // no such remote
    board->SetCellColor(0, 0xFF0000);
    EXPECT_EQ(
        dynamic_cast<wxTextCtrl*>(board->FindWindow(CResponseBoardDlg::IDC_TEST_TITLE))->GetValue(),
        "Fractions");
    Shot(*board, "response_board_device");
    board->ResetCellColors();
    EXPECT_EQ(board->GetCellColor(21), CResponseBoardDlg::ANSWER_START_COLOR);
    // A press on a cell closes the open result window.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    board->AnswerCell(3)->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(closed, 1);
    Close(board);
}

// The board starts with no cells and gains one per AppendSeatCell, up to the seat total set before
// OnInitDialog.
TEST(ResponseBoard, SeatCellsAppearAsStudentsLogIn)
{
    auto* board = new CResponseBoardDlg(nullptr);
    board->SetSeatTotal(30);
    board->SetVisibleCount(0);
    board->m_hostType = 2;
    board->OnInitDialog();
    EXPECT_EQ(board->CellCount(), 0);
    for (int i = 0; i < 7; ++i)
        board->AppendSeatCell();
    EXPECT_EQ(board->CellCount(), 7);
    EXPECT_EQ(board->AnswerCell(3)->GetLabel(), "3");
    EXPECT_EQ(board->AnswerCell(6)->GetPosition().x,
              board->AnswerCell(1)->GetPosition().x + board->Layout().m_cellWidth)
        << "five to a column, the sixth starts the next";
    // Seat cells have no device cell above them, so the lookup gives null even for a seat that
    // exists.
    EXPECT_EQ(board->DeviceCell(1), nullptr);
    board->SetCellColor(2, 0x808080);
    EXPECT_EQ(board->GetCellColor(2), 0x808080u);
    // Seven cells are there already, so 23 of these 30 calls fill the board and the last 7 must
    // add nothing.
    for (int i = 0; i < 30; ++i)
        board->AppendSeatCell();
    EXPECT_EQ(board->CellCount(), 30) << "never more than the class";
    Shot(*board, "response_board_seat");
    Close(board);
}

} // namespace
