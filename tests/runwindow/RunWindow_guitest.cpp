// The run window as the class sees it: started from the activity panel over
// a simulated host and class, a quiz runs from Start to Exit with the slide
// show on screen, the strip colouring as answers arrive, and the timer
// counting.
#include "tests/launcher/QuestionSlides.h"
#include "tests/roster/RosterFixture.h"
#include "tests/support/ScriptedUi.h"

#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/runner/CActivityRunDlg.h"
#include "activity/runner/CAnswerTimerDlg.h"
#include "activity/runner/CDeviceStripDlg.h"
#include "activity/runner/CExitConfirmDlg.h"
#include "activity/runner/CSaveActivityDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/CSimulatedRemotes.h"
#include "office/CPptSlideShowWindows.h"
#include "office/CSlideShowWindow.h"
#include "ui/CFormsButton.h"
#include "ui/CIconDialog.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <functional>

namespace
{

using Strip = CDeviceStripModel;
using namespace std::chrono_literals;

// Runs the event loop until `done` or a time-out.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 8s)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

// The whole screen as the class sees it, kept beside the test programs
// (the X server's own picture: the toolkit's screen copy may be stale).
void ScreenShot(const std::string& name)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsShown())
            w->Refresh();
    for (int i = 0; i < 30; ++i)
    {
        wxTheApp->ProcessIdle();
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    std::filesystem::path dir = std::filesystem::path(BUNTO_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    std::string file = (dir / (name + ".png")).string();
    const char* argv[] = {"import", "-window", "root", file.c_str(), nullptr};
    EXPECT_EQ(wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE), 0)
        << "ImageMagick's import is missing (bash dev.sh test installs it)";
}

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
    // the class reads them, the property boxes hidden.
    void LoadDeck(const std::vector<SlideBoxes>& slides, const std::string& name)
    {
        auto deck = CPptApplication::Connect()->GetPresentations().Add(0);
        int index = 1;
        for (const SlideBoxes& boxes : slides)
        {
            auto slide = deck->GetSlides().Add(index++, 12);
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
            if (dynamic_cast<CExitConfirmDlg*>(&dialog))
                return static_cast<int>(wxID_OK);
            if (auto* save = dynamic_cast<CSaveActivityDlg*>(&dialog))
            {
                ++m_saveDialogs;
                if (m_onSave)
                    return m_onSave(*save);
            }
            return static_cast<int>(wxID_CANCEL);
        };
        m_panel->OnClickStart();
    }

    int Frames() { return static_cast<int>(m_sim->GetRemoteMessagesSent()); }

    std::unique_ptr<CHostSimulator> m_sim;
    std::unique_ptr<CSimulatedRemotes> m_remotes;
    CSerialPort m_port;
    wxFrame* m_frame = nullptr;
    CActivityPanelDlg* m_panel = nullptr;
    int m_saveDialogs = 0;
    // What the teacher does in the save dialog; unset, it is cancelled.
    std::function<int(CSaveActivityDlg&)> m_onSave;
};

uint32_t Colour(CActivityRunDlg& run, int i)
{
    return run.m_core.m_strip.GetButtonColor(i);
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
                    CSlideShowWindow* show = nullptr;
                    for (wxWindow* w : wxTopLevelWindows)
                        if (auto* s = dynamic_cast<CSlideShowWindow*>(w); s && s->IsShown())
                            show = s;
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

    auto sqlite = [this](const std::string& sql)
    {
        wxArrayString out, err;
        EXPECT_EQ(
            wxExecute(wxString::Format("sqlite3 -separator , '%s' \"%s\"", m_path.string(), sql),
                      out, err, wxEXEC_SYNC | wxEXEC_NODISABLE),
            0)
            << "sqlite3 is missing (bash dev.sh test installs it)";
        std::vector<std::string> rows;
        for (const wxString& line : out)
            rows.push_back(line.utf8_string());
        return rows;
    };
    auto action = sqlite("SELECT ACT_NO, substr(ACT_NAME, 1, 9), CLASS_NO FROM ACTION_TABLE");
    ASSERT_EQ(action.size(), 1u);
    const std::string actNo = action[0].substr(0, action[0].find(','));
    EXPECT_EQ(action[0], actNo + ",Road quiz,3");
    // Every student answered both questions; even remotes right (2 marks).
    EXPECT_EQ(sqlite("SELECT QU_NO, count(*), sum(ANS_MARK) FROM ANSWER WHERE ACT_NO = " + actNo +
                     " GROUP BY QU_NO ORDER BY QU_NO"),
              (std::vector<std::string>{"1,30,30", "2,30,30"}));
}
