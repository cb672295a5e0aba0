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
#include <spawn.h>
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
        if (text != question)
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
// thumbnails, its title box clicked, F2, a word, and a click beside it.
void TypeOnSlide(CSlideWindow* window, int slide, const std::string& word)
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
        EXPECT_EQ(ui->TakeTexts(), asked);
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
