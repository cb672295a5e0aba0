// The answer details of a question and of one student, on their own and
// opened the ways the teacher opens them during a run: the histogram's
// "F1" Details, a double-click on a report row and the teacher's remote.
#include "activity/runner/CActivityReportDlg.h"
#include "activity/runner/CActivityRunDlg.h"
#include "activity/runner/CAnswerDetailsDlg.h"
#include "activity/runner/CHistogramDlg.h"
#include "activity/runner/CStudentAnswerDetailDlg.h"
#include "activity/runner/RunModes.h"
#include "app/CAppMessageEvent.h"
#include "app/CResponseApp.h"
#include "host/CFakeHostPort.h"
#include "host/HostConstants.h"
#include "tests/runner/ResultWindowsFixture.h"
#include "tests/support/ScriptedUi.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"

#include <wx/app.h>
#include <wx/grid.h>

using testing_support::ActivityFixture;

namespace
{

// Fixture for both answer windows. On top of the result windows' setup it points theApp at the
// test database, and it puts the globals back so that a host type or database set by one test does
// not reach the next.
class AnswerDetailsTest : public ResultWindowsTest
{
protected:
    void SetUp() override
    {
        ResultWindowsTest::SetUp();
        theApp.m_pDatabase = &m_db;
    }
    void TearDown() override
    {
        ResultWindowsTest::TearDown();
        theApp.m_pDatabase = nullptr;
        theApp.m_hostType = HOST_NONE_FOUND;
    }
};

// Gives null when the id is not found in w or names another kind of control. Callers use the
// result unchecked, so the id must belong to a CFormsButton that already exists.
CFormsButton* Button(wxWindow& w, int id)
{
    return dynamic_cast<CFormsButton*>(w.FindWindow(id));
}

} // namespace

TEST_F(AnswerDetailsTest, ResponsesOfTheClassWithTheirColours)
{
    Prepare(RunModes::NormalQuiz, 1);
    CQuizSession& s = Fixture().Session();
    CRunResultsInput& in = Fixture().Input();
    in.m_currentSlide = 4;
    // Responses are looked up by question number but the right answer by slide. Deriving q from
    // slide 4 keeps both on the same question, even if a slide before it is not scored.
    const int q = in.CountScoredQuestions(4);
    s.m_currentQuestion = q;
    auto& dlg = Keep(new CAnswerDetailsDlg(nullptr, in, &m_db, &s));
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.FindWindow(CAnswerDetailsDlg::IDC_ID_HEADER)->GetLabel(), "Device No:");
    for (int r = 1; r <= 6; ++r)
    {
        EXPECT_EQ(dlg.IdLabel(r)->GetLabel(), std::to_string(r)) << r;
        EXPECT_EQ(dlg.NameLabel(r)->GetLabel(), "Pupil " + std::to_string(r));
        EXPECT_EQ(dlg.ResponseLabel(r)->GetLabel(), ActivityFixture::Answer(r, q));
        // Colour values run blue, green, red from the high byte down, so 0xFF0000 is blue and
        // 0x0000FF is red. Until the colours are switched on, a wrong response is blue too.
        EXPECT_EQ(dlg.ResponseLabel(r)->GetTextColor(), 0xFF0000u);
    }
    // A page has fifty rows whatever the class size; those past the sixth student stay blank.
    EXPECT_EQ(dlg.IdLabel(7)->GetLabel(), "");
    // Rows alternate their back colours in each block of 25.
    EXPECT_EQ(dlg.IdLabel(1)->GetBkColor(), 0xFFE8E8u);
    EXPECT_EQ(dlg.IdLabel(2)->GetBkColor(), 0xFFC0C0u);
    // Plain alternation would give row 26 the darker colour of row 2. It has the colour of row 1
    // because the pattern starts again after row 25.
    EXPECT_EQ(dlg.IdLabel(26)->GetBkColor(), 0xFFE8E8u);
    EXPECT_FALSE(Button(dlg, CAnswerDetailsDlg::IDC_PREV)->IsEnabled());
    EXPECT_FALSE(Button(dlg, CAnswerDetailsDlg::IDC_NEXT)->IsEnabled());
    EXPECT_FALSE(dlg.FindWindow(CAnswerDetailsDlg::IDC_CORRECT_ANSWER)->IsShown());

    // The first remote key does nothing on the first page; the third
    // switches the colours exactly like the button.
    EXPECT_EQ(SendAppMessage(&dlg, CAnswerDetailsDlg::WM_DETAILS_KEY1), 0);
    // The result tells whether the key did anything: 0 above, where there is no earlier page, and
    // 1 here, where the colours change.
    EXPECT_EQ(SendAppMessage(&dlg, CAnswerDetailsDlg::WM_DETAILS_KEY3), 1);
    EXPECT_TRUE(dlg.ColoursOn());
    EXPECT_EQ(dlg.FindWindow(CAnswerDetailsDlg::IDC_CORRECT_ANSWER)->GetLabel(),
              ActivityFixture::RightAnswer(q));
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(dlg.ResponseLabel(r)->GetTextColor(),
                  s.m_points[r][q] < 1 ? 0x0000FFu : 0xFF0000u)
            << r;
    // Key and button flip the same state, so one click undoes what the third key switched on.
    Button(dlg, CAnswerDetailsDlg::IDC_SHOW_CORRECT)->Click();
    EXPECT_FALSE(dlg.ColoursOn());
    EXPECT_EQ(dlg.ResponseLabel(1)->GetTextColor(), 0xFF0000u);
}

TEST_F(AnswerDetailsTest, FiftyOneLoginsTakeTwoPages)
{
    Prepare(RunModes::NormalQuiz, 2);
    CQuizSession& s = Fixture().Session();
    CRunResultsInput& in = Fixture().Input();
    s.m_studentCount = 51;
    s.PrepareStudents();
    in.m_loginCount = 51;
    // Index 0 is a filler: logins count from 1, so login i sits at index i in both lists.
    in.m_loginIds.assign(1, "");
    in.m_slotNames.assign(1, "");
    for (int i = 1; i <= 51; ++i)
    {
        in.m_loginIds.push_back("ID" + std::to_string(i));
        in.m_slotNames.push_back("Name " + std::to_string(i));
        s.m_answers[i][1] = "B";
    }
    s.m_currentQuestion = 1;
    // In group mode the question is taken by its number, so no current slide has to be set here.
    in.m_groupMode = 1;
    auto& dlg = Keep(new CAnswerDetailsDlg(nullptr, in, &m_db, &s));
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.FindWindow(CAnswerDetailsDlg::IDC_ID_HEADER2)->GetLabel(), "Student ID:");
    EXPECT_EQ(dlg.IdLabel(50)->GetLabel(), "ID50");
    EXPECT_TRUE(Button(dlg, CAnswerDetailsDlg::IDC_NEXT)->IsEnabled());
    Button(dlg, CAnswerDetailsDlg::IDC_NEXT)->Click();
    // Row r of page p shows login (p - 1) * 50 + r, so row 1 of page 2 is login 51 and row 2 is
    // already past the end.
    EXPECT_EQ(dlg.IdLabel(1)->GetLabel(), "ID51");
    EXPECT_EQ(dlg.NameLabel(1)->GetLabel(), "Name 51");
    EXPECT_EQ(dlg.IdLabel(2)->GetLabel(), "");
    EXPECT_FALSE(Button(dlg, CAnswerDetailsDlg::IDC_NEXT)->IsEnabled());
    EXPECT_TRUE(Button(dlg, CAnswerDetailsDlg::IDC_PREV)->IsEnabled());
    EXPECT_EQ(SendAppMessage(&dlg, CAnswerDetailsDlg::WM_DETAILS_KEY2), 0);
    EXPECT_EQ(SendAppMessage(&dlg, CAnswerDetailsDlg::WM_DETAILS_KEY1), 1);
    EXPECT_EQ(dlg.IdLabel(1)->GetLabel(), "ID1");
}

TEST_F(AnswerDetailsTest, OneStudentsAnswersAndPoints)
{
    Prepare(RunModes::PaperQuiz, 1);
    CQuizSession& s = Fixture().Session();
    CStudentAnswerDetailDlg& dlg =
        Keep(new CStudentAnswerDetailDlg(nullptr, Fixture().Input(), &m_db, &s));
    // The key has to be set before OnInitDialog, which fills the grid for that student.
    dlg.m_studentKey = "4"; // device 4
    dlg.OnInitDialog();
    wxGrid* grid = dlg.GetGrid();
    // A paper lists every question, answered or not. The extra row is the heading in row 0, which
    // also makes grid row q hold question q.
    ASSERT_EQ(grid->GetNumberRows(), s.m_questionCount + 1);
    EXPECT_EQ(grid->GetCellValue(0, 0), "Question No:");
    EXPECT_EQ(grid->GetCellValue(0, 2), "Points");
    for (int q = 1; q <= s.m_questionCount; ++q)
    {
        EXPECT_EQ(grid->GetCellValue(q, 0), std::to_string(q));
        EXPECT_EQ(grid->GetCellValue(q, 1),
                  s.m_answers[4][q] == "None" ? "None" : s.m_answers[4][q]);
        EXPECT_EQ(grid->GetCellValue(q, 2), std::to_string(s.m_points[4][q]));
    }
    const wxColour shade(0x90, 0xA3, 0xE4);
    // The cells checked fit a chessboard: shaded where row plus column is odd (1+0, 2+1), plain
    // where it is even (1+1).
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 0), shade);
    EXPECT_EQ(grid->GetCellBackgroundColour(2, 1), shade);
    EXPECT_NE(grid->GetCellBackgroundColour(1, 1), shade);
    EXPECT_TRUE(dlg.SwallowsKey(WXK_ESCAPE));
}

// The program's own openers: what the run window gives the result windows.
TEST_F(AnswerDetailsTest, RunWindowOpensTheDetailsFromHistogramReportAndRemote)
{
    testing_support::ScriptedUi::Guard ui;
    Prepare(RunModes::NormalQuiz, 2);
    CQuizSession& s = Fixture().Session();
    s.m_currentQuestion = 1;
    CFakeHostPort port;
    port.Open(1, 115200);
    theApp.m_hostType = HOST_NONE_FOUND;
    s.m_sessionByte = 7;
    auto& run = Keep(new CActivityRunDlg(nullptr, port, s));
    run.OnInitDialog();
    // Set by hand after OnInitDialog, since the window was opened with no host found.
    run.m_core.m_hostFamily = CActivityRunCore::HOSTFAM_MT620;
    for (int i = 1; i <= 6; ++i)
        run.m_core.m_strip.AddLogin("Class A-00" + std::to_string(i), i - 1);
    run.m_core.m_rosterNames = {"Pupil 1", "Pupil 2", "Pupil 3", "Pupil 4", "Pupil 5", "Pupil 6"};

    // Records the windows in order of opening. Its size also steers the script below: 1 means the
    // first histogram, while the second one arrives as entry 3.
    std::vector<std::string> opened;
    int detailRows = 0;
    // Stands in for showing each modal window. Histogram and details really run modally, so their
    // steps are queued with CallAfter first and run once the modal loop turns; the report and
    // student windows are only initialised and driven directly.
    ui->onModal = [&](wxDialog& dialog) -> int
    {
        if (auto* h = dynamic_cast<CHistogramDlg*>(&dialog))
        {
            opened.push_back("histogram");
            if (opened.size() == 1)
                h->CallAfter(
                    [h, &run]
                    {
                        // The details open modally inside this click, so it returns only after
                        // they have closed.
                        Button(*h, CHistogramDlg::IDC_DETAILS)->Click();
                        // Back from the details, the histogram owns the remote again.
                        EXPECT_EQ(run.m_core.m_popupState, CActivityRunCore::POPUP_HISTOGRAM);
                        h->EndModal(wxID_OK);
                    });
            else
                // The remote's F1 on the histogram goes on to the details.
                h->CallAfter([&run] { run.m_traffic620.DispatchTeacherKey(0x81); });
            // The script never ends the second histogram itself; this call returns only if the
            // run's handling of the remote keys closes it.
            return h->ShowModal();
        }
        if (auto* d = dynamic_cast<CAnswerDetailsDlg*>(&dialog))
        {
            opened.push_back("details");
            EXPECT_EQ(run.m_core.m_popupState, CActivityRunCore::POPUP_DETAILS);
            d->CallAfter(
                [&run, d]
                {
                    EXPECT_EQ(d->NameLabel(2)->GetLabel(), "Pupil 2");
                    // The remote's F1 switches the colours through the run.
                    run.m_traffic620.DispatchTeacherKey(0x81);
                    // One more turn of the event loop lets a message queued for F1 be handled
                    // before the colours are checked.
                    d->CallAfter(
                        [&run, d]
                        {
                            EXPECT_TRUE(d->ColoursOn());
                            run.m_traffic620.DispatchTeacherKey(0x85); // closes it
                        });
                });
            return d->ShowModal();
        }
        if (auto* r = dynamic_cast<CActivityReportDlg*>(&dialog))
        {
            opened.push_back("report");
            r->OnInitDialog();
            // Opens the student window from within this handler, so "student 3" is recorded before
            // the report returns.
            r->OnGridDblClick(3);
            return wxID_OK;
        }
        if (auto* a = dynamic_cast<CStudentAnswerDetailDlg*>(&dialog))
        {
            opened.push_back("student " + a->m_studentKey);
            a->OnInitDialog();
            detailRows = a->GetGrid()->GetNumberRows();
            return wxID_OK;
        }
        return wxID_CANCEL;
    };
    // The histogram's "F1" Details, then the remote's F1 on the histogram.
    run.m_core.OpenModalPopup(CActivityRunCore::POPUP_HISTOGRAM);
    // OpenModalPopup comes back only after the whole chain of windows has closed, so no pop-up may
    // be left marked as open.
    EXPECT_EQ(run.m_core.m_popupState, CActivityRunCore::POPUP_NONE);
    run.m_core.OpenModalPopup(CActivityRunCore::POPUP_HISTOGRAM);
    // A double-click on a report row.
    run.m_core.OpenModalPopup(CActivityRunCore::POPUP_REPORT);
    std::vector<std::string> expected = {"histogram", "details", "histogram",
                                         "details",   "report",  "student 3"};
    EXPECT_EQ(opened, expected);
    // Outside a paper the rows follow the items asked, m_itemCount, rather than m_questionCount;
    // the one added is the heading.
    EXPECT_EQ(detailRows, s.m_itemCount + 1);
    // The run window uses the local port, so the activity is ended while that port still exists.
    run.EndActivity();
}
