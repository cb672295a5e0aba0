// A teacher's first hour, under a window manager, in the program's own
// windows: a fresh install, the login, the free class with 25 taking part, a
// quiz written in the slide window (left open), a Normal Quiz over the
// simulated class driven from the Command menu with the mouse, and the save;
// and the result windows the teacher's remote opens while the class goes on
// logging in and answering.
#include "tests/runwindow/RunWindowHelpers.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowManager.h"

#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/runner/CActivityReportDlg.h"
#include "activity/runner/CActivityRunDlg.h"
#include "activity/runner/CAnswerDetailsDlg.h"
#include "activity/runner/CDeviceStripDlg.h"
#include "activity/runner/CExitConfirmDlg.h"
#include "activity/runner/CHistogramDlg.h"
#include "activity/runner/CSaveActivityDlg.h"
#include "activity/runner/CSurveyResultDlg.h"
#include "app/CMainDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "authoring/CExamEditorBar.h"
#include "authoring/CSlideWindow.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/CSimulatedRemotes.h"
#include "host/HostConstants.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "office/pptx/CSlideShowWindow.h"
#include "roster/CClassSettingsDlg.h"
#include "roster/CLoginDlg.h"
#include "ui/CFormsButton.h"
#include "ui/CMenuButton.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdio>

namespace
{

using testing_support::ScriptedUi;
using Clock = std::chrono::steady_clock;

constexpr int kClass = 25;

void Click(wxWindow* in, int id)
{
    auto* button = dynamic_cast<CFormsButton*>(in->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    button->Click();
}

// A click of the display's pointer at `at`, sent by another program as a
// hand would: it arrives whatever loop runs then.
void ClickOnScreen(const wxPoint& at)
{
    const std::string x = std::to_string(at.x), y = std::to_string(at.y);
    const char* argv[] = {"xdotool", "mousemove", x.c_str(), y.c_str(), "click", "1", nullptr};
    ASSERT_GT(wxExecute(argv, wxEXEC_ASYNC), 0)
        << "xdotool is missing (bash dev.sh test installs it)";
}

// How many pixels of button `i` of the strip the display shows bright (its
// white number), as the X server has them: nothing repainted first.
int BrightPixels(CDeviceStripDlg* strip, int i)
{
    wxRect r = strip->GetButtonRect(i);
    r.SetPosition(strip->ClientToScreen(r.GetPosition()));
    wxBitmap bitmap(r.width, r.height);
    {
        wxMemoryDC mem(bitmap);
        wxScreenDC screen;
        mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    }
    wxImage image = bitmap.ConvertToImage();
    int bright = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            bright += image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 ? 1 : 0;
    return bright;
}

// Runs `check` every 20 ms, whatever loop runs, until it returns true.
class CPoll : public wxTimer
{
public:
    explicit CPoll(std::function<bool()> check) : m_check(std::move(check)) { Start(20); }
    void Notify() override
    {
        if (m_check())
            Stop();
    }

private:
    std::function<bool()> m_check;
};

class FirstHourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh install's database, as the build ships it.
        m_path = m_dir / "data470.db";
        std::filesystem::copy_file(testing_support::BinDir() / "Systems/Database/data470.db",
                                   m_path);
        ASSERT_TRUE(m_db.OpenFile(m_path.string()));
        setenv("TMPDIR", m_dir.Path().c_str(), 1);
        theApp.m_pDatabase = &m_db;
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        theApp.m_quizLoaded = 0;
        theApp.m_editPresentationOpen = 0;
        theApp.SetQuizPresentation("");
        theApp.SetOpenPresentation("");
        theApp.SetTemplateFilePath(theApp.GetTemplateDir() + "System_Template.potx");
        g_quizSession = CQuizSession();
        g_freeStyle = 0;
        CSlideShowWindow::Install();
        CActivityPanelDlg::SetRunWindow(nullptr);
        if (auto running = CPptApplication::Running())
            running->Quit();
        g_pptApp.Release();
        g_pptApp.Connect();

        // An MT620 host whose class types "001" to "025" to log in.
        m_sim = std::make_unique<CHostSimulator>(CHostSimulator::MT620);
        ASSERT_TRUE(m_sim->Open());
        ASSERT_TRUE(m_sim->Register(22));
        m_sim->SetRemotes(&m_remotes);
        m_sim->Start();
        for (int i = 1; i <= kClass; ++i)
            m_ids.push_back(wxString::Format("%03d", i).utf8_string());
        m_remotes.SetClass(kClass, m_ids);
        m_port.SetPortNumber(22);
        m_port.SetBaudRate(m_sim->GetBaud());
        theApp.m_pHostPort = &m_port;
        theApp.m_hostType = HOST_MT620;
        m_ui->onModal = [this](wxDialog& dialog) { return OnModal(dialog); };
    }

    void TearDown() override
    {
        m_sim->Stop();
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        wxTheApp->ProcessIdle();
        theApp.m_pMainWnd = nullptr;
        theApp.m_pDatabase = nullptr;
        theApp.m_pHostPort = nullptr;
        if (g_pptApp.IsConnected())
            g_pptApp->Quit();
        g_pptApp.Release();
        unsetenv("TMPDIR");
    }

    // Every modal window of the road, shown on the display and answered
    // through its own controls.
    int OnModal(wxDialog& dialog)
    {
        if (auto* login = dynamic_cast<CLoginDlg*>(&dialog))
            login->CallAfter(
                [login]
                {
                    login->GetUserNameEdit()->SetValue("admin");
                    login->GetPasswordEdit()->SetValue("admin");
                    Click(login, CLoginDlg::IDC_LOGIN);
                });
        else if (auto* settings = dynamic_cast<CClassSettingsDlg*>(&dialog))
            settings->CallAfter(
                [settings]
                {
                    auto* count = dynamic_cast<wxTextCtrl*>(
                        settings->FindWindow(CClassSettingsDlg::IDC_PARTICIPANTS));
                    ASSERT_NE(count, nullptr);
                    count->SetValue(wxString::Format("%d", kClass));
                    Click(settings, CClassSettingsDlg::IDC_OK);
                });
        else if (auto* run = dynamic_cast<CActivityRunDlg*>(&dialog))
            run->CallAfter(
                [this, run]
                {
                    m_drive(*run);
                    if (run->IsActivityRunning())
                        run->EndActivity();
                });
        else if (auto* exit = dynamic_cast<CExitConfirmDlg*>(&dialog))
            exit->CallAfter(
                [this, exit]
                {
                    m_events.push_back("exit question");
                    Click(exit, CExitConfirmDlg::IDC_OK);
                });
        else if (auto* save = dynamic_cast<CSaveActivityDlg*>(&dialog))
            save->CallAfter(
                [this, save]
                {
                    m_events.push_back("save");
                    save->GetNameEdit()->SetValue("First hour");
                    Click(save, CSaveActivityDlg::IDC_OK);
                });
        else if (m_onPopup)
            m_onPopup(dialog);
        else
            return wxID_CANCEL;
        return dialog.ShowModal();
    }

    // The Command button clicked with the display's pointer: its menu opens
    // clear of the pointer, and a click on the item of `command` chooses it.
    void CommandByMenu(CActivityRunDlg& run, int command)
    {
        std::vector<int> items;
        for (const auto& item : CActivityRunDlg::MenuTable())
            if (item.menu == run.GetCommandMenu())
                items.push_back(item.id);
        const auto at = std::find(items.begin(), items.end(), command);
        ASSERT_NE(at, items.end()) << command;
        const int index = static_cast<int>(at - items.begin());
        CMenuButton* button = run.GetCommandButton();
        const wxRect face = button->GetFaceRect();
        const wxPoint pointer = button->ClientToScreen(face.GetPosition() + face.GetSize() / 2);
        const wxRect buttonOnScreen = button->GetScreenRect();
        wxRect menu;
        bool chosen = false;
        const int before = m_commandsRun;
        CPoll poll(
            [&]
            {
                menu = testing_support::PopupMenuRect();
                if (menu.IsEmpty())
                    return false;
                // The menu stands above the button (its window may take a
                // shadow's few pixels more); the pointer is still on the
                // button, not on an item.
                EXPECT_LT(menu.GetBottom(), buttonOnScreen.GetTop() + 6)
                    << "the menu covers the bar";
                EXPECT_FALSE(menu.Contains(pointer)) << "an item is under the pointer";
                EXPECT_TRUE(testing_support::IsOnTopAt(&run, pointer));
                // Items are equally high within the menu's frame of 4 pixels.
                const int pitch = (menu.height - 8) / static_cast<int>(items.size());
                ClickOnScreen(
                    wxPoint(menu.x + menu.width / 2, menu.y + 4 + pitch * index + pitch / 2));
                chosen = true;
                return true;
            });
        ClickOnScreen(pointer);
        ASSERT_TRUE(PumpUntil([&] { return chosen && m_commandsRun > before; }, 20s))
            << "command " << command << (chosen ? " not run" : ": no menu");
    }

    testing_support::TempDir m_dir;
    std::filesystem::path m_path;
    ScriptedUi::Guard m_ui;
    CAdoDatabase m_db;
    std::unique_ptr<CHostSimulator> m_sim;
    CSimulatedRemotes m_remotes{true};
    std::vector<std::string> m_ids;
    CSerialPort m_port;
    std::function<void(CActivityRunDlg&)> m_drive;
    std::function<void(wxDialog&)> m_onPopup;
    std::vector<std::string> m_events;
    int m_commandsRun = 0;
};

} // namespace

TEST_F(FirstHourTest, FreshInstallToASavedQuizWithTheMouseAndTheTeachersRemote)
{
    // Start-up with the login of a fresh install.
    CMainDlg::Startup startup;
    startup.checkPresentationEngine = startup.splash = startup.searchHost = startup.watchPorts =
        false;
    startup.login = true;
    auto* main = new CMainDlg(nullptr, startup);
    main->Show();
    main->OnInitDialog();
    ASSERT_TRUE(theApp.IsAdminLoggedIn()) << "admin/admin did not log in";
    auto* panel = dynamic_cast<CActivityPanelDlg*>(main->GetPage(0));
    auto* editor = dynamic_cast<CExamEditorBar*>(main->GetPage(1));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(editor, nullptr);

    // The free class, 25 taking part.
    Click(panel, CActivityPanelDlg::IDC_CLASS);
    EXPECT_EQ(g_quizSession.m_classNo, 0);
    EXPECT_EQ(g_quizSession.m_className, "Free Class");
    ASSERT_EQ(g_quizSession.m_studentCount, kClass);
    // The teacher's remote carries the byte the class was given.
    m_sim->SetTeacherDevice(TEACHER_DEVICE_BASE + g_quizSession.m_sessionByte);

    // Two questions written in the slide window, which stays open.
    Click(editor, CExamEditorBar::IDC_NEW);
    Click(editor, CExamEditorBar::IDC_ADD);
    Click(editor, CExamEditorBar::IDC_ADD);
    CSlideWindow* slides = CSlideWindow::Get();
    ASSERT_NE(slides, nullptr);
    auto deck = slides->GetPresentation();
    ASSERT_EQ(deck->GetSlides().GetCount(), 2);
    for (int n = 1; n <= 2; ++n)
    {
        auto shapes = deck->GetSlides().Item(n)->GetShapes();
        shapes.Item("Qu_Title")
            ->GetTextFrame()
            .GetTextRange()
            .SetText("Question " + std::to_string(n));
        shapes.Item("answer")->GetTextFrame().GetTextRange().SetText("A");
    }
    const std::string quiz = (m_dir / "first-hour.pptx").string();
    m_ui->fileAnswers = {quiz};
    Click(editor, CExamEditorBar::IDC_SAVE);
    m_ui->fileAnswers = {quiz};
    Click(panel, CActivityPanelDlg::IDC_LOAD);
    ASSERT_EQ(theApp.m_quizLoaded, 1);
    ASSERT_TRUE(slides->IsShown());

    // Question 1 goes unanswered, so nothing but the first showing paints
    // the strip; question 2 everyone answers "A".
    std::map<int, std::vector<std::string>> script;
    script[1].assign(kClass, "");
    script[2].assign(kClass, "A");
    m_remotes.SetScript(script);
    const int early = 13;
    CSimulatedRemotes firstLogins(true);
    firstLogins.SetClass(early, std::vector<std::string>(m_ids.begin(), m_ids.begin() + early));

    bool ran = false;
    m_drive = [&](CActivityRunDlg& run)
    {
        ran = true;
        run.Bind(wxEVT_MENU, [&](wxCommandEvent& e) { ++m_commandsRun, e.Skip(); });
        ASSERT_TRUE(testing_support::WaitUntilMapped(&run));
        m_sim->SendRaw(firstLogins.LoginAll());
        ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_strip.m_loginCount == early; }));

        // Start from the menu: the strip shows its numbers on the first Start.
        CommandByMenu(run, 32775);
        m_events.push_back("start 1");
        CDeviceStripDlg* strip = run.GetDeviceStrip();
        ASSERT_TRUE(testing_support::WaitUntilMapped(strip));
        PumpUntil([] { return false; }, 500ms);
        EXPECT_EQ(strip->GetScreenPosition(), wxPoint(0, 0));
        EXPECT_GT(BrightPixels(strip, 1), 10) << "button 1 shows no number";
        EXPECT_GT(BrightPixels(strip, early), 10) << "the last button shows no number";
        EXPECT_TRUE(testing_support::IsOnTopAt(
            strip, strip->ClientToScreen(strip->GetButtonRect(1).GetPosition() + wxPoint(3, 3))));
        ScreenShot("first_hour_started");
        CommandByMenu(run, 32776); // Stop
        m_events.push_back("stop 1");
        ASSERT_TRUE(PumpUntil([&] { return !m_sim->IsAnsweringOpen(); }));

        // The remote's Report: the rest of the class logs in while it is up,
        // every login is answered, and the remote's EXIT closes it.
        m_onPopup = [&](wxDialog& dialog)
        {
            if (dynamic_cast<CActivityReportDlg*>(&dialog))
                dialog.CallAfter(
                    [&]
                    {
                        m_events.push_back("report");
                        const auto sent = Clock::now();
                        m_sim->SendRaw(m_remotes.PendingLogins());
                        EXPECT_TRUE(
                            PumpUntil([&] { return m_remotes.GetLoggedIn() == kClass; }, 20s))
                            << "answered logins: " << m_remotes.GetLoggedIn();
                        std::printf("%d logins answered in %lld ms with the report open\n",
                                    kClass - early,
                                    static_cast<long long>(
                                        std::chrono::duration_cast<std::chrono::milliseconds>(
                                            Clock::now() - sent)
                                            .count()));
                        ScreenShot("first_hour_report");
                        m_sim->SendTeacherKey(0x85); // EXIT
                    });
        };
        m_sim->SendTeacherKey(0x8C);
        ASSERT_TRUE(PumpUntil([&] { return m_events.back() == "report"; }, 20s));
        ASSERT_TRUE(
            PumpUntil([&] { return run.m_core.m_popupState == CActivityRunCore::POPUP_NONE; }, 20s))
            << "the remote's EXIT left the report open";
        EXPECT_EQ(run.m_core.m_strip.m_loginCount, kClass);

        // Next, and question 2 answered by the whole class.
        CommandByMenu(run, 32774);
        EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_PAGE), "2/2");
        CommandByMenu(run, 32775);
        ASSERT_TRUE(PumpUntil([&] { return run.m_core.m_answeredCount == kClass; }, 20s))
            << "answered " << run.m_core.m_answeredCount;
        CommandByMenu(run, 32776);
        m_events.push_back("stop 2");

        // The remote's Result, its F1 the details, EXIT closes them, F2 the result.
        m_onPopup = [&](wxDialog& dialog)
        {
            if (dynamic_cast<CHistogramDlg*>(&dialog))
                dialog.CallAfter(
                    [&]
                    {
                        m_events.push_back("result");
                        ScreenShot("first_hour_result");
                        m_sim->SendTeacherKey(0x81); // F1: the details
                    });
            else if (dynamic_cast<CAnswerDetailsDlg*>(&dialog))
                dialog.CallAfter(
                    [&]
                    {
                        m_events.push_back("details");
                        m_sim->SendTeacherKey(0x85); // EXIT
                    });
        };
        m_sim->SendTeacherKey(0x8D);
        ASSERT_TRUE(
            PumpUntil([&] { return m_events.back() == "details" && !run.IsPopupOpen(6); }, 20s));

        // The report's "F1" Histogram with the mouse opens the answer histogram.
        m_onPopup = [&](wxDialog& dialog)
        {
            if (auto* report = dynamic_cast<CActivityReportDlg*>(&dialog))
                dialog.CallAfter(
                    [&, report]
                    {
                        m_events.push_back("report");
                        report->GetHistogramButton()->Click();
                        Click(report, CActivityReportDlg::IDC_CANCEL);
                    });
            else if (auto* histogram = dynamic_cast<CSurveyResultDlg*>(&dialog))
                dialog.CallAfter(
                    [&, histogram]
                    {
                        m_events.push_back("answer histogram");
                        EXPECT_EQ(histogram->GetTitle(), "Answer Histogram");
                        EXPECT_EQ(histogram->ValueText(CSurveyResultDlg::kPercentIds[0]),
                                  "100.00%");
                        EXPECT_EQ(histogram->ValueText(CSurveyResultDlg::kCountIds[0]), "(25)");
                        EXPECT_EQ(histogram->GetBarColor(0), CSurveyResultDlg::RIGHT_COLOR);
                        ScreenShot("first_hour_answer_histogram");
                        Click(histogram, CSurveyResultDlg::IDC_OK);
                    });
        };
        CommandByMenu(run, 32777); // Report
        m_onPopup = nullptr;
        CommandByMenu(run, 32781); // Exit, asked first
        EXPECT_FALSE(run.IsActivityRunning());
    };
    Click(panel, CActivityPanelDlg::IDC_START);
    ASSERT_TRUE(ran);
    EXPECT_EQ(m_events, (std::vector<std::string>{"start 1", "stop 1", "report", "stop 2", "result",
                                                  "details", "report", "answer histogram",
                                                  "exit question", "save"}));

    // The rows, as another program reads the database file.
    auto rows =
        SqliteRows(m_path, "SELECT ACT_NO, substr(ACT_NAME, 1, 10), CLASS_NO FROM ACTION_TABLE");
    ASSERT_EQ(rows.size(), 1u);
    const std::string act = rows[0].substr(0, rows[0].find(','));
    EXPECT_EQ(rows[0], act + ",First hour,0");
    // Every participant has a row for each question; question 2 all right.
    EXPECT_EQ(SqliteRows(m_path, "SELECT QU_NO, count(*), sum(ANS_MARK > 0) FROM ANSWER WHERE "
                                 "ACT_NO = " +
                                     act + " GROUP BY QU_NO ORDER BY QU_NO"),
              (std::vector<std::string>{"1,25,0", "2,25,25"}));
}
