// The run window as the class sees it: started from the activity panel over
// a simulated host and class, a quiz runs from Start to Exit with the slide
// show on screen, the strip colouring as answers arrive, and the timer
// counting.
#include "tests/launcher/QuestionSlides.h"
#include "tests/roster/RosterFixture.h"
#include "tests/runwindow/RunWindowHelpers.h"
#include "tests/support/FrameBytes.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/ToolkitComplaints.h"
#include "tests/support/WindowManager.h"

#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/launcher/CExamTimeDlg.h"
#include "activity/launcher/CStandardAnswerImportDlg.h"
#include "activity/runner/CActivityReportDlg.h"
#include "activity/runner/CActivityRunDlg.h"
#include "activity/runner/CAnswerDetailsDlg.h"
#include "activity/runner/CAnswerTimerDlg.h"
#include "activity/runner/CBackdropDlg.h"
#include "activity/runner/CCountdownDlg.h"
#include "activity/runner/CDeviceStripDlg.h"
#include "activity/runner/CExitConfirmDlg.h"
#include "activity/runner/CFastGroupingDlg.h"
#include "activity/runner/CGroupReportDlg.h"
#include "activity/runner/CGroupingResultsDlg.h"
#include "activity/runner/CHistogramDlg.h"
#include "activity/runner/CItemCountReportDlg.h"
#include "activity/runner/CMarkDlg.h"
#include "activity/runner/COralPromptDlg.h"
#include "activity/runner/COralSettingDlg.h"
#include "activity/runner/CPictureListDlg.h"
#include "activity/runner/CQuestionNoWnd.h"
#include "activity/runner/CResponseBoardDlg.h"
#include "activity/runner/CRollCall.h"
#include "activity/runner/CRollCallResultsDlg.h"
#include "activity/runner/CSaveActivityDlg.h"
#include "activity/runner/CStudentAnswerDetailDlg.h"
#include "activity/runner/CSurveyReportDlg.h"
#include "activity/runner/CSurveyResultDlg.h"
#include "activity/runner/CVoteResultDlg.h"
#include "activity/runner/RunModes.h"
#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CXlsxTableSource.h"
#include "authoring/CSlideWindow.h"
#include "host/CHostProtocol.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/CSimulatedRemotes.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowWindows.h"
#include "office/pptx/CSlideRenderer.h"
#include "office/pptx/CSlideShowWindow.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "res/StringTable.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"
#include "ui/CIconDialog.h"
#include "ui/CMenuButton.h"
#include "ui/CMessageDlg.h"
#include "ui/CScreenCaptureDlg.h"
#include "ui/CVelmHistogram.h"
#include "ui/ColorRef.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

namespace
{

using Strip = CDeviceStripModel;
using namespace std::chrono_literals;

class RunWindowTest : public RosterTest
{
protected:
    static constexpr int kStudents = 30;

    void SetUp() override
    {
        RosterTest::SetUp();
        AddClass(3, "Form 3", kStudents, 1);
        theApp.m_pDatabase = &m_db;
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        theApp.m_quizLoaded = 0;
        theApp.m_quizKind = 1;
        g_quizSession = CQuizSession();
        g_freeStyle = 0;
        CSlideShowWindow::Install();
        // Answer sheets are read as tables, as the program does.
        CXlsxTableSource::Register();
        CActivityPanelDlg::SetRunWindow(nullptr);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Velm");
        theApp.m_pMainWnd = m_frame;
    }

    void TearDown() override
    {
        if (m_sim)
            m_sim->Stop();
        if (m_panel)
            m_panel->Destroy();
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        theApp.m_pMainWnd = nullptr;
        theApp.m_pDatabase = nullptr;
        theApp.m_pHostPort = nullptr;
        CPptApplication::Connect()->Quit();
    }

    // A host of `model` on COMn, the panel over it and a class of 30.
    void StartHost(CHostSimulator::Model model, int host, int com)
    {
        m_sim = std::make_unique<CHostSimulator>(model);
        m_remotes = std::make_unique<CSimulatedRemotes>(model == CHostSimulator::MT620);
        ASSERT_TRUE(m_sim->Open());
        ASSERT_TRUE(m_sim->Register(com));
        m_sim->SetRemotes(m_remotes.get());
        m_sim->Start();
        m_port.SetPortNumber(com);
        m_port.SetBaudRate(m_sim->GetBaud());
        theApp.m_pHostPort = &m_port;
        theApp.m_hostType = host;
        m_panel = new CActivityPanelDlg(m_frame);
        m_panel->OnInitDialog();
        auto& s = g_quizSession;
        s.m_classNo = 3;
        s.m_className = "Form 3";
        s.m_activeStudents = s.m_studentCount = kStudents;
        s.m_subjectName = "Maths";
        s.m_teacherName = "Mr T";
        std::vector<std::string> ids;
        for (int i = 1; i <= kStudents; ++i)
            ids.push_back(wxString::Format("Form 3-%03d", i).utf8_string());
        m_remotes->SetClass(kStudents, ids);
        // Even remotes answer right, odd ones wrong.
        const char* answers = "ABC";
        std::map<int, std::vector<std::string>> script;
        for (int q = 1; q <= 3; ++q)
            for (int i = 0; i < kStudents; ++i)
                script[q].push_back(std::string(1, i % 2 == 0              ? answers[q - 1]
                                                   : answers[q - 1] == 'D' ? 'A'
                                                                           : 'D'));
        m_remotes->SetScript(script);
    }

    void PickMode(const char* mode)
    {
        const int index = m_panel->GetModeList()->FindString(mode);
        ASSERT_NE(index, wxNOT_FOUND) << mode;
        m_panel->GetModeList()->SetSelection(index);
        m_panel->OnSelchangeActivityMode();
    }

    // A deck as the question editor lays it out: the title and options where
    // the class reads them, the property boxes hidden. `dress` adds more to
    // slide n before the deck is saved.
    void LoadDeck(const std::vector<SlideBoxes>& slides, const std::string& name,
                  const std::function<void(CPptSlide&, int n)>& dress = nullptr)
    {
        auto deck = CPptApplication::Connect()->GetPresentations().Add(0);
        int index = 1;
        for (const SlideBoxes& boxes : slides)
        {
            auto slide = deck->GetSlides().Add(index, 12);
            if (dress)
                dress(*slide, index);
            ++index;
            double top = 40;
            for (const auto& [box, text] : boxes)
            {
                bool shown = box == "Qu_Title" || box.rfind("Option", 0) == 0;
                auto shape = slide->GetShapes().AddTextbox(1, 60, shown ? top : 10, 600, 40);
                shape->SetName(box);
                shape->GetTextFrame().GetTextRange().SetText(text);
                shape->SetVisible(shown ? -1 : 0);
                if (shown)
                    top += box == "Qu_Title" ? 90 : 55;
            }
        }
        const std::string path = (m_dir / name).string();
        deck->SaveAs(path);
        deck->Close();
        m_ui->fileAnswers.push_back(path);
        m_panel->OnClickLoad();
        ASSERT_EQ(theApp.m_quizLoaded, 1);
    }

    // An answer sheet of three questions loaded for `mode` as the paper.
    void LoadExamSheet(const char* mode);

    static SlideBoxes Ask(const std::string& title, const std::string& answer,
                          const std::string& ownMode = "")
    {
        SlideBoxes boxes = {
            {"Qu_Title", title},     {"OptionA", "A. one"},  {"OptionB", "B. two"},
            {"OptionC", "C. three"}, {"OptionD", "D. four"}, {"mode", "Single Answer"},
            {"answer", answer},      {"mark", "2"},          {"time", "30"}};
        if (!ownMode.empty())
            boxes.push_back({"activity_mode", ownMode});
        return boxes;
    }

    // Runs Start with `drive` inside the run window's own modal run.
    void RunFromPanel(const std::function<void(CActivityRunDlg&)>& drive)
    {
        m_ui->onModal = [this, drive](wxDialog& dialog)
        {
            if (auto* run = dynamic_cast<CActivityRunDlg*>(&dialog))
            {
                run->CallAfter(
                    [run, drive]
                    {
                        drive(*run);
                        // A failed check must not leave the run waiting.
                        if (run->IsActivityRunning())
                            run->EndActivity();
                    });
                return run->ShowModal();
            }
            if (auto* exit = dynamic_cast<CExitConfirmDlg*>(&dialog))
                return m_onExitQuestion ? m_onExitQuestion(*exit) : static_cast<int>(wxID_OK);
            if (auto* save = dynamic_cast<CSaveActivityDlg*>(&dialog))
            {
                ++m_saveDialogs;
                if (m_onSave)
                    return m_onSave(*save);
            }
            if (m_onPopup)
                return m_onPopup(dialog);
            return static_cast<int>(wxID_CANCEL);
        };
        m_panel->OnClickStart();
    }

    int Frames() { return static_cast<int>(m_sim->GetRemoteMessagesSent()); }

    // The teacher leaves with the remote: `exitKey` asks, the remote's
    // `okKey` answers the question, and the activity ends.
    void ExitFromTheRemote(CActivityRunDlg& run, uint8_t exitKey, uint8_t okKey)
    {
        int asked = 0;
        m_onExitQuestion = [&](CExitConfirmDlg& dialog)
        {
            ++asked;
            dialog.CallAfter(
                [&, d = &dialog]
                {
                    EXPECT_EQ(run.m_core.m_popupState, CActivityRunCore::POPUP_EXIT_CONFIRM);
                    m_sim->SendTeacherKey(okKey);
                    if (!PumpUntil([d] { return !d->IsModal(); }))
                    {
                        ADD_FAILURE() << "the remote's OK left the question open";
                        d->EndModal(wxID_CANCEL);
                    }
                });
            return dialog.ShowModal();
        };
        m_sim->SendTeacherKey(exitKey);
        EXPECT_TRUE(PumpUntil([&] { return !run.IsActivityRunning(); }, 20s))
            << "the remote's exit did not end the activity";
        EXPECT_EQ(asked, 1);
        m_onExitQuestion = nullptr;
    }

    // The class logs in on an MT620 host; the other hosts know the remotes
    // by their device numbers.
    void LogIn(CActivityRunDlg& run)
    {
        if (theApp.GetHostType() != HOST_MT620)
            return;
        m_sim->SendRaw(m_remotes->LoginAll());
        ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == kStudents; }));
    }

    // Remote `remote` (0-based) presses `key` now: an answer frame from its
    // login slot (MT620) or its key record.
    void Press(int remote, char key)
    {
        const CSimulatedRemotes::Remote& r = m_remotes->GetRemotes()[static_cast<size_t>(remote)];
        if (theApp.GetHostType() != HOST_MT620)
        {
            m_sim->SendRaw(KeyRecord(r.device, key));
            return;
        }
        const int token = g_quizSession.m_activityToken;
        m_sim->SendRaw(CHostProtocol::BuildLongFrame(
            FRAME_ANSWER, r.slot,
            {uint8_t(token & 0xFF), uint8_t((token >> 8) & 0xFF), uint8_t(key)}));
    }

    // A one-question Rush Quiz: the class logs in, Start, remote `remote`
    // raises his hand first (pictured as `shot`) and answers right ("A",
    // 2 points); back once the question closed.
    void HandWinsTheRushQuestion(CActivityRunDlg& run, int remote, const std::string& shot)
    {
        LogIn(run);
        run.OnCommand(32793);
        ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
        m_sim->SendRaw(m_remotes->RaiseHand(remote));
        ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_rushHandPending == 1; }));
        EXPECT_TRUE(run.GetOralPrompt()->IsShown());
        ScreenShot(shot);
        const int slot = run.m_core.m_rushDevice;
        Press(remote, 'A');
        ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_questionOpen == 0; }));
        EXPECT_EQ(g_quizSession.m_points[static_cast<size_t>(slot)][1], 2);
        EXPECT_FALSE(run.GetOralPrompt()->IsShown());
    }

    std::unique_ptr<CHostSimulator> m_sim;
    std::unique_ptr<CSimulatedRemotes> m_remotes;
    CSerialPort m_port;
    wxFrame* m_frame = nullptr;
    CActivityPanelDlg* m_panel = nullptr;
    int m_saveDialogs = 0;
    // What the teacher does in the save dialog; unset, it is cancelled.
    std::function<int(CSaveActivityDlg&)> m_onSave;
    // What the teacher does in the run's other modal windows (results,
    // marks); unset, they are cancelled unseen.
    std::function<int(wxDialog&)> m_onPopup;
    // What the teacher does with the exit question; unset, it is answered OK.
    std::function<int(CExitConfirmDlg&)> m_onExitQuestion;
};

// The slide show's window on the screen, null when none is shown.
CSlideShowWindow* ShownSlideShow()
{
    CSlideShowWindow* show = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* s = dynamic_cast<CSlideShowWindow*>(w); s && s->IsShown())
            show = s;
    return show;
}

// Waits until the display shows `w` on top at its centre; empty then, else
// what covers it.
std::string Covering(wxWindow* w)
{
    if (!testing_support::WaitUntilMapped(w))
        return "not on the screen";
    const wxSize size = w->GetClientSize();
    const wxPoint centre = w->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
    PumpUntil([&] { return testing_support::IsOnTopAt(w, centre); }, 10s);
    if (testing_support::IsOnTopAt(w, centre))
        return {};
    wxWindow* top = testing_support::TopLevelAt(centre);
    return top ? "covered by \"" + top->GetLabel().utf8_string() + "\""
               : std::string("covered by a window of the manager");
}

uint32_t Colour(CActivityRunDlg& run, int i)
{
    return run.m_core.m_strip.GetButtonColor(i);
}

// Whether the display shows strip button `i` in the colour its model gives
// it (inside its edge, away from the caption), as the class sees it.
bool ShowsItsColour(CActivityRunDlg& run, int i)
{
    CDeviceStripDlg* strip = run.GetDeviceStrip();
    const wxColour wanted = ColorFromRef(Colour(run, i));
    const long rgb = wanted.Red() << 16 | wanted.Green() << 8 | wanted.Blue();
    return testing_support::ShownColourAt(
               strip->ClientToScreen(strip->GetButtonRect(i).GetTopLeft() + wxPoint(3, 3))) == rgb;
}

// One question: Start, every remote answers, Stop; checks the frames, the
// strip and the timer on the way.
void AskQuestion(CActivityRunDlg& run, CHostSimulator& sim, int students, bool mt620,
                 const std::string& shot = {})
{
    const int start = 32775, stop = 32776;
    (void)mt620;
    ASSERT_TRUE(run.IsCommandEnabled(start));
    run.OnCommand(start);
    EXPECT_EQ(run.CommandText(start), "Pause Timing");
    ASSERT_TRUE(PumpUntil([&] { return sim.IsAnsweringOpen(); })) << "question not opened";
    EXPECT_EQ(run.GetAnswerTimer()->GetState(), CAnswerTimerModel::RUNNING);
    EXPECT_TRUE(run.GetAnswerTimer()->IsShown());
    ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == students; }))
        << "answered " << run.m_core.m_answeredCount;
    EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_ANSWERED),
              wxString::Format("%d/%d", students, students));
    // The whole count fits its box, clear of the label after it.
    wxWindow* count = run.FindWindow(CActivityRunDlg::IDC_ANSWERED);
    ASSERT_NE(count, nullptr);
    EXPECT_GE(count->GetSize().x,
              count->GetTextExtent(run.LabelText(CActivityRunDlg::IDC_ANSWERED)).x);
    for (int next : {CActivityRunDlg::IDC_REGISTER_CAPTION, CActivityRunDlg::IDC_STATUS})
        if (wxWindow* w = run.FindWindow(next); w && w->IsShown() && !w->GetLabel().empty())
            EXPECT_FALSE(count->GetRect().Intersects(w->GetRect())) << next;
    for (int i = 1; i <= students; ++i)
        EXPECT_EQ(Colour(run, i), Strip::COLOR_ANSWERED) << i;
    EXPECT_TRUE(run.GetDeviceStrip()->IsShown());
    EXPECT_FALSE(run.IsCommandEnabled(32781)) << "Exit while a question is open";
    if (!shot.empty())
    {
        ScreenShot(shot);
    }
    run.OnCommand(stop);
    ASSERT_TRUE(PumpUntil([&] { return !sim.IsAnsweringOpen(); })) << "question not closed";
    EXPECT_EQ(run.GetAnswerTimer()->GetState(), CAnswerTimerModel::STOPPED);
    EXPECT_TRUE(run.IsCommandEnabled(32778)) << "Result after Stop";
}

TEST_F(RunWindowTest, NormalQuizOnAnMT620ClassFromStartToExit)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 28);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B"), Ask("Third?", "C")}, "quiz620.pptx");

    bool ran = false;
    int right = 0;
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            ran = true;
            // The slide show fills the screen; the bar sits at its foot.
            ASSERT_TRUE(run.SlideShow().IsRunning());
            EXPECT_EQ(run.GetCommandMenu(), 163);
            EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_PAGE), "1/3");
            EXPECT_EQ(run.GetSize().y, CActivityRunDlg::BAR_HEIGHT);
            EXPECT_FALSE(theApp.m_pMainWnd->IsShown());
            EXPECT_EQ(run.GetAnswerTimer()->GetTitleButton()->GetCaption(), "Normal Quiz");
            // Before the first Start: pages, Start, F1, F2 and Exit.
            for (int id = 32773; id <= 32781; ++id)
                EXPECT_EQ(run.IsCommandEnabled(id), id < 32776 || id > 32778) << id;
            auto menu = run.BuildCommandMenu();
            ASSERT_EQ(menu->GetMenuItemCount(), 9u);
            EXPECT_TRUE(menu->IsEnabled(32775 - CActivityRunDlg::MENU_ID_OFFSET));
            EXPECT_FALSE(menu->IsEnabled(32776 - CActivityRunDlg::MENU_ID_OFFSET));

            m_sim->SendRaw(m_remotes->LoginAll());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == kStudents; }))
                << "logged in " << run.m_core.m_strip.m_loginCount;
            for (int q = 1; q <= 3; ++q)
            {
                SCOPED_TRACE(q);
                AskQuestion(run, *m_sim, kStudents, true, q == 1 ? "run_window_mt620" : "");
                if (q == 1)
                {
                    // F2 lays the strip left, right and top in turn; the
                    // timer keeps to the corner away from it.
                    wxRect screen = wxDisplay(0u).GetGeometry();
                    CDeviceStripDlg* strip = run.GetDeviceStrip();
                    CAnswerTimerDlg* timer = run.GetAnswerTimer();
                    run.OnCommand(32780);
                    EXPECT_EQ(strip->GetPosition(), wxPoint(0, 0));
                    EXPECT_EQ(strip->GetSize().y, screen.height - 35);
                    EXPECT_GT(timer->GetPosition().x, 0);
                    run.OnCommand(32780);
                    EXPECT_EQ(strip->GetScreenRect().GetRight(), screen.GetRight());
                    EXPECT_EQ(timer->GetPosition(), wxPoint(0, 0));
                    run.OnCommand(32780);
                    EXPECT_EQ(strip->GetPosition(), wxPoint(0, 0));
                    EXPECT_LT(strip->GetSize().y, 100);
                }
                // Next moves the show and the page label.
                run.OnCommand(32774);
                EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_PAGE),
                          wxString::Format("%d/3", q % 3 + 1));
            }
            // The answer timer counts while a question is open.
            run.OnCommand(32775);
            int before = run.GetAnswerTimer()->GetSeconds();
            ASSERT_TRUE(PumpUntil([&] { return run.GetAnswerTimer()->GetSeconds() < before; }, 3s));
            run.OnCommand(32776);
            // Enter and Esc never end the activity.
            EXPECT_TRUE(run.SwallowsKey(WXK_ESCAPE));
            EXPECT_TRUE(run.SwallowsKey(WXK_RETURN));
            for (int slot = 1; slot <= kStudents; ++slot)
                right += g_quizSession.m_totalPoints[static_cast<size_t>(slot)] == 6 ? 1 : 0;
            run.OnCommand(32781);
            EXPECT_FALSE(run.IsActivityRunning());
        });
    ASSERT_TRUE(ran) << (m_ui->shown.empty() ? "" : m_ui->shown[0].text);
    // Half the class answered right every time (2 points, three questions).
    EXPECT_EQ(right, kStudents / 2);
    EXPECT_EQ(m_saveDialogs, 1) << "the save dialog follows a run with questions";
    EXPECT_TRUE(theApp.m_pMainWnd->IsShown());
    EXPECT_EQ(CPptApplication::Connect()->GetSlideShowWindows().GetCount(), 0);
}

TEST_F(RunWindowTest, NormalQuizOnAnMT310Class)
{
    StartHost(CHostSimulator::MT310, HOST_MT310, 29);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B"), Ask("Third?", "C")}, "quiz310.pptx");
    bool ran = false;
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            ran = true;
            // Every roster device has its button from the start: 25 + 5.
            ASSERT_EQ(run.m_core.m_strip.m_loginCount, kStudents);
            EXPECT_TRUE(run.GetDeviceStrip()->IsShown());
            wxRect b26 = run.GetDeviceStrip()->GetButtonRect(26);
            EXPECT_EQ(b26.x, 0);
            EXPECT_GT(b26.y, 0);
            for (int q = 1; q <= 3; ++q)
            {
                SCOPED_TRACE(q);
                AskQuestion(run, *m_sim, kStudents, false, q == 1 ? "run_window_mt310" : "");
                // Next as the Command menu sends it.
                wxCommandEvent next(wxEVT_MENU, 32774 - CActivityRunDlg::MENU_ID_OFFSET);
                run.GetEventHandler()->ProcessEvent(next);
                EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_PAGE),
                          wxString::Format("%d/3", q % 3 + 1));
            }
            run.OnCommand(32781);
        });
    ASSERT_TRUE(ran);
    for (int i = 1; i <= kStudents; ++i)
        EXPECT_EQ(g_quizSession.m_totalPoints[static_cast<size_t>(i)], (i - 1) % 2 == 0 ? 6 : 0)
            << i;
}

TEST_F(RunWindowTest, MultipleModeTakesEachSlidesOwnMode)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 30);
    PickMode(CActivityModes::kMultipleMode);
    LoadDeck({Ask("First?", "A", CActivityModes::kNormalQuiz),
              Ask("Second?", "B", CActivityModes::kRushQuiz),
              Ask("Third?", "C", CActivityModes::kElimination)},
             "multi.pptx");
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            struct Step
            {
                int menu;
                const char* title;
            };
            const Step steps[] = {{163, "Normal Quiz"}, {172, "Rush Quiz"}, {173, "Elimination"}};
            // The timer is up from the start in Multiple Mode.
            EXPECT_TRUE(run.GetAnswerTimer()->IsShown());
            const int next[] = {32774, 32792, 32801};
            for (int s = 0; s < 3; ++s)
            {
                SCOPED_TRACE(s);
                EXPECT_EQ(run.GetCommandMenu(), steps[s].menu);
                EXPECT_EQ(run.GetAnswerTimer()->GetTitleButton()->GetCaption(), steps[s].title);
                if (s < 2)
                    run.OnCommand(next[s]);
            }
            run.OnCommand(32808); // Elimination's Exit
            EXPECT_FALSE(run.IsActivityRunning());
        });
}

} // namespace

// Real pointer and key input, as the display delivers it, over a main
// window that is itself modal as the program's is: during the run the
// teacher drags the strip away and turns the slide with the show's own key.
TEST_F(RunWindowTest, StripAndSlideShowTakeInputDuringARun)
{
    StartHost(CHostSimulator::MT310, HOST_MT310, 29);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B")}, "input310.pptx");
    CIconDialog main(103, nullptr, "Velm");
    theApp.m_pMainWnd = &main;
    auto settle = [] { PumpUntil([] { return false; }, 300ms); };
    using GrabFn = void* (*)();
    static const auto currentGrab =
        reinterpret_cast<GrabFn>(dlsym(RTLD_DEFAULT, "gtk_grab_get_current"));
    ASSERT_NE(currentGrab, nullptr);
    bool ran = false;
    main.CallAfter(
        [&]
        {
            RunFromPanel(
                [&](CActivityRunDlg& run)
                {
                    ran = true;
                    EXPECT_EQ(currentGrab(), nullptr);
                    EXPECT_FALSE(main.IsEnabled()) << "the main window takes input";
                    CSlideShowWindow* show = ShownSlideShow();
                    ASSERT_NE(show, nullptr);
                    EXPECT_TRUE(show->IsEnabled());

                    CDeviceStripDlg* strip = run.GetDeviceStrip();
                    ASSERT_TRUE(strip->IsShown());
                    settle();
                    wxUIActionSimulator input;
                    wxPoint from = strip->ClientToScreen(strip->GetButtonRect(3).GetPosition()) +
                                   wxPoint(3, 3);
                    input.MouseMove(from);
                    settle();
                    input.MouseDown();
                    settle();
                    for (int step = 1; step <= 10; ++step)
                    {
                        input.MouseMove(from + wxPoint(30 * step, 20 * step));
                        settle();
                    }
                    input.MouseUp();
                    settle();
                    EXPECT_EQ(strip->StripLayout().m_arrangement, CDeviceStripLayout::FLOATING);
                    EXPECT_GT(strip->GetPosition().y, 100) << "the strip did not move";
                    // The show's key turns the slide, and the bar follows.
                    show->Raise();
                    settle();
                    const char* key[] = {"xdotool", "key", "Right", nullptr};
                    ASSERT_EQ(wxExecute(key, wxEXEC_SYNC | wxEXEC_NODISABLE), 0)
                        << "xdotool is missing (bash dev.sh test installs it)";
                    EXPECT_TRUE(
                        PumpUntil([&] { return run.SlideShow().GetCurrentSlide() == 2; }, 2s))
                        << "the show took no key";
                    EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_PAGE), "2/2");
                    run.OnCommand(32781);
                });
            main.EndModal(wxID_OK);
        });
    main.ShowModal();
    theApp.m_pMainWnd = m_frame;
    EXPECT_TRUE(ran);
    // The main window took up its own modal run again, enabled.
    EXPECT_TRUE(main.IsEnabled());
    EXPECT_EQ(currentGrab(), nullptr);
}

namespace
{
// A key of the keyboard, as the display delivers it to the focused window.
// The program hears of it in the caller's loop: a key that ends a modal run
// must not come in a loop nested for waiting on xdotool.
void PressKey(const char* name)
{
    std::string out;
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/xdotool", "key", name}, out), 0)
        << "xdotool is missing (bash dev.sh test installs it)";
}
} // namespace

// The show has the keyboard from the start of the run, though the bar
// comes up after it, and keeps it through a question and every slide
// change, though the strip comes up (and over the show) each time: nobody
// clicks the slide before or between the keys.
TEST_F(RunWindowTest, TheShowKeepsTheKeyboardWhileTheStripComesUp)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 26);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B"), Ask("Third?", "C"), Ask("Fourth?", "D")},
             "keyboard.pptx");
    bool ran = false;
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            ran = true;
            CSlideShowWindow* show = ShownSlideShow();
            ASSERT_NE(show, nullptr);
            ASSERT_TRUE(testing_support::WaitUntilMapped(show));
            ASSERT_TRUE(testing_support::WaitUntilMapped(&run));
            LogIn(run);
            CDeviceStripDlg* strip = run.GetDeviceStrip();
            run.OnCommand(32775); // Start: the strip comes up
            ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
            ASSERT_TRUE(testing_support::WaitUntilMapped(strip));
            run.OnCommand(32776); // Stop
            PumpUntil([] { return false; }, 300ms);
            int slide = 1;
            for (const char* key : {"Right", "Next", "space"})
            {
                SCOPED_TRACE(key);
                PressKey(key);
                ++slide;
                EXPECT_TRUE(
                    PumpUntil([&] { return run.SlideShow().GetCurrentSlide() == slide; }, 3s))
                    << "the show took no key";
                EXPECT_TRUE(strip->IsShown());
                // Whatever the slide change brought up is on the screen
                // before the next key.
                PumpUntil([] { return false; }, 300ms);
            }
            EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_PAGE), "4/4");
            ScreenShot("show_with_the_strip_up");
            run.OnCommand(32781);
        });
    ASSERT_TRUE(ran) << (m_ui->shown.empty() ? "" : m_ui->shown[0].text);
}

// The result windows answer the keyboard's keys their buttons are captioned
// after, as the teacher remote's keys of those names; Escape closes each.
TEST_F(RunWindowTest, ResultWindowsAnswerTheKeysOfTheirCaptions)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 25);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B")}, "captions.pptx");
    // The keys pressed in each result window, in the order the windows open
    // (the details open inside the histogram that opened them).
    std::deque<std::vector<const char*>> script = {
        {"F2"},           // histogram: OK
        {"Escape"},       // histogram
        {"F1", "Escape"}, // histogram: its details, then closed
        {"F1", "F2"},     // those details: the correct answers, then OK
        {"F1", "F2"},     // histogram: its details, then OK
        {"Escape"},       // those details
        {"F2"},           // report: Cancel
        {"Escape"},       // report
        {"F1", "F2"},     // report: its answer histogram, then Cancel
        {"F1"},           // that answer histogram: its details
        {"F1", "F2"},     // those details: the correct answers, then OK
        {"F2"},           // exit question: Cancel, the run goes on
        {"F1"},           // exit question: OK
    };
    std::vector<std::string> seen;
    m_onExitQuestion = [&](CExitConfirmDlg& dialog) { return m_onPopup(dialog); };
    m_onPopup = [&](wxDialog& dialog)
    {
        const bool histogram = dynamic_cast<CHistogramDlg*>(&dialog) != nullptr;
        auto* details = dynamic_cast<CAnswerDetailsDlg*>(&dialog);
        const bool report = dynamic_cast<CActivityReportDlg*>(&dialog) != nullptr;
        const bool exit = dynamic_cast<CExitConfirmDlg*>(&dialog) != nullptr;
        auto* answers = dynamic_cast<CSurveyResultDlg*>(&dialog);
        if ((!histogram && !details && !report && !exit && !answers) || script.empty())
            return static_cast<int>(wxID_CANCEL);
        const std::string name = histogram ? "histogram"
                                 : details ? "details"
                                 : report  ? "report"
                                 : answers ? "answer histogram"
                                           : "exit question";
        std::vector<const char*> keys = script.front();
        script.pop_front();
        wxDialog* d = &dialog;
        d->CallAfter(
            [&, d, details, keys, name]
            {
                ASSERT_TRUE(testing_support::WaitUntilMapped(d));
                for (const char* key : keys)
                {
                    PressKey(key);
                    PumpUntil([d] { return !d->IsModal(); }, 600ms);
                    if (details && std::string(key) == "F1" && details->ColoursOn())
                        seen.push_back(name + " shows the correct answers");
                }
                if (PumpUntil([d] { return !d->IsModal(); }, 2s))
                    seen.push_back(name + " closed by " + keys.back());
                else if (answers)
                {
                    // No key closes it: its OK button does.
                    dynamic_cast<CFormsButton*>(d->FindWindow(CSurveyResultDlg::IDC_OK))->Click();
                    seen.push_back(name + " closed by its OK");
                }
                else
                {
                    seen.push_back(name + " stayed open");
                    d->EndModal(wxID_CANCEL);
                }
            });
        return d->ShowModal();
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            LogIn(run);
            AskQuestion(run, *m_sim, kStudents, true);
            for (int i = 0; i < 4; ++i)
            {
                run.OnCommand(32778); // Result
                PumpUntil([&] { return run.m_core.m_popupState == CActivityRunCore::POPUP_NONE; });
            }
            for (int i = 0; i < 3; ++i)
            {
                run.OnCommand(32777); // Report
                PumpUntil([&] { return run.m_core.m_popupState == CActivityRunCore::POPUP_NONE; });
            }
            run.OnCommand(32781); // Exit
            PumpUntil([&] { return run.m_core.m_popupState == CActivityRunCore::POPUP_NONE; });
            EXPECT_TRUE(run.IsActivityRunning());
            run.OnCommand(32781);
            EXPECT_TRUE(PumpUntil([&] { return !run.IsActivityRunning(); }));
        });
    const std::vector<std::string> expected = {
        "histogram closed by F2",
        "histogram closed by Escape",
        "details shows the correct answers",
        "details closed by F2",
        "histogram closed by Escape",
        "details closed by Escape",
        "histogram closed by F2",
        "report closed by F2",
        "report closed by Escape",
        "details shows the correct answers",
        "details closed by F2",
        "answer histogram closed by its OK",
        "report closed by F2",
        "exit question closed by F2",
        "exit question closed by F1",
    };
    EXPECT_EQ(seen, expected);
}

// The teacher's whole road: a quiz started from the panel runs over the
// simulated class, is saved under a typed name, and its rows are in the
// database file as another program reads it.
TEST_F(RunWindowTest, AQuizRunFromThePanelIsSavedWithItsAnswers)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 27);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B")}, "road.pptx");
    m_onSave = [](CSaveActivityDlg& save)
    {
        save.CallAfter(
            [&save]
            {
                save.GetNameEdit()->ChangeValue("Road quiz");
                if (auto* ok =
                        dynamic_cast<CFormsButton*>(save.FindWindow(CSaveActivityDlg::IDC_OK)))
                    ok->Click();
            });
        return save.ShowModal();
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            m_sim->SendRaw(m_remotes->LoginAll());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == kStudents; }));
            for (int q = 1; q <= 2; ++q)
            {
                SCOPED_TRACE(q);
                AskQuestion(run, *m_sim, kStudents, true);
                if (q == 1)
                    run.OnCommand(32774);
            }
            run.OnCommand(32781);
        });
    ASSERT_EQ(m_saveDialogs, 1);

    auto sqlite = [this](const std::string& sql) { return SqliteRows(m_path, sql); };
    auto action = sqlite("SELECT ACT_NO, substr(ACT_NAME, 1, 9), CLASS_NO FROM ACTION_TABLE");
    ASSERT_EQ(action.size(), 1u);
    const std::string actNo = action[0].substr(0, action[0].find(','));
    EXPECT_EQ(action[0], actNo + ",Road quiz,3");
    // Every student answered both questions; even remotes right (2 marks).
    EXPECT_EQ(sqlite("SELECT QU_NO, count(*), sum(ANS_MARK) FROM ANSWER WHERE ACT_NO = " + actNo +
                     " GROUP BY QU_NO ORDER BY QU_NO"),
              (std::vector<std::string>{"1,30,30", "2,30,30"}));
}

namespace
{

// The save dialog's OK under a typed name.
std::function<int(CSaveActivityDlg&)> SaveAs(const std::string& name)
{
    return [name](CSaveActivityDlg& save)
    {
        save.CallAfter(
            [&save, name]
            {
                save.GetNameEdit()->ChangeValue(name);
                if (auto* ok =
                        dynamic_cast<CFormsButton*>(save.FindWindow(CSaveActivityDlg::IDC_OK)))
                    ok->Click();
            });
        return save.ShowModal();
    };
}

// A result window as the class sees it: shown, pictured, then closed.
int Look(wxDialog& dialog, const std::string& shot)
{
    dialog.InitDialog();
    dialog.Show();
    dialog.Raise();
    ScreenShot(shot);
    dialog.Hide();
    return wxID_OK;
}

// Runs `dialog` modally, as the run opens it, hands it to `look` once the
// display shows it (the manager has placed it then), and closes it with OK.
int LookWhileModal(wxDialog& dialog, const std::function<void()>& look)
{
    dialog.CallAfter(
        [&dialog, look]
        {
            EXPECT_TRUE(testing_support::WaitUntilMapped(&dialog));
            PumpUntil([] { return false; }, 300ms);
            look();
            dialog.EndModal(wxID_OK);
        });
    return dialog.ShowModal();
}

// The run's modal windows: the result window of kind `Window` pictured,
// every other one cancelled unseen.
template <class Window> std::function<int(wxDialog&)> LookOnlyAt(const std::string& shot)
{
    return [shot](wxDialog& dialog)
    { return dynamic_cast<Window*>(&dialog) ? Look(dialog, shot) : static_cast<int>(wxID_CANCEL); };
}

std::string ActNo(const std::filesystem::path& db)
{
    auto rows = SqliteRows(db, "SELECT max(ACT_NO) FROM ACTION_TABLE");
    return rows.empty() ? "0" : rows[0];
}

} // namespace

// The ad-hoc modes that both host families offer, each run on each family:
// the steps are the same, the class logs in first on an MT620 host.
struct HostFamily
{
    CHostSimulator::Model model;
    int host;
    int com;
    const char* tag;
    int keys; // answer keys of a remote: the item count of a vote
    friend void PrintTo(const HostFamily& f, std::ostream* os) { *os << f.tag; }
};

class AdHocRunTest : public RunWindowTest, public testing::WithParamInterface<HostFamily>
{
protected:
    void StartFamilyHost() { StartHost(GetParam().model, GetParam().host, GetParam().com); }
    std::string Shot(const std::string& name) const { return name + "_" + GetParam().tag; }
};

TEST_P(AdHocRunTest, RollCallIsSavedAsAttendance)
{
    StartFamilyHost();
    PickMode(CActivityModes::kRollCall);
    // Every fifth remote stays silent, whatever number the roll call has;
    // the 29th arrives late, once the strip shows the others.
    const int late = kStudents - 2;
    m_remotes->SetScript({});
    m_remotes->SetPolicy(
        [this, late](const CSimulatedRemotes::Remote& r, int, int, int)
        {
            const auto index = &r - m_remotes->GetRemotes().data();
            return index % 5 == 4 || index == late ? "" : "B";
        });
    m_onSave = SaveAs("Morning");
    int results = 0;
    m_onPopup = [&](wxDialog& dialog)
    {
        auto* r = dynamic_cast<CRollCallResultsDlg*>(&dialog);
        if (!r)
            return static_cast<int>(wxID_CANCEL);
        ++results;
        r->InitDialog();
        EXPECT_EQ(r->ValueText(CRollCallResultsDlg::IDC_PRESENT), "24");
        EXPECT_EQ(r->ValueText(CRollCallResultsDlg::IDC_ABSENT_PERCENT), "20.00%");
        r->OnClickBrowseAbsentees();
        EXPECT_EQ(r->GetGrid()->GetCellValue(1, 0), "Form 3-005");
        return Look(dialog, Shot("roll_call_results"));
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            EXPECT_EQ(run.GetCommandMenu(), 175);
            LogIn(run);
            run.OnCommand(32809);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == 23; }))
                << run.m_core.m_answeredCount;
            // The strip shows each arrival by itself, a late one too.
            EXPECT_TRUE(PumpUntil([&] { return ShowsItsColour(run, 1); }));
            Press(late, 'B');
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == 24; }));
            EXPECT_TRUE(PumpUntil([&] { return ShowsItsColour(run, late + 1); }));
            run.OnCommand(32810);
            EXPECT_EQ(results, 1) << "Stop shows the results";
            run.OnCommand(32812);
        });
    ASSERT_EQ(m_saveDialogs, 1);
    const std::string act = ActNo(m_path);
    EXPECT_EQ(SqliteRows(m_path, "SELECT TEST_NO, MACHINE_TYPE IS NULL FROM ACTION_TABLE WHERE "
                                 "ACT_NO = " +
                                     act),
              std::vector<std::string>{"0,1"});
    EXPECT_EQ(SqliteRows(m_path, "SELECT IN_PRESENT, OUT_PRESENT, STD_NUM FROM CLASS_PRESENT "
                                 "WHERE ACT_NO = " +
                                     act),
              std::vector<std::string>{"24,6,30"});
    EXPECT_EQ(SqliteRows(m_path, "SELECT PRESENT_STATE, count(*) FROM STUDENT_PRESENT WHERE "
                                 "ACT_NO = " +
                                     act + " GROUP BY PRESENT_STATE"),
              (std::vector<std::string>{"0,6", "1,24"}));
    EXPECT_TRUE(SqliteRows(m_path, "SELECT * FROM ANSWER WHERE ACT_NO = " + act).empty());
}

TEST_P(AdHocRunTest, VoteShowsItsResultAndItemCounts)
{
    StartFamilyHost();
    PickMode(CActivityModes::kVote);
    LoadDeck({Ask("Lunch?", "A"), Ask("Trip?", "B")}, "vote.pptx");
    m_onSave = SaveAs("Votes");
    std::vector<std::string> seen;
    m_onPopup = [&](wxDialog& dialog)
    {
        if (auto* v = dynamic_cast<CVoteResultDlg*>(&dialog))
        {
            seen.push_back("result");
            v->InitDialog();
            const auto& bars = v->GetHistogram()->GetBars();
            EXPECT_EQ(bars.size(), 5u);
            if (bars.size() == 5u)
            {
                EXPECT_EQ(bars[0].text, "15");
                EXPECT_EQ(bars[3].text, "15");
                EXPECT_EQ(bars[4].text, "0") << "everybody voted";
            }
            return Look(dialog, Shot("vote_result"));
        }
        if (auto* r = dynamic_cast<CItemCountReportDlg*>(&dialog))
        {
            seen.push_back("report");
            r->InitDialog();
            EXPECT_EQ(r->GetGrid()->GetNumberCols(), 1 + GetParam().keys);
            EXPECT_EQ(r->GetGrid()->GetCellValue(1, 1), "15");
            return Look(dialog, Shot("item_count_report"));
        }
        return static_cast<int>(wxID_CANCEL);
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            EXPECT_EQ(run.GetCommandMenu(), 339);
            LogIn(run);
            run.OnCommand(32837);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents; }));
            run.OnCommand(32838);
            run.OnCommand(32839);
            run.OnCommand(32843);
            run.OnCommand(32842);
            EXPECT_FALSE(run.IsActivityRunning());
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"result", "report"}));
    ASSERT_EQ(m_saveDialogs, 1);
    const std::string act = ActNo(m_path);
    EXPECT_EQ(SqliteRows(m_path, "SELECT ANS_RATE, count(*) FROM ANSWER WHERE ACT_NO = " + act +
                                     " GROUP BY ANS_RATE"),
              (std::vector<std::string>{"A,15", "D,15"}));
    // The class total is that of the saved marks.
    EXPECT_EQ(
        SqliteRows(m_path, "SELECT FULL_MARK FROM STAT_CLASS_MARK WHERE ACT_NO = " + act),
        SqliteRows(m_path,
                   "SELECT CAST(total(MARK) AS INTEGER) FROM TEST_MARK WHERE ACT_NO = " + act));
}

TEST_P(AdHocRunTest, RushQuizGoesToTheFirstHand)
{
    StartFamilyHost();
    // Nobody answers when the question opens: only the hand does.
    m_remotes->SetScript({{1, std::vector<std::string>(kStudents, "")}});
    PickMode(CActivityModes::kRushQuiz);
    LoadDeck({Ask("First?", "A")}, "rush.pptx");
    m_onSave = SaveAs("Rush");
    m_onPopup = LookOnlyAt<CHistogramDlg>(Shot("rush_result"));
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            HandWinsTheRushQuestion(run, 2, Shot("rush_hand"));
            run.OnCommand(32796);
            run.OnCommand(32799);
        });
    ASSERT_EQ(m_saveDialogs, 1);
    const std::string act = ActNo(m_path);
    EXPECT_EQ(SqliteRows(m_path, "SELECT count(*), total(ANS_MARK) FROM ANSWER WHERE ACT_NO = " +
                                     act + " AND ANS_MARK <> 0"),
              std::vector<std::string>{"1,2.0"});
}

TEST_P(AdHocRunTest, EliminationLeavesTheRightOnesIn)
{
    StartFamilyHost();
    PickMode(CActivityModes::kElimination);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B")}, "elim.pptx");
    m_onSave = SaveAs("Elim");
    m_onPopup = LookOnlyAt<CHistogramDlg>(Shot("elimination_result"));
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            LogIn(run);
            run.OnCommand(32802);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents; }));
            run.OnCommand(32803);
            run.OnCommand(32801);
            EXPECT_EQ(g_quizSession.m_activeStudents, kStudents / 2) << "the wrong half is out";
            ASSERT_TRUE(run.IsCommandEnabled(32802));
            run.OnCommand(32802);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents / 2; }));
            ScreenShot(Shot("elimination"));
            run.OnCommand(32803);
            run.OnCommand(32805);
            run.OnCommand(32808);
        });
    ASSERT_EQ(m_saveDialogs, 1);
    const std::string act = ActNo(m_path);
    EXPECT_EQ(SqliteRows(m_path, "SELECT MARK, count(*) FROM TEST_MARK WHERE ACT_NO = " + act +
                                     " GROUP BY MARK"),
              (std::vector<std::string>{"0,15", "4,15"}));
}

INSTANTIATE_TEST_SUITE_P(
    BothFamilies, AdHocRunTest,
    testing::Values(HostFamily{CHostSimulator::MT620, HOST_MT620, 23, "mt620", 10},
                    HostFamily{CHostSimulator::MT310, HOST_MT310, 22, "mt310", 6}),
    [](const testing::TestParamInfo<HostFamily>& info) { return std::string(info.param.tag); });

// A deck saved with pictures and opened in a program that has drawn no
// picture yet (the toolkit then reads BMP alone): each run mode shows every
// picture of the question slide, a 16-bit PNG, an 8-bit PNG and a JPEG, and
// nothing covers the show with a message.
struct PictureRun
{
    const char* mode;
    int next; // the mode's Next and Exit commands
    int exit;
    const char* tag;
    friend void PrintTo(const PictureRun& r, std::ostream* os) { *os << r.tag; }
};

class SavedPicturesRunTest : public RunWindowTest, public testing::WithParamInterface<PictureRun>
{
};

TEST_P(SavedPicturesRunTest, EveryPictureOfTheSlideIsShownAndNoMessageCoversTheShow)
{
    wxImage::CleanUpHandlers();
    wxImage::InitStandardHandlers();
    ASSERT_EQ(wxImage::FindHandler(wxBITMAP_TYPE_PNG), nullptr) << "not as a fresh program";
    testing_support::ToolkitComplaints complaints;

    struct Picture
    {
        std::string file;
        std::vector<std::string> format; // ImageMagick's options before the file
        long rgb;
        double left;
    };
    const Picture pictures[] = {
        {"deep.png", {"-depth", "16", "PNG48:"}, 0xC03020, 90},
        {"plain.png", {"PNG24:"}, 0x20A040, 300},
        {"photo.jpg", {"-quality", "95", ""}, 0x2040C0, 510},
    };
    constexpr double kTop = 400, kWidth = 120, kHeight = 90;
    for (const Picture& p : pictures)
    {
        const std::string colour = wxString::Format("xc:#%06lX", p.rgb).utf8_string();
        const std::string target = p.format.back() + (m_dir / p.file).string();
        std::vector<const char*> argv = {"convert", "-size", "120x90", colour.c_str()};
        for (size_t i = 0; i + 1 < p.format.size(); ++i)
            argv.push_back(p.format[i].c_str());
        argv.push_back(target.c_str());
        argv.push_back(nullptr);
        ASSERT_EQ(wxExecute(argv.data(), wxEXEC_SYNC | wxEXEC_NODISABLE), 0)
            << "ImageMagick's convert is missing (bash dev.sh test installs it)";
    }

    StartHost(CHostSimulator::MT620, HOST_MT620, 21);
    PickMode(GetParam().mode);
    LoadDeck({Ask("First?", "A"), Ask("Which colours?", "B")},
             std::string("pictures_") + GetParam().tag + ".pptx",
             [&](CPptSlide& slide, int n)
             {
                 if (n == 2)
                     for (const Picture& p : pictures)
                         slide.GetShapes().AddPicture((m_dir / p.file).string(), 0, -1, p.left,
                                                      kTop, kWidth, kHeight);
             });

    bool ran = false;
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            ran = true;
            run.OnCommand(GetParam().next);
            ASSERT_EQ(run.SlideShow().GetCurrentSlide(), 2);
            CSlideShowWindow* show = ShownSlideShow();
            ASSERT_NE(show, nullptr);
            ASSERT_TRUE(testing_support::WaitUntilMapped(show));
            show->Refresh();
            PumpUntil([] { return false; }, 500ms);
            auto presentations = CPptApplication::Connect()->GetPresentations();
            ASSERT_EQ(presentations.GetCount(), 1);
            const CSlideRenderer::Placement at =
                CSlideRenderer::Fit(presentations.Item(1), show->GetClientSize());
            for (const Picture& p : pictures)
            {
                SCOPED_TRACE(p.file);
                const wxPoint centre =
                    show->ClientToScreen(at.ToPixels(p.left + kWidth / 2, kTop + kHeight / 2));
                EXPECT_TRUE(testing_support::IsOnTopAt(show, centre)) << "the show is covered";
                const long shown = testing_support::ShownColourAt(centre);
                for (int shift : {16, 8, 0})
                    EXPECT_NEAR((shown >> shift) & 0xFF, (p.rgb >> shift) & 0xFF, 12)
                        << std::hex << "shown 0x" << shown << ", the picture 0x" << p.rgb;
            }
            ScreenShot(std::string("saved_pictures_") + GetParam().tag);
            run.OnCommand(GetParam().exit);
        });
    EXPECT_TRUE(ran);
    EXPECT_EQ(complaints.First(), "");
    EXPECT_TRUE(m_ui->shown.empty()) << m_ui->shown.front().text;
}

INSTANTIATE_TEST_SUITE_P(
    EveryQuizMode, SavedPicturesRunTest,
    testing::Values(PictureRun{CActivityModes::kNormalQuiz, 32774, 32781, "normal"},
                    PictureRun{CActivityModes::kRushQuiz, 32792, 32799, "rush"},
                    PictureRun{CActivityModes::kElimination, 32801, 32808, "elimination"}),
    [](const testing::TestParamInfo<PictureRun>& info) { return std::string(info.param.tag); });

// The teacher's remote in every pop-up it drives, on each host family: each
// pop-up is opened once by the remote's key and once with the mouse (the
// Command menu, or the button of the pop-up it comes from), each key of its
// row is sent, and what the key does is checked. While the pop-up is open
// the host is read: a remote logs in and is answered (MT620), a remote's
// key is stored (MT310). A key the pop-up ignores does nothing either once
// the mouse has closed it. On MT310 and MI150 hosts each key is sent once
// more in one read with the keys that open the pop-up: it waits until the
// pop-up is open and acts there, never in the window under it.
class RemotePopupsTest : public AdHocRunTest
{
protected:
    enum class Effect
    {
        Closes,   // the pop-up closes
        Stays,    // ignored: the pop-up stays until the mouse closes it
        Posts,    // the pop-up gets `detail` (a window message)
        GivesWay, // closes, and pop-up `detail` opens in its place
        Ends,     // the exit question's OK: the activity ends
    };
    struct Key
    {
        uint8_t key;
        Effect effect;
        int detail = 0;
    };
    struct Row
    {
        const char* what;
        int state;
        // The remote's keys that open it, through the pop-ups before it.
        std::vector<uint8_t> remoteKeys;
        // What the mouse does to open it (or the pop-up it comes from), and
        // the button of that pop-up that opens it.
        std::function<void(CActivityRunDlg&)> byMouse;
        int button;
        std::vector<Key> keys;
        // What the row checks while its pop-up is open (true) and once it
        // has closed (false).
        std::function<void(bool open)> sees = {};
    };

    bool Mt620() const { return GetParam().host == HOST_MT620; }
    // The mouse chooses menu command `id`.
    static std::function<void(CActivityRunDlg&)> Menu(int id)
    {
        return [id](CActivityRunDlg& run) { run.OnCommand(id); };
    }

    void SetUp() override
    {
        AdHocRunTest::SetUp();
        // The exit question is one of the pop-ups; unwatched, it is answered OK.
        m_onExitQuestion = [this](CExitConfirmDlg& dialog)
        { return m_onPopup ? m_onPopup(dialog) : static_cast<int>(wxID_OK); };
    }

    // Logs in the first `count` remotes (MT620), keeping the others for the
    // logins made while pop-ups are open.
    void LogInFirst(CActivityRunDlg& run, int count)
    {
        if (!Mt620())
            return;
        CSimulatedRemotes first(true);
        std::vector<std::string> ids;
        for (int i = 1; i <= count; ++i)
            ids.push_back(wxString::Format("Form 3-%03d", i).utf8_string());
        first.SetClass(count, ids);
        m_sim->SendRaw(first.LoginAll());
        ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == count; }));
        m_nextLogin = count + 1;
    }

    // With a pop-up open: a remote logs in and gets its reply (MT620), the
    // silent last remote's key is read and stored (MT310).
    void ProbeHost(CActivityRunDlg& run)
    {
        const auto sent = std::chrono::steady_clock::now();
        if (Mt620())
        {
            const int student = m_nextLogin <= kStudents ? m_nextLogin++ : 1 + m_probes % 5;
            CSimulatedRemotes one(true);
            one.SetClass(1, {wxString::Format("Form 3-%03d", student).utf8_string()});
            const int replies = m_loginReplies;
            m_sim->SendRaw(one.LoginAll());
            EXPECT_TRUE(PumpUntil([&] { return m_loginReplies > replies; }, 10s))
                << "no login reply with the pop-up open";
            EXPECT_TRUE(run.m_core.m_strip.FindLogin(
                            wxString::Format("Form 3-%03d", student).utf8_string()) > 0);
        }
        else
        {
            // Keys no script gives it, so that each one shows.
            const int remote = m_probeRemote(m_probes);
            const char key = static_cast<char>('B' + m_probes % 2);
            Press(remote, key);
            EXPECT_TRUE(PumpUntil([&] { return m_probeStored(run, remote + 1, key); }, 10s))
                << "the remote's key was not stored with the pop-up open";
        }
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - sent)
                                 .count();
        m_probeMs = std::max(m_probeMs, ms);
        ++m_probes;
    }

    // The remote (0-based) that presses a key in probe `n` (MT310): by
    // default the last one, silent when the question was open.
    std::function<int(int)> m_probeRemote = [](int) { return kStudents - 1; };
    // Whether roster position `index` has key `key` stored; by default as
    // its answer to the current question.
    std::function<bool(CActivityRunDlg&, int, char)> m_probeStored =
        [](CActivityRunDlg& run, int index, char key)
    { return run.m_core.GetAnswer(index, g_quizSession.m_currentQuestion) == std::string(1, key); };

    // Waits until the port holds nothing the program has not read.
    void WaitRead()
    {
        PumpUntil([&] { return m_sim->IsIdle() && m_port.BytesWaiting() == 0; });
        PumpFor(60ms);
    }
    static void PumpFor(std::chrono::milliseconds ms)
    {
        PumpUntil([] { return false; }, ms);
    }

    void CloseWithTheMouse(wxDialog& dialog)
    {
        if (!dialog.IsModal())
            return;
        dialog.Close();
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    }

    // Keeps what is posted to `dialog` from now on.
    void WatchPosts(wxDialog& dialog)
    {
        m_posted.clear();
        dialog.Bind(wxEVT_APP_MESSAGE,
                    [this](CAppMessageEvent& e)
                    {
                        m_posted.push_back(e.GetMessage());
                        e.Skip();
                    });
    }

    // In the row's pop-up: the host probed, then key `k`, unless it came in
    // one read with the keys that opened the pop-up; then its effect.
    void Drive(CActivityRunDlg& run, wxDialog& dialog, const Row& row, const Key& k, bool sent)
    {
        if (!sent)
        {
            EXPECT_EQ(run.m_core.m_popupState, row.state) << "the remote's keys go elsewhere";
            if (row.sees)
                row.sees(true);
            ProbeHost(run);
            m_sim->SendTeacherKey(k.key);
        }
        switch (k.effect)
        {
        case Effect::Closes:
        case Effect::GivesWay:
        case Effect::Ends:
            EXPECT_TRUE(PumpUntil([&] { return !dialog.IsModal(); }))
                << "the key left the pop-up open";
            break;
        case Effect::Posts:
            EXPECT_TRUE(PumpUntil(
                [&] {
                    return std::find(m_posted.begin(), m_posted.end(), k.detail) != m_posted.end();
                }))
                << "the pop-up did not get the key";
            EXPECT_TRUE(dialog.IsModal());
            break;
        case Effect::Stays:
            WaitRead();
            EXPECT_TRUE(dialog.IsModal()) << "an ignored key closed the pop-up";
            break;
        }
        CloseWithTheMouse(dialog);
    }

    // Opens the row's pop-up by the remote or the mouse and sends key `k`;
    // then nothing more may open or act. `burst`: the remote's keys that
    // open it and `k` reach the program in one read.
    void Exercise(CActivityRunDlg& run, const Row& row, bool byRemote, const Key& k,
                  bool burst = false)
    {
        SCOPED_TRACE(std::string(row.what) +
                     (burst      ? " by the remote in one read"
                      : byRemote ? " by the remote"
                                 : " by the mouse") +
                     ", key " + wxString::Format("%02X", k.key).utf8_string());
        const int slide = run.m_core.m_currentSlideIndex;
        std::vector<int> opened;
        bool drove = false;
        size_t nextKey = 1;
        m_onPopup = [&](wxDialog& dialog)
        {
            const int state = run.m_core.m_popupState;
            opened.push_back(state);
            wxDialog* d = &dialog;
            if (state == row.state && !drove)
            {
                drove = true;
                WatchPosts(*d);
                d->CallAfter([&, d] { Drive(run, *d, row, k, burst); });
            }
            else if (!drove && burst)
                d->CallAfter(
                    [d]
                    {
                        // On the way: the next key of the read moves on.
                        if (!PumpUntil([d] { return !d->IsModal(); }))
                        {
                            ADD_FAILURE() << "the next key of the read did not reach the pop-up";
                            d->EndModal(wxID_CANCEL);
                        }
                    });
            else if (!drove)
                d->CallAfter(
                    [&, d]
                    {
                        // On the way: the remote's next key, or the button.
                        if (byRemote && nextKey < row.remoteKeys.size())
                        {
                            m_sim->SendTeacherKey(row.remoteKeys[nextKey++]);
                            return;
                        }
                        if (!byRemote && row.button)
                        {
                            auto* button = dynamic_cast<CFormsButton*>(d->FindWindow(row.button));
                            EXPECT_NE(button, nullptr);
                            if (button)
                                button->Click();
                        }
                        CloseWithTheMouse(*d);
                    });
            else
                d->CallAfter([&, d] { CloseWithTheMouse(*d); });
            return d->ShowModal();
        };
        if (burst)
        {
            ByteVector read;
            for (uint8_t key : row.remoteKeys)
                read = Cat({read, CHostProtocol::BuildCommand(0x00, key)});
            m_sim->SendRaw(Cat({read, CHostProtocol::BuildCommand(0x00, k.key)}));
        }
        else if (byRemote)
            m_sim->SendTeacherKey(row.remoteKeys[0]);
        else
            row.byMouse(run);
        if (byRemote || burst)
            EXPECT_TRUE(PumpUntil([&] { return drove; }, 20s)) << "the remote did not open it";
        EXPECT_TRUE(drove) << "not opened";
        if (k.effect == Effect::Ends)
        {
            EXPECT_TRUE(PumpUntil([&] { return !run.IsActivityRunning(); }, 20s));
            m_onPopup = nullptr;
            return;
        }
        // Whatever the key did is done, and nothing acts after the close.
        if (k.effect == Effect::GivesWay)
            EXPECT_TRUE(PumpUntil([&] { return opened.back() == k.detail; }))
                << "pop-up " << k.detail << " did not open in its place";
        WaitRead();
        PumpFor(200ms);
        EXPECT_EQ(run.m_core.m_popupState, CActivityRunCore::POPUP_NONE);
        EXPECT_TRUE(run.IsActivityRunning());
        EXPECT_EQ(run.m_core.m_currentSlideIndex, slide) << "a key turned the page after the close";
        EXPECT_EQ(run.m_core.m_questionOpen, 0) << "a key started a question after the close";
        EXPECT_EQ(opened.back(), k.effect == Effect::GivesWay ? k.detail : row.state)
            << "a pop-up opened after the close";
        if (row.sees)
            row.sees(false);
        m_onPopup = nullptr;
    }

    void ExerciseRows(CActivityRunDlg& run, const std::vector<Row>& rows)
    {
        for (const Row& row : rows)
        {
            for (bool byRemote : {true, false})
                for (const Key& k : row.keys)
                    Exercise(run, row, byRemote, k);
            if (!Mt620())
                for (const Key& k : row.keys)
                    Exercise(run, row, true, k, true);
        }
    }

    // One question of `mode` over `deck`, asked and stopped from the menu
    // (odd devices "A", even ones "D"; the first ten logged in on MT620),
    // then each row; `leave` ends the activity, which is saved as `name`.
    void AskThenExercise(const char* mode, const std::vector<SlideBoxes>& deck, int start, int stop,
                         const std::vector<Row>& rows,
                         const std::function<void(CActivityRunDlg&)>& leave, const char* name)
    {
        if (m_groups)
            Exec("UPDATE CLASSSET_STUDENTANDCLASS SET GROUP_NO = (DEVICE_NO - 1) % 4 + 1 "
                 "WHERE CLASS_NO = 3");
        StartFamilyHost();
        if (m_groups)
            ASSERT_TRUE(m_panel->SelectParticipation(1));
        WatchLoginReplies();
        PickMode(mode);
        LoadDeck(deck, std::string(name) + ".pptx");
        m_remotes->SetScript({});
        m_remotes->SetPolicy([](const CSimulatedRemotes::Remote& r, int, int, int)
                             { return r.device % 2 ? "A" : "D"; });
        m_onSave = SaveAs(name);
        RunFromPanel(
            [&](CActivityRunDlg& run)
            {
                LogInFirst(run, 10);
                run.OnCommand(start);
                ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
                PumpFor(300ms);
                run.OnCommand(stop);
                ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
                ExerciseRows(run, rows);
                leave(run);
            });
        Report(name);
        ASSERT_EQ(m_saveDialogs, 1);
    }

    void WatchLoginReplies()
    {
        m_sim->SetLog(
            [this](const std::string& line)
            {
                if (line.rfind("host < FE", 0) == 0)
                    ++m_loginReplies;
            });
    }

    void Report(const char* what)
    {
        std::printf("%s on %s: %d probes while pop-ups were open, slowest %lld ms\n", what,
                    GetParam().tag, m_probes, m_probeMs);
    }

    // The class answers in four groups.
    bool m_groups = false;
    std::atomic<int> m_loginReplies{0};
    int m_nextLogin = 1;
    int m_probes = 0;
    long long m_probeMs = 0;
    std::vector<int> m_posted;
};

namespace
{
// The teacher remote's keys of the two families.
enum : uint8_t
{
    K620_F1 = 0x81,
    K620_F2 = 0x82,
    K620_PREV = 0x84,
    K620_EXIT = 0x85,
    K620_NEXT = 0x86,
    K620_START = 0x8A,
    K620_STOP = 0x8B,
    K620_REPORT = 0x8C,
    K620_RESULT = 0x8D,
    K310_PREV = 0x80,
    K310_OK = 0x81,
    K310_EXIT = 0x82,
    K310_RESULT = 0x83,
    K310_REPORT = 0x84,
    K310_START = 0x85,
    K310_STOP = 0x86,
    K310_NEXT = 0x87,
    K310_F1 = 0x88,
    K310_F2 = 0x89,
};
constexpr int kDetailsKey1 = CActivityRunCore::WM_DETAILS_KEY1;
constexpr int kDetailsKey2 = CActivityRunCore::WM_DETAILS_KEY1 + 1;
constexpr int kDetailsKey3 = CActivityRunCore::WM_DETAILS_KEY1 + 2;
} // namespace

// Report, Result, the answer histogram, the details and the exit question
// of a quiz; the exit question's OK last, which ends and saves the quiz.
TEST_P(RemotePopupsTest, NormalQuizPopupsAnswerTheRemote)
{
    using E = Effect;
    using C = CActivityRunCore;
    const int report = 32777, result = 32778, exit = 32781;
    const int toHistogram = CActivityReportDlg::IDC_HISTOGRAM,
              toDetails = CHistogramDlg::IDC_DETAILS;
    const std::vector<Row> rows =
        Mt620() ? std::vector<Row>{
            {"Report", C::POPUP_REPORT, {K620_REPORT}, Menu(report), 0,
             {{K620_F1, E::GivesWay, C::POPUP_ANSWER_HISTOGRAM}, {K620_F2, E::Closes},
              {K620_EXIT, E::Closes}, {K620_RESULT, E::GivesWay, C::POPUP_HISTOGRAM},
              {K620_NEXT, E::Stays}}},
            {"Histogram", C::POPUP_HISTOGRAM, {K620_RESULT}, Menu(result), 0,
             {{K620_F1, E::GivesWay, C::POPUP_DETAILS}, {K620_F2, E::Closes},
              {K620_EXIT, E::Closes}, {K620_REPORT, E::GivesWay, C::POPUP_REPORT},
              {K620_START, E::Stays}}},
            {"Answer Histogram", C::POPUP_ANSWER_HISTOGRAM, {K620_REPORT, K620_F1}, Menu(report),
             toHistogram,
             {{K620_F2, E::Closes}, {K620_EXIT, E::Closes}, {K620_F1, E::GivesWay, C::POPUP_DETAILS},
              {K620_NEXT, E::Stays}}},
            {"Details", C::POPUP_DETAILS, {K620_RESULT, K620_F1}, Menu(result), toDetails,
             {{K620_PREV, E::Posts, kDetailsKey1}, {K620_NEXT, E::Posts, kDetailsKey2},
              {K620_F1, E::Posts, kDetailsKey3}, {K620_F2, E::Closes}, {K620_EXIT, E::Closes}}},
            {"Confirm exit", C::POPUP_EXIT_CONFIRM, {K620_EXIT}, Menu(exit), 0,
             {{K620_F2, E::Closes}, {K620_NEXT, E::Stays}}},
        } : std::vector<Row>{
            {"Report", C::POPUP_REPORT, {K310_REPORT}, Menu(report), 0,
             {{K310_F1, E::GivesWay, C::POPUP_ANSWER_HISTOGRAM}, {K310_NEXT, E::Closes},
              {K310_EXIT, E::Closes}}},
            {"Histogram", C::POPUP_HISTOGRAM, {K310_RESULT}, Menu(result), 0,
             {{K310_F1, E::GivesWay, C::POPUP_DETAILS}, {K310_START, E::Closes}}},
            {"Answer Histogram", C::POPUP_ANSWER_HISTOGRAM, {K310_REPORT, K310_F1}, Menu(report),
             toHistogram,
             {{K310_F2, E::Closes}, {K310_STOP, E::Closes}, {K310_F1, E::GivesWay, C::POPUP_DETAILS}}},
            {"Details", C::POPUP_DETAILS, {K310_RESULT, K310_F1}, Menu(result), toDetails,
             {{K310_PREV, E::Posts, kDetailsKey1}, {K310_NEXT, E::Posts, kDetailsKey2},
              {K310_F1, E::Posts, kDetailsKey3}, {K310_EXIT, E::Closes}}},
            {"Confirm exit", C::POPUP_EXIT_CONFIRM, {K310_EXIT}, Menu(exit), 0,
             {{K310_F2, E::Closes}, {K310_NEXT, E::Stays}}},
        };
    AskThenExercise(
        CActivityModes::kNormalQuiz, {Ask("First?", "A"), Ask("Second?", "B")}, 32775, 32776, rows,
        // Last: the exit question opened by the remote, its OK from the remote.
        [&](CActivityRunDlg& run) {
            Exercise(run, rows.back(), true, {Mt620() ? K620_F1 : K310_F1, E::Ends});
        },
        "Popups");
    EXPECT_FALSE(
        SqliteRows(m_path, "SELECT * FROM ANSWER WHERE ACT_NO = " + ActNo(m_path)).empty());
}

// A group quiz's Report shows the groups' table; its Detail key gives way
// to the report of everybody.
TEST_P(RemotePopupsTest, GroupReportAnswersTheRemote)
{
    using E = Effect;
    using C = CActivityRunCore;
    const int report = 32777;
    const std::vector<Row> rows =
        Mt620() ? std::vector<Row>{
            {"Group Report", C::POPUP_GROUP_REPORT, {K620_REPORT}, Menu(report), 0,
             {{K620_F1, E::GivesWay, C::POPUP_REPORT}, {K620_F2, E::Closes},
              {K620_EXIT, E::Closes}, {K620_NEXT, E::Stays}}},
        } : std::vector<Row>{
            {"Group Report", C::POPUP_GROUP_REPORT, {K310_REPORT}, Menu(report), 0,
             {{K310_F1, E::GivesWay, C::POPUP_REPORT}, {K310_F2, E::Closes},
              {K310_NEXT, E::Closes}}},
        };
    m_groups = true;
    AskThenExercise(
        CActivityModes::kNormalQuiz, {Ask("First?", "A"), Ask("Second?", "B")}, 32775, 32776, rows,
        [](CActivityRunDlg& run) { run.OnCommand(32781); }, "GroupPopups");
}

// The roll call's results, opened by Stop and by Result.
TEST_P(RemotePopupsTest, RollCallResultsAnswerTheRemote)
{
    using E = Effect;
    using C = CActivityRunCore;
    StartFamilyHost();
    WatchLoginReplies();
    PickMode(CActivityModes::kRollCall);
    // Only the first ten answer the roll call; the others come while the
    // results are open (MT310), one new remote each time.
    m_remotes->SetScript({});
    m_remotes->SetPolicy([this](const CSimulatedRemotes::Remote& r, int, int, int)
                         { return &r - m_remotes->GetRemotes().data() < 10 ? "A" : ""; });
    m_probeRemote = [](int n) { return kStudents - 1 - n; };
    m_probeStored = [](CActivityRunDlg& run, int index, char)
    { return run.m_core.m_strip.GetButtonColor(index) == Strip::COLOR_ANSWERED; };
    m_onSave = SaveAs("Roll");
    // Stop from the menu once more: a new call, then Stop.
    auto stop = [](CActivityRunDlg& run)
    {
        run.OnCommand(32809);
        run.OnCommand(32810);
    };
    const std::vector<Key> keys =
        Mt620() ? std::vector<Key>{{K620_F1, E::Posts, CRollCall::WM_SHOW_ABSENTEES},
                                   {K620_F2, E::Closes},
                                   {K620_EXIT, E::Closes},
                                   {K620_START, E::Stays}}
                : std::vector<Key>{{K310_F1, E::Posts, CRollCall::WM_SHOW_ABSENTEES},
                                   {K310_START, E::Closes}};
    const uint8_t stopKey = Mt620() ? K620_STOP : K310_STOP;
    const uint8_t resultKey = Mt620() ? K620_RESULT : K310_RESULT;
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            LogInFirst(run, 10);
            run.OnCommand(32809);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount >= 10; }));
            ExerciseRows(run, {{"Roll Call Results by Stop",
                                C::POPUP_ROLL_CALL_RESULTS,
                                {stopKey},
                                stop,
                                0,
                                keys},
                               {"Roll Call Results by Result",
                                C::POPUP_ROLL_CALL_RESULTS,
                                {resultKey},
                                Menu(32811),
                                0,
                                keys}});
            run.OnCommand(32812);
        });
    Report("Roll Call");
    ASSERT_EQ(m_saveDialogs, 1);
}

// The vote's result and its item-count report.
TEST_P(RemotePopupsTest, VotePopupsAnswerTheRemote)
{
    using E = Effect;
    using C = CActivityRunCore;
    const std::vector<Row> rows =
        Mt620() ? std::vector<Row>{
            {"Vote Result", C::POPUP_VOTE_RESULT, {K620_RESULT}, Menu(32839), 0,
             {{K620_F2, E::Closes}, {K620_EXIT, E::Closes}, {K620_NEXT, E::Stays}}},
            {"Item-count Report", C::POPUP_VOTE_REPORT, {K620_REPORT}, Menu(32843), 0,
             {{K620_F2, E::Closes}, {K620_EXIT, E::Closes}, {K620_PREV, E::Stays}}},
        } : std::vector<Row>{
            {"Vote Result", C::POPUP_VOTE_RESULT, {K310_RESULT}, Menu(32839), 0,
             {{K310_NEXT, E::Closes}, {K310_START, E::Closes}}},
            {"Item-count Report", C::POPUP_VOTE_REPORT, {K310_REPORT}, Menu(32843), 0,
             {{K310_PREV, E::Closes}, {K310_F1, E::Closes}}},
        };
    AskThenExercise(
        CActivityModes::kVote, {Ask("Lunch?", "A"), Ask("Trip?", "B")}, 32837, 32838, rows,
        [](CActivityRunDlg& run) { run.OnCommand(32842); }, "Votes");
}

// The survey's result and its report.
TEST_P(RemotePopupsTest, SurveyPopupsAnswerTheRemote)
{
    using E = Effect;
    using C = CActivityRunCore;
    SlideBoxes boxes = Ask("Lunch?", "");
    for (auto [box, weight] : {std::pair{"SurveyA", "4"}, std::pair{"SurveyB", "3"},
                               std::pair{"SurveyC", "2"}, std::pair{"SurveyD", "1"}})
        boxes.push_back({box, weight});
    const std::vector<Row> rows =
        Mt620() ? std::vector<Row>{
            {"Survey Result", C::POPUP_SURVEY_RESULT, {K620_RESULT}, Menu(32778), 0,
             {{K620_F2, E::Closes}, {K620_EXIT, E::Closes}, {K620_START, E::Stays}}},
            {"Survey report", C::POPUP_REPORT, {K620_REPORT}, Menu(32777), 0,
             {{K620_F2, E::Closes}, {K620_EXIT, E::Closes}, {K620_F1, E::Stays}}},
        } : std::vector<Row>{
            {"Survey Result", C::POPUP_SURVEY_RESULT, {K310_RESULT}, Menu(32778), 0,
             {{K310_EXIT, E::Closes}, {K310_F2, E::Closes}, {K310_START, E::Stays}}},
            {"Survey report", C::POPUP_REPORT, {K310_REPORT}, Menu(32777), 0,
             {{K310_F1, E::Closes}, {K310_NEXT, E::Closes}}},
        };
    AskThenExercise(
        CActivityModes::kSurvey, {boxes}, 32775, 32776, rows,
        [](CActivityRunDlg& run) { run.OnCommand(32781); }, "Opinions");
}

// Quick Grouping's results, opened by its Stop and by Result (MT310 and
// MI150 hosts offer it).
TEST_P(RemotePopupsTest, GroupingResultsAnswerTheRemote)
{
    if (Mt620())
        GTEST_SKIP() << "Quick Grouping runs on MT310 and MI150 hosts";
    using E = Effect;
    StartFamilyHost();
    PickMode(CActivityModes::kQuickGrouping);
    m_remotes->SetScript({});
    m_remotes->SetPolicy([](const CSimulatedRemotes::Remote& r, int, int, int)
                         { return std::string(1, static_cast<char>('A' + r.device % 4)); });
    // A later key changes the group.
    m_probeStored = [](CActivityRunDlg&, int index, char key)
    { return g_quizSession.m_groupChoice[static_cast<size_t>(index)] == key - 'A' + 1; };
    m_onSave = SaveAs("");
    const std::vector<Key> keys = {{K310_NEXT, E::Closes}, {K310_START, E::Closes}};
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            // The host takes keys until the teacher has closed the results.
            auto stopFrameLast = [this](bool open)
            {
                if (open)
                {
                    PumpFor(150ms);
                    EXPECT_TRUE(m_sim->IsAnsweringOpen())
                        << "the stop frame went out with Grouping Results open";
                }
                else
                    EXPECT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }))
                        << "no stop frame once Grouping Results closed";
            };
            const Row byStop = {"Grouping Results by Stop",
                                CActivityRunCore::POPUP_GROUPING_RESULT,
                                {K310_STOP},
                                Menu(32823),
                                0,
                                keys,
                                stopFrameLast};
            // A round for each Stop: from the remote, from the mouse, and from
            // the remote in one read with the key its results take.
            for (int way = 0; way < 3; ++way)
            {
                run.OnCommand(32822);
                ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents; }));
                Exercise(run, byStop, way != 1, keys[way == 2 ? 1 : 0], way == 2);
            }
            ExerciseRows(run, {{"Grouping Results by Result",
                                CActivityRunCore::POPUP_GROUPING_RESULT,
                                {K310_RESULT},
                                Menu(32824),
                                0,
                                keys}});
            run.OnCommand(32825);
        });
    Report("Quick Grouping");
    ASSERT_EQ(m_saveDialogs, 1);
}

// Hand-raise (MT310 and MI150 hosts offer it): the teacher's keys read in
// one go with the hand that opens "Mark" mark him there, and the key read
// with Report closes the report; neither reaches the window under them.
TEST_P(RemotePopupsTest, HandRaiseKeysReadWithTheirOpeningGoToThePopup)
{
    if (Mt620())
        GTEST_SKIP() << "Hand-raise runs on MT310 and MI150 hosts";
    StartFamilyHost();
    PickMode(CActivityModes::kHandRaise);
    LoadDeck({Ask("Why?", "A"), Ask("How?", "B")}, "HandBursts.pptx");
    m_remotes->SetScript({});
    m_remotes->SetPolicy([](const CSimulatedRemotes::Remote&, int, int, int) { return ""; });
    m_onSave = SaveAs("");
    std::vector<int> opened;
    int selection = -1;
    m_onPopup = [&](wxDialog& dialog)
    {
        opened.push_back(g_activityRunDlg ? g_activityRunDlg->m_core.m_popupState : -1);
        dialog.CallAfter(
            [d = &dialog]
            {
                if (!PumpUntil([d] { return !d->IsModal(); }))
                {
                    ADD_FAILURE() << "the keys read with its opening left it open";
                    d->EndModal(wxID_CANCEL);
                }
            });
        const int code = dialog.ShowModal();
        if (auto* mark = dynamic_cast<CMarkDlg*>(&dialog))
            selection = mark->m_selection;
        return code;
    };
    auto teacher = [](std::initializer_list<uint8_t> keys)
    {
        ByteVector read;
        for (uint8_t key : keys)
            read = Cat({read, CHostProtocol::BuildCommand(0x00, key)});
        return read;
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            run.OnCommand(32816);
            ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
            const int slide = run.m_core.m_currentSlideIndex;
            // The hand, then Down twice and Exit: 6 points.
            m_sim->SendRaw(
                Cat({m_remotes->RaiseHand(4), teacher({K310_NEXT, K310_NEXT, K310_EXIT})}));
            ASSERT_TRUE(PumpUntil([&] { return selection >= 0; }, 20s)) << "no Mark";
            WaitRead();
            EXPECT_EQ(selection, 2);
            EXPECT_EQ(g_quizSession.m_points[5][1], 6);
            EXPECT_EQ(run.m_core.m_currentSlideIndex, slide) << "Down turned the page under Mark";
            EXPECT_EQ(opened, std::vector<int>{CActivityRunCore::POPUP_MARK});
            // Report with Exit, and with F2: the report closes, nothing more.
            for (uint8_t key : {K310_EXIT, K310_F2})
            {
                SCOPED_TRACE(key);
                opened.clear();
                ASSERT_TRUE(run.IsCommandEnabled(32818));
                const int labels = run.m_core.m_deviceLabelMode;
                m_sim->SendRaw(teacher({K310_REPORT, key}));
                ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }, 20s)) << "no Report";
                WaitRead();
                PumpFor(200ms);
                EXPECT_EQ(opened, std::vector<int>{CActivityRunCore::POPUP_REPORT});
                EXPECT_EQ(run.m_core.m_popupState, CActivityRunCore::POPUP_NONE);
                EXPECT_TRUE(run.IsActivityRunning());
                EXPECT_EQ(run.m_core.m_deviceLabelMode, labels) << "F2 reached the strip";
            }
            m_onPopup = nullptr;
            run.OnCommand(32821);
        });
    ASSERT_EQ(m_saveDialogs, 1);
}

// The save dialog's question whether to leave without saving, opened by
// the remote's Cancel and by the mouse: the remote's Cancel goes back to the
// dialog, its OK leaves without saving, and a key the question took does
// nothing to the dialog once the question has closed.
TEST_P(RemotePopupsTest, SaveDialogsQuestionAnswersTheRemote)
{
    StartFamilyHost();
    PickMode(CActivityModes::kRollCall);
    const uint8_t ok = Mt620() ? 0x81 : 0x88, cancel = Mt620() ? 0x82 : 0x89;
    int questions = 0;
    uint8_t answer = cancel;
    m_onPopup = [&](wxDialog& dialog)
    {
        if (dynamic_cast<CExitConfirmDlg*>(&dialog))
            return static_cast<int>(wxID_OK);
        if (!dynamic_cast<CMessageDlg*>(&dialog))
            return static_cast<int>(wxID_CANCEL);
        ++questions;
        dialog.CallAfter(
            [&, d = &dialog]
            {
                m_sim->SendTeacherKey(answer);
                if (!PumpUntil([d] { return !d->IsModal(); }))
                {
                    ADD_FAILURE() << "the remote's key left the question open";
                    d->EndModal(wxID_CANCEL);
                }
            });
        return dialog.ShowModal();
    };
    int saveCode = 0;
    m_onSave = [&](CSaveActivityDlg& save)
    {
        save.CallAfter(
            [&]
            {
                // The remote asks and goes back.
                m_sim->SendTeacherKey(cancel);
                EXPECT_TRUE(PumpUntil([&] { return questions == 1 && save.m_confirmState == 0; }))
                    << questions << " " << save.m_confirmState;
                WaitRead();
                EXPECT_TRUE(save.IsModal());
                // The mouse asks, the remote goes back.
                dynamic_cast<CFormsButton*>(save.FindWindow(CSaveActivityDlg::IDC_CANCEL))->Click();
                WaitRead();
                EXPECT_EQ(questions, 2) << "a key asked again after the question closed";
                EXPECT_TRUE(save.IsModal());
                // The remote asks, and leaves.
                answer = ok;
                m_sim->SendTeacherKey(cancel);
                if (!PumpUntil([&] { return !save.IsModal(); }))
                {
                    ADD_FAILURE() << "the remote's OK did not leave";
                    save.EndModal(wxID_CANCEL);
                }
            });
        saveCode = save.ShowModal();
        return saveCode;
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            LogInFirst(run, 10);
            run.OnCommand(32809);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount >= 10; }));
            run.OnCommand(32810);
            run.OnCommand(32812);
        });
    ASSERT_EQ(m_saveDialogs, 1);
    EXPECT_EQ(questions, 3);
    EXPECT_EQ(saveCode, wxID_CANCEL);
    EXPECT_TRUE(SqliteRows(m_path, "SELECT * FROM ACTION_TABLE").empty()) << "saved all the same";
}

INSTANTIATE_TEST_SUITE_P(
    EveryHost, RemotePopupsTest,
    testing::Values(HostFamily{CHostSimulator::MT620, HOST_MT620, 27, "mt620", 10},
                    HostFamily{CHostSimulator::MT310, HOST_MT310, 28, "mt310", 6},
                    HostFamily{CHostSimulator::MI150, HOST_MI150, 29, "mi150", 6}),
    [](const testing::TestParamInfo<HostFamily>& info) { return std::string(info.param.tag); });

// The teacher leaves with the remote's last keys in one read: EXIT, the
// exit question's OK and the save dialog's OK. The keys read with the exit
// reach the windows that follow it, in their order, once: the run ends and
// the activity is saved, with no other key.
class LastKeysTest : public AdHocRunTest
{
};

TEST_P(LastKeysTest, ExitAndBothOksInOneReadEndTheRunAndSaveIt)
{
    StartFamilyHost();
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A")}, "last.pptx");
    int asked = 0;
    m_onExitQuestion = [&](CExitConfirmDlg& dialog)
    {
        ++asked;
        return dialog.ShowModal();
    };
    int saveCode = wxID_NONE;
    m_onSave = [&](CSaveActivityDlg& save)
    {
        // Only the remote's OK ends it; a failing test ends it here.
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER,
                      [&save](wxTimerEvent&)
                      {
                          if (save.IsModal())
                              save.EndModal(wxID_ABORT);
                      });
        watchdog.StartOnce(20000);
        saveCode = save.ShowModal();
        return saveCode;
    };
    bool ran = false;
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            ran = true;
            AskQuestion(run, *m_sim, kStudents, false);
            m_sim->SendRaw(Cat({CHostProtocol::BuildCommand(0x00, 0x82),
                                CHostProtocol::BuildCommand(0x00, 0x88),
                                CHostProtocol::BuildCommand(0x00, 0x88)}));
            EXPECT_TRUE(PumpUntil([&] { return !run.IsActivityRunning(); }, 20s))
                << "the exit question's OK did not end the run";
        });
    ASSERT_TRUE(ran) << (m_ui->shown.empty() ? "" : m_ui->shown[0].text);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(m_saveDialogs, 1);
    EXPECT_EQ(saveCode, wxID_OK) << "the save dialog's OK was lost";
    EXPECT_EQ(SqliteRows(m_path, "SELECT count(*) FROM ACTION_TABLE"),
              std::vector<std::string>{"1"});
}

INSTANTIATE_TEST_SUITE_P(
    RecordHosts, LastKeysTest,
    testing::Values(HostFamily{CHostSimulator::MT310, HOST_MT310, 22, "mt310", 6},
                    HostFamily{CHostSimulator::MI150, HOST_MI150, 23, "mi150", 6}),
    [](const testing::TestParamInfo<HostFamily>& info) { return std::string(info.param.tag); });

TEST_F(RunWindowTest, QuickGroupingOnAnMT310ClassRegroupsTheClass)
{
    StartHost(CHostSimulator::MT310, HOST_MT310, 25);
    PickMode(CActivityModes::kQuickGrouping);
    std::map<int, std::vector<std::string>> script;
    for (int i = 0; i < kStudents; ++i)
        script[1].push_back(i == kStudents - 1 ? "" : std::string(1, char('A' + i % 7)));
    m_remotes->SetScript(script);
    m_onSave = SaveAs("");
    int results = 0;
    m_onPopup = [&](wxDialog& dialog)
    {
        auto* g = dynamic_cast<CGroupingResultsDlg*>(&dialog);
        if (!g)
            return static_cast<int>(wxID_CANCEL);
        ++results;
        EXPECT_EQ(g->ValueText(1249), "5");
        EXPECT_EQ(g->ValueText(1490), "4") << "the hand key is group 7";
        EXPECT_EQ(g->ValueText(CGroupingResultsDlg::IDC_ABSENCE), "1");
        return LookWhileModal(dialog,
                              [&]
                              {
                                  // Centred across the screen with its top at 200, clear of
                                  // the strip along the top.
                                  const wxRect screen = wxDisplay(0u).GetGeometry();
                                  const wxRect at = dialog.GetScreenRect();
                                  EXPECT_NEAR(at.x + at.width / 2, screen.x + screen.width / 2, 2);
                                  EXPECT_EQ(at.y, screen.y + 200);
                                  ScreenShot("grouping_results_mt310");
                              });
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            EXPECT_EQ(run.GetCommandMenu(), 328);
            ASSERT_NE(run.GetFastGrouping(), nullptr);
            EXPECT_TRUE(run.GetFastGrouping()->IsShown());
            run.OnCommand(32822);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents - 1; }));
            ScreenShot("quick_grouping_mt310");
            run.OnCommand(32823);
            EXPECT_EQ(results, 1);
            run.OnCommand(32825);
        });
    ASSERT_EQ(m_saveDialogs, 1);
    // The last remote, silent, joins group 1.
    EXPECT_EQ(SqliteRows(m_path, "SELECT GROUP_NO, count(*) FROM CLASSSET_STUDENTANDCLASS WHERE "
                                 "CLASS_NO = 3 GROUP BY GROUP_NO"),
              (std::vector<std::string>{"1,6", "2,4", "3,4", "4,4", "5,4", "6,4", "7,4"}));
}

TEST_F(RunWindowTest, HandRaiseOnAnMT310ClassIsMarkedAndSaved)
{
    StartHost(CHostSimulator::MT310, HOST_MT310, 24);
    PickMode(CActivityModes::kHandRaise);
    LoadDeck({Ask("Why?", "A"), Ask("How?", "B")}, "hands310.pptx");
    m_onSave = SaveAs("Hands");
    int marks = 0;
    m_onPopup = [&](wxDialog& dialog)
    {
        auto* m = dynamic_cast<CMarkDlg*>(&dialog);
        if (!m)
            return static_cast<int>(wxID_CANCEL);
        ++marks;
        // The teacher marks with the remote: Down twice, then its Exit key.
        m->CallAfter(
            [this, m]
            {
                m_sim->SendTeacherKey(0x87);
                m_sim->SendTeacherKey(0x87);
                EXPECT_TRUE(PumpUntil([m] { return m->m_selection == 2; }))
                    << "the remote's keys did not reach the Mark dialog";
                ScreenShot("mark_mt310");
                m_sim->SendTeacherKey(0x82);
                if (!PumpUntil([m] { return !m->IsModal(); }))
                {
                    ADD_FAILURE() << "the remote's Exit did not close the Mark dialog";
                    m->EndModal(wxID_CANCEL);
                }
            });
        return m->ShowModal();
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            EXPECT_EQ(run.GetCommandMenu(), 323);
            run.OnCommand(32816);
            ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
            m_sim->SendRaw(m_remotes->RaiseHand(4));
            ASSERT_TRUE(PumpUntil([&] { return marks == 1; }));
            EXPECT_EQ(g_quizSession.m_points[5][1], 6);
            EXPECT_EQ(run.GetOralPrompt()->LabelText(COralPromptDlg::IDC_MESSAGE),
                      "Congratulations! You get: 6 point.");
            ScreenShot("hand_raise_mt310");
            run.OnCommand(32821);
        });
    ASSERT_EQ(m_saveDialogs, 1);
    const std::string act = ActNo(m_path);
    EXPECT_EQ(SqliteRows(m_path, "SELECT ANS_RATE, ANS_MARK, count(*) FROM ANSWER WHERE ACT_NO = " +
                                     act + " GROUP BY ANS_RATE, ANS_MARK ORDER BY ANS_MARK"),
              (std::vector<std::string>{"None,0,29", "__N,6,1"}));
}

// On a teacher's desktop: the slide window in which the quiz was written is
// still open, and the class's show has the focus (a click on it gives it):
// the bar, the strip, the timer and the exit question stay over the show.
TEST_F(RunWindowTest, TheRunsWindowsStayOverTheShowWithTheSlideWindowOpen)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 26);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B")}, "stacking.pptx");
    CSlideWindow* slides = CSlideWindow::Open(m_frame);
    ASSERT_NE(slides, nullptr);
    ASSERT_TRUE(testing_support::WaitUntilMapped(slides));
    std::string exitQuestion = "not asked";
    m_onExitQuestion = [&](CExitConfirmDlg& dialog)
    {
        dialog.CallAfter(
            [&]
            {
                exitQuestion = Covering(&dialog);
                dialog.EndModal(wxID_OK);
            });
        return dialog.ShowModal();
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            m_sim->SendRaw(m_remotes->LoginAll());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == kStudents; }));
            run.OnCommand(32775);
            ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
            CSlideShowWindow* show = ShownSlideShow();
            ASSERT_NE(show, nullptr);
            ASSERT_TRUE(testing_support::WaitUntilMapped(show));
            show->Raise();
            slides->Raise();
            show->Raise();
            EXPECT_EQ(Covering(&run), "") << "the bar";
            EXPECT_EQ(Covering(run.GetDeviceStrip()), "") << "the strip";
            EXPECT_EQ(Covering(run.GetAnswerTimer()), "") << "the timer";
            run.OnCommand(32776);
            run.OnCommand(32781);
        });
    EXPECT_EQ(exitQuestion, "") << "the exit question";
    slides->Destroy();
}

// The teacher's remote opens the report and the result while the class goes
// on logging in: the host is read the whole time they are open, and the
// remote's own keys close them and answer the exit question.
TEST_F(RunWindowTest, PopupsOpenedFromTheRemoteKeepTheHostRead)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 25);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B")}, "remote.pptx");
    const int early = kStudents / 2;
    CSimulatedRemotes firstHalf(true);
    {
        std::vector<std::string> ids;
        for (int i = 1; i <= early; ++i)
            ids.push_back(wxString::Format("Form 3-%03d", i).utf8_string());
        firstHalf.SetClass(early, ids);
    }
    CActivityRunDlg* running = nullptr;
    std::vector<std::string> seen;
    m_onPopup = [&](wxDialog& dialog)
    {
        CActivityRunDlg& run = *running;
        if (dynamic_cast<CActivityReportDlg*>(&dialog))
            dialog.CallAfter(
                [&]
                {
                    seen.push_back("report");
                    // The rest of the class logs in while the report is up.
                    const auto sent = std::chrono::steady_clock::now();
                    m_sim->SendRaw(m_remotes->PendingLogins());
                    EXPECT_TRUE(PumpUntil(
                        [&] { return run.m_core.m_strip.m_loginCount == kStudents; }, 20s))
                        << "logged in " << run.m_core.m_strip.m_loginCount;
                    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - sent);
                    std::printf("%d logins answered in %lld ms with the report open\n",
                                kStudents - early, static_cast<long long>(ms.count()));
                    EXPECT_TRUE(run.IsPopupOpen(CActivityRunCore::POPUP_REPORT));
                    m_sim->SendTeacherKey(0x85); // EXIT closes it
                    EXPECT_TRUE(
                        PumpUntil([&] { return !run.IsPopupOpen(CActivityRunCore::POPUP_REPORT); }))
                        << "the remote's EXIT left the report open";
                });
        else if (dynamic_cast<CHistogramDlg*>(&dialog))
            dialog.CallAfter(
                [&]
                {
                    seen.push_back("result");
                    m_sim->SendTeacherKey(0x82); // F2 closes it
                    EXPECT_TRUE(PumpUntil(
                        [&] { return !run.IsPopupOpen(CActivityRunCore::POPUP_HISTOGRAM); }))
                        << "the remote's F2 left the result open";
                });
        else
            return static_cast<int>(wxID_CANCEL);
        return dialog.ShowModal();
    };
    m_onExitQuestion = [&](CExitConfirmDlg& dialog)
    {
        dialog.CallAfter(
            [&]
            {
                seen.push_back("exit");
                m_sim->SendTeacherKey(0x81); // F1: OK
                EXPECT_TRUE(PumpUntil([&] { return !dialog.IsShown(); }))
                    << "the remote's F1 left the question open";
            });
        return dialog.ShowModal();
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            running = &run;
            m_sim->SendRaw(firstHalf.LoginAll());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == early; }));
            run.OnCommand(32775);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == early; }));
            run.OnCommand(32776);
            ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
            for (auto [key, name] : {std::pair{0x8C, "report"}, std::pair{0x8D, "result"}})
            {
                const size_t before = seen.size();
                m_sim->SendTeacherKey(static_cast<uint8_t>(key));
                ASSERT_TRUE(PumpUntil([&] { return seen.size() > before; }, 20s)) << name;
                ASSERT_TRUE(PumpUntil(
                    [&] { return run.m_core.m_popupState == CActivityRunCore::POPUP_NONE; }))
                    << name;
            }
            m_sim->SendTeacherKey(0x85); // EXIT asks first
            ASSERT_TRUE(PumpUntil([&] { return !run.IsActivityRunning(); }, 20s));
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"report", "result", "exit"}));
}

namespace
{

// An answer sheet of three single-answer questions (A, B, C) of 5 points,
// as the question editor writes it.
std::string WriteExamSheet(const testing_support::TempDir& dir)
{
    const std::string path = (dir / "exam.sep").string();
    CXlsxWorkbook book(nullptr, 2);
    book.Worksheets(1).SetName("MAIN");
    book.Worksheets(1).Cells(1, 2).SetValue("TestID");
    book.Worksheets(1).Cells(1, 3).SetValue("TestTitle");
    book.Worksheets(1).Cells(2, 2).SetValue("12");
    book.Worksheets(1).Cells(2, 3).SetValue("Fractions");
    CXlsxWorksheet& rows = book.Worksheets(2);
    rows.SetName("AnswerSheet");
    const char* headings[] = {"QuestionType", "Title", "Point", "Answer", "NumberOfOptions"};
    for (int c = 0; c < 5; ++c)
        rows.Cells(1, c + 1).SetValue(headings[c]);
    for (int q = 1; q <= 3; ++q)
    {
        rows.Cells(q + 1, 1).SetValue("Single Answer");
        rows.Cells(q + 1, 2).SetValue("Question " + std::to_string(q));
        rows.Cells(q + 1, 3).SetValue(5.0);
        rows.Cells(q + 1, 4).SetValue(std::string(1, static_cast<char>('A' + q - 1)));
        rows.Cells(q + 1, 5).SetValue(4.0);
    }
    book.SaveAs(path);
    return path;
}

// The saved paper of three questions of 5 points that half the class (the
// even remotes) answered right: every student has a row per question.
void ExpectPaperSaved(const std::filesystem::path& db, int students)
{
    const std::string act = ActNo(db);
    const std::string half = std::to_string(students / 2);
    const std::string points = std::to_string(students / 2 * 5);
    std::vector<std::string> answers, stats;
    for (int q = 1; q <= 3; ++q)
    {
        answers.push_back(std::to_string(q) + "," + std::to_string(students) + "," + points);
        stats.push_back(std::to_string(q) + "," + half);
    }
    EXPECT_EQ(SqliteRows(db, "SELECT QU_NO, count(*), sum(ANS_MARK) FROM ANSWER WHERE ACT_NO = " +
                                 act + " GROUP BY QU_NO ORDER BY QU_NO"),
              answers);
    EXPECT_EQ(SqliteRows(db, "SELECT QU_NO, RIGHT_NUM FROM STAT_QUS_DETAIL WHERE ACT_NO = " + act +
                                 " ORDER BY QU_NO"),
              stats);
    EXPECT_EQ(SqliteRows(db, "SELECT count(*), total(MARK) FROM TEST_MARK WHERE ACT_NO = " + act),
              std::vector<std::string>{std::to_string(students) + "," +
                                       std::to_string(students / 2 * 15) + ".0"});
    // The test is the answer sheet: its questions and full marks.
    EXPECT_EQ(SqliteRows(db, "SELECT T.TEST_MARK, T.TEST_ADDR LIKE '%exam.sep', count(Q.QU_NO) "
                             "FROM TEST T JOIN ACTION_TABLE A ON A.TEST_NO = T.TEST_NO JOIN "
                             "QUESTION Q ON Q.TEST_NO = T.TEST_NO WHERE A.ACT_NO = " +
                                 act),
              std::vector<std::string>{"15,1,3"});
}

} // namespace

void RunWindowTest::LoadExamSheet(const char* mode)
{
    PickMode(mode);
    m_ui->fileAnswers.push_back(WriteExamSheet(m_dir));
    m_panel->OnClickLoad();
}

// Homework from an answer sheet on an MT620 class: the students log in, the
// exam screen opens receiving, every remote sends its whole answer list,
// Stop and Exit, and the homework is saved question by question.
TEST_F(RunWindowTest, HomeworkFromAnAnswerSheetIsReceivedAndSaved)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 28);
    LoadExamSheet(CActivityModes::kHomework);
    ASSERT_EQ(theApp.m_quizKind, 2);
    m_onSave = SaveAs("Homework");
    std::vector<std::string> seen;
    m_onPopup = [&](wxDialog& dialog)
    {
        if (auto* r = dynamic_cast<CActivityReportDlg*>(&dialog))
        {
            seen.push_back("report");
            r->InitDialog();
            r->Show();
            ScreenShot("homework_report_mt620");
            // A double-click on the second student's row opens the details.
            wxGrid* grid = r->GetGrid();
            wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, 2, 1);
            grid->ProcessWindowEvent(click);
            r->Hide();
            return static_cast<int>(wxID_OK);
        }
        if (auto* a = dynamic_cast<CStudentAnswerDetailDlg*>(&dialog))
        {
            seen.push_back("details");
            a->InitDialog();
            wxGrid* grid = a->GetGrid();
            EXPECT_EQ(grid->GetNumberRows(), 4) << "a heading and three questions";
            // The second remote answers wrong.
            for (int q = 1; q <= 3 && grid->GetNumberRows() == 4; ++q)
                EXPECT_EQ(grid->GetCellValue(q, 1) + "/" + grid->GetCellValue(q, 2), "D/0") << q;
            a->Show();
            EXPECT_EQ(Covering(a), "") << "the details over the report and the backdrop";
            ScreenShot("homework_student_detail_mt620");
            a->Hide();
            return static_cast<int>(wxID_OK);
        }
        return static_cast<int>(wxID_CANCEL);
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            EXPECT_EQ(run.GetCommandMenu(), CRunCommandFlags::MENU_PAPER);
            EXPECT_TRUE(run.GetBackdrop()->IsShown());
            // The notice covers the screen down to the bar, not the bar.
            ASSERT_TRUE(testing_support::WaitUntilMapped(run.GetBackdrop()));
            ASSERT_TRUE(testing_support::WaitUntilMapped(&run));
            const wxRect screen = wxDisplay(0u).GetGeometry();
            EXPECT_TRUE(PumpUntil(
                [&] {
                    return testing_support::IsOnTopAt(run.GetBackdrop(),
                                                      wxPoint(screen.width / 2, 2));
                }))
                << "the notice's top";
            const wxPoint barTop = run.ClientToScreen(wxPoint(run.GetClientSize().x / 2, 1));
            EXPECT_TRUE(PumpUntil([&] { return testing_support::IsOnTopAt(&run, barTop); }))
                << "the bar's top";
            // The notice is a box of its own on the backdrop, whatever the
            // window manager did with the backdrop, before and after Start.
            wxStaticText* notice = run.GetBackdrop()->GetLabelCtrl();
            EXPECT_EQ(notice->GetSize().y, 78);
            m_sim->SendRaw(m_remotes->LoginAll());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == kStudents; }));
            ASSERT_TRUE(run.IsCommandEnabled(32845));
            run.OnCommand(32845);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents; }))
                << "answer lists " << run.m_core.m_answeredCount;
            EXPECT_EQ(notice->GetSize().y, 78);
            EXPECT_EQ(run.GetBackdrop()->GetSize(),
                      wxSize(screen.width, screen.height - CActivityRunDlg::BAR_HEIGHT));
            ScreenShot("homework_receiving_mt620");
            EXPECT_FALSE(run.IsCommandEnabled(32848)) << "Exit while receiving";
            run.OnCommand(32846);
            ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
            ASSERT_TRUE(run.IsCommandEnabled(32847));
            run.OnCommand(32847);
            // The remote's Exit is the exam screen's own.
            ExitFromTheRemote(run, 0x85, 0x81);
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"report", "details"}));
    ASSERT_EQ(m_saveDialogs, 1);
    ExpectPaperSaved(m_path, kStudents);
}

// Homework of a deck on an MT620 class: the notice stands whole and in its
// colour over the backdrop, which keeps the screen above the bar, before
// Start and while the answers come in, with the class's strip up.
TEST_F(RunWindowTest, HomeworkFromADeckKeepsItsNoticeClearOfTheStrip)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 28);
    PickMode(CActivityModes::kHomework);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B"), Ask("Third?", "C")}, "homework.pptx");
    ASSERT_EQ(theApp.m_quizKind, 1);
    m_onSave = SaveAs("");
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            EXPECT_EQ(run.GetCommandMenu(), CRunCommandFlags::MENU_HOMEWORK);
            CBackdropDlg* backdrop = run.GetBackdrop();
            ASSERT_TRUE(testing_support::WaitUntilMapped(backdrop));
            const wxRect screen = wxDisplay(0u).GetGeometry();
            auto noticeShown = [&](const std::string& when)
            {
                SCOPED_TRACE(when);
                wxStaticText* notice = backdrop->GetLabelCtrl();
                // Where the first line starts (above its letters).
                const wxPoint heading = notice->ClientToScreen(wxPoint(1, 1));
                EXPECT_TRUE(
                    PumpUntil([&] { return testing_support::IsOnTopAt(backdrop, heading); }))
                    << "the notice's first line is covered";
                const wxColour c = notice->GetBackgroundColour();
                EXPECT_EQ(testing_support::ShownColourAt(heading),
                          c.Red() << 16 | c.Green() << 8 | c.Blue());
                EXPECT_EQ(backdrop->GetScreenRect(),
                          wxRect(screen.x, screen.y, screen.width,
                                 screen.height - CActivityRunDlg::BAR_HEIGHT));
                const wxPoint farCorner(screen.GetRight() - 40,
                                        screen.GetBottom() - CActivityRunDlg::BAR_HEIGHT - 40);
                EXPECT_TRUE(testing_support::IsOnTopAt(backdrop, farCorner))
                    << "the backdrop no longer covers the screen";
            };
            noticeShown("built");
            m_sim->SendRaw(m_remotes->LoginAll());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == kStudents; }));
            ASSERT_TRUE(run.IsCommandEnabled(32783));
            run.OnCommand(32783);
            ASSERT_TRUE(PumpUntil([&] { return run.GetDeviceStrip()->IsShown(); }));
            ASSERT_TRUE(testing_support::WaitUntilMapped(run.GetDeviceStrip()));
            PumpUntil([] { return false; }, 500ms);
            // A manager may configure the backdrop again at any time.
            backdrop->SendSizeEvent();
            noticeShown("receiving");
            ScreenShot("homework_deck_receiving_mt620");
            run.OnCommand(32785);
            run.OnCommand(32786);
        });
}

// Paper Quiz on an MT310 class: each remote walks through the paper with
// its keys and answers every question; Stop, Exit, saved.
TEST_F(RunWindowTest, PaperQuizOnAnMT310ClassWalksThePaper)
{
    StartHost(CHostSimulator::MT310, HOST_MT310, 20);
    // Answer, move on, answer, move on, answer: even remotes right.
    std::map<int, std::vector<std::string>> script;
    for (int i = 0; i < kStudents; ++i)
        script[1].push_back(i % 2 == 0 ? "AFBFC" : "DFDFD");
    m_remotes->SetScript(script);
    LoadExamSheet(CActivityModes::kPaperQuiz);
    ASSERT_EQ(theApp.m_quizKind, 2);
    m_onSave = SaveAs("Paper");
    m_onPopup = [&](wxDialog& dialog)
    {
        // The sheet loaded on the panel is the standard answer.
        if (dynamic_cast<CStandardAnswerImportDlg*>(&dialog))
            return static_cast<int>(wxID_OK);
        return static_cast<int>(wxID_CANCEL);
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            EXPECT_EQ(run.GetCommandMenu(), CRunCommandFlags::MENU_PAPER);
            run.OnCommand(32845);
            ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
            EXPECT_TRUE(run.GetExamClock()->IsShown());
            ASSERT_TRUE(PumpUntil(
                [&]
                {
                    auto& a = g_quizSession.m_answers;
                    return a.size() > kStudents && a[kStudents][3] == "D";
                }));
            ScreenShot("paper_quiz_mt310");
            // The board shows every remote: no strip stands over its header.
            EXPECT_FALSE(run.GetDeviceStrip()->IsShown());
            CResponseBoardDlg* board = run.GetBoard();
            ASSERT_NE(board, nullptr);
            EXPECT_TRUE(testing_support::IsOnTopAt(board, board->ClientToScreen(wxPoint(60, 20))))
                << "the board's header is covered";
            run.OnCommand(32846);
            ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
            ExitFromTheRemote(run, 0x82, 0x88);
        });
    ASSERT_EQ(m_saveDialogs, 1);
    ExpectPaperSaved(m_path, kStudents);
}

// Paper Quiz from an answer sheet on an MT620 class: the exam time is set in
// its dialog, the exam clock counts it down while the remotes send their
// answer lists, Stop, Exit, saved.
TEST_F(RunWindowTest, PaperQuizFromAnAnswerSheetOnAnMT620ClassRunsOnTheExamClock)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 19);
    LoadExamSheet(CActivityModes::kPaperQuiz);
    ASSERT_EQ(theApp.m_quizKind, 2);
    m_onSave = SaveAs("Paper");
    int timeDialogs = 0;
    m_onPopup = [&](wxDialog& dialog)
    {
        auto* time = dynamic_cast<CExamTimeDlg*>(&dialog);
        if (!time)
            return static_cast<int>(wxID_CANCEL);
        ++timeDialogs;
        time->CallAfter(
            [time]
            {
                time->Fields().Set(0, 10, 0);
                if (auto* ok = dynamic_cast<CFormsButton*>(time->FindWindow(CExamTimeDlg::IDC_OK)))
                    ok->Click();
            });
        return time->ShowModal();
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            EXPECT_EQ(run.GetCommandMenu(), CRunCommandFlags::MENU_PAPER);
            EXPECT_EQ(run.GetExamClock()->GetText(), "00:10:00");
            m_sim->SendRaw(m_remotes->LoginAll());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == kStudents; }));
            run.OnCommand(32845);
            EXPECT_TRUE(run.GetExamClock()->IsShown());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents; }))
                << "answer lists " << run.m_core.m_answeredCount;
            ASSERT_TRUE(PumpUntil([&] { return run.GetExamClock()->GetText() != "00:10:00"; }))
                << "the exam clock stands";
            EXPECT_EQ(Covering(run.GetExamClock()), "");
            // The strip and the "Paper Quiz / ID / Title" notice both show.
            CDeviceStripDlg* strip = run.GetDeviceStrip();
            wxWindow* notice = run.GetBackdrop()->GetLabelCtrl();
            ASSERT_TRUE(strip->IsShown());
            ASSERT_TRUE(notice->IsShown());
            EXPECT_FALSE(notice->GetScreenRect().Intersects(strip->GetScreenRect()))
                << "notice " << notice->GetScreenRect().y << " strip height "
                << strip->GetScreenRect().height;
            const wxRect n = notice->GetScreenRect();
            EXPECT_TRUE(testing_support::IsOnTopAt(run.GetBackdrop(),
                                                   wxPoint(n.x + n.width / 2, n.y + n.height / 2)))
                << "the notice is covered";
            ScreenShot("paper_quiz_mt620");
            run.OnCommand(32846);
            ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
            EXPECT_FALSE(run.GetExamClock()->IsShown());
            ExitFromTheRemote(run, 0x85, 0x81);
        });
    EXPECT_EQ(timeDialogs, 1);
    ASSERT_EQ(m_saveDialogs, 1);
    ExpectPaperSaved(m_path, kStudents);
}

// The answer details of a question, opened as the teacher opens them: the
// histogram's "F1 Details" button, and the remote's F1 on the histogram;
// the remote's keys switch the right answers on and close them.
TEST_F(RunWindowTest, AnswerDetailsOpenFromTheHistogramAndTheRemote)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 18);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({Ask("First?", "A"), Ask("Second?", "B")}, "details620.pptx");
    CActivityRunDlg* running = nullptr;
    std::vector<std::string> seen;
    m_onPopup = [&](wxDialog& dialog)
    {
        CActivityRunDlg& run = *running;
        if (auto* h = dynamic_cast<CHistogramDlg*>(&dialog))
        {
            seen.push_back("histogram");
            const bool first = seen.size() == 1;
            h->CallAfter(
                [&, h, first]
                {
                    if (!first)
                    {
                        m_sim->SendTeacherKey(0x81); // the remote's F1 goes on to the details
                        return;
                    }
                    auto* details =
                        dynamic_cast<CFormsButton*>(h->FindWindow(CHistogramDlg::IDC_DETAILS));
                    ASSERT_NE(details, nullptr);
                    details->Click();
                    EXPECT_EQ(run.m_core.m_popupState, CActivityRunCore::POPUP_HISTOGRAM)
                        << "back from the details, the histogram has the remote again";
                    h->EndModal(wxID_OK);
                });
            return h->ShowModal();
        }
        if (auto* d = dynamic_cast<CAnswerDetailsDlg*>(&dialog))
        {
            seen.push_back("details");
            const std::string shot = seen.size() == 2 ? "answer_details_mt620" : "";
            d->CallAfter(
                [&, d, shot]
                {
                    EXPECT_EQ(Covering(d), "");
                    EXPECT_EQ(d->NameLabel(2)->GetLabel(), "Pupil 2");
                    EXPECT_EQ(d->ResponseLabel(2)->GetLabel(), "D");
                    EXPECT_FALSE(d->ColoursOn());
                    m_sim->SendTeacherKey(0x81); // shows the right answers
                    EXPECT_TRUE(PumpUntil([&] { return d->ColoursOn(); }))
                        << "the remote's F1 left the answers uncoloured";
                    if (!shot.empty())
                        ScreenShot(shot);
                    m_sim->SendTeacherKey(0x85); // closes them
                    EXPECT_TRUE(PumpUntil([&] { return !d->IsShown(); }))
                        << "the remote's EXIT left the details open";
                });
            return d->ShowModal();
        }
        return static_cast<int>(wxID_CANCEL);
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            running = &run;
            m_sim->SendRaw(m_remotes->LoginAll());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == kStudents; }));
            AskQuestion(run, *m_sim, kStudents, true);
            for (size_t round = 1; round <= 2; ++round)
            {
                SCOPED_TRACE(round);
                run.OnCommand(32778); // Result
                ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2 * round; }, 20s));
                ASSERT_TRUE(PumpUntil(
                    [&] { return run.m_core.m_popupState == CActivityRunCore::POPUP_NONE; }, 20s));
            }
            run.OnCommand(32781);
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"histogram", "details", "histogram", "details"}));
}

// Grade, a slide's own mode in Multiple Mode, driven from the teacher's
// remote: Start opens receiving, each remote sends its grade in a list, Stop
// and Exit, and the grades are saved as the students' answers.
TEST_F(RunWindowTest, GradeSlideInMultipleModeIsDrivenFromTheRemoteAndSaved)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 17);
    PickMode(CActivityModes::kMultipleMode);
    LoadDeck({Ask("Neatness?", "A", RunModes::Grade)}, "grade620.pptx");
    m_remotes->SetScript({{1, {}}}); // no single answers: a Grade takes lists
    m_onSave = SaveAs("Grades");
    std::vector<std::string> reported;
    m_onPopup = [&](wxDialog& dialog)
    {
        // Report lists the candidate with the average of every number given.
        if (auto* r = dynamic_cast<CSurveyReportDlg*>(&dialog))
        {
            r->InitDialog();
            r->Show();
            ScreenShot("grade_report_mt620");
            for (long i = 0; i < r->GetList()->GetItemCount(); ++i)
                reported.push_back(r->GetList()->GetItemText(i, 1).ToStdString() + " " +
                                   r->GetList()->GetItemText(i, 2).ToStdString());
            r->Hide();
            return static_cast<int>(wxID_OK);
        }
        return static_cast<int>(wxID_CANCEL);
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            EXPECT_TRUE(RunModes::Is(g_quizSession.m_activityMode, RunModes::Grade));
            m_sim->SendRaw(m_remotes->LoginAll());
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == kStudents; }));
            m_sim->SendTeacherKey(0x8A); // Start
            ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
            const int token = g_quizSession.m_activityToken;
            ByteVector lists;
            for (const auto& r : m_remotes->GetRemotes())
            {
                // Remote n gives n mod 5 for each of the slide's four options.
                const uint8_t grade = static_cast<uint8_t>('0' + (r.slot % 5));
                ByteVector list = {uint8_t(token & 0xFF), uint8_t((token >> 8) & 0xFF), 1};
                for (int k = 0; k < 4; ++k)
                    list.insert(list.end(), {grade, FRAME_TEXT_END});
                auto f = CHostProtocol::BuildLongFrame(FRAME_ANSWER_LIST, r.slot, list);
                lists.insert(lists.end(), f.begin(), f.end());
            }
            m_sim->SendRaw(lists);
            ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents; }))
                << "lists " << run.m_core.m_answeredCount;
            ScreenShot("grade_receiving_mt620");
            m_sim->SendTeacherKey(0x8B); // Stop
            ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
            m_sim->SendTeacherKey(0x8C); // Report
            EXPECT_TRUE(PumpUntil([&] { return !reported.empty(); }));
            EXPECT_EQ(reported, std::vector<std::string>{"Neatness? 2.00"});
            m_sim->SendTeacherKey(0x85); // Exit asks first
            ASSERT_TRUE(PumpUntil([&] { return !run.IsActivityRunning(); }, 20s));
        });
    ASSERT_EQ(m_saveDialogs, 1);
    const std::string act = ActNo(m_path);
    EXPECT_EQ(SqliteRows(m_path, "SELECT ANS_RATE, count(*), total(ANS_MARK) FROM ANSWER WHERE "
                                 "ACT_NO = " +
                                     act + " GROUP BY ANS_RATE ORDER BY ANS_RATE"),
              (std::vector<std::string>{"0,0,0,0,6,0.0", "1,1,1,1,6,0.0", "2,2,2,2,6,0.0",
                                        "3,3,3,3,6,0.0", "4,4,4,4,6,0.0"}));
    EXPECT_EQ(SqliteRows(m_path, "SELECT count(*) FROM QUESTION Q JOIN ACTION_TABLE A ON "
                                 "A.TEST_NO = Q.TEST_NO WHERE A.ACT_NO = " +
                                     act),
              std::vector<std::string>{"1"});
}

// Free style from the panel: the teacher shows a board with two sums, cuts
// each from the screen, asks about it and saves; the pictures are exported
// as a deck with a page per picture.
class FreeStyleRunTest : public RunWindowTest
{
protected:
    // Improv on, the picker cutting the left sum and then the right one, the
    // oral setting giving question q the answer "A" + q - 1 (10 points), and
    // the save exporting the deck.
    void Prepare(const std::string& shots)
    {
        m_shots = shots;
        // A reports folder of its own: free-style runs side by side in one
        // install folder would share a picture folder, and each run's start
        // clears the pictures another has cut.
        const std::filesystem::path install = m_dir / "install";
        std::filesystem::create_directories(install / "User");
        std::filesystem::create_directory_symlink(testing_support::BinDir() / "Systems",
                                                  install / "Systems");
        theApp.m_installDir = install.string() + "/";
        m_panel->GetImprov()->SetValue(true);
        m_panel->OnImprov();
        ASSERT_EQ(g_freeStyle, 1);
        m_onPopup = [this](wxDialog& dialog)
        {
            if (auto* picker = dynamic_cast<CScreenCaptureDlg*>(&dialog))
            {
                // The teacher draws a region and double-clicks inside it.
                ++m_pickers;
                picker->Show();
                picker->SetReturnCode(0);
                const wxRect r = m_sums->GetScreenRect();
                const int half = r.x + r.width / 2;
                const wxPoint from(m_pickers == 1 ? r.x - 12 : half + 12, r.y - 12),
                    to(m_pickers == 1 ? half - 12 : r.GetRight() + 12, r.GetBottom() + 12);
                picker->OnLeftDown(from);
                picker->OnMotion(to);
                picker->OnLeftUp();
                ScreenShot(m_shots + "cutting_" + std::to_string(m_pickers));
                picker->OnLeftDoubleClick((from + to) / 2);
                picker->Hide();
                return picker->GetReturnCode();
            }
            auto* oral = dynamic_cast<COralSettingDlg*>(&dialog);
            if (oral && m_oralByRemote)
            {
                // The teacher's remote: Down to the question's letter, OK.
                const int q = g_quizSession.m_currentQuestion;
                oral->CallAfter(
                    [this, oral, q]
                    {
                        for (int i = 0; i < q; ++i)
                            m_sim->SendTeacherKey(0x87);
                        EXPECT_TRUE(PumpUntil([&] { return oral->m_answerIndex == q; }))
                            << "the remote's Down did not reach the oral setting";
                        ScreenShot(m_shots + "oral_setting_remote_" + std::to_string(q));
                        m_sim->SendTeacherKey(0x81);
                        if (!PumpUntil([&] { return !oral->IsModal(); }))
                        {
                            ADD_FAILURE() << "the remote's OK left the oral setting open";
                            oral->EndModal(wxID_CANCEL);
                        }
                        ++m_oralsByRemote;
                    });
                return oral->ShowModal();
            }
            if (oral)
            {
                const int q = g_quizSession.m_currentQuestion;
                oral->InitDialog();
                auto* radio = dynamic_cast<wxRadioButton*>(
                    oral->FindWindow(COralSettingDlg::IDC_FIRST_ANSWER + q));
                radio->SetValue(true);
                wxCommandEvent pick(wxEVT_RADIOBUTTON, radio->GetId());
                pick.SetEventObject(radio);
                radio->GetEventHandler()->ProcessEvent(pick);
                oral->Show();
                ScreenShot(m_shots + "oral_setting_" + std::to_string(q));
                dynamic_cast<CFormsButton*>(oral->FindWindow(COralSettingDlg::IDC_OK))->Click();
                oral->Hide();
                return static_cast<int>(wxID_OK);
            }
            return static_cast<int>(wxID_CANCEL);
        };
        m_deck = (m_dir / "free_pictures").string();
        m_onSave = [this](CSaveActivityDlg& save)
        {
            save.CallAfter(
                [&save, this]
                {
                    m_ui->fileAnswers.push_back(m_deck);
                    save.GetExportButton()->Click();
                    save.GetNameEdit()->ChangeValue("Free talk");
                    dynamic_cast<CFormsButton*>(save.FindWindow(CSaveActivityDlg::IDC_OK))->Click();
                });
            return save.ShowModal();
        };
    }

    // The run window as a small bar above the bottom of the screen, and the
    // board the teacher shows the class.
    void ShowBoard(CActivityRunDlg& run)
    {
        ASSERT_NE(run.GetPictureList(), nullptr);
        m_folder = theApp.GetCaptureDir();
        EXPECT_NE(m_folder.find("FreeStyle_PicFolder1"), std::string::npos) << m_folder;
        const wxRect screen = wxDisplay(0u).GetGeometry();
        EXPECT_LT(run.GetSize().x, screen.width / 2);
        EXPECT_TRUE(PumpUntil([&] { return OnScreen(run).y == screen.height - 85; }))
            << "the bar stands at " << OnScreen(run).y;
        m_board = new wxFrame(nullptr, wxID_ANY, "Board", wxPoint(260, 120), wxSize(700, 300));
        m_board->SetBackgroundColour(wxColour(255, 230, 120));
        m_sums = new wxStaticText(m_board, wxID_ANY, "6 x 7 = ?      9 - 4 = ?", wxPoint(40, 100));
        m_sums->SetFont(wxFont(28, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        m_board->Show();
        ASSERT_TRUE(testing_support::WaitUntilMapped(m_board));
    }

    // Question q cut from the board: the question screen shows it with its
    // number clear of the bar.
    void Cut(CActivityRunDlg& run, int q)
    {
        // The question screen is put away (a double-click) and the board
        // raised; each cut adds the next question.
        run.HideQuestionScreen();
        m_board->Raise();
        PumpUntil([] { return false; }, 300ms);
        run.OnCutPicture();
        ASSERT_EQ(m_pickers, q);
        CQuestionNoWnd* screen = run.GetQuestionScreen();
        EXPECT_TRUE(screen->IsShown());
        EXPECT_EQ(screen->GetNumberLabel()->GetLabel(), wxString::Format("Qu: %d", q));
        EXPECT_EQ(g_quizSession.m_freeStyleQuestionNo, q);
        ASSERT_TRUE(PumpUntil([&] { return screen->GetScreenRect().GetWidth() > 0; }));
        const wxRect number = screen->GetNumberLabel()->GetScreenRect();
        EXPECT_FALSE(number.Intersects(OnScreen(run))) << "the bar covers the question number";
        EXPECT_FALSE(number.Intersects(run.GetDeviceStrip()->GetScreenRect()))
            << "the strip covers the question number";
    }

    // The picture list holds both, the question screen and the board go,
    // and the teacher leaves the activity.
    void Finish(CActivityRunDlg& run)
    {
        run.OnManagePicture();
        EXPECT_TRUE(run.GetPictureList()->IsShown());
        EXPECT_EQ(run.m_core.m_freeStyleRules.m_pictures.PictureCount(), 2);
        ScreenShot(m_shots + "picture_list");
        run.GetPictureList()->Hide();
        m_board->Destroy();
        run.OnCommand(32781); // Exit
    }

    // The saved rows per question, and the deck converted to a page per
    // picture.
    void CheckSaved(const std::vector<std::string>& perQuestion)
    {
        ASSERT_EQ(m_saveDialogs, 1);
        const std::string actNo = ActNo(m_path);
        EXPECT_EQ(SqliteRows(m_path, "SELECT QU_NO, count(*), sum(ANS_MARK) FROM ANSWER WHERE "
                                     "ACT_NO = " +
                                         actNo + " GROUP BY QU_NO ORDER BY QU_NO"),
                  perQuestion);
        ASSERT_TRUE(std::filesystem::exists(m_deck + ".pptx"));
        if (!testing_support::HasLibreOffice())
            GTEST_SKIP() << testing_support::kNoLibreOffice;
        testing_support::TempDir profile;
        auto pdf = testing_support::ConvertWithLibreOffice({m_deck + ".pptx"}, "pdf", profile);
        ASSERT_FALSE(pdf[0].empty());
        EXPECT_EQ(testing_support::PdfPageCount(pdf[0]), 2u);
        std::filesystem::remove_all(m_folder);
    }

    // Where a window stands as the X server has it: the toolkit's own note of
    // a top-level window's place may keep a stale position the window
    // manager sent while mapping it.
    static wxRect OnScreen(wxWindow& w) { return {w.ClientToScreen(wxPoint(0, 0)), w.GetSize()}; }

    std::string m_shots;
    bool m_oralByRemote = false; // the oral setting answered from the remote
    int m_oralsByRemote = 0;
    int m_pickers = 0;
    wxFrame* m_board = nullptr;
    wxStaticText* m_sums = nullptr;
    std::string m_deck;
    std::string m_folder;
};

// On an MT310 class each question is asked aloud and the teacher sets its
// answer after the stop.
TEST_F(FreeStyleRunTest, FreeStyleOnAnMT310ClassCutsAsksAndSaves)
{
    StartHost(CHostSimulator::MT310, HOST_MT310, 26);
    Prepare("free_style_");
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            ShowBoard(run);
            for (int q = 1; q <= 2; ++q)
            {
                SCOPED_TRACE(q);
                Cut(run, q);
                run.OnCommand(32775); // Start
                ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
                ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents; }))
                    << "answered " << run.m_core.m_answeredCount;
                ScreenShot("free_style_question_" + std::to_string(q));
                // Stop: the oral setting scores it. The second time the
                // teacher does it all from the remote, and its keys stay in
                // the setting: no page turns once it has closed.
                m_oralByRemote = q == 2;
                if (m_oralByRemote)
                    m_sim->SendTeacherKey(0x86);
                else
                    run.OnCommand(32776);
                ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
                ASSERT_TRUE(PumpUntil([&] { return !m_oralByRemote || m_oralsByRemote == 1; }));
                PumpUntil([] { return false; }, 300ms);
                EXPECT_EQ(run.m_core.m_popupState, CActivityRunCore::POPUP_NONE);
                EXPECT_EQ(g_quizSession.m_itemCount, q);
                EXPECT_EQ(g_quizSession.m_currentQuestion, q);
                EXPECT_EQ(run.m_core.m_freeStyleRules.m_pictures.PictureCount(), q);
            }
            Finish(run);
        });
    // Even remotes answered A then B (right), odd ones D.
    for (int i = 1; i <= kStudents; ++i)
        EXPECT_EQ(g_quizSession.m_totalPoints[static_cast<size_t>(i)], (i - 1) % 2 == 0 ? 20 : 0)
            << i;
    CheckSaved({"1,30,150", "2,30,150"});
}

// A picture folder that cannot be made (a file where the reports folder
// should be) stops free style with a message before anything is asked.
TEST_F(FreeStyleRunTest, FreeStyleStopsWhenItsPictureFolderCannotBeMade)
{
    StartHost(CHostSimulator::MT310, HOST_MT310, 26);
    Prepare("free_style_");
    testing_support::TempDir install;
    std::ofstream(install / "User") << "not a folder";
    theApp.m_installDir = install.Path().string() + "/";
    m_ui->TakeTexts();
    bool ran = false;
    RunFromPanel([&](CActivityRunDlg& run) { ran = run.IsActivityRunning(); });
    const auto texts = m_ui->TakeTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Create Folder Error"), texts.end());
    EXPECT_FALSE(ran) << "the run went on";
    EXPECT_EQ(m_saveDialogs, 0);
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);
}

// On an MT620 class the remotes log in and one registers, which widens the
// bar to show the count; the first question comes from the teacher's remote
// with its answer (5 points), the second from the Command menu (none).
TEST_F(FreeStyleRunTest, FreeStyleOnAnMT620ClassCutsAsksAndSaves)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 23);
    Prepare("free_style_mt620_");
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            ShowBoard(run);
            LogIn(run);
            // A remote registers: the bar widens where it stands, the count
            // and the Command arrow inside it.
            const wxRect narrow = OnScreen(run);
            const auto& r = m_remotes->GetRemotes()[4];
            m_sim->SendRaw(CHostProtocol::BuildLongFrame(FRAME_SESSION, r.slot, {0, 0, 10}));
            ASSERT_TRUE(PumpUntil(
                [&] { return run.LabelText(CActivityRunDlg::IDC_REGISTER_COUNT) == "1"; }));
            ASSERT_TRUE(PumpUntil([&] { return OnScreen(run).width > narrow.width; }));
            const wxRect bar = OnScreen(run);
            EXPECT_EQ(bar.GetTopLeft(), narrow.GetTopLeft());
            EXPECT_EQ(run.GetCommandButton()->GetRect().GetRight(), bar.width - 1)
                << "the Command arrow at the bar's right end";
            auto* count = run.FindWindow(CActivityRunDlg::IDC_REGISTER_COUNT);
            EXPECT_TRUE(bar.Contains(count->GetScreenRect())) << "the count outside the bar";
            EXPECT_FALSE(count->GetRect().Intersects(run.GetCommandButton()->GetRect()));
            ScreenShot("free_style_mt620_registered");
            for (int q = 1; q <= 2; ++q)
            {
                SCOPED_TRACE(q);
                Cut(run, q);
                if (q == 1)
                    // Asked from the teacher's remote: a single answer of
                    // four options, "A" right.
                    m_sim->SendRaw(CHostProtocol::BuildLongFrame(
                        FRAME_ANSWER, TEACHER_DEVICE_BASE + g_quizSession.m_sessionByte,
                        {0, 4, 'A'}));
                else
                    run.OnCommand(32775); // Start
                ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
                ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kStudents; }))
                    << "answered " << run.m_core.m_answeredCount;
                ScreenShot("free_style_mt620_question_" + std::to_string(q));
                run.OnCommand(32776); // Stop
                ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
                EXPECT_EQ(g_quizSession.m_itemCount, q);
            }
            EXPECT_EQ(g_quizSession.m_correctAnswers[1], "A");
            EXPECT_EQ(g_quizSession.m_correctAnswers[2], "");
            Finish(run);
        });
    // Even remotes answered A to the teacher's question.
    for (int i = 1; i <= kStudents; ++i)
        EXPECT_EQ(g_quizSession.m_totalPoints[static_cast<size_t>(i)],
                  (i - 1) % 2 == 0 ? CFreeStyle::TEACHER_POINTS : 0)
            << i;
    CheckSaved({"1,30,75", "2,30,0"});
}

// ---------------------------------------------------------------------------
// Group activities and Survey, from the panel to the saved rows

namespace
{

class GroupSurveyRunTest : public RunWindowTest
{
protected:
    // Device d is in group (d - 1) % 4 + 1; even remotes (odd devices) answer right.
    void StartGroups(CHostSimulator::Model model, int host, int com)
    {
        Exec("UPDATE CLASSSET_STUDENTANDCLASS SET GROUP_NO = (DEVICE_NO - 1) % 4 + 1 "
             "WHERE CLASS_NO = 3");
        StartHost(model, host, com);
        ASSERT_TRUE(m_panel->SelectParticipation(1));
        ASSERT_EQ(g_quizSession.m_participation, "Group");
    }
    std::vector<std::string> Rows(const std::string& sql) { return SqliteRows(m_path, sql); }
    // The activity's rows of `table` by `columns`, in that order.
    std::vector<std::string> Saved(const std::string& table, const std::string& columns)
    {
        return Rows("SELECT " + columns + " FROM " + table + " WHERE ACT_NO = " + ActNo(m_path) +
                    " ORDER BY " + columns);
    }

    void GroupNormalQuiz(CHostSimulator::Model model, int host, int com, const std::string& tag)
    {
        StartGroups(model, host, com);
        PickMode(CActivityModes::kNormalQuiz);
        LoadDeck({Ask("First?", "A"), Ask("Second?", "B")}, "group" + tag + ".pptx");
        m_onSave = SaveAs("Groups");
        int reports = 0;
        m_onPopup = [&](wxDialog& dialog)
        {
            if (!dynamic_cast<CGroupReportDlg*>(&dialog))
                return static_cast<int>(wxID_CANCEL);
            ++reports;
            wxGrid* grid = dynamic_cast<CGroupReportDlg&>(dialog).GetGrid();
            int shown = Look(dialog, "group_report_" + tag);
            EXPECT_EQ(grid->GetNumberRows(), 5);
            EXPECT_EQ(grid->GetCellValue(1, 2), "32.00");
            EXPECT_EQ(grid->GetCellValue(3, 1), "14.00") << "group 3 on question 2";
            return shown;
        };
        // The exit question leaves the bar's status readable.
        m_onExitQuestion = [&](CExitConfirmDlg& exit)
        {
            LookWhileModal(
                exit,
                [&]
                {
                    auto* run = dynamic_cast<CActivityRunDlg*>(exit.GetParent());
                    ASSERT_NE(run, nullptr);
                    wxWindow* status = run->FindWindow(CActivityRunDlg::IDC_STATUS);
                    EXPECT_EQ(status->GetLabel(), "Qu: 2(All Done)");
                    const wxRect r = status->GetScreenRect();
                    for (int x : {r.x + 2, r.x + r.width / 2, r.GetRight() - 2})
                        EXPECT_TRUE(testing_support::IsOnTopAt(run, wxPoint(x, r.y + r.height / 2)))
                            << "covered at " << x;
                    ScreenShot("exit_question_" + tag);
                });
            return static_cast<int>(wxID_OK);
        };
        RunFromPanel(
            [&](CActivityRunDlg& run)
            {
                EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_PAGE_CAPTION), "Total:");
                EXPECT_EQ(run.CommandText(32774), "Next Question");
                EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_STATUS), "Qu: 1");
                LogIn(run);
                for (int q = 1; q <= 2; ++q)
                {
                    SCOPED_TRACE(q);
                    AskQuestion(run, *m_sim, kStudents, host == HOST_MT620,
                                q == 1 ? "group_quiz_" + tag : "");
                    EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_STATUS),
                              q == 1 ? "Qu: 1(Done)" : "Qu: 2(All Done)");
                    if (q == 1)
                        run.OnCommand(32774);
                }
                run.OnCommand(32777);
                run.OnCommand(32781);
            });
        EXPECT_EQ(reports, 1);
        ASSERT_EQ(m_saveDialogs, 1);
        EXPECT_EQ(Saved("GROUPMARK", "GROUP_NO, MARK, APPEND_MARK"),
                  (std::vector<std::string>{"1,32,0", "2,0,0", "3,28,0", "4,0,0"}));
        EXPECT_EQ(Saved("ACTION_TABLE", "IS_GRP"), std::vector<std::string>{"1"});
        EXPECT_EQ(Rows("SELECT QU_NO, count(*), sum(ANS_MARK), count(DISTINCT GRP_NO) FROM ANSWER "
                       "WHERE ACT_NO = " +
                       ActNo(m_path) + " GROUP BY QU_NO"),
                  (std::vector<std::string>{"1,30,30,4", "2,30,30,4"}));
        EXPECT_EQ(Saved("ACTIVITY_GROUP_INFO", "count(*)"), std::vector<std::string>{"30"});
        EXPECT_EQ(Saved("TEST_MARK", "count(*), sum(MARK)"), std::vector<std::string>{"30,60"});
    }

    void GroupRush(CHostSimulator::Model model, int host, int com, const std::string& tag)
    {
        StartGroups(model, host, com);
        // Nobody answers when the question opens: only the hand does.
        m_remotes->SetScript({{1, std::vector<std::string>(kStudents, "")}});
        PickMode(CActivityModes::kRushQuiz);
        LoadDeck({Ask("First?", "A")}, "grouprush" + tag + ".pptx");
        m_onSave = SaveAs("Rush groups");
        m_onPopup = LookOnlyAt<CGroupReportDlg>("group_rush_report_" + tag);
        RunFromPanel(
            [&](CActivityRunDlg& run)
            {
                // Remote 5 (device 5, group 1) raises his hand and answers right.
                HandWinsTheRushQuestion(run, 4, "group_rush_hand_" + tag);
                run.OnCommand(32795);
                run.OnCommand(32799);
            });
        ASSERT_EQ(m_saveDialogs, 1);
        EXPECT_EQ(Saved("GROUPMARK", "GROUP_NO, MARK"),
                  (std::vector<std::string>{"1,2", "2,0", "3,0", "4,0"}));
        EXPECT_EQ(Rows("SELECT ANS_RATE, ANS_MARK, GRP_NO FROM ANSWER WHERE ANS_MARK <> 0 AND "
                       "ACT_NO = " +
                       ActNo(m_path)),
                  std::vector<std::string>{"A,2,1"});
    }

    // Two slides rated A 4, B 3, C 2, D 1: even remotes choose the right
    // letter of the script (A, then B), odd ones D.
    void Survey(CHostSimulator::Model model, int host, int com, const std::string& tag)
    {
        StartHost(model, host, com);
        PickMode(CActivityModes::kSurvey);
        auto rate = [](const std::string& title)
        {
            SlideBoxes boxes = Ask(title, "");
            for (auto [box, weight] : {std::pair{"SurveyA", "4"}, std::pair{"SurveyB", "3"},
                                       std::pair{"SurveyC", "2"}, std::pair{"SurveyD", "1"}})
                boxes.push_back({box, weight});
            return boxes;
        };
        LoadDeck({rate("Lunch?"), rate("Trip?")}, "survey" + tag + ".pptx");
        m_onSave = SaveAs("Opinions");
        std::vector<std::string> seen;
        m_onPopup = [&](wxDialog& dialog)
        {
            if (auto* result = dynamic_cast<CSurveyResultDlg*>(&dialog))
            {
                seen.push_back("result");
                int shown = Look(dialog, "survey_result_" + tag);
                EXPECT_EQ(result->ValueText(CSurveyResultDlg::IDC_TOTAL), "60.00");
                return shown;
            }
            if (auto* report = dynamic_cast<CSurveyReportDlg*>(&dialog))
            {
                seen.push_back("report");
                int shown = Look(dialog, "survey_report_" + tag);
                EXPECT_EQ(report->GetList()->GetItemText(0, 2), "2.50");
                return shown;
            }
            return static_cast<int>(wxID_CANCEL);
        };
        RunFromPanel(
            [&](CActivityRunDlg& run)
            {
                EXPECT_EQ(run.GetCommandMenu(), 163);
                // The timer waits for the first Start.
                wxTheApp->ProcessIdle();
                EXPECT_FALSE(run.GetAnswerTimer()->IsShown());
                LogIn(run);
                for (int q = 1; q <= 2; ++q)
                {
                    SCOPED_TRACE(q);
                    AskQuestion(run, *m_sim, kStudents, host == HOST_MT620,
                                q == 1 ? "survey_" + tag : "");
                    if (q == 1)
                        run.OnCommand(32774);
                }
                run.OnCommand(32778);
                run.OnCommand(32777);
                run.OnCommand(32781);
            });
        EXPECT_EQ(seen, (std::vector<std::string>{"result", "report"}));
        ASSERT_EQ(m_saveDialogs, 1);
        EXPECT_EQ(Saved("GRADE", "CANDIDATE_NAME, SCORE"),
                  (std::vector<std::string>{"Lunch?,75.0", "Trip?,60.0"}));
        EXPECT_EQ(Saved("ANSWER", "count(*)"), std::vector<std::string>{"0"});
    }
};

} // namespace

// Group Hand-raise on an MT310 class: the remote's Report shows the groups'
// table first, and the report of everybody only once the table has closed,
// each taking the remote's keys; F1 in the table gives way to the report,
// which then comes once.
TEST_F(GroupSurveyRunTest, GroupHandRaiseReportsOneAfterTheOtherFromTheRemote)
{
    StartGroups(CHostSimulator::MT310, HOST_MT310, 13);
    PickMode(CActivityModes::kHandRaise);
    LoadDeck({Ask("Why?", "A"), Ask("How?", "B")}, "grouphands.pptx");
    m_onSave = SaveAs("Hands");
    std::vector<std::string> seen;
    CActivityRunDlg* running = nullptr;
    uint8_t groupKey = 0x89;
    m_onPopup = [&](wxDialog& dialog)
    {
        const bool group = dynamic_cast<CGroupReportDlg*>(&dialog) != nullptr;
        seen.push_back((group ? "group report " : "report ") +
                       std::to_string(running->m_core.m_popupState));
        for (wxWindow* w : wxTopLevelWindows)
            if (w != &dialog && w->IsShown() &&
                (dynamic_cast<CGroupReportDlg*>(w) || dynamic_cast<CActivityReportDlg*>(w)))
                ADD_FAILURE() << "two reports at once";
        dialog.CallAfter(
            [&, d = &dialog, group]
            {
                m_sim->SendTeacherKey(group ? groupKey : 0x89);
                if (!PumpUntil([d] { return !d->IsModal(); }))
                {
                    ADD_FAILURE() << "the remote's key left it open";
                    d->EndModal(wxID_CANCEL);
                }
            });
        return dialog.ShowModal();
    };
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            running = &run;
            run.OnCommand(32816);
            ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
            run.OnCommand(32817);
            ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
            for (uint8_t key : {uint8_t(0x89), uint8_t(0x88)})
            {
                groupKey = key;
                const size_t before = seen.size();
                m_sim->SendTeacherKey(0x84);
                ASSERT_TRUE(PumpUntil([&] { return seen.size() == before + 2; }));
                PumpUntil([] { return false; }, 400ms);
                EXPECT_EQ(run.m_core.m_popupState, CActivityRunCore::POPUP_NONE);
            }
            run.OnCommand(32821);
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"group report 2", "report 1", "group report 2",
                                              "report 1"}));
    EXPECT_EQ(m_saveDialogs, 1);
}

TEST_F(GroupSurveyRunTest, GroupNormalQuizOnAnMT620ClassIsSavedWithItsGroupMarks)
{
    GroupNormalQuiz(CHostSimulator::MT620, HOST_MT620, 19, "mt620");
}

TEST_F(GroupSurveyRunTest, GroupNormalQuizOnAnMI150ClassIsSavedWithItsGroupMarks)
{
    GroupNormalQuiz(CHostSimulator::MI150, HOST_MI150, 18, "mi150");
}

TEST_F(GroupSurveyRunTest, GroupRushOnAnMT620ClassCountsForTheHandsGroup)
{
    GroupRush(CHostSimulator::MT620, HOST_MT620, 17, "mt620");
}

TEST_F(GroupSurveyRunTest, GroupRushOnAnMT310ClassCountsForTheHandsGroup)
{
    GroupRush(CHostSimulator::MT310, HOST_MT310, 16, "mt310");
}

TEST_F(GroupSurveyRunTest, SurveyOnAnMT620ClassIsSavedAsGrades)
{
    Survey(CHostSimulator::MT620, HOST_MT620, 15, "mt620");
}

TEST_F(GroupSurveyRunTest, SurveyOnAnMT310ClassIsSavedAsGrades)
{
    Survey(CHostSimulator::MT310, HOST_MT310, 14, "mt310");
}

namespace
{

// The teacher loads the quiz, then picks the mode on the panel's list; before
// Start the host is found again (a port came back, the simulator restarted):
// the main window then posts WM_HOST_CHANGED to every page, more than once.
class PanelModeRunTest : public GroupSurveyRunTest
{
protected:
    // A pick on the list as the mouse makes it: the list's own event.
    void ChooseOnList(const char* mode)
    {
        wxChoice* list = m_panel->GetModeList();
        const int index = list->FindString(mode);
        ASSERT_NE(index, wxNOT_FOUND) << mode;
        list->SetSelection(index);
        wxCommandEvent pick(wxEVT_CHOICE, list->GetId());
        pick.SetEventObject(list);
        pick.SetInt(index);
        list->GetEventHandler()->ProcessEvent(pick);
    }

    void HostFoundAgain(const char* picked)
    {
        for (int i = 0; i < 3; ++i)
            PostAppMessage(m_panel, WM_HOST_CHANGED);
        PumpUntil([] { return false; }, 300ms);
        EXPECT_EQ(m_panel->GetModeList()->GetStringSelection().utf8_string(), picked)
            << "the list went back to its first entry";
    }

    void RushPickedAfterLoad(int participation, const std::string& tag)
    {
        m_remotes->SetScript({{1, std::vector<std::string>(kStudents, "")}});
        LoadDeck({Ask("First?", "A")}, "pick" + tag + ".pptx");
        ChooseOnList(CActivityModes::kRushQuiz);
        HostFoundAgain(CActivityModes::kRushQuiz);
        m_onSave = SaveAs("Picked " + tag);
        bool ran = false;
        RunFromPanel(
            [&](CActivityRunDlg& run)
            {
                ran = true;
                EXPECT_EQ(g_quizSession.m_activityMode, CActivityModes::kRushQuiz);
                HandWinsTheRushQuestion(run, participation == 0 ? 2 : 4, "mode_after_load_" + tag);
                run.OnCommand(participation == 0 ? 32796 : 32795);
                run.OnCommand(32799);
            });
        ASSERT_TRUE(ran);
        ASSERT_EQ(m_saveDialogs, 1);
        EXPECT_EQ(Saved("ACTION_TABLE", "ACT_MODE, IS_GRP"),
                  std::vector<std::string>{"3," + std::to_string(participation)});
    }
};

} // namespace

TEST_F(PanelModeRunTest, RushPickedAfterLoadRunsAndSavesAsRushWhenTheHostIsFoundAgain)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 31);
    RushPickedAfterLoad(0, "individual");
}

TEST_F(PanelModeRunTest, GroupRushPickedAfterLoadRunsAndSavesAsRushWhenTheHostIsFoundAgain)
{
    StartGroups(CHostSimulator::MT620, HOST_MT620, 31);
    RushPickedAfterLoad(1, "group");
}

TEST_F(PanelModeRunTest, MultipleModePickedAfterLoadRunsItsGradeSlideWhenTheHostIsFoundAgain)
{
    StartHost(CHostSimulator::MT620, HOST_MT620, 31);
    LoadDeck({Ask("Neatness?", "A", RunModes::Grade)}, "pickgrade.pptx");
    ChooseOnList(CActivityModes::kMultipleMode);
    HostFoundAgain(CActivityModes::kMultipleMode);
    bool ran = false;
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            ran = true;
            EXPECT_EQ(g_quizSession.m_multiModeMT620, 1);
            EXPECT_EQ(g_quizSession.m_activityMode, RunModes::Grade);
            // The Grade slide is started with the exam keys of the teacher's remote.
            EXPECT_EQ(run.m_core.m_flags.m_enableHomeworkStart, 1);
            run.OnCommand(32781);
        });
    EXPECT_TRUE(ran);
}

// The class's screen on each host family, a teacher's desktop behind it:
// the slide window with the deck open, the main window and the question
// editor. The bar and the answer timer stand over the show while the show
// keeps the keyboard; the three-second box of a teaching-plan slide stands
// on the screen; after it and after every key nothing but the run's own
// windows comes over the show.
class ClassScreenTest : public RunWindowTest, public testing::WithParamInterface<HostFamily>
{
protected:
    // Whether the display shows, at the centre of each window of the
    // desktop, the show or one of the run's own windows; empty then, else
    // what covers the show.
    static std::string ShowCovered(CActivityRunDlg& run, CSlideShowWindow* show,
                                   const std::vector<wxWindow*>& desktop)
    {
        std::string covered;
        for (wxWindow* w : desktop)
        {
            const wxRect r = w->GetScreenRect();
            const wxPoint at(r.x + r.width / 2, r.y + r.height / 2);
            PumpUntil([&] { return RunsOwn(run, show, testing_support::TopLevelAt(at)); }, 2s);
            wxWindow* top = testing_support::TopLevelAt(at);
            if (!RunsOwn(run, show, top))
                covered += (covered.empty() ? "" : ", ") +
                           (top ? std::string(top->GetLabel().utf8_string()) : "another window");
        }
        return covered;
    }
    static bool RunsOwn(CActivityRunDlg& run, CSlideShowWindow* show, wxWindow* top)
    {
        for (wxWindow* w = top; w; w = w->GetParent())
            if (w == show || w == &run)
                return true;
        return false;
    }
};

TEST_P(ClassScreenTest, NothingButTheRunsWindowsComesOverTheShow)
{
    const bool mt620 = GetParam().model == CHostSimulator::MT620;
    StartHost(GetParam().model, GetParam().host, GetParam().com);
    PickMode(CActivityModes::kNormalQuiz);
    LoadDeck({{{"Qu_Title", "Today's plan"}, {"mode", "Teaching Plan"}},
              Ask("First?", "A"),
              Ask("Second?", "B")},
             "plan.pptx");
    // The teacher's desktop: the deck in the slide window, the question
    // editor over it, the main window.
    auto deck = CPptApplication::Connect()->GetPresentations().Open((m_dir / "plan.pptx").string());
    CSlideWindow* slides = CSlideWindow::Open(m_frame);
    ASSERT_NE(slides, nullptr);
    m_frame->SetSize(100, 100, 600, 400);
    m_frame->Show();
    ASSERT_TRUE(testing_support::WaitUntilMapped(slides));
    ASSERT_TRUE(testing_support::WaitUntilMapped(m_frame));
    const std::vector<wxWindow*> desktop = {slides, m_frame};
    const uint8_t start = mt620 ? 0x8A : 0x85, stop = mt620 ? 0x8B : 0x86,
                  next = mt620 ? 0x86 : 0x87;
    bool ran = false;
    RunFromPanel(
        [&](CActivityRunDlg& run)
        {
            ran = true;
            CSlideShowWindow* show = ShownSlideShow();
            ASSERT_NE(show, nullptr);
            ASSERT_TRUE(testing_support::WaitUntilMapped(show));
            EXPECT_EQ(Covering(&run), "") << "the bar";
            // The answer timer, with the mode's title, shows from the start
            // where the host's remotes need no login.
            if (!mt620)
                EXPECT_EQ(Covering(run.GetAnswerTimer()), "") << "the timer";
            LogIn(run);
            EXPECT_EQ(ShowCovered(run, show, desktop), "") << "at the start";

            // START on the teaching plan: the box, on the screen.
            m_sim->SendTeacherKey(start);
            ASSERT_TRUE(
                PumpUntil([&] { return run.IsPopupOpen(CActivityRunCore::POPUP_INFO_BOX); }));
            wxWindow* box = nullptr;
            for (wxWindow* w : wxTopLevelWindows)
                if (w->GetParent() == &run && dynamic_cast<CIconDialog*>(w) && w->IsShown() &&
                    w->GetLabel() == wxString::FromUTF8(CStringTable::Load(IDS_APP_TITLE_CAPTION)))
                    box = w;
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(testing_support::WaitUntilMapped(box));
            const wxRect screen = wxDisplay(0u).GetGeometry();
            EXPECT_TRUE(screen.Contains(testing_support::ShownRect(box)))
                << "the box stands off the screen";
            EXPECT_EQ(Covering(box), "") << "the box";
            ScreenShot(std::string("teaching_plan_box_") + GetParam().tag);
            ASSERT_TRUE(
                PumpUntil([&] { return !run.IsPopupOpen(CActivityRunCore::POPUP_INFO_BOX); }, 8s));
            PumpUntil([] { return false; }, 500ms);
            EXPECT_EQ(ShowCovered(run, show, desktop), "") << "after the box";
            ScreenShot(std::string("after_teaching_plan_box_") + GetParam().tag);

            // The remote's NEXT, a question, and the keyboard's key.
            m_sim->SendTeacherKey(next);
            ASSERT_TRUE(PumpUntil([&] { return run.SlideShow().GetCurrentSlide() == 2; }));
            PumpUntil([] { return false; }, 300ms);
            EXPECT_EQ(ShowCovered(run, show, desktop), "") << "after NEXT";
            m_sim->SendTeacherKey(start);
            ASSERT_TRUE(PumpUntil([&] { return m_sim->IsAnsweringOpen(); }));
            EXPECT_EQ(Covering(run.GetAnswerTimer()), "") << "the timer";
            EXPECT_EQ(Covering(&run), "") << "the bar";
            EXPECT_EQ(ShowCovered(run, show, desktop), "") << "with the question open";
            ScreenShot(std::string("class_screen_question_") + GetParam().tag);
            m_sim->SendTeacherKey(stop);
            ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));
            PumpUntil([] { return false; }, 300ms);
            PressKey("Right");
            EXPECT_TRUE(PumpUntil([&] { return run.SlideShow().GetCurrentSlide() == 3; }, 3s))
                << "the show lost the keyboard";
            PumpUntil([] { return false; }, 300ms);
            EXPECT_EQ(ShowCovered(run, show, desktop), "") << "after the keyboard's key";
            EXPECT_EQ(Covering(&run), "") << "the bar";
            run.OnCommand(32781);
        });
    EXPECT_TRUE(ran);
    slides->Destroy();
    deck->Close();
}

INSTANTIATE_TEST_SUITE_P(
    BothFamilies, ClassScreenTest,
    testing::Values(HostFamily{CHostSimulator::MT620, HOST_MT620, 21, "mt620", 10},
                    HostFamily{CHostSimulator::MT310, HOST_MT310, 20, "mt310", 6}),
    [](const testing::TestParamInfo<HostFamily>& info) { return std::string(info.param.tag); });
