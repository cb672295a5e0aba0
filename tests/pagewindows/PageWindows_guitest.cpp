// Windows that the main window's pages open over themselves or hand to the
// desktop, under a window manager as on a teacher's desktop: Class Settings
// from the activity panel, the paper document shown during an activity, the
// question-setting editor from the exam editor's Setup buttons, and the
// slide window with its unsaved slides.
#include "tests/authoring/MainWindowFixture.h"
#include "tests/launcher/QuestionSlides.h"
#include "tests/roster/RosterFixture.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/WindowManager.h"

#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/launcher/CLoadPromptDlg.h"
#include "app/CAddinCommandTable.h"
#include "app/CAppConfig.h"
#include "app/CMainDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CXlsxTableSource.h"
#include "authoring/CExamEditorBar.h"
#include "authoring/CQuestionSettingDlg.h"
#include "authoring/CQuestionSettingModel.h"
#include "authoring/CQuestionSlideModel.h"
#include "authoring/CSlideCanvas.h"
#include "authoring/CSlideThumbnails.h"
#include "authoring/CSlideWindow.h"
#include "host/HostConstants.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "reports/CWeightedAverageDlg.h"
#include "roster/CClassSettingsDlg.h"
#include "roster/CDataManagementDlg.h"
#include "roster/CStudentProfiles.h"
#include "ui/CFormsButton.h"
#include "ui/CGradientTabCtrl.h"
#include "ui/ColorRef.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
// After msgdlg.h, which declares its base.
#include <wx/generic/msgdlgg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

extern char** environ;

namespace
{

using Clock = std::chrono::steady_clock;

// Runs the event loop until `done` holds, at most `seconds`.
bool PumpUntil(const std::function<bool()>& done, int seconds = 10)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (Clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    return true;
}

// The number of mapped windows of the display whose title contains `text`,
// as another program sees them.
int WindowsTitled(const std::string& text)
{
    std::string out;
    testing_support::RunProgram({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", text},
                                out);
    return int(std::count(out.begin(), out.end(), '\n'));
}

// Ends a modal run that hangs, so a broken test fails instead of waiting.
class Watchdog
{
public:
    explicit Watchdog(wxDialog& dialog)
    {
        m_timer.Bind(wxEVT_TIMER,
                     [&dialog, this](wxTimerEvent&)
                     {
                         fired = true;
                         if (dialog.IsModal())
                             dialog.EndModal(wxID_ABORT);
                     });
        m_timer.StartOnce(20000);
    }
    bool fired = false;

private:
    wxTimer m_timer;
};

// Clicks the middle of `window` with the mouse, as the teacher does.
void ClickWithMouse(wxWindow* window)
{
    wxUIActionSimulator mouse;
    const wxRect rect = window->GetScreenRect();
    mouse.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    mouse.MouseClick();
}

// Another program, started with its output thrown away, ended with the test.
struct OtherProgram
{
    explicit OtherProgram(std::vector<std::string> args)
    {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (::posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~OtherProgram()
    {
        if (pid == 0)
            return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid = 0;
};

void PickClass(CClassSettingsDlg& dialog, const wxString& name)
{
    wxComboBox* combo = dialog.GetClassCombo();
    const int index = combo->FindString(name);
    ASSERT_NE(index, wxNOT_FOUND) << name;
    combo->SetSelection(index);
    wxCommandEvent pick(wxEVT_COMBOBOX, CClassSettingsDlg::IDC_CLASS);
    pick.SetInt(index);
    pick.SetEventObject(combo);
    combo->ProcessWindowEvent(pick);
}

} // namespace

class PanelWindows : public RosterTest
{
protected:
    void SetUp() override
    {
        RosterTest::SetUp();
        AddClass(3, "Form 3", 4, 1);
        AddClass(5, "Form 5", 2, 11);
        Exec("INSERT INTO SUBJECT (SUBJECT_NO, SUBJECT_NAME) VALUES (7, 'Maths')");
        CXlsxTableSource::Register();
        theApp.m_pDatabase = &m_db;
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        theApp.m_pHostPort = nullptr;
        theApp.m_hostType = HOST_MT310;
        theApp.m_quizLoaded = 0;
        theApp.m_quizKind = 1;
        g_quizSession = CQuizSession();
        g_freeStyle = 0;
        m_frame = new wxFrame(nullptr, wxID_ANY, "Velm MT310(Connected)");
        m_frame->Show();
        theApp.m_pMainWnd = m_frame;
        m_panel = new CActivityPanelDlg(m_frame);
        m_panel->OnInitDialog();
    }
    void TearDown() override
    {
        CActivityPanelDlg::SetRunWindow(nullptr);
        CAppConfig::WriteString("DocumentOpener", "xdg-open");
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        theApp.m_pMainWnd = nullptr;
        theApp.m_pDatabase = nullptr;
        theApp.m_quizLoaded = 0;
        CPptApplication::Connect()->Quit();
    }
    // Form 3 picked for the run, and Normal Quiz on the mode list.
    void PickNormalQuizForFormThree()
    {
        auto& s = g_quizSession;
        s.m_classNo = 3;
        s.m_className = "Form 3";
        s.m_activeStudents = s.m_studentCount = 4;
        s.m_subjectName = "Maths";
        s.m_teacherName = "Mr T";
        const int normalQuiz = m_panel->GetModeList()->FindString(CActivityModes::kNormalQuiz);
        ASSERT_NE(normalQuiz, wxNOT_FOUND);
        m_panel->GetModeList()->SetSelection(normalQuiz);
        m_panel->OnSelchangeActivityMode();
    }
    COLORREF ClassButtonColour()
    {
        return m_panel->GetButton(CActivityPanelDlg::IDC_CLASS)->GetBackColor();
    }

    wxFrame* m_frame = nullptr;
    CActivityPanelDlg* m_panel = nullptr;
};

TEST_F(PanelWindows, ClassSettingsCancelGivesUpTheClassTheTitleAndTheButtonFollow)
{
    // Class Settings runs over the panel: a class is picked and a button
    // clicked with the mouse, inside its own modal loop.
    struct Step
    {
        const char* pick;
        int button;
    };
    Step step{};
    bool watched = false;
    m_ui->onModal = [&](wxDialog& shown) -> int
    {
        auto* dialog = dynamic_cast<CClassSettingsDlg*>(&shown);
        if (!dialog)
            return wxID_CANCEL;
        Watchdog watchdog(*dialog);
        dialog->CallAfter(
            [&, dialog]
            {
                EXPECT_TRUE(testing_support::WaitUntilMapped(dialog));
                PickClass(*dialog, step.pick);
                wxWindow* button = dialog->GetButton(step.button);
                EXPECT_TRUE(testing_support::IsOnTopAt(
                    button, button->GetScreenRect().GetPosition() + wxPoint(4, 4)));
                ClickWithMouse(button);
            });
        const int code = dialog->ShowModal();
        watched = watched || watchdog.fired;
        return code;
    };

    step = {"Form 3", CClassSettingsDlg::IDC_OK};
    m_panel->OnClickClass();
    EXPECT_EQ(g_quizSession.m_className, "Form 3");
    EXPECT_EQ(g_quizSession.m_activeStudents, 4);
    EXPECT_EQ(m_frame->GetLabel(), "Velm MT310(Connected) Class: Form 3");
    EXPECT_EQ(ClassButtonColour(), kStateOnColor);

    // Another class picked, then Cancel: no class is chosen any more, though
    // the numbers follow the lists.
    step = {"Form 5", CClassSettingsDlg::IDC_CANCEL};
    m_panel->OnClickClass();
    EXPECT_FALSE(watched) << "a click did not reach its button";
    EXPECT_EQ(g_quizSession.m_className, "");
    EXPECT_EQ(g_quizSession.m_activeStudents, 0);
    EXPECT_EQ(g_quizSession.m_classNo, 5);
    EXPECT_EQ(m_frame->GetLabel(), "Velm MT310(Connected) Class: ");
    EXPECT_EQ(ClassButtonColour(), kDialogBackColor);
    EXPECT_EQ(g_quizSession.m_busy, 0);
}

TEST_F(PanelWindows, ThePaperDocumentClosesInTheOtherProgramAfterTheRun)
{
    // The desktop's document program: a window of another process titled
    // with the document's name, which notes when it was closed.
    const std::string closedLog = (m_dir / "closed.txt").string();
    const std::string opener = (m_dir / "viewer.sh").string();
    const std::string viewers = (m_dir / "viewers.txt").string();
    std::ofstream(opener) << "#!/bin/sh\n"
                          << "exec >/dev/null 2>&1\n"
                          << "xmessage -title \"$(basename \"$1\") - Document Viewer\" "
                             "-geometry +40+40 \"$1\" &\n"
                          << "echo $! >> '" << viewers << "'\n"
                          << "wait $!\n"
                          << "echo closed >> '" << closedLog << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Viewers still open when the test ends (it failed) go with it.
    struct EndViewers
    {
        std::string list;
        ~EndViewers()
        {
            std::ifstream in(list);
            for (pid_t pid; in >> pid;)
                ::kill(pid, SIGTERM);
        }
    } endViewers{viewers};
    CAppConfig::WriteString("DocumentOpener", opener);
    auto closed = [&closedLog]
    {
        std::ifstream in(closedLog);
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        return lines;
    };
    // A window of another program that names another document stays.
    OtherProgram other(
        {"xmessage", "-title", "notes.pdf - Document Viewer", "-geometry", "+400+40", "notes"});
    ASSERT_NE(other.pid, 0) << "xmessage is missing (bash dev.sh test installs x11-utils)";

    // A paper document with its answer sheet, in Normal Quiz.
    const std::string document = (m_dir / "paper.pdf").string();
    std::ofstream(document) << "%PDF-1.4";
    const std::string sheet = (m_dir / "paper.sep").string();
    SavePaperSheet(sheet);
    ASSERT_NO_FATAL_FAILURE(PickNormalQuizForFormThree());
    m_ui->fileAnswers = {document, sheet};
    m_panel->OnClickLoad();
    ASSERT_EQ(theApp.m_quizKind, 2) << (m_ui->shown.empty() ? "" : m_ui->shown[0].text);
    // The start shows the document again for the run.
    int runs = 0, shownDuringRun = 0;
    CActivityPanelDlg::SetRunWindow(
        [&](wxWindow*)
        {
            ++runs;
            PumpUntil([] { return WindowsTitled("paper.pdf") >= 2; });
            shownDuringRun = WindowsTitled("paper.pdf");
            return 0;
        });
    m_panel->OnClickStart();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(shownDuringRun, 2);
    // Both of its windows were asked to close, through the window manager.
    EXPECT_TRUE(PumpUntil([&] { return closed() == 2; })) << closed();
    EXPECT_EQ(WindowsTitled("paper.pdf"), 0);
    EXPECT_EQ(WindowsTitled("notes.pdf"), 1);
    EXPECT_EQ(::waitpid(other.pid, nullptr, WNOHANG), 0) << "the other document's window went too";
}

// The keyboard: once the display shows `dialog` with the keyboard focus in
// it, `key` is pressed as the teacher presses it. Returns the window that
// had the focus just before.
wxWindow* PressWhenFocused(wxDialog& dialog, int key)
{
    EXPECT_TRUE(testing_support::WaitUntilMapped(&dialog));
    // The teacher's click that opened it made it the active window; here the
    // manager is asked to, as a click would.
    dialog.Raise();
    // The display's keyboard, not only the toolkit's idea of the focus.
    auto inside = [&dialog]
    {
        wxWindow* focus = wxWindow::FindFocus();
        return dialog.IsActive() && focus && wxGetTopLevelParent(focus) == &dialog;
    };
    if (!PumpUntil(inside))
    {
        ADD_FAILURE() << "the dialog never had the keyboard";
        return nullptr;
    }
    wxWindow* focused = wxWindow::FindFocus();
    wxUIActionSimulator keyboard;
    keyboard.Char(key);
    return focused;
}

// The program's own message boxes for the question asked of a row, shown
// and answered with Return once they have the keyboard; every other message
// is answered No (or Cancel) unseen, and file dialogs are cancelled.
class ReturnOnTheQuestion : public CUiService::Handler, public wxModalDialogHook
{
public:
    ReturnOnTheQuestion()
    {
        m_previous = CUiService::SetHandler(nullptr);
        auto self = std::unique_ptr<CUiService::Handler>(this);
        m_real = CUiService::SetHandler(std::move(self));
        Register();
    }
    void Restore()
    {
        Unregister();
        // Hands this handler back to the service, which deletes it.
        CUiService::SetHandler(std::move(m_previous));
    }

    int MessageBox(const std::string& text, const std::string& caption, long style,
                   wxWindow* parent) override
    {
        // A question may name its deck below its first line.
        if (text.substr(0, text.find("\n\n")) != question)
            return (style & wxYES_NO) ? wxNO : wxCANCEL;
        ++asked;
        return m_real->MessageBox(text, caption, style, parent);
    }
    CUiService::FileChoice FileDialog(const CUiService::FileRequest&, wxWindow*) override
    {
        return {};
    }
    int ShowModal(wxDialog& dialog) override { return dialog.ShowModal(); }

    std::string question;
    // Called once the box is on the screen, before it is answered.
    std::function<void(wxDialog&)> onShown;
    int asked = 0;
    int focusedId = wxID_NONE; // the button that had the focus when it opened

protected:
    int Enter(wxDialog* dialog) override
    {
        // The box's own ShowModal and its base's both announce it.
        if (dynamic_cast<wxGenericMessageDialog*>(dialog) && dialog != m_pressing)
        {
            m_pressing = dialog;
            dialog->CallAfter(
                [this, dialog]
                {
                    if (onShown && testing_support::WaitUntilMapped(dialog))
                        onShown(*dialog);
                    wxWindow* focused = PressWhenFocused(*dialog, WXK_RETURN);
                    focusedId = focused ? focused->GetId() : wxID_NONE;
                    // A box the key did not end fails the row, not the run.
                    if (!PumpUntil([dialog] { return !dialog->IsModal(); }, 5))
                        dialog->EndModal(wxID_ABORT);
                });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == m_pressing)
            m_pressing = nullptr;
    }
    wxDialog* m_pressing = nullptr;

private:
    std::unique_ptr<CUiService::Handler> m_previous;
    std::unique_ptr<CUiService::Handler> m_real;
};

// Each question that names its default button opens with that button
// focused, and Return takes it: a destructive question keeps what it would
// destroy.
TEST_F(PanelWindows, QuestionsWithANamedDefaultTakeItOnReturn)
{
    Exec("INSERT INTO TEST (TEST_NO, TEST_TITLE) VALUES (1, 'Quiz')");
    theApp.m_installDir = m_dir.Path().string() + "/";
    CStudentProfiles profiles(m_db, 3);
    profiles.FillStudentList();
    // The dialogs the questions are asked over are on the screen, as they are for the teacher.
    CDataManagementDlg data;
    data.m_processPauseMs = 0;
    data.Show();
    CWeightedAverageDlg weights;
    weights.Show();
    weights.Model().m_tests = {{1, "Quiz", "2026-12-01", "40"}};
    weights.Model().m_needsExport = true;
    bool weightsClosed = false;
    // The row `sql` finds is still there.
    auto still = [this](const std::string& sql) { return [this, sql] { return Count(sql) == 1; }; };
    struct Row
    {
        const char* question;
        std::function<void()> ask;
        int focused; // the button focused when it opened, which Return took
        std::function<bool()> kept;
    } rows[] = {
        {"Are you sure to delete the student : Form 3-002.",
         [&]
         {
             profiles.ClickList("Form 3-002");
             profiles.ClickCancel();
             profiles.ClickDelete();
         },
         wxID_CANCEL, still("SELECT * FROM STUDENT WHERE STUDENT_ID = 'Form 3-002'")},
        {"Are you sure to purge all activity records?", [&] { data.OnClickPurgeActivityRecords(); },
         wxID_NO, still("SELECT * FROM TEST")},
        {"Are you sure to purge all records?", [&] { data.OnClickPurgeAllRecords(); }, wxID_NO,
         still("SELECT * FROM CLASS WHERE CLASS_NO = 3")},
        // No goes on to the export, and the dialog stays.
        {"Are you sure to exit Weight without exporting result?",
         [&] { weightsClosed = weights.OnClose(); }, wxID_NO, [&] { return !weightsClosed; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.question);
        auto* boxes = new ReturnOnTheQuestion;
        boxes->question = row.question;
        row.ask();
        EXPECT_EQ(boxes->asked, 1);
        EXPECT_EQ(boxes->focusedId, row.focused);
        boxes->Restore();
        EXPECT_TRUE(row.kept()) << "Return took the destructive button";
    }
}

// The program's drawn buttons take Return as the desktop's buttons do: the
// focused one is pressed, Space still presses it, and "Please load a quiz
// file" opens with its OK focused, so Return closes it.
TEST_F(PanelWindows, ReturnPressesTheFocusedDrawnButton)
{
    struct Step
    {
        const char* what;
        int key;
        int focusId; // the button given the focus first; 0: as it opened
        int focused; // the button that had the focus when the key came
        int code;    // how the dialog ended
    };
    std::vector<Step> steps;
    size_t at = 0;
    m_ui->onModal = [&](wxDialog& shown) -> int
    {
        const Step& step = steps[at];
        Watchdog watchdog(shown);
        shown.CallAfter(
            [&, d = &shown]
            {
                if (step.focusId)
                {
                    EXPECT_TRUE(testing_support::WaitUntilMapped(d));
                    d->FindWindow(step.focusId)->SetFocus();
                    PumpUntil([&] { return wxWindow::FindFocus() == d->FindWindow(step.focusId); });
                }
                wxWindow* focused = PressWhenFocused(*d, step.key);
                EXPECT_EQ(focused ? focused->GetId() : 0, step.focused);
            });
        const int code = shown.ShowModal();
        EXPECT_FALSE(watchdog.fired) << "the key pressed nothing";
        return code;
    };
    steps = {
        {"the load prompt, Return", WXK_RETURN, 0, CLoadPromptDlg::IDC_OK, wxID_OK},
        {"the load prompt, Space", WXK_SPACE, 0, CLoadPromptDlg::IDC_OK, wxID_OK},
    };
    for (at = 0; at < steps.size(); ++at)
    {
        SCOPED_TRACE(steps[at].what);
        m_panel->OnClickTitle();
    }
    // Class Settings swallows Return elsewhere, but a focused button takes it.
    steps = {
        {"Class Settings, Return on Cancel", WXK_RETURN, CClassSettingsDlg::IDC_CANCEL,
         CClassSettingsDlg::IDC_CANCEL, wxID_CANCEL},
        {"Class Settings, Space on Cancel", WXK_SPACE, CClassSettingsDlg::IDC_CANCEL,
         CClassSettingsDlg::IDC_CANCEL, wxID_CANCEL},
    };
    for (at = 0; at < steps.size(); ++at)
    {
        SCOPED_TRACE(steps[at].what);
        m_panel->OnClickClass();
        EXPECT_EQ(g_quizSession.m_busy, 0);
    }
}

// The exam editor's page of the real main window, on the screen.
class EditorWindows : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        theApp.SetAdminLoggedIn(true);
        ASSERT_TRUE(testing_support::WaitUntilMapped(main));
        main->ShowTab(1);
    }
    void TearDown() override
    {
        theApp.SetAdminLoggedIn(false);
        MainWindowTest::TearDown();
    }

    testing_support::ScriptedUi::Guard ui;
};

TEST_F(EditorWindows, SetupRunsTheEditorModallyAndTheAddinWaits)
{
    // A presentation to set: two slides of the template.
    auto pres = g_pptApp->GetPresentations().Add(-1);
    pres->GetSlides().InsertFromFile(theApp.GetTemplateFilePath(), 0, 1, 2);
    pres->GetSlides().Item(1)->Select();
    pres->SaveAs((dir / "setting.pptx").string(), 11, -2);

    for (int button : {CExamEditorBar::IDC_QUESTION_SETUP, CExamEditorBar::IDC_SHEET_SETUP})
    {
        SCOPED_TRACE(button);
        struct Seen
        {
            int busy = -1, tab = -1, otherModals = 0;
            bool mainEnabled = true, slidesEnabled = false, watched = false;
        } seen;
        ui->onModal = [&](wxDialog& shown) -> int
        {
            auto* setting = dynamic_cast<CQuestionSettingDlg*>(&shown);
            if (!setting)
            {
                ++seen.otherModals;
                return wxID_CANCEL;
            }
            Watchdog watchdog(*setting);
            setting->CallAfter(
                [&, setting]
                {
                    EXPECT_TRUE(testing_support::WaitUntilMapped(setting));
                    seen.busy = g_quizSession.m_busy;
                    seen.mainEnabled = main->IsEnabled();
                    CSlideWindow* slides = CSlideWindow::Get();
                    seen.slidesEnabled = slides && slides->IsShown() && slides->IsEnabled();
                    // The add-in asks for the Reports tab and its dialog.
                    main->OnPpaCommand(PPA_SHOW_REPORTS_TAB);
                    main->OnPpaCommand(PPA_REPORTS_OPEN);
                    wxTheApp->ProcessPendingEvents();
                    seen.tab = main->GetTabs()->GetCurSel();
                    ClickWithMouse(setting->Button(CQuestionSettingModel::kExit));
                });
            const int code = setting->ShowModal();
            seen.watched = watchdog.fired;
            return code;
        };
        {
            auto* setup = dynamic_cast<CFormsButton*>(editor->FindWindow(button));
            ASSERT_NE(setup, nullptr);
            setup->Click();
        }
        EXPECT_FALSE(seen.watched) << "Exit did not end the editor";
        EXPECT_EQ(seen.busy, 1);
        EXPECT_FALSE(seen.mainEnabled);
        EXPECT_EQ(seen.tab, 1) << "the add-in switched tabs under the editor";
        EXPECT_EQ(seen.otherModals, 0) << "the add-in opened a dialog under the editor";
        if (button == CExamEditorBar::IDC_QUESTION_SETUP)
            EXPECT_TRUE(seen.slidesEnabled) << "the slides can still be typed into";
        // Afterwards the add-in acts again.
        EXPECT_EQ(g_quizSession.m_busy, 0);
        EXPECT_TRUE(main->IsEnabled());
        wxTheApp->ProcessIdle();
        for (wxWindow* window : wxTopLevelWindows)
            EXPECT_EQ(dynamic_cast<CQuestionSettingDlg*>(window), nullptr);
        main->OnPpaCommand(PPA_SHOW_REPORTS_TAB);
        EXPECT_EQ(main->GetTabs()->GetCurSel(), 3);
        main->ShowTab(1);
    }
    EXPECT_FALSE(pres->IsClosed());
}

// The editor's File button drops its menu under the mouse, and the menu's
// last item, Exit, ends the editor.
TEST_F(EditorWindows, TheFileMenuOpensAndItsExitEndsTheEditor)
{
    bool menuSeen = false, watched = false;
    ui->onModal = [&](wxDialog& shown) -> int
    {
        auto* setting = dynamic_cast<CQuestionSettingDlg*>(&shown);
        if (!setting)
            return wxID_CANCEL;
        Watchdog watchdog(*setting);
        // The menu runs a loop of its own: a timer finds it and clicks Exit.
        wxTimer poll;
        poll.Bind(wxEVT_TIMER,
                  [&](wxTimerEvent&)
                  {
                      const wxRect menu = testing_support::PopupMenuRect();
                      if (menu.IsEmpty())
                          return;
                      poll.Stop();
                      menuSeen = true;
                      wxUIActionSimulator mouse;
                      mouse.MouseMove(wxPoint(menu.x + menu.width / 2, menu.GetBottom() - 12));
                      mouse.MouseClick();
                  });
        setting->CallAfter(
            [&, setting]
            {
                EXPECT_TRUE(testing_support::WaitUntilMapped(setting));
                poll.Start(20);
                ClickWithMouse(setting->FindWindow(CQuestionSettingDlg::ID_FILE_MENU));
            });
        const int code = setting->ShowModal();
        watched = watchdog.fired;
        return code;
    };
    auto* setup =
        dynamic_cast<CFormsButton*>(editor->FindWindow(CExamEditorBar::IDC_QUESTION_SETUP));
    ASSERT_NE(setup, nullptr);
    setup->Click();
    EXPECT_TRUE(menuSeen) << "no menu came up";
    EXPECT_FALSE(watched) << "Exit did not end the editor";
}

namespace
{

// The first lines of the texts asked (a question names its deck below).
std::vector<std::string> FirstLines(std::vector<std::string> texts)
{
    for (std::string& text : texts)
        text = text.substr(0, text.find("\n\n"));
    return texts;
}

// Each slide's texts, shape by shape; one entry a slide.
std::vector<std::string> SlideTexts(CPptPresentation& deck)
{
    std::vector<std::string> slides;
    CPptSlides list = deck.GetSlides();
    for (int n = 1; n <= list.GetCount(); ++n)
    {
        std::string texts;
        CPptShapes shapes = list.Item(n)->GetShapes();
        for (int k = 1; k <= shapes.GetCount(); ++k)
            if (shapes.Item(k)->GetHasTextFrame())
                texts += shapes.Item(k)->GetTextFrame().GetTextRange().GetText() + "|";
        slides.push_back(texts);
    }
    return slides;
}

// What a file holds, read from a copy of it, so the engine's own copy of
// the file itself, if any, is not what is read.
std::vector<std::string> FileTexts(const std::filesystem::path& file)
{
    const std::filesystem::path copy = file.parent_path() / "read-back.pptx";
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    auto deck = CPptApplication::Connect()->GetPresentations().Open(copy.string(), -1, 0, 0);
    std::vector<std::string> texts = SlideTexts(*deck);
    deck->Close();
    std::filesystem::remove(copy);
    return texts;
}

// A quiz as another program leaves it: question titles and options, but no
// property boxes, so the question-setting editor repairs every slide.
void WriteQuiz(const std::filesystem::path& file, const std::vector<std::string>& titles)
{
    auto deck = CPptApplication::Connect()->GetPresentations().Add(0);
    for (const std::string& title : titles)
    {
        CPptSlides slides = deck->GetSlides();
        CPptShapes shapes = slides.Add(slides.GetCount() + 1, 12)->GetShapes();
        auto box = shapes.AddTextbox(1, 72, 84, 594, 90);
        box->SetName("Qu_Title");
        box->GetTextFrame().GetTextRange().SetText(title);
        for (const char* option : {"OptionA", "OptionB"})
        {
            auto answer = shapes.AddTextbox(1, 100, option[6] == 'A' ? 250 : 300, 300, 40);
            answer->SetName(option);
            answer->GetTextFrame().GetTextRange().SetText(option + 6);
        }
    }
    deck->SaveAs(file.string());
    deck->Close();
}

std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Clicks a point of the screen with the mouse, once the display shows
// `window` there.
void ClickAt(wxWindow* window, const wxPoint& at)
{
    EXPECT_TRUE(testing_support::IsOnTopAt(window, at)) << "covered where it is clicked";
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    mouse.MouseClick();
}

// In the slide window as the teacher types: the slide chosen among the
// thumbnails, its title box clicked, F2, a word, and, unless the typing is
// left unfinished, a click beside it.
void TypeOnSlide(CSlideWindow* window, int slide, const std::string& word, bool finish = true)
{
    CSlideThumbnails* thumbnails = window->GetThumbnails();
    const wxRect row = thumbnails->GetItemRect(slide - 1);
    ClickAt(thumbnails, thumbnails->ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, 8)));
    ASSERT_TRUE(PumpUntil([&] { return window->CurrentSlide()->GetSlideIndex() == slide; }));
    CSlideCanvas* canvas = window->GetCanvas();
    auto title = window->CurrentSlide()->GetShapes().Item("Qu_Title");
    const wxRect box = canvas->ShapeRect(title);
    ClickAt(canvas, canvas->ClientToScreen(box.GetPosition() + wxPoint(box.width / 2, 10)));
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            auto selected = canvas->SelectedShapes();
            return window->IsActive() && wxWindow::FindFocus() == canvas && selected.size() == 1 &&
                   selected.front() == title;
        }))
        << "the title box was not selected, or the window had no keyboard";
    wxUIActionSimulator keys;
    keys.Char(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return canvas->IsEditingText(); })) << "F2 began no typing";
    keys.Text((" " + word).c_str());
    ASSERT_TRUE(PumpUntil([&] { return canvas->GetTextEditor()->GetValue().Contains(word); }));
    if (!finish)
        return;
    const wxPoint beside(3, 3);
    ASSERT_FALSE(canvas->HitTest(beside));
    ClickAt(canvas, canvas->ClientToScreen(beside));
    ASSERT_TRUE(PumpUntil([&] { return !canvas->IsEditingText(); }));
}

} // namespace

// Slide edits made before the question-setting editor opens: typed into two
// slides, a third deleted, then the editor opened and left without saving.
// Every way of closing then asks about them: Yes writes both words and the
// deletion, No leaves the file as it was, byte for byte. Opened again, also
// after the file was replaced on disk, the slide window shows what the file
// holds, not what the engine kept.
TEST_F(EditorWindows, SlideEditsMadeBeforeTheQuestionEditorAreAskedAboutAtEveryClosing)
{
    enum Closing
    {
        SlideWindow, // its close box
        ExamClose,   // the Exam Editor's Close
        ProgramEnd,  // the main window's close box
    };
    enum Leaving
    {
        Exit,
        CloseBox,
    };
    struct Case
    {
        const char* what;
        Closing closing;
        Leaving leaving; // how the question-setting editor is left
        int answer;
    };
    const Case cases[] = {
        {"slide window closed, Yes", SlideWindow, Exit, wxYES},
        {"slide window closed, No", SlideWindow, CloseBox, wxNO},
        {"Exam Editor's Close, Yes", ExamClose, CloseBox, wxYES},
        {"Exam Editor's Close, No", ExamClose, Exit, wxNO},
        {"program ended, Yes", ProgramEnd, Exit, wxYES},
        {"program ended, No", ProgramEnd, CloseBox, wxNO},
    };
    const std::string kAsked = "Contents have been changed, do you want to save?";
    const std::filesystem::path replacement = dir / "replacement.pptx";
    WriteQuiz(replacement, {"Replaced on disk"});
    const std::vector<std::string> replaced = FileTexts(replacement);

    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::filesystem::path quiz = dir / std::to_string(++row) / "quiz.pptx";
        std::filesystem::create_directories(quiz.parent_path());
        WriteQuiz(quiz, {"First question", "Second question", "Third question"});
        const std::string before = Bytes(quiz);
        auto press = [this](int id)
        {
            auto* button = dynamic_cast<CFormsButton*>(editor->FindWindow(id));
            ASSERT_NE(button, nullptr) << id;
            button->Click();
        };
        auto open = [&]
        {
            ui->fileAnswers = {quiz.string()};
            press(CExamEditorBar::IDC_OPEN);
            ASSERT_NE(CSlideWindow::Get(), nullptr);
            ASSERT_TRUE(testing_support::WaitUntilMapped(CSlideWindow::Get()));
        };
        // Closes what is open, the row's way; true when the program runs on.
        auto close = [&]
        {
            switch (c.closing)
            {
            case SlideWindow:
                ASSERT_TRUE(testing_support::AskManagerToClose(CSlideWindow::Get()));
                ASSERT_TRUE(PumpUntil([] { return CSlideWindow::Get() == nullptr; }));
                break;
            case ExamClose:
                press(CExamEditorBar::IDC_CLOSE);
                break;
            case ProgramEnd:
            {
                wxWeakRef<wxWindow> program(main);
                ASSERT_TRUE(testing_support::AskManagerToClose(main));
                ASSERT_TRUE(PumpUntil(
                    [&]
                    {
                        wxTheApp->ProcessIdle();
                        return !program;
                    }));
                break;
            }
            }
        };

        open();
        CSlideWindow* slides = CSlideWindow::Get();
        TypeOnSlide(slides, 1, "quokka");
        TypeOnSlide(slides, 3, "zephyr");
        {
            CSlideThumbnails* thumbnails = slides->GetThumbnails();
            const wxRect second = thumbnails->GetItemRect(1);
            ClickAt(thumbnails, thumbnails->ClientToScreen(second.GetPosition() + wxPoint(20, 8)));
            ASSERT_TRUE(PumpUntil([&] { return slides->CurrentSlide()->GetSlideIndex() == 2; }));
            wxWindow* erase = slides->FindWindow(CSlideWindow::ID_DELETE_SLIDE);
            ClickAt(erase, erase->GetScreenRect().GetPosition() + wxPoint(8, 8));
            ASSERT_TRUE(PumpUntil([&] { return slides->GetThumbnails()->GetItemCount() == 2; }));
        }
        EXPECT_EQ(slides->GetTitle().utf8_string(), "quiz.pptx * - Slide Editor");

        struct Seen
        {
            std::vector<std::string> titles;
            std::string slidesTitle;
            bool saveEnabled = true, watched = false;
        } seen;
        ui->onModal = [&](wxDialog& shown) -> int
        {
            auto* setting = dynamic_cast<CQuestionSettingDlg*>(&shown);
            if (!setting)
                return wxID_CANCEL;
            Watchdog watchdog(*setting);
            setting->CallAfter(
                [&, setting]
                {
                    EXPECT_TRUE(testing_support::WaitUntilMapped(setting));
                    seen.titles = setting->m_model->m_questions.m_questionTitles;
                    seen.titles.resize(setting->QuestionCount());
                    seen.slidesTitle = slides->GetTitle().utf8_string();
                    seen.saveEnabled = setting->Button(CQuestionSettingModel::kSave)->IsEnabled();
                    if (c.leaving == Exit)
                    {
                        wxWindow* exit = setting->Button(CQuestionSettingModel::kExit);
                        const wxPoint at = exit->GetScreenRect().GetPosition() + wxPoint(8, 8);
                        setting->Raise();
                        PumpUntil([&] { return testing_support::IsOnTopAt(exit, at); }, 5);
                        ClickAt(exit, at);
                    }
                    else
                        EXPECT_TRUE(testing_support::AskManagerToClose(setting));
                });
            const int code = setting->ShowModal();
            seen.watched = watchdog.fired;
            return code;
        };
        press(CExamEditorBar::IDC_QUESTION_SETUP);
        ui->onModal = nullptr;
        EXPECT_FALSE(seen.watched) << "the editor was not left";
        ASSERT_EQ(seen.titles.size(), 2u);
        EXPECT_NE(seen.titles[0].find("quokka"), std::string::npos) << seen.titles[0];
        EXPECT_NE(seen.titles[1].find("zephyr"), std::string::npos) << seen.titles[1];
        EXPECT_FALSE(seen.saveEnabled) << "nothing was changed in the editor itself";
        EXPECT_EQ(seen.slidesTitle, "quiz.pptx * - Slide Editor") << "marked saved, unwritten";
        EXPECT_EQ(Bytes(quiz), before) << "the editor wrote the file";
        ASSERT_EQ(CSlideWindow::Get(), slides);
        EXPECT_EQ(slides->GetTitle().utf8_string(), "quiz.pptx * - Slide Editor");

        ui->TakeTexts();
        ui->messageAnswers = {c.answer};
        std::vector<std::string> asked = {kAsked};
        if (c.closing == ProgramEnd)
        {
            ui->messageAnswers.push_front(wxYES);
            asked.insert(asked.begin(), "Are you sure to exit the application?");
        }
        close();
        EXPECT_EQ(FirstLines(ui->TakeTexts()), asked);
        if (c.answer == wxYES)
        {
            const std::vector<std::string> written = FileTexts(quiz);
            ASSERT_EQ(written.size(), 2u) << "the deletion is lost";
            EXPECT_NE(written[0].find("First question quokka"), std::string::npos) << written[0];
            EXPECT_NE(written[1].find("Third question zephyr"), std::string::npos) << written[1];
        }
        else
            EXPECT_EQ(Bytes(quiz), before) << "No changed the file";

        if (c.closing == ProgramEnd)
        {
            // The next row starts the program afresh.
            TearDown();
            SetUp();
            ASSERT_FALSE(HasFatalFailure());
            continue;
        }
        // Opened again: what the file holds, nothing to save; then closed,
        // the file replaced by another program, and opened again.
        open();
        EXPECT_EQ(SlideTexts(*CSlideWindow::Get()->GetPresentation()), FileTexts(quiz));
        EXPECT_EQ(CSlideWindow::Get()->GetTitle().utf8_string(), "quiz.pptx - Slide Editor");
        close();
        std::filesystem::copy_file(replacement, quiz,
                                   std::filesystem::copy_options::overwrite_existing);
        open();
        EXPECT_EQ(SlideTexts(*CSlideWindow::Get()->GetPresentation()), replaced);
        close();
        EXPECT_EQ(ui->TakeTexts(), std::vector<std::string>()) << "asked with nothing changed";
    }
}

namespace
{

const std::string kSaveQuestion = "Contents have been changed, do you want to save?";

// A question that names the deck it is about.
std::string About(const std::string& question, const std::filesystem::path& deck)
{
    return question + "\n\n" + deck.string();
}

// A command of the slide window's menus, as the menu sends it.
void SlideMenu(CSlideWindow* window, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(window);
    window->ProcessWindowEvent(command);
}

// Copies `from` over `file` as another program's save does, a little later
// than anything written here.
void WriteFromOutside(const std::filesystem::path& file, const std::string& bytes)
{
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(5));
}

bool Holds(const std::vector<std::string>& slides, const std::string& word)
{
    return std::any_of(slides.begin(), slides.end(),
                       [&](const std::string& texts)
                       { return texts.find(word) != std::string::npos; });
}

// Drags the question-setting editor to the right, as the teacher does to
// type into the slide window it covers.
void MoveAside(CQuestionSettingDlg* setting, CSlideWindow* slides)
{
    const wxRect canvas = slides->GetCanvas()->GetScreenRect();
    const wxPoint to(canvas.GetRight() - 60, setting->GetPosition().y);
    setting->Move(to);
    EXPECT_TRUE(PumpUntil([&] { return setting->GetScreenPosition().x >= to.x - 20; }));
}

// Presses a button of a page, as a click does.
void PressOn(wxWindow* page, int id)
{
    auto* button = dynamic_cast<CFormsButton*>(page->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    button->Click();
}

// Opens `quiz` with the Exam Editor's Open; the slide window showing it, or
// null.
CSlideWindow* OpenWithExamEditor(wxWindow* page, testing_support::ScriptedUi& ui,
                                 const std::filesystem::path& quiz)
{
    ui.fileAnswers = {quiz.string()};
    PressOn(page, CExamEditorBar::IDC_OPEN);
    CSlideWindow* slides = CSlideWindow::Get();
    if (slides && !testing_support::WaitUntilMapped(slides))
        return nullptr;
    return slides;
}

// Ends a row: the slide window and every deck with a window closed without
// saving, nothing recorded as open, nothing left asked.
void CloseEveryDeck(testing_support::ScriptedUi& ui)
{
    ui.messageAnswers = {wxNO, wxNO, wxNO};
    if (CSlideWindow* slides = CSlideWindow::Get())
        slides->Close(true);
    wxTheApp->ProcessIdle();
    for (const auto& open : CPptApplication::Connect()->Presentations())
        if (!open->IsClosed() && open->HasWindow())
        {
            open->SetSaved(-1);
            open->Close();
        }
    theApp.SetOpenPresentation("");
    ui.TakeTexts();
}

// Runs `inside` in the question-setting editor once it is on the screen,
// each time a command opens it; `watched` is set when the editor had to be
// ended from outside.
std::function<int(wxDialog&)> InsideTheEditor(std::function<void(CQuestionSettingDlg*)> inside,
                                              bool& watched)
{
    return [inside = std::move(inside), &watched](wxDialog& shown) -> int
    {
        auto* setting = dynamic_cast<CQuestionSettingDlg*>(&shown);
        if (!setting)
            return wxID_CANCEL;
        Watchdog watchdog(*setting);
        setting->CallAfter(
            [&inside, setting]
            {
                EXPECT_TRUE(testing_support::WaitUntilMapped(setting));
                inside(setting);
            });
        const int code = setting->ShowModal();
        watched = watchdog.fired;
        return code;
    };
}

// The presentations of the engine that stand for `file`.
int OpenCopiesOf(const std::filesystem::path& file)
{
    int copies = 0;
    for (const auto& open : CPptApplication::Connect()->Presentations())
        if (!open->IsClosed() && open->GetFullName() == file.string())
            ++copies;
    return copies;
}

} // namespace

// The slides being edited, with a word typed in, when another deck is about
// to take the slide window (its own File menu, the Exam Editor's New and
// Open), the Exam Editor saves, or the teacher leaves the page: the work is
// asked about by name, or kept, and never written where the teacher was not
// told; a No leaves the file as it was, byte for byte.
TEST_F(EditorWindows, SlideWorkIsKeptOrAskedAboutBeforeAnotherDeckTakesTheWindow)
{
    struct Context
    {
        std::filesystem::path quiz, other, saved;
        CSlideWindow* slides = nullptr;
        std::string made; // a deck made on the way
        int slideCount = 0;
    };
    struct Case
    {
        const char* what;
        bool untitled; // the deck is the Exam Editor's New with one Add
        std::function<void(Context&)> act;
        std::deque<int> answers;
        // What is asked, given the deck's name (Presentation1 for a new one).
        std::function<std::vector<std::string>(const Context&, const std::string& deck)> asked;
        std::function<void(const Context&)> check;
    };
    auto press = [this](int id) { PressOn(editor, id); };
    auto shown = [](const Context& c) { return CSlideWindow::Get()->GetPresentation(); };
    auto none = [](const Context&, const std::string&) { return std::vector<std::string>(); };
    auto saveQuestion = [](const Context&, const std::string& deck)
    { return std::vector<std::string>{About(kSaveQuestion, deck)}; };
    const std::string openQuestion = CResponseApp::kChangedBeforeOpening;
    auto openOther = [&](Context& c)
    {
        ui->fileAnswers = {c.other.string()};
        SlideMenu(c.slides, CSlideWindow::ID_OPEN);
    };
    const Case cases[] = {
        {"the slide window's Open, No",
         false,
         openOther,
         {wxNO},
         saveQuestion,
         [&](const Context& c)
         {
             EXPECT_EQ(shown(c)->GetFullName(), c.other.string());
             EXPECT_EQ(OpenCopiesOf(c.quiz), 0) << "left open unseen";
         }},
        {"the slide window's Open, Yes",
         false,
         openOther,
         {wxYES},
         saveQuestion,
         [&](const Context& c)
         {
             EXPECT_TRUE(Holds(FileTexts(c.quiz), "quokka"));
             EXPECT_EQ(shown(c)->GetFullName(), c.other.string());
         }},
        {"the slide window's New From Template, Cancel",
         false,
         [&](Context& c)
         {
             ui->fileAnswers = {theApp.GetTemplateDir() + "System_Template.potx"};
             SlideMenu(c.slides, CSlideWindow::ID_NEW_FROM_TEMPLATE);
         },
         {wxCANCEL},
         saveQuestion,
         [&](const Context& c)
         {
             EXPECT_EQ(shown(c)->GetFullName(), c.quiz.string());
             EXPECT_TRUE(Holds(SlideTexts(*shown(c)), "quokka"));
         }},
        {"the same deck opened again is the one shown",
         false,
         [&](Context& c)
         {
             ui->fileAnswers = {c.quiz.string()};
             SlideMenu(c.slides, CSlideWindow::ID_OPEN);
             TypeOnSlide(c.slides, 2, "second");
             SlideMenu(c.slides, CSlideWindow::ID_SAVE);
             press(CExamEditorBar::IDC_CLOSE);
         },
         {},
         none,
         [&](const Context& c)
         {
             const auto written = FileTexts(c.quiz);
             EXPECT_TRUE(Holds(written, "quokka") && Holds(written, "second"));
             EXPECT_EQ(OpenCopiesOf(c.quiz), 0);
         }},
        {"Save As, then the Exam Editor's New",
         false,
         [&](Context& c)
         {
             ui->fileAnswers = {c.saved.string()};
             SlideMenu(c.slides, CSlideWindow::ID_SAVE_AS);
             TypeOnSlide(c.slides, 2, "zephyr");
             press(CExamEditorBar::IDC_NEW);
         },
         {wxYES},
         [](const Context& c, const std::string&)
         { return std::vector<std::string>{About(kSaveQuestion, c.saved)}; },
         [&](const Context& c)
         {
             EXPECT_TRUE(Holds(FileTexts(c.saved), "zephyr"));
             EXPECT_EQ(OpenCopiesOf(c.saved), 0);
         }},
        {"a new deck left for the Exam Editor's Open, Yes",
         true,
         [&](Context& c)
         {
             ui->fileAnswers = {c.quiz.string(), c.saved.string()};
             press(CExamEditorBar::IDC_OPEN);
         },
         {wxYES},
         [&](const Context&, const std::string& deck)
         { return std::vector<std::string>{About(openQuestion, deck)}; },
         [&](const Context& c)
         {
             EXPECT_TRUE(Holds(FileTexts(c.saved), "quokka")) << "not saved where chosen";
             EXPECT_EQ(shown(c)->GetFullName(), c.quiz.string());
         }},
        {"a new deck left for the Exam Editor's Open, No",
         true,
         [&](Context& c)
         {
             ui->fileAnswers = {c.quiz.string()};
             press(CExamEditorBar::IDC_OPEN);
         },
         {wxNO},
         [&](const Context&, const std::string& deck)
         { return std::vector<std::string>{About(openQuestion, deck)}; },
         [&](const Context& c) { EXPECT_FALSE(std::filesystem::exists(c.saved)); }},
        {"the Exam Editor's Save while a word is being typed",
         false,
         [&](Context& c)
         {
             CSlideCanvas* canvas = c.slides->GetCanvas();
             wxUIActionSimulator keys;
             keys.Char(WXK_F2);
             ASSERT_TRUE(PumpUntil([&] { return canvas->IsEditingText(); }));
             keys.Text(" typing");
             ASSERT_TRUE(
                 PumpUntil([&] { return canvas->GetTextEditor()->GetValue().Contains("typing"); }));
             press(CExamEditorBar::IDC_SAVE);
         },
         {},
         none,
         [&](const Context& c)
         {
             EXPECT_TRUE(Holds(FileTexts(c.quiz), "typing")) << "the word being typed was left out";
             EXPECT_EQ(c.slides->GetTitle().utf8_string(), "quiz.pptx - Slide Editor");
         }},
        {"the Template Design page's New twice, a slide added between, Cancel",
         false,
         [&](Context& c)
         {
             PressOn(design, CTemplateDesignBar::IDC_NEW);
             c.made = shown(c)->GetFullName();
             SlideMenu(c.slides, CSlideWindow::ID_NEW_SLIDE);
             c.slideCount = shown(c)->GetSlides().GetCount();
             PressOn(design, CTemplateDesignBar::IDC_NEW);
         },
         {wxNO, wxCANCEL},
         [](const Context& c, const std::string& deck) {
             return std::vector<std::string>{About(kSaveQuestion, deck),
                                             About(kSaveQuestion, c.made)};
         },
         [&](const Context& c)
         {
             EXPECT_EQ(shown(c)->GetFullName(), c.made);
             EXPECT_EQ(shown(c)->GetSlides().GetCount(), c.slideCount);
             EXPECT_EQ(OpenCopiesOf(c.quiz), 0) << "left open unseen";
         }},
        {"leaving the page, Yes",
         false,
         [&](Context&) { main->ShowTab(0); },
         {wxYES},
         saveQuestion,
         [&](const Context& c)
         {
             EXPECT_TRUE(Holds(FileTexts(c.quiz), "quokka"));
             EXPECT_EQ(c.slides->GetTitle().utf8_string(), "quiz.pptx - Slide Editor")
                 << "saved, still marked changed";
         }},
    };

    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        main->ShowTab(1);
        Context context;
        const std::filesystem::path folder = dir / std::to_string(++row);
        std::filesystem::create_directories(folder);
        context.quiz = folder / "quiz.pptx";
        context.other = folder / "other.pptx";
        context.saved = folder / "saved.pptx";
        WriteQuiz(context.quiz, {"First question", "Second question", "Third question"});
        WriteQuiz(context.other, {"Another quiz"});
        const std::string before = Bytes(context.quiz);
        if (c.untitled)
        {
            press(CExamEditorBar::IDC_NEW);
            press(CExamEditorBar::IDC_ADD);
        }
        else
        {
            ui->fileAnswers = {context.quiz.string()};
            press(CExamEditorBar::IDC_OPEN);
        }
        context.slides = CSlideWindow::Get();
        ASSERT_NE(context.slides, nullptr);
        ASSERT_TRUE(testing_support::WaitUntilMapped(context.slides));
        const std::string deck = context.slides->GetPresentation()->GetFullName();
        if (c.what != std::string("the Exam Editor's Save while a word is being typed"))
            TypeOnSlide(context.slides, context.slides->GetThumbnails()->GetItemCount(), "quokka");
        else
        {
            // Into the title of the first slide, and left unfinished.
            TypeOnSlide(context.slides, 1, "quokka");
            CSlideCanvas* canvas = context.slides->GetCanvas();
            const wxRect box =
                canvas->ShapeRect(context.slides->CurrentSlide()->GetShapes().Item("Qu_Title"));
            ClickAt(canvas, canvas->ClientToScreen(box.GetPosition() + wxPoint(box.width / 2, 10)));
            ASSERT_TRUE(PumpUntil([&] { return canvas->SelectedShapes().size() == 1; }));
        }
        ui->TakeTexts();
        ui->messageAnswers = c.answers;
        c.act(context);
        EXPECT_EQ(ui->TakeTexts(), c.asked(context, deck));
        c.check(context);
        if (c.answers.empty() || c.answers.front() != wxYES)
            EXPECT_TRUE(c.untitled || Bytes(context.quiz) == before ||
                        Holds(FileTexts(context.quiz), "quokka"))
                << "written without a question";
        if (!c.answers.empty() && c.answers.front() == wxNO && !c.untitled)
            EXPECT_EQ(Bytes(context.quiz), before) << "No changed the file";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(theApp.GetReportsDir(), error))
            EXPECT_NE(entry.path().filename().string().rfind("Tmpppt", 0), 0u)
                << "written where the teacher was not told: " << entry.path();

        CloseEveryDeck(*ui);
    }
}

// The question-setting editor run from Setup with the slide window beside
// it: a word typed into the slides and declined is never written by the
// editor; the slide window's save question comes up above the editor with
// the keyboard; the editor's Open asks about the slides it leaves; and a
// slide the editor added, declined on Exit, is not shown again as if it
// were the file's.
TEST_F(EditorWindows, TheQuestionEditorLeavesNoSlideWorkBehind)
{
    struct Case
    {
        const char* what;
        bool typedBefore; // the word is typed before Setup
        // Run inside the editor, which the row leaves open or ends.
        std::function<void(CQuestionSettingDlg*, CSlideWindow*)> inside;
        std::deque<int> answers;
        std::vector<std::string> asked;
        bool written; // the word is in the file afterwards
        // Whether "wombat", typed into the deck the editor opened, is in
        // that file afterwards; unset where nothing is typed there.
        std::optional<bool> otherWritten = std::nullopt;
    };
    auto closeSlides = [](CSlideWindow* slides)
    {
        SlideMenu(slides, CSlideWindow::ID_CLOSE);
        EXPECT_TRUE(PumpUntil([] { return CSlideWindow::Get() == nullptr; }));
    };
    std::filesystem::path other;
    const std::string declinedExit = "You have made some changes, save and exit?";
    const std::string editorSaveFirst = "You have made some changes, do you want to save?";
    // The editor's File > Open of another deck, as its menu sends it.
    auto openOther = [&](CQuestionSettingDlg* setting, CSlideWindow*)
    {
        ui->fileAnswers = {other.string()};
        wxCommandEvent open(wxEVT_MENU,
                            CQuestionSettingDlg::ID_FILE_OPEN - CUiService::kMenuIdOffset);
        setting->ProcessWindowEvent(open);
    };
    auto typedThenOpen = [&](CQuestionSettingDlg* setting, CSlideWindow* slides)
    {
        MoveAside(setting, slides);
        TypeOnSlide(slides, 1, "quokka");
        openOther(setting, slides);
    };
    // The editor opens the other deck, and words typed into it are still
    // in the text box when the row goes on.
    auto typingInOther = [&](CQuestionSettingDlg* setting, CSlideWindow*)
    {
        openOther(setting, nullptr);
        CSlideWindow* shown = CSlideWindow::Get();
        ASSERT_NE(shown, nullptr);
        // A working copy of the other deck, of one question.
        ASSERT_EQ(shown->GetPresentation()->GetSlides().GetCount(), 1);
        MoveAside(setting, shown);
        TypeOnSlide(shown, 1, "wombat", false);
    };
    bool questionOnTop = false, questionHadKeys = false;
    const Case cases[] = {
        {"typed with the editor open, declined at the slide window's close",
         false,
         [&](CQuestionSettingDlg* setting, CSlideWindow* slides)
         {
             MoveAside(setting, slides);
             TypeOnSlide(slides, 1, "quokka");
             closeSlides(slides);
         },
         {wxNO, wxYES},
         {kSaveQuestion},
         false},
        {"the slide window's question over the editor, answered on the keyboard",
         true,
         [&](CQuestionSettingDlg*, CSlideWindow* slides)
         {
             // The real question box, not the script: Return takes its Yes.
             auto* boxes = new ReturnOnTheQuestion;
             boxes->question = kSaveQuestion;
             boxes->onShown = [&](wxDialog& box)
             {
                 const wxRect r = box.GetScreenRect();
                 questionOnTop =
                     testing_support::IsOnTopAt(&box, r.GetPosition() + wxPoint(r.width / 2, 8));
             };
             SlideMenu(slides, CSlideWindow::ID_CLOSE);
             PumpUntil([] { return CSlideWindow::Get() == nullptr; }, 10);
             questionHadKeys = boxes->focusedId != wxID_NONE;
             boxes->Restore();
         },
         {wxNO},
         {},
         true},
        {"the editor's Open leaves typed slides, Yes",
         true,
         openOther,
         {wxYES},
         {kSaveQuestion},
         true},
        {"the editor's Open leaves typed slides, No",
         true,
         openOther,
         {wxNO},
         {kSaveQuestion},
         false},
        {"typed with the editor open, then the editor's Open: one question, No",
         false,
         typedThenOpen,
         {wxNO},
         {editorSaveFirst},
         false},
        {"typed with the editor open, then the editor's Open: one question, Yes",
         false,
         typedThenOpen,
         {wxYES},
         {editorSaveFirst},
         true},
        {"typing into the deck the editor opened, unfinished at Exit, Yes",
         false,
         typingInOther,
         {wxYES},
         {declinedExit},
         false,
         true},
        {"typing into the deck the editor opened, unfinished at Exit, No",
         false,
         typingInOther,
         {wxNO},
         {declinedExit},
         false,
         false},
        {"a slide added after the slide window closed, declined on Exit",
         false,
         [&](CQuestionSettingDlg* setting, CSlideWindow* slides)
         {
             closeSlides(slides);
             ClickWithMouse(setting->Button(CQuestionSettingModel::kAddSlide));
             EXPECT_TRUE(PumpUntil([&] { return setting->QuestionCount() == 4; }));
         },
         {wxNO},
         {declinedExit},
         false},
    };

    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = dir / ("editor" + std::to_string(++row));
        std::filesystem::create_directories(folder);
        const std::filesystem::path quiz = folder / "quiz.pptx";
        other = folder / "other.pptx";
        WriteQuiz(quiz, {"First question", "Second question", "Third question"});
        WriteQuiz(other, {"Another quiz"});
        const std::string before = Bytes(quiz);
        const std::string otherBefore = Bytes(other);
        auto press = [this](int id) { PressOn(editor, id); };
        CSlideWindow* slides = OpenWithExamEditor(editor, *ui, quiz);
        ASSERT_NE(slides, nullptr);
        if (c.typedBefore)
            TypeOnSlide(slides, 1, "quokka");

        bool watched = false;
        ui->TakeTexts();
        ui->messageAnswers = c.answers;
        ui->onModal = InsideTheEditor(
            [&](CQuestionSettingDlg* setting)
            {
                const wxPoint placed = setting->GetPosition();
                // The slide window's title bar, close box included, is not
                // under the editor.
                const wxRect frame = slides->GetScreenRect();
                for (int x : {frame.x + 40, frame.GetRight() - 12})
                    EXPECT_TRUE(testing_support::IsOnTopAt(
                        slides, wxPoint(x, (frame.y + slides->GetScreenPosition().y) / 2)))
                        << "the slide window's title bar is covered at " << x;
                c.inside(setting, slides);
                if (setting->IsModal())
                {
                    // Back where it opened, if it was moved aside.
                    setting->Move(placed);
                    PumpUntil([&] { return setting->GetPosition() == placed; }, 5);
                    ClickWithMouse(setting->Button(CQuestionSettingModel::kExit));
                }
            },
            watched);
        press(CExamEditorBar::IDC_QUESTION_SETUP);
        ui->onModal = nullptr;
        EXPECT_FALSE(watched) << "the editor was not left";
        if (c.asked.empty())
        {
            EXPECT_TRUE(questionOnTop) << "the question opened under another window";
            EXPECT_TRUE(questionHadKeys) << "the question never had the keyboard";
        }
        else
        {
            std::vector<std::string> asked = ui->TakeTexts();
            for (std::string& text : asked)
                text = text.substr(0, text.find("\n\n"));
            EXPECT_EQ(asked, c.asked);
        }
        if (c.written)
            EXPECT_TRUE(Holds(FileTexts(quiz), "quokka"));
        else
            EXPECT_EQ(Bytes(quiz), before) << "declined work was written";
        if (c.otherWritten == true)
            EXPECT_TRUE(Holds(FileTexts(other), "wombat"));
        else if (c.otherWritten == false)
            EXPECT_EQ(Bytes(other), otherBefore) << "declined work was written to the other deck";

        // Opened again, the deck is what the file holds and nothing is
        // marked changed.
        ui->TakeTexts();
        ui->fileAnswers = {quiz.string()};
        press(CExamEditorBar::IDC_OPEN);
        ASSERT_NE(CSlideWindow::Get(), nullptr);
        if (c.otherWritten)
        {
            // Left untouched, the deck the editor was opened on stays open
            // as it was, with the property boxes the editor gave it.
            auto titles = [](std::vector<std::string> slides)
            {
                for (std::string& slide : slides)
                    slide = slide.substr(0, slide.find('|'));
                return slides;
            };
            EXPECT_EQ(titles(SlideTexts(*CSlideWindow::Get()->GetPresentation())),
                      titles(FileTexts(quiz)));
        }
        else
            EXPECT_EQ(SlideTexts(*CSlideWindow::Get()->GetPresentation()), FileTexts(quiz));
        EXPECT_EQ(CSlideWindow::Get()->GetTitle().utf8_string(), "quiz.pptx - Slide Editor");
        EXPECT_EQ(ui->TakeTexts(), std::vector<std::string>()) << "asked with nothing changed";
        CloseEveryDeck(*ui);
    }
}

// The question-setting editor lies over the slide window's slides: a click
// on the slide window brings it to the front over the editor, and a click on
// the editor brings that back, over the main window too, which is kept on top
// again once the editor is left.
TEST_F(EditorWindows, TheSlideWindowComesAboveTheEditorWhenClicked)
{
    const std::filesystem::path quiz = dir / "front" / "quiz.pptx";
    std::filesystem::create_directories(quiz.parent_path());
    WriteQuiz(quiz, {"First question", "Second question"});
    CSlideWindow* slides = OpenWithExamEditor(editor, *ui, quiz);
    ASSERT_NE(slides, nullptr);
    struct Seen
    {
        bool editorOver = false, slidesOver = false, editorBack = false;
    } seen;
    bool watched = false;
    ui->onModal = InsideTheEditor(
        [&](CQuestionSettingDlg* setting)
        {
            const wxPoint placed = setting->GetPosition();
            const wxRect canvas = slides->GetCanvas()->GetScreenRect();
            setting->Move(canvas.GetPosition() + wxPoint(canvas.width / 2, canvas.height / 3));
            PumpUntil([&] { return setting->GetScreenRect().Intersects(canvas); }, 5);
            const wxRect both = setting->GetScreenRect().Intersect(canvas);
            const wxPoint shared = both.GetPosition() + wxPoint(both.width / 2, both.height / 2);
            seen.editorOver =
                PumpUntil([&] { return testing_support::IsOnTopAt(setting, shared); }, 5);
            ClickAt(slides->GetCanvas(), canvas.GetPosition() + wxPoint(12, 12));
            seen.slidesOver =
                PumpUntil([&] { return testing_support::IsOnTopAt(slides, shared); }, 5);
            // The editor's title bar where the slide window does not reach.
            const wxRect frame = setting->GetScreenRect();
            const wxPoint title(std::min(frame.GetRight(), wxGetClientDisplayRect().GetRight()) -
                                    12,
                                (frame.y + setting->GetScreenPosition().y) / 2);
            EXPECT_FALSE(slides->GetScreenRect().Contains(title));
            ClickAt(setting, title);
            // Back over the slide window, and not under the main window.
            const wxRect locked = main->GetScreenRect().Intersect(setting->GetScreenRect());
            seen.editorBack = PumpUntil(
                [&]
                {
                    return testing_support::IsOnTopAt(setting, shared) &&
                           (locked.IsEmpty() ||
                            testing_support::IsOnTopAt(
                                setting, locked.GetPosition() +
                                             wxPoint(locked.width / 2, locked.height / 2)));
                },
                5);
            setting->Move(placed);
            PumpUntil([&] { return setting->GetPosition() == placed; }, 5);
            ClickWithMouse(setting->Button(CQuestionSettingModel::kExit));
        },
        watched);
    PressOn(editor, CExamEditorBar::IDC_QUESTION_SETUP);
    ui->onModal = nullptr;
    EXPECT_FALSE(watched) << "the editor was not left";
    EXPECT_TRUE(seen.editorOver) << "the editor opened under the slide window";
    EXPECT_TRUE(seen.slidesOver) << "the clicked slide window stayed under the editor";
    EXPECT_TRUE(seen.editorBack) << "the clicked editor stayed under another window";
    EXPECT_TRUE(main->HasFlag(wxSTAY_ON_TOP)) << "the main window is no longer kept on top";
    CloseEveryDeck(*ui);
}

// The desktop's own file chooser, shown for real: each one opened is seen
// on the screen and then cancelled. Questions are answered No.
class CancelEachFileChooser : public CUiService::Handler, public wxModalDialogHook
{
public:
    CancelEachFileChooser()
    {
        m_previous = CUiService::SetHandler(nullptr);
        m_real = CUiService::SetHandler(std::unique_ptr<CUiService::Handler>(this));
        Register();
    }
    void Restore()
    {
        Unregister();
        CUiService::SetHandler(std::move(m_previous));
    }

    int MessageBox(const std::string&, const std::string&, long style, wxWindow*) override
    {
        return (style & wxYES_NO) ? wxNO : wxCANCEL;
    }
    CUiService::FileChoice FileDialog(const CUiService::FileRequest& request,
                                      wxWindow* parent) override
    {
        return m_real->FileDialog(request, parent);
    }
    int ShowModal(wxDialog& dialog) override { return dialog.ShowModal(); }

    // Called once the chooser is on the screen, before it is cancelled.
    std::function<void(wxDialog&)> onShown;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        // Its own ShowModal and its base's both announce it.
        if (dynamic_cast<wxFileDialog*>(dialog) && dialog != m_seen)
        {
            m_seen = dialog;
            ++shown;
            dialog->CallAfter(
                [this, dialog]
                {
                    if (testing_support::WaitUntilMapped(dialog) && onShown)
                        onShown(*dialog);
                    dialog->EndModal(wxID_CANCEL);
                });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::unique_ptr<CUiService::Handler> m_previous, m_real;
    wxDialog* m_seen = nullptr;
};

// The slide window's file choosers open above every window of the program,
// the main window kept on top included, wherever the slide window stands.
TEST_F(EditorWindows, TheSlideWindowsFileChoosersOpenAboveTheMainWindow)
{
    const std::filesystem::path quiz = dir / "choosers" / "quiz.pptx";
    std::filesystem::create_directories(quiz.parent_path());
    WriteQuiz(quiz, {"First question"});
    CSlideWindow* slides = OpenWithExamEditor(editor, *ui, quiz);
    ASSERT_NE(slides, nullptr);
    // The slide window's middle, where a chooser opens, under the main window.
    const wxRect over = main->GetScreenRect();
    slides->Move(over.GetPosition() + wxPoint(over.width / 2, over.height / 2) -
                 wxPoint(slides->GetSize().x / 2, slides->GetSize().y / 2));
    PumpUntil([&]
              { return slides->GetScreenRect().Contains(over.GetPosition() + over.GetSize() / 2); },
              5);
    for (int command : {CSlideWindow::ID_OPEN, CSlideWindow::ID_NEW_FROM_TEMPLATE,
                        CSlideWindow::ID_SAVE_AS, CSlideWindow::ID_ADD_PICTURE})
    {
        SCOPED_TRACE(command);
        auto* choosers = new CancelEachFileChooser;
        bool onTop = false;
        choosers->onShown = [&](wxDialog& chooser)
        {
            const wxRect both =
                testing_support::ShownRect(&chooser).Intersect(main->GetScreenRect());
            ASSERT_FALSE(both.IsEmpty()) << "the chooser does not meet the main window";
            onTop = PumpUntil(
                [&]
                {
                    return testing_support::IsOnTopAt(
                        &chooser, both.GetPosition() + wxPoint(both.width / 2, both.height / 2));
                },
                5);
        };
        SlideMenu(slides, command);
        const int shown = choosers->shown;
        choosers->Restore();
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(onTop) << "the chooser opened under the main window";
        ASSERT_EQ(CSlideWindow::Get(), slides);
    }
    CloseEveryDeck(*ui);
}

// Another program writes the deck shown while words are typed here: the
// slide window notices it without being handed to the office program, a
// file it cannot read is said once and the typed slides stay, and the
// question-setting editor's save does not put the old deck back over the
// other program's without asking.
TEST_F(EditorWindows, AnotherProgramsSaveIsNoticedAndNeverOverwrittenUnasked)
{
    const std::string reloadQuestion = "was changed by another program. Reload it";
    const std::string unreadable = "cannot be read";
    const std::string replaceQuestion = "was changed by another program since it was opened here";
    enum Writer
    {
        Whole,   // a deck
        CutShort // half a deck
    };
    struct Case
    {
        const char* what;
        Writer writer;
        bool inEditor; // written while the question-setting editor is open
        std::deque<int> answers;
        std::vector<std::string> asked; // the start of each text
        bool reloaded;                  // the slide window shows the other program's deck
    };
    const Case cases[] = {
        {"a deck written beside the typing, kept here",
         Whole,
         false,
         {wxNO},
         {reloadQuestion},
         false},
        {"a deck written beside the typing, reloaded",
         Whole,
         false,
         {wxYES},
         {reloadQuestion},
         true},
        {"half a deck written, reload refused by the file",
         CutShort,
         false,
         {wxYES},
         {reloadQuestion, unreadable},
         false},
        {"the office program's save under the editor, Save Setting",
         Whole,
         true,
         {wxNO, wxNO},
         {replaceQuestion, "You have made some changes, save and exit?"},
         false},
    };
    CAppConfig::WriteString("DocumentOpener", "/bin/true");
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = dir / ("outside" + std::to_string(++row));
        std::filesystem::create_directories(folder);
        const std::filesystem::path quiz = folder / "quiz.pptx";
        const std::filesystem::path theirs = folder / "theirs.pptx";
        WriteQuiz(quiz, {"First question", "Second question"});
        WriteQuiz(theirs, {"Written by another program"});
        std::string written = Bytes(theirs);
        if (c.writer == CutShort)
            written.resize(written.size() / 2);
        auto press = [this](int id) { PressOn(editor, id); };
        CSlideWindow* slides = OpenWithExamEditor(editor, *ui, quiz);
        ASSERT_NE(slides, nullptr);
        ui->TakeTexts();
        ui->messageAnswers = c.answers;
        if (!c.inEditor)
        {
            TypeOnSlide(slides, 1, "quokka");
            WriteFromOutside(quiz, written);
            // Noticed by itself, each question once.
            PumpUntil([&] { return ui->shown.size() >= c.asked.size(); }, 10);
            PumpUntil([] { return false; }, 3);
        }
        else
        {
            SlideMenu(slides, CSlideWindow::ID_OPEN_IN_OFFICE);
            bool watched = false;
            ui->onModal = InsideTheEditor(
                [&](CQuestionSettingDlg* setting)
                {
                    WriteFromOutside(quiz, written);
                    setting->Edit(CQuestionSettingModel::kPoint)->SetValue("7");
                    ClickWithMouse(setting->Button(CQuestionSettingModel::kSave));
                    EXPECT_TRUE(setting->IsModified()) << "counted as saved";
                    ClickWithMouse(setting->Button(CQuestionSettingModel::kExit));
                },
                watched);
            press(CExamEditorBar::IDC_QUESTION_SETUP);
            ui->onModal = nullptr;
            EXPECT_FALSE(watched) << "the editor was not left";
        }
        std::vector<std::string> asked = ui->TakeTexts();
        ASSERT_EQ(asked.size(), c.asked.size());
        for (size_t n = 0; n < asked.size(); ++n)
            EXPECT_NE(asked[n].find(c.asked[n]), std::string::npos) << asked[n];
        if (!c.inEditor)
        {
            CSlideWindow* now = CSlideWindow::Get();
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(Holds(SlideTexts(*now->GetPresentation()), "quokka"), !c.reloaded);
            EXPECT_EQ(Holds(SlideTexts(*now->GetPresentation()), "another program"), c.reloaded);
        }
        EXPECT_EQ(Bytes(quiz), written) << "the other program's file was written over";

        CloseEveryDeck(*ui);
    }
    CAppConfig::WriteString("DocumentOpener", "xdg-open");
}

// The file is written from outside while another window's run is up (a
// question of this window's own save): the slide window does not stack its
// reload question over that run, and asks once the run has ended.
TEST_F(EditorWindows, ReloadQuestionWaitsForTheRunThatIsUp)
{
    const std::filesystem::path folder = dir / "underrun";
    std::filesystem::create_directories(folder);
    const std::filesystem::path quiz = folder / "quiz.pptx";
    const std::filesystem::path theirs = folder / "theirs.pptx";
    WriteQuiz(quiz, {"First question"});
    WriteQuiz(theirs, {"Written by another program"});
    CSlideWindow* slides = OpenWithExamEditor(editor, *ui, quiz);
    ASSERT_NE(slides, nullptr);
    TypeOnSlide(slides, 1, "quokka");
    ui->TakeTexts();
    ui->messageAnswers = {wxNO};

    // Owned by the slide window, which frees it when it closes.
    auto* run = new wxDialog(slides, wxID_ANY, "Busy");
    size_t askedDuringRun = 0;
    run->CallAfter(
        [&]
        {
            WriteFromOutside(quiz, Bytes(theirs));
            PumpUntil([] { return false; }, 3);
            askedDuringRun = ui->shown.size();
            run->EndModal(wxID_OK);
        });
    run->ShowModal();
    run->Destroy();
    EXPECT_EQ(askedDuringRun, 0u) << "a question was stacked over the open run";
    EXPECT_TRUE(PumpUntil([&] { return !ui->shown.empty(); }, 5)) << "never asked after the run";
    const std::vector<std::string> asked = ui->TakeTexts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("was changed by another program. Reload it"), std::string::npos);
    CloseEveryDeck(*ui);
}

namespace
{

// The editor's File > Open of `deck`, as its menu sends it.
void OpenInEditor(CQuestionSettingDlg* setting, testing_support::ScriptedUi& ui,
                  const std::filesystem::path& deck)
{
    ui.fileAnswers = {deck.string()};
    wxCommandEvent open(wxEVT_MENU, CQuestionSettingDlg::ID_FILE_OPEN - CUiService::kMenuIdOffset);
    setting->ProcessWindowEvent(open);
}

// Types `word` into the first slide of the slide window beside the editor,
// moved aside meanwhile and put back where its buttons are clicked.
void TypeBesideTheEditor(CQuestionSettingDlg* setting, const std::string& word)
{
    CSlideWindow* shown = CSlideWindow::Get();
    ASSERT_NE(shown, nullptr);
    const wxPoint placed = setting->GetPosition();
    MoveAside(setting, shown);
    TypeOnSlide(shown, 1, word);
    setting->Move(placed);
    EXPECT_TRUE(PumpUntil([&] { return setting->GetPosition() == placed; }, 5));
}

// A folder on a small file system of its own, full after a few pages: the
// real "No space left on device" of a full disk. Mounted in a mount
// namespace of the test's own where it may make one, so nothing outlives
// the test; empty where mounting is not allowed (not root).
class SmallDisk
{
public:
    SmallDisk(const std::filesystem::path& folder, uintmax_t bytes) : m_folder(folder)
    {
        std::filesystem::create_directories(folder);
        static const bool isolated =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        (void)isolated;
        const std::string size = "size=" + std::to_string((bytes + 4095) / 4096 * 4) + "k";
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    // The names of the files in the folder.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};

} // namespace

// Each question a teacher meets on the way from typing to leaving a deck:
// the close box keeps the work and asks again later, only Yes saves and
// only No drops, and what is dropped or kept leaves the file byte for byte.
// Another program's save is asked about before any write over it, and the
// editor's Open of its own deck goes on saving into that deck.
TEST_F(EditorWindows, EveryQuestionsCloseBoxKeepsTheWork)
{
    struct Context
    {
        std::filesystem::path quiz, other;
        CSlideWindow* slides = nullptr;
        std::string otherBefore, theirs;
    };
    struct Case
    {
        const char* what;
        std::function<void(Context&)> act;
        std::deque<int> answers;
        std::vector<std::string> asked; // a part of each text, in order
        std::function<void(const Context&)> check;
    };
    const std::string declinedExit = "You have made some changes, save and exit?";
    const std::string replace = "was changed by another program since it was opened here";
    auto press = [this](int id) { PressOn(editor, id); };
    auto inEditor = [&](std::function<void(CQuestionSettingDlg*)> inside)
    {
        bool watched = false;
        ui->onModal = InsideTheEditor(std::move(inside), watched);
        press(CExamEditorBar::IDC_QUESTION_SETUP);
        ui->onModal = nullptr;
        EXPECT_FALSE(watched) << "the editor was not left";
    };
    // The editor opens the other deck (No to the question about the typed
    // one) and the teacher types into it.
    auto typeInOther = [&](Context& c, CQuestionSettingDlg* setting)
    {
        OpenInEditor(setting, *ui, c.other);
        CSlideWindow* shown = CSlideWindow::Get();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->GetTitle().utf8_string(), "other.pptx - Slide Editor");
        TypeBesideTheEditor(setting, "wombat");
    };
    auto exitEditor = [](CQuestionSettingDlg* setting)
    { ClickWithMouse(setting->Button(CQuestionSettingModel::kExit)); };
    auto shownTexts = [] { return SlideTexts(*CSlideWindow::Get()->GetPresentation()); };
    auto stillOpenWithTheTyping = [&](const Context& c)
    {
        ASSERT_EQ(CSlideWindow::Get(), c.slides) << "the deck was closed";
        EXPECT_TRUE(Holds(shownTexts(), "quokka"));
        EXPECT_EQ(c.slides->GetTitle().utf8_string(), "quiz.pptx * - Slide Editor");
    };
    const Case cases[] = {
        {"leaving the Exam Editor's page, the close box",
         [&](Context&) { main->ShowTab(0); },
         {wxCANCEL},
         {kSaveQuestion},
         stillOpenWithTheTyping},
        {"the Exam Editor's Close, the close box",
         [&](Context&) { press(CExamEditorBar::IDC_CLOSE); },
         {wxCANCEL},
         {kSaveQuestion},
         stillOpenWithTheTyping},
        {"the Template Design page's Close, the close box",
         [&](Context&) { PressOn(design, CTemplateDesignBar::IDC_CLOSE); },
         {wxCANCEL},
         {kSaveQuestion},
         [&](const Context& c)
         {
             ASSERT_EQ(CSlideWindow::Get(), c.slides) << "the deck was closed";
             EXPECT_TRUE(Holds(shownTexts(), "quokka"));
         }},
        {"the Exam Editor's Del, the close box",
         [&](Context& c)
         {
             c.slides->SelectSlide(2);
             press(CExamEditorBar::IDC_DELETE);
         },
         {wxCANCEL},
         {"One current slide will be deleted, are you sure?"},
         [&](const Context& c)
         { EXPECT_EQ(c.slides->GetPresentation()->GetSlides().GetCount(), 3) << "deleted"; }},
        {"typing in the deck the editor opened, the close box of Exit's question, then Yes",
         [&](Context& c)
         {
             inEditor(
                 [&](CQuestionSettingDlg* setting)
                 {
                     typeInOther(c, setting);
                     exitEditor(setting);
                     EXPECT_TRUE(setting->IsModal()) << "the close box ended the editor";
                     EXPECT_TRUE(Holds(shownTexts(), "wombat")) << "the typing is gone";
                     EXPECT_EQ(Bytes(c.other), c.otherBefore);
                     exitEditor(setting);
                 });
         },
         {wxNO, wxCANCEL, wxYES},
         {kSaveQuestion, declinedExit, declinedExit},
         [&](const Context& c) { EXPECT_TRUE(Holds(FileTexts(c.other), "wombat")); }},
        {"another program's save of the deck the editor opened: Save Setting, Exit with Yes",
         [&](Context& c)
         {
             inEditor(
                 [&](CQuestionSettingDlg* setting)
                 {
                     typeInOther(c, setting);
                     WriteFromOutside(c.other, c.theirs);
                     const size_t before = ui->shown.size();
                     ClickWithMouse(setting->Button(CQuestionSettingModel::kSave));
                     EXPECT_TRUE(PumpUntil([&] { return ui->shown.size() > before; }, 5));
                     EXPECT_TRUE(setting->IsModified()) << "counted as saved";
                     // Exit and Yes asks again; No to the replacement keeps
                     // the editor open, and its own No ends it.
                     exitEditor(setting);
                     EXPECT_TRUE(setting->IsModal());
                     exitEditor(setting);
                 });
         },
         {wxNO, wxCANCEL, wxYES, wxNO, wxNO},
         {kSaveQuestion, replace, declinedExit, replace, declinedExit},
         [&](const Context& c)
         { EXPECT_EQ(Bytes(c.other), c.theirs) << "the other program's file was written over"; }},
        {"the editor's Open of its own deck, then Save Setting",
         [&](Context& c)
         {
             inEditor(
                 [&](CQuestionSettingDlg* setting)
                 {
                     OpenInEditor(setting, *ui, c.quiz);
                     EXPECT_EQ(OpenCopiesOf(c.quiz), 1);
                     setting->Edit(CQuestionSettingModel::kPoint)->SetValue("7");
                     ClickWithMouse(setting->Button(CQuestionSettingModel::kSave));
                     EXPECT_TRUE(PumpUntil([&] { return !setting->IsModified(); }, 5))
                         << "not saved";
                     exitEditor(setting);
                 });
         },
         {wxYES},
         {kSaveQuestion},
         [&](const Context& c) { EXPECT_TRUE(Holds(FileTexts(c.quiz), "quokka")); }},
    };

    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        main->ShowTab(1);
        Context context;
        const std::filesystem::path folder = dir / ("keep" + std::to_string(++row));
        std::filesystem::create_directories(folder);
        context.quiz = folder / "quiz.pptx";
        context.other = folder / "other.pptx";
        WriteQuiz(context.quiz, {"First question", "Second question", "Third question"});
        WriteQuiz(context.other, {"Another quiz"});
        WriteQuiz(folder / "theirs.pptx", {"Written by another program"});
        context.theirs = Bytes(folder / "theirs.pptx");
        context.otherBefore = Bytes(context.other);
        const std::string before = Bytes(context.quiz);
        context.slides = OpenWithExamEditor(editor, *ui, context.quiz);
        ASSERT_NE(context.slides, nullptr);
        TypeOnSlide(context.slides, 1, "quokka");
        ui->TakeTexts();
        ui->messageAnswers = c.answers;
        c.act(context);
        const std::vector<std::string> asked = FirstLines(ui->TakeTexts());
        ASSERT_EQ(asked.size(), c.asked.size()) << ::testing::PrintToString(asked);
        for (size_t n = 0; n < asked.size(); ++n)
            EXPECT_NE(asked[n].find(c.asked[n]), std::string::npos) << asked[n];
        EXPECT_TRUE(ui->messageAnswers.empty()) << "a question was not asked";
        c.check(context);
        if (c.answers.front() != wxYES)
            EXPECT_EQ(Bytes(context.quiz), before) << "kept or dropped work was written";
        CloseEveryDeck(*ui);
    }
}

// A save onto a full disk says what happened, leaves the file and its
// folder as they were, and the work stays marked unsaved: in the
// question-setting editor's save of a deck it opened, and in the slide
// window's own.
TEST_F(EditorWindows, AFullDiskIsSaidAndLeavesTheFileAsItWas)
{
    enum Saver
    {
        Editor,
        SlideWindow,
    };
    for (Saver saver : {Editor, SlideWindow})
    {
        SCOPED_TRACE(saver == Editor ? "the editor's Save Setting" : "the slide window's Save");
        const std::filesystem::path staged = dir / ("staged" + std::to_string(saver)) / "full.pptx";
        std::filesystem::create_directories(staged.parent_path());
        WriteQuiz(staged, {"Almost full"});
        const std::string before = Bytes(staged);
        // Room for the deck and little more: a second copy beside it does
        // not fit.
        SmallDisk disk(dir / ("disk" + std::to_string(saver)), before.size() + before.size() / 4);
        if (!disk.Mounted())
            GTEST_SKIP() << "no file system of our own can be mounted here (not root)";
        const std::filesystem::path deck = dir / ("disk" + std::to_string(saver)) / "full.pptx";
        std::filesystem::copy_file(staged, deck);
        ASSERT_EQ(disk.Files(), std::vector<std::string>{"full.pptx"});

        const std::filesystem::path quiz = dir / ("quiz" + std::to_string(saver) + ".pptx");
        WriteQuiz(quiz, {"First question"});
        CSlideWindow* slides = OpenWithExamEditor(editor, *ui, saver == Editor ? quiz : deck);
        ASSERT_NE(slides, nullptr);
        std::string title;
        std::vector<std::string> asked;
        if (saver == Editor)
        {
            bool watched = false;
            ui->onModal = InsideTheEditor(
                [&](CQuestionSettingDlg* setting)
                {
                    OpenInEditor(setting, *ui, deck);
                    CSlideWindow* shown = CSlideWindow::Get();
                    ASSERT_NE(shown, nullptr);
                    TypeBesideTheEditor(setting, "wombat");
                    ui->TakeTexts();
                    ClickWithMouse(setting->Button(CQuestionSettingModel::kSave));
                    EXPECT_TRUE(PumpUntil([&] { return !ui->shown.empty(); }, 5)) << "nothing said";
                    EXPECT_TRUE(setting->IsModified()) << "counted as saved";
                    title = shown->GetTitle().utf8_string();
                    asked = ui->TakeTexts();
                    ui->messageAnswers = {wxNO};
                    ClickWithMouse(setting->Button(CQuestionSettingModel::kExit));
                },
                watched);
            PressOn(editor, CExamEditorBar::IDC_QUESTION_SETUP);
            ui->onModal = nullptr;
            EXPECT_FALSE(watched) << "the editor was not left";
            EXPECT_EQ(FirstLines(ui->TakeTexts()),
                      std::vector<std::string>{"You have made some changes, save and exit?"});
        }
        else
        {
            TypeOnSlide(slides, 1, "wombat");
            ui->TakeTexts();
            SlideMenu(slides, CSlideWindow::ID_SAVE);
            title = slides->GetTitle().utf8_string();
            asked = ui->TakeTexts();
        }
        ASSERT_GE(asked.size(), 1u);
        EXPECT_NE(asked[0].find("No space left on device"), std::string::npos) << asked[0];
        EXPECT_EQ(asked[0].find("is in use"), std::string::npos) << asked[0];
        EXPECT_EQ(title, "full.pptx * - Slide Editor") << "the unsaved work is not marked";
        EXPECT_EQ(disk.Files(), std::vector<std::string>{"full.pptx"}) << "a part was left";
        EXPECT_EQ(Bytes(deck), before);
        CloseEveryDeck(*ui);
    }
}

// The Quiz page's Start of the deck typed into in the slide window: the run
// changes the deck and closes it at its end, so the typing is asked about
// first; the close box keeps it and starts nothing, No runs the file as it
// is and leaves it so, Yes saves it and runs it.
TEST_F(PanelWindows, AQuizStartAsksAboutTheSlideWorkItWouldClose)
{
    ASSERT_NO_FATAL_FAILURE(PickNormalQuizForFormThree());
    for (int answer : {wxCANCEL, wxNO, wxYES})
    {
        SCOPED_TRACE(answer);
        const std::filesystem::path quiz = m_dir / ("run" + std::to_string(answer) + ".pptx");
        WriteQuiz(quiz, {"First question", "Second question"});
        const std::string before = Bytes(quiz);
        theApp.OpenPresentation(quiz.string());
        CSlideWindow* slides = CSlideWindow::Open(m_frame);
        ASSERT_TRUE(testing_support::WaitUntilMapped(slides));
        TypeOnSlide(slides, 1, "quokka");
        m_ui->fileAnswers = {quiz.string()};
        m_panel->OnClickLoad();
        int runs = 0;
        bool typedInRun = false;
        CActivityPanelDlg::SetRunWindow(
            [&](wxWindow*)
            {
                ++runs;
                typedInRun = Holds(SlideTexts(*m_panel->m_presentation), "quokka");
                return 0;
            });
        m_ui->TakeTexts();
        m_ui->messageAnswers = {answer};
        m_panel->OnClickStart();
        CActivityPanelDlg::SetRunWindow(nullptr);
        const std::vector<std::string> asked = m_ui->TakeTexts();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0], "Contents have been changed, do you want to save?\n\n" + quiz.string());
        EXPECT_EQ(runs, answer == wxCANCEL ? 0 : 1);
        EXPECT_EQ(typedInRun, answer == wxYES);
        if (answer == wxCANCEL)
        {
            ASSERT_EQ(CSlideWindow::Get(), slides);
            ASSERT_NE(slides->GetPresentation(), nullptr) << "the deck was closed";
            EXPECT_TRUE(Holds(SlideTexts(*slides->GetPresentation()), "quokka"));
            EXPECT_EQ(slides->GetTitle().utf8_string(),
                      quiz.filename().string() + " * - Slide Editor");
        }
        if (answer == wxYES)
            EXPECT_TRUE(Holds(FileTexts(quiz), "quokka"));
        else
            EXPECT_EQ(Bytes(quiz), before);
        if (CSlideWindow* open = CSlideWindow::Get())
            open->Close(true);
        wxTheApp->ProcessIdle();
        for (const auto& open : CPptApplication::Connect()->Presentations())
            if (!open->IsClosed())
            {
                open->SetSaved(-1);
                open->Close();
            }
    }
}
