/*
 * Opens the activity report and the histogram as real dialogs and checks what they display, which
 * buttons work and how they close. Each test prepares a saved activity, sets the current slide or
 * question in the fixture's input and session, creates the dialog through Keep so that it is
 * destroyed afterwards, and calls OnInitDialog itself before reading any control. Clicks are sent
 * from code, and callbacks take the place of the windows the dialogs would open next.
 */
#include "activity/runner/CActivityReportDlg.h"
#include "activity/runner/CHistogramChart.h"
#include "activity/runner/CHistogramDlg.h"
#include "activity/runner/RunModes.h"
#include "tests/runner/ResultWindowsFixture.h"
#include "tests/runner/WindowShot.h"
#include "tests/support/WindowManager.h"
#include "ui/CFormsButton.h"
#include "ui/ColorRef.h"

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

using testing_support::ActivityFixture;

TEST_F(ResultWindowsTest, ReportShowsTheClassForTheCurrentQuestion)
{
    Prepare(RunModes::NormalQuiz, 1);
    Fixture().Input().m_currentSlide = 4; // item 2
    auto& dlg =
        Keep(new CActivityReportDlg(nullptr, Fixture().Input(), &m_db, &Fixture().Session()));
    dlg.OnInitDialog();
    wxGrid* grid = dlg.GetGrid();
    // One heading row and six students, so grid row n shows student n.
    ASSERT_EQ(grid->GetNumberRows(), 7);
    ASSERT_EQ(grid->GetNumberCols(), 7);
    EXPECT_EQ(grid->GetCellValue(0, 0), "Device No.");
    EXPECT_EQ(grid->GetCellValue(0, 6), "Total Points");
    EXPECT_EQ(grid->GetCellValue(3, 2), "Pupil 3");
    EXPECT_EQ(grid->GetCellValue(3, 4), std::to_string(Fixture().Session().m_points[3][2]));
    // Heading, first column and even rows shaded; the rest the grid's colour.
    EXPECT_EQ(grid->GetCellBackgroundColour(0, 3), wxColour(0x90, 0xA3, 0xE4));
    EXPECT_EQ(grid->GetCellBackgroundColour(3, 0), wxColour(0x90, 0xA3, 0xE4));
    EXPECT_EQ(grid->GetCellBackgroundColour(2, 3), wxColour(0x90, 0xA3, 0xE4));
    EXPECT_EQ(grid->GetCellBackgroundColour(3, 3), wxColour(0xC0, 0xC0, 0xFF));
    char average[32];
    std::snprintf(average, sizeof average, "%0.2f", Fixture().Session().m_classTotalPoints / 6.0);
    EXPECT_EQ(dlg.GetAverageText(), average);
    ASSERT_TRUE(dlg.GetHistogramButton()->IsEnabled());

    std::vector<std::string> opened;
    // The opener records its arguments, so the test sees which student was asked for without
    // opening a further window.
    dlg.SetDetailOpener([&](const std::string& no, const std::string& id) { opened = {no, id}; });
    // The event carries row 3 and goes through the grid's own event handling, so the link from a
    // double click to the opener is tested too, not just OnGridDblClick.
    wxGridEvent dclick(CActivityReportDlg::IDC_GRID, wxEVT_GRID_CELL_LEFT_DCLICK, grid, 3, 1);
    grid->ProcessWindowEvent(dclick);
    EXPECT_EQ(opened, (std::vector<std::string>{"3", "Class A-003"}));
    // Emptied so that a call made for the heading row would show.
    opened.clear();
    dlg.OnGridDblClick(0); // the heading opens nothing
    EXPECT_TRUE(opened.empty());

    int histograms = 0;
    dlg.SetHistogramOpener(
        [&](const CActivityReportModel::AnswerHistogram& h)
        {
            ++histograms;
            // Slide 4 is question 3 although it was asked as item 2: the title takes the
            // question's number, the grid above the item's.
            EXPECT_EQ(h.title, "Question 3");
        });
    dlg.GetHistogramButton()->Click();
    EXPECT_EQ(histograms, 1);
    Shot(dlg, "activity-report");
    dynamic_cast<CFormsButton*>(dlg.FindWindow(CActivityReportDlg::IDC_CANCEL))->Click();
    EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
}

TEST_F(ResultWindowsTest, PaperQuizReportHasNoHistogram)
{
    Prepare(RunModes::PaperQuiz, 7);
    auto& dlg =
        Keep(new CActivityReportDlg(nullptr, Fixture().Input(), &m_db, &Fixture().Session()));
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.GetHistogramButton()->IsEnabled());
    // The layout for a whole test has 5 columns instead of 7, so the total moves from column 6 to
    // column 3.
    EXPECT_EQ(dlg.GetGrid()->GetNumberCols(), 5);
    EXPECT_EQ(dlg.GetGrid()->GetCellValue(1, 3),
              std::to_string(Fixture().Session().m_totalPoints[1]));
}

TEST_F(ResultWindowsTest, HistogramShowsTheStoppedQuestion)
{
    Prepare(RunModes::Elimination, 1);
    CQuizSession& s = Fixture().Session();
    CRunResultsInput& in = Fixture().Input();
    s.m_currentQuestion = 2;
    in.m_currentSlide = 3; // question 2
    // Seven entries are the six participants and the spare entry 0. All start red, then 1 and 2
    // turn blue, which gives 2 retained and 4 eliminated.
    in.m_buttonColors.assign(7, 0x0000FF);
    in.m_buttonColors[1] = in.m_buttonColors[2] = 0xFF0000;
    // Fewer active students than participants, so the rates show which of the two divides: 2 right
    // of 4 is 50%, of 6 it would be 33%.
    s.m_activeStudents = 4;
    // The dialog shows what this call stores in the session for question 2, so it has to run
    // before the dialog is filled.
    CHistogramDlg::ComputeQuestionStatistics(s, in);

    auto& dlg = Keep(new CHistogramDlg(nullptr, in, &s));
    dlg.OnInitDialog();
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CHistogramDlg::IDC_TITLE))->GetValue(),
              "Question 2");
    EXPECT_EQ(dlg.ValueText(CHistogramDlg::IDC_ATTENDANTS), "6");
    EXPECT_EQ(dlg.ValueText(CHistogramDlg::IDC_ABSENTEES), "0");
    EXPECT_EQ(dlg.ValueText(CHistogramDlg::IDC_RETAINED), "2");
    EXPECT_EQ(dlg.ValueText(CHistogramDlg::IDC_ELIMINATED), "4");
    EXPECT_TRUE(dlg.FindWindow(CHistogramDlg::IDC_RETAINED)->IsShown());
    const CHistogramChart* chart = dlg.GetChart();
    // 2 right and 4 wrong of 4 active students: half and the whole scale.
    EXPECT_EQ(chart->GetView().right.label, "50.00%\n(2)");
    EXPECT_EQ(chart->GetView().wrong.height, chart->GetFullScale());
    EXPECT_GT(chart->GetBarRect(1).height, chart->GetBarRect(0).height);
    // Bars 0, 1 and 2 are right, wrong and missing. They stand on one base line whatever their
    // heights.
    EXPECT_EQ(chart->GetBarRect(0).GetBottom(), chart->GetBarRect(2).GetBottom());

    int details = 0;
    dlg.SetDetailsOpener([&] { ++details; });
    dynamic_cast<CFormsButton*>(dlg.FindWindow(CHistogramDlg::IDC_DETAILS))->Click();
    EXPECT_EQ(details, 1);
    Shot(dlg, "histogram");
    dynamic_cast<CFormsButton*>(dlg.FindWindow(CHistogramDlg::IDC_OK))->Click();
    EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);

    // Outside Elimination the retained and eliminated counts are hidden.
    s.m_activityMode = RunModes::NormalQuiz;
    // A second dialog over the same input and session: only the activity mode has changed, so the
    // mode decides whether the counts are shown.
    auto& normal = Keep(new CHistogramDlg(nullptr, in, &s));
    normal.OnInitDialog();
    EXPECT_FALSE(normal.FindWindow(CHistogramDlg::IDC_RETAINED)->IsShown());
}

// Each bar ends on its percentage of the axis, also once the window has
// been made larger after it was filled; the question's closing line break
// does not show in the title.
TEST_F(ResultWindowsTest, HistogramBarsMatchTheirAxis)
{
    Prepare(RunModes::NormalQuiz, 2);
    CQuizSession& s = Fixture().Session();
    CRunResultsInput& in = Fixture().Input();
    s.m_currentQuestion = 2;
    in.m_currentSlide = 3; // question 2
    s.m_questionTitles[2] = "Which one?\n";
    // The rates are set by hand and no statistics are computed, so the bars must come from the
    // stored rates.
    s.m_rightRates[2] = 0.8f;
    s.m_wrongRates[2] = 0.2f;
    s.m_noAnswerRates[2] = 0.0f;

    auto& dlg = Keep(new CHistogramDlg(nullptr, in, &s));
    dlg.OnInitDialog();
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CHistogramDlg::IDC_TITLE))->GetValue(),
              "Which one?");
    const CHistogramChart* chart = dlg.GetChart();
    // The first round checks the layout as opened, the second the same dialog 200 pixels taller.
    // Heights kept from the first fill would no longer meet the axis then.
    for (int grow : {0, 200})
    {
        SCOPED_TRACE(grow);
        dlg.SetSize(dlg.GetSize() + wxSize(0, grow));
        dlg.Layout();
        // The bar's top must meet the axis mark for 80%; one pixel is allowed for rounding.
        EXPECT_NEAR(chart->GetBarRect(0).GetTop(), chart->TickY(80), 1);
        EXPECT_NEAR(chart->GetBarRect(1).GetTop(), chart->TickY(20), 1);
        EXPECT_EQ(chart->GetBarRect(0).GetBottom(), chart->GetBarRect(2).GetBottom());
    }
    // Nobody left without an answer: no bar over the axis under "0.00% (0)".
    EXPECT_EQ(chart->GetBarRect(2).height, 0);
    // The check below reads pixels from the screen, so the window must be shown and mapped first.
    dlg.Show();
    ASSERT_TRUE(testing_support::WaitUntilMapped(&dlg));
    const wxRect empty = chart->GetBarRect(2);
    const wxImage shown = testing_support::ShownWindowImage(const_cast<CHistogramChart*>(chart));
    ASSERT_TRUE(shown.IsOk());
    // A point in the middle of the empty bar's width, 3 pixels above the zero line. Even a thin
    // bar or its outline would change the background colour there.
    const wxPoint above(empty.x + empty.width / 2, chart->TickY(0) - 3);
    EXPECT_EQ(wxColour(shown.GetRed(above.x, above.y), shown.GetGreen(above.x, above.y),
                       shown.GetBlue(above.x, above.y)),
              ColorFromRef(kDialogBackColor))
        << "a bar is drawn where no answer is missing";
}
