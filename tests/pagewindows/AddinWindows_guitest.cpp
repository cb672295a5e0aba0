// The add-in's commands that open a window, sent through the add-in's
// channel to the real main window and its pages, read on a timer as the
// program reads them. The window opens after the channel's handler has
// returned, so the channel is still read while it is open: commands sent
// meanwhile are answered at once and dropped, never run after it, and the
// first sender is answered once the window has closed.
#include "tests/authoring/MainWindowFixture.h"
#include "tests/support/WindowManager.h"

#include "app/CAddinChannel.h"
#include "app/CAddinCommandTable.h"
#include "app/db/CAdoDatabase.h"
#include "authoring/CQuestionSettingDlg.h"
#include "authoring/CQuestionSettingModel.h"
#include "ui/CFormsButton.h"
#include "ui/CGradientTabCtrl.h"
#include "ui/CUiService.h"

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

namespace
{

using Clock = std::chrono::steady_clock;

bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        if (Clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

bool Ready(std::future<bool>& sent)
{
    return sent.valid() && sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
}

// What happened while one command's window was open.
struct WhileOpen
{
    std::string window;             // its title, or the message's text
    bool openedInChannel = false;   // inside the channel's handler
    std::map<int, long> answeredMs; // each later code: how long until answered (-1: never)
    bool firstWaited = false;       // the first sender still waited meanwhile
};

} // namespace

class AddinWindows : public MainWindowTest
{
protected:
    // Answers every window of the program: a message box or file dialog by
    // a stand-in dialog of its own, a dialog by itself; each runs modally
    // while `Meanwhile` sends other commands, then ends with Cancel (the
    // question editor with its own Exit button, clicked with the mouse).
    class WindowsOpened : public CUiService::Handler
    {
    public:
        explicit WindowsOpened(AddinWindows& test) : m_test(test) {}
        int MessageBox(const std::string& text, const std::string&, long, wxWindow*) override
        {
            wxDialog standIn(nullptr, wxID_ANY, wxString::FromUTF8(text));
            return Run(standIn, text) == wxID_OK ? wxOK : wxCANCEL;
        }
        CUiService::FileChoice FileDialog(const CUiService::FileRequest& request,
                                          wxWindow*) override
        {
            wxDialog standIn(nullptr, wxID_ANY, "file dialog");
            Run(standIn, "file dialog: " + request.wildcard);
            return {};
        }
        int ShowModal(wxDialog& dialog) override
        {
            return Run(dialog, dialog.GetTitle().utf8_string());
        }

    private:
        int Run(wxDialog& dialog, const std::string& what)
        {
            WhileOpen seen;
            seen.window = what;
            seen.openedInChannel = m_test.m_inChannel;
            const bool first = !m_test.m_opened;
            m_test.m_opened = true;
            dialog.CallAfter(
                [this, &dialog, &seen, first]
                {
                    if (first)
                        m_test.Meanwhile(seen);
                    if (auto* editor = dynamic_cast<CQuestionSettingDlg*>(&dialog))
                    {
                        testing_support::WaitUntilMapped(editor);
                        wxUIActionSimulator mouse;
                        const wxRect exit =
                            editor->Button(CQuestionSettingModel::kExit)->GetScreenRect();
                        mouse.MouseMove(exit.GetPosition() +
                                        wxPoint(exit.width / 2, exit.height / 2));
                        mouse.MouseClick();
                        // A click that does not reach it leaves the watchdog to end it.
                    }
                    else if (dialog.IsModal())
                        dialog.EndModal(wxID_CANCEL);
                });
            wxTimer watchdog;
            watchdog.Bind(wxEVT_TIMER,
                          [&](wxTimerEvent&)
                          {
                              m_test.m_stuck = true;
                              if (dialog.IsModal())
                                  dialog.EndModal(wxID_ABORT);
                          });
            watchdog.StartOnce(30000);
            const int code = dialog.ShowModal();
            m_test.m_windows.push_back(seen);
            return code;
        }

        AddinWindows& m_test;
    };

    void SetUp() override
    {
        MainWindowTest::SetUp();
        theApp.SetAdminLoggedIn(true);
        // The shipped database, for the pages that read it.
        std::filesystem::copy_file(testing_support::BinDir() / "Systems/Database/data470.db",
                                   dir / "data470.db");
        ASSERT_TRUE(m_db.OpenFile((dir / "data470.db").string()));
        theApp.m_pDatabase = &m_db;
        m_previousUi = CUiService::SetHandler(std::make_unique<WindowsOpened>(*this));
        ASSERT_TRUE(testing_support::WaitUntilMapped(main));

        // A channel of the test's own, carrying the main window's own binding.
        m_channel = std::make_unique<CAddinChannel>((dir / "ppa.sock").string());
        ASSERT_TRUE(m_channel->Listen());
        m_channel->SetCommandHandler(theApp.GetAddinChannel().GetCommandHandler());
        m_reader.Bind(wxEVT_TIMER,
                      [this](wxTimerEvent&)
                      {
                          m_inChannel = true;
                          m_channel->ProcessPending(0);
                          m_inChannel = false;
                      });
        m_reader.Start(20);
    }
    void TearDown() override
    {
        m_reader.Stop();
        m_channel.reset();
        CUiService::SetHandler(std::move(m_previousUi));
        theApp.m_pDatabase = nullptr;
        theApp.SetAdminLoggedIn(false);
        MainWindowTest::TearDown();
        m_db.Close();
    }

    std::future<bool> Send(int code)
    {
        return std::async(std::launch::async, [code, path = m_channel->SocketPath()]
                          { return CAddinChannel::Send(code, path, 30000); });
    }

    // Run inside the first window while it is open.
    void Meanwhile(WhileOpen& seen)
    {
        for (int code : {PPA_EDITOR_QUESTION_SETUP, PPA_EDITOR_SHEET_SETUP, PPA_SHOW_REPORTS_TAB})
        {
            const auto sent = Clock::now();
            auto later = Send(code);
            const bool answered = PumpUntil([&] { return Ready(later); }, 5000) && later.get();
            seen.answeredMs[code] =
                answered
                    ? std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent)
                          .count()
                    : -1;
        }
        seen.firstWaited = !Ready(m_first);
    }

    // Sends `code` and follows it until its sender is answered and a while
    // after, to see that nothing sent meanwhile runs late.
    void SendAndFollow(int code)
    {
        m_opened = false;
        m_windows.clear();
        m_tabBefore = main->GetTabs()->GetCurSel();
        m_first = Send(code);
        m_firstAnswered = PumpUntil([&] { return Ready(m_first); }, 60000) && m_first.get();
        PumpUntil([] { return false; }, 500);
        m_tabAfter = main->GetTabs()->GetCurSel();
    }

    CAdoDatabase m_db;
    std::unique_ptr<CUiService::Handler> m_previousUi;
    std::unique_ptr<CAddinChannel> m_channel;
    wxTimer m_reader;
    bool m_inChannel = false;
    bool m_opened = false;
    bool m_stuck = false;
    std::vector<WhileOpen> m_windows;
    std::future<bool> m_first;
    bool m_firstAnswered = false;
    int m_tabBefore = -1, m_tabAfter = -1;
};

namespace
{

// A command of the add-in and the window it opens on a main window just
// started, with an administrator logged in and no presentation open (a part
// of its title; "Ravona Bunto" is the program's message). Save and Delete
// open nothing then.
struct WindowCommand
{
    int code;
    const char* window;
};

std::ostream& operator<<(std::ostream& out, const WindowCommand& command)
{
    return out << command.code << " (" << command.window << ")";
}

const WindowCommand kWindowCommands[] = {
    {PPA_ABOUT, "About"},
    {PPA_QUIZ_CLASS, "Class Settings"},
    {PPA_QUIZ_LOAD, "file dialog: Quiz file"},
    {PPA_QUIZ_START, "Class Settings"}, // no class chosen yet
    {PPA_QUIZ_TITLE, "Ravona Bunto"},   // no quiz loaded
    {PPA_EDITOR_MEDIA, "Ravona Bunto"}, // load a presentation first
    {PPA_EDITOR_OPEN, "file dialog: open files"},
    {PPA_EDITOR_INFO, "Ravona Bunto"},
    {PPA_EDITOR_QUESTION_SETUP, "Question Setting"},
    {PPA_EDITOR_SHEET_SETUP, "Answer Sheet Setting"},
    {PPA_TEMPLATE_OPEN, "file dialog: open files(*.potx)"},
    {PPA_SETUP_AUDIO, "System Audio Settings"},
    {PPA_SETUP_CHANNEL, "Set Channel"},
    {PPA_SETUP_HARDWARE, "Hardware Test"},
    {PPA_SETUP_DATABASE, "Data Management"},
    {PPA_SETUP_SYSTEM_INFO, "System Info"},
    {PPA_SETUP_LOGIN, "Change Password"},
    {PPA_REPORTS_WEIGHT, "Weighted Average"},
    {PPA_REPORTS_MERGE, "Merge"},
    {PPA_REPORTS_GRADING, "Match An Answer Sheet"},
    {PPA_REPORTS_OPEN, "Reports"},
};

} // namespace

class AddinWindowCommands : public AddinWindows, public testing::WithParamInterface<WindowCommand>
{
};

TEST_P(AddinWindowCommands, OpenAfterTheChannelsHandlerAndDropWhatComesMeanwhile)
{
    const WindowCommand command = GetParam();
    SendAndFollow(command.code);
    EXPECT_FALSE(m_stuck) << "the window did not end";
    EXPECT_TRUE(m_firstAnswered) << "the first sender was not answered";
    ASSERT_EQ(m_windows.size(), 1u) << "a command sent meanwhile ran after the window";
    const WhileOpen& seen = m_windows.front();
    EXPECT_NE(seen.window.find(command.window), std::string::npos) << seen.window;
    EXPECT_FALSE(seen.openedInChannel) << "its modal loop ran inside the channel's handler";
    EXPECT_TRUE(seen.firstWaited) << "the first sender was answered before its window closed";
    for (int code : {PPA_EDITOR_QUESTION_SETUP, PPA_EDITOR_SHEET_SETUP, PPA_SHOW_REPORTS_TAB})
    {
        SCOPED_TRACE(code);
        ASSERT_EQ(seen.answeredMs.count(code), 1u);
        EXPECT_GE(seen.answeredMs.at(code), 0) << "not answered";
        EXPECT_LT(seen.answeredMs.at(code), 1000);
    }
    EXPECT_EQ(m_tabAfter, m_tabBefore) << "the Reports tab asked for meanwhile was shown after";
    EXPECT_EQ(g_quizSession.m_busy, 0);
}

INSTANTIATE_TEST_SUITE_P(Every, AddinWindowCommands, testing::ValuesIn(kWindowCommands),
                         [](const testing::TestParamInfo<WindowCommand>& info)
                         { return "Code" + std::to_string(info.param.code); });
