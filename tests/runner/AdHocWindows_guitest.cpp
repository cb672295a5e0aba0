// The ad-hoc modes' result windows on their own: the roll-call results with
// their fold, the vote result's bars and the item-count report.
#include "activity/runner/CFastGroupingDlg.h"
#include "activity/runner/CGroupingResultsDlg.h"
#include "activity/runner/CItemCountReportDlg.h"
#include "activity/runner/CMarkDlg.h"
#include "activity/runner/COralPromptDlg.h"
#include "activity/runner/COralQuestion.h"
#include "activity/runner/COralSettingDlg.h"
#include "activity/runner/CRollCall.h"
#include "activity/runner/CRollCallResultsDlg.h"
#include "activity/runner/CVoteResultDlg.h"
#include "activity/runner/RunModes.h"
#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "host/HostConstants.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/WindowShot.h"
#include "ui/CFormsButton.h"
#include "ui/CVelmHistogram.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace
{

// Drives the dialog without showing it modally: OnInitDialog is called by hand, and the button and
// the message then act on the live window.
TEST(AdHocWindows, RollCallResultsOpenAtTheFoldAndShowTheAbsentees)
{
    auto a = CRollCall::ByDevice(3, {"", "S1", "S2", "S3"}, {"", "Ann", "Bob", "Cid"}, {2});
    auto* dlg = new CRollCallResultsDlg(nullptr, a);
    dlg->OnInitDialog();
    EXPECT_EQ(dlg->GetTitle(), "Roll Call Results");
    EXPECT_EQ(dlg->ValueText(CRollCallResultsDlg::IDC_TOTAL), "3");
    EXPECT_EQ(dlg->ValueText(CRollCallResultsDlg::IDC_PRESENT), "1");
    EXPECT_EQ(dlg->ValueText(CRollCallResultsDlg::IDC_ABSENT), "2");
    EXPECT_EQ(dlg->ValueText(CRollCallResultsDlg::IDC_PRESENT_PERCENT), "33.33%");
    EXPECT_EQ(dlg->ValueText(CRollCallResultsDlg::IDC_ABSENT_PERCENT), "66.67%");
    wxGrid* grid = dlg->GetGrid();
    // The grid holds a heading row and one row per absentee, so with slot 2 alone present Cid is
    // in row 2, not 3.
    ASSERT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(grid->GetCellValue(0, 1), "Student Name");
    EXPECT_EQ(grid->GetCellValue(2, 0), "S3");
    EXPECT_EQ(grid->GetCellValue(2, 1), "Cid");
    // Only the counts show until the list is asked for.
    wxWindow* list = dlg->FindWindow(CRollCallResultsDlg::IDC_GRID);
    // Folded means that the client area ends at or above the list's top edge; the list exists
    // already but lies outside the window.
    EXPECT_LE(dlg->GetClientSize().y, list->GetPosition().y);
    EXPECT_FALSE(dlg->IsShowingAll());
    Shot(*dlg, "roll_call_results_fold");
    dynamic_cast<CFormsButton*>(dlg->FindWindow(CRollCallResultsDlg::IDC_BROWSE))->Click();
    EXPECT_TRUE(dlg->IsShowingAll());
    EXPECT_GT(dlg->GetClientSize().y, list->GetPosition().y + list->GetSize().y / 2);
    Shot(*dlg, "roll_call_results");

    // The teacher's remote asks for the list with a posted message.
    dlg->OnInitDialog();
    SendAppMessage(dlg, CRollCall::WM_SHOW_ABSENTEES);
    EXPECT_TRUE(dlg->IsShowingAll());
    dlg->Destroy();
    // Destroy puts off the deletion of a top-level window until idle time, so an idle pass is run
    // by hand; this is also why the dialogs are made with new.
    wxTheApp->ProcessIdle();
}

TEST(AdHocWindows, VoteResultAndItemCountReport)
{
    CQuizSession s;
    s.m_studentCount = 4;
    s.Reset(HOST_MT620);
    s.PrepareStudents();
    s.m_activityMode = RunModes::Vote;
    s.m_optionCount[1] = 3;
    s.m_itemCount = 1;
    const char* votes[] = {"", "A", "C", "C", "None"};
    for (int i = 1; i <= 4; ++i)
        s.m_answers[i][1] = votes[i];
    // The bar chart counts m_answers while the report reads m_answerTally, so both are filled and
    // must agree: one A, two C.
    s.m_answerTally[1][0] = 1;
    s.m_answerTally[1][2] = 2;
    CRunResultsInput in;
    in.m_hostFamily = 2;
    in.m_loginCount = 4;
    in.m_askedItems = {0, 1};
    in.m_slideTypes = {0, 0};
    in.m_currentSlide = 1;

    auto* result = new CVoteResultDlg(nullptr, in, &s);
    result->OnInitDialog();
    EXPECT_EQ(result->GetTitle(), "Vote Result");
    const auto& bars = result->GetHistogram()->GetBars();
    // Three options and the waiver make four bars; C has 2 of 4 logins, 50%, and slot 4's None is
    // the waiver.
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[2].text, "2");
    EXPECT_DOUBLE_EQ(bars[2].value, 50.0);
    EXPECT_EQ(bars[3].label, "Waiver");
    EXPECT_EQ(bars[3].color, 0xB52EC1u);
    // Taller for more votes.
    EXPECT_GT(result->GetHistogram()->GetBarRect(2).height,
              result->GetHistogram()->GetBarRect(0).height);
    Shot(*result, "vote_result");
    dynamic_cast<CFormsButton*>(result->FindWindow(CVoteResultDlg::IDC_OK))->Click();
    EXPECT_EQ(result->GetReturnCode(), wxID_OK);

    auto* report = new CItemCountReportDlg(nullptr, 2, &s);
    report->OnInitDialog();
    wxGrid* grid = report->GetGrid();
    ASSERT_EQ(grid->GetNumberRows(), 2);
    ASSERT_EQ(grid->GetNumberCols(), 11);
    EXPECT_EQ(grid->GetCellValue(0, 3), "Item C");
    // Row 0 and column 0 are headings, so question 1, item C is cell (1, 3), fed by tally [1][2].
    EXPECT_EQ(grid->GetCellValue(1, 3), "2");
    Shot(*report, "item_count_report");
    result->Destroy();
    report->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(AdHocWindows, MarkDialogStepsByTwoAndStopsAtItsEnds)
{
    // The dialog writes its choice into this variable on closing; -99 is no mark it offers, so a
    // missing write would show.
    int points = -99;
    auto* dlg = new CMarkDlg(nullptr, points);
    EXPECT_EQ(dlg->GetTitle(), "Mark");
    EXPECT_EQ(dlg->GetPosition().x, 0);
    dlg->OnMarkUp(); // already on "10 point"
    EXPECT_EQ(dlg->m_selection, 0);
    SendAppMessage(dlg, CMarkDlg::WM_MARK_DOWN);
    SendAppMessage(dlg, CMarkDlg::WM_MARK_DOWN);
    dynamic_cast<CFormsButton*>(dlg->FindWindow(CMarkDlg::IDC_OK))->Click();
    // Index 0 is 10 points and a step down takes off 2: two steps give 10 - 2 * 2 = 6.
    EXPECT_EQ(points, 6);
    for (int i = 0; i < 12; ++i)
        dlg->OnMarkDown(); // beyond "-10 point"
    // Two steps were made already, so twelve more would reach 14; the selection stops at 10, which
    // is 10 - 2 * 10 = -10 points, and does not wrap round.
    EXPECT_EQ(dlg->m_selection, 10);
    auto* radio = dynamic_cast<wxRadioButton*>(dlg->FindWindow(CMarkDlg::IDC_FIRST_RADIO + 10));
    ASSERT_TRUE(radio);
    EXPECT_TRUE(radio->GetValue());
    EXPECT_EQ(radio->GetLabel(), "-10 point");
    // The remote's Exit closes it with the checked points.
    SendAppMessage(dlg, CMarkDlg::WM_CLOSE_KEY);
    EXPECT_EQ(points, -10);
    Shot(*dlg, "mark");
    dlg->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(AdHocWindows, GroupingWindows)
{
    // Groups 1 to 7 come first and the absent last, so the non-zero entries are groups 1, 3 and 7
    // and the absence. Their numbers all differ, so two labels swapped by mistake would fail the
    // checks.
    CQuickGrouping::Counts counts{3, 0, 1, 0, 0, 0, 2, 4};
    auto* result = new CGroupingResultsDlg(nullptr, counts);
    EXPECT_EQ(result->GetTitle(), "Grouping Results");
    EXPECT_EQ(result->ValueText(1249), "3");
    EXPECT_EQ(result->ValueText(1128), "1");
    EXPECT_EQ(result->ValueText(1490), "2");
    EXPECT_EQ(result->ValueText(CGroupingResultsDlg::IDC_ABSENCE), "4");
    EXPECT_EQ(result->GetPosition().y, 200);
    Shot(*result, "grouping_results");
    dynamic_cast<CFormsButton*>(result->FindWindow(CGroupingResultsDlg::IDC_OK))->Click();
    EXPECT_EQ(result->GetReturnCode(), wxID_OK);

    auto* board = new CFastGroupingDlg(nullptr);
    auto* help = board->FindWindow(CFastGroupingDlg::IDC_HELP);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->GetLabel().StartsWith("After teacher presses Start Key"));
    Shot(*board, "fast_grouping");
    result->Destroy();
    board->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(AdHocWindows, OralPromptNamesTheStudentAtTheRightEdge)
{
    auto* prompt = new COralPromptDlg(nullptr);
    prompt->ShowStudent("Bob", "please answer there questions orally.", "30");
    EXPECT_EQ(prompt->LabelText(COralPromptDlg::IDC_NAME), "Bob");
    EXPECT_EQ(prompt->LabelText(COralPromptDlg::IDC_COUNTDOWN), "30");
    wxRect screen = wxDisplay(0u).GetGeometry();
    // The prompt keeps 20 pixels from the right edge of the first display, measured in screen
    // coordinates.
    EXPECT_EQ(prompt->GetScreenRect().GetRight(), screen.GetRight() - 20);
    prompt->SetCountdown("Time End");
    EXPECT_EQ(prompt->LabelText(COralPromptDlg::IDC_COUNTDOWN), "Time End");
    // A hand-raise shows no countdown.
    prompt->ShowStudent("Ann", "please answer these questions orally.", "");
    // An empty countdown hides the label altogether, so the earlier Time End cannot stay on view.
    EXPECT_FALSE(prompt->FindWindow(COralPromptDlg::IDC_COUNTDOWN)->IsShown());
    Shot(*prompt, "oral_prompt");
    prompt->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(AdHocWindows, OralSettingKeepsThePointsInRangeAndScoresOnOk)
{
    // A bare rig is used in place of the fixture; as there, the session is reset to its host and
    // the roster set before the activity begins.
    RunnerRig rig;
    rig.StartSession(2, RunModes::NormalQuiz);
    rig.session.Reset(HOST_MT310);
    rig.core.m_rosterDevices = {0, 1, 2};
    rig.core.BeginActivity(HOST_MT310, 0, true);
    // No turn is started here, so the question that the dialog scores has to be set by hand.
    rig.session.m_currentQuestion = 1;
    rig.core.SetAnswer(1, 1, "C");
    rig.core.SetAnswer(2, 1, "None");
    auto* dlg = new COralSettingDlg(nullptr, rig.core.m_oral);
    EXPECT_EQ(dlg->GetTitle(), "Oral Questioning Setting");
    EXPECT_EQ(dlg->GetPointsEdit()->GetValue(), "10");
    dlg->GetPointsEdit()->SetValue("999");
    // SetValue raises the text event, so the field is corrected as it changes and not first on OK:
    // 999 becomes 250 and an empty field 0.
    EXPECT_EQ(dlg->GetPointsEdit()->GetValue(), "250");
    dlg->GetPointsEdit()->SetValue("");
    EXPECT_EQ(dlg->GetPointsEdit()->GetValue(), "0");
    dlg->GetPointsEdit()->SetValue("7");
    dlg->OnOralUp(); // already on "None"
    // Index 0 is None, and stepping up from it stays there; three steps down then pass A and B to
    // reach C.
    EXPECT_EQ(dlg->m_answerIndex, 0);
    for (int i = 0; i < 3; ++i)
        SendAppMessage(dlg, COralSettingDlg::WM_ORAL_DOWN);
    Shot(*dlg, "oral_setting");
    dynamic_cast<CFormsButton*>(dlg->FindWindow(COralSettingDlg::IDC_OK))->Click();
    EXPECT_EQ(rig.session.m_correctAnswers[1], "C");
    // S1 answered C and gets the 7 points typed last; S2's None earns nothing.
    EXPECT_EQ(rig.session.m_points[1][1], 7);
    EXPECT_EQ(rig.session.m_points[2][1], 0);
    dlg->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace
