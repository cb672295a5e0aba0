/*
 * Drives a CMainDlg through its tabs, menu, add-in commands and start-up, and checks that title,
 * buttons and host code keep step. Each window starts from Quiet(), with a test switching on just
 * the start-up steps it needs. Modal dialogs and messages go to ScriptedUi, and WaitFor runs the
 * event loop so that port changes can arrive. The host port and session are globals: a test that
 * lends a port to theApp takes it back after the window is gone.
 */
#include "activity/launcher/CActivityPanelDlg.h"
#include "app/CAddinCommandTable.h"
#include "app/CAppMessageEvent.h"
#include "app/CMainDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CComPortMap.h"
#include "host/CHostSimulator.h"
#include "host/CSelectSystemDlg.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/SlowHostAnswers.h"
#include "ui/CFormsButton.h"
#include "ui/CGradientTabCtrl.h"
#include "ui/CResBitmaps.h"
#include "ui/ColorRef.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace
{

// Every optional start-up step is off, so a test does not depend on the serial devices or the
// presentation engine of the machine it runs on, and no dialog waits for a user.
CMainDlg::Startup Quiet()
{
    CMainDlg::Startup startup;
    startup.checkPresentationEngine = false;
    startup.splash = false;
    startup.searchHost = false;
    startup.login = false;
    startup.watchPorts = false;
    return startup;
}

// Runs the event loop until `done` or the time is up; true when done.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    // A steady clock keeps the limit right if the system time is changed. The condition is tested
    // before the time, so one that already holds returns true at once, without handling any event.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // With true, a call made while another Yield is running returns quietly instead of being
        // reported as an error.
        wxTheApp->Yield(true);
        // Without the pause the loop would take a whole processor while it waits.
        wxMilliSleep(10);
    }
    return true;
}

// Owns one main window for the length of a block. The constructor resets the session fields the
// window reads, but leaves theApp alone, so host port and host code must be set before a Window is
// made.
struct Window
{
    explicit Window(const CMainDlg::Startup& startup = Quiet())
    {
        g_quizSession.m_programState = CQuizSession::STATE_IDLE;
        g_quizSession.m_activeStudents = 0;
        g_quizSession.m_busy = 0;
        g_quizSession.m_activityRunning = 0;
        dialog = new CMainDlg(nullptr, startup);
        // Called by hand, since the dialog is not run modally. The start-up steps that are
        // switched on happen in here, including any modal dialog, so the script must be in place
        // already.
        dialog->OnInitDialog();
        dialog->Show();
    }
    ~Window()
    {
        // Destroy only schedules the deletion of a top-level window; ProcessIdle then carries it
        // out. Without it, the dialog could outlive the port on the test's stack.
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }
    CMainDlg* operator->() { return dialog; }
    CMainDlg* dialog;
};

// A host port whose search answers what the test says, without probing.
class SearchResultPort : public CSerialPort
{
public:
    // Returns the result without storing anything in theApp, so the host code after a search is
    // not that of a real one. Everything else is the real serial port, which lets a later arrival
    // still be probed.
    int SearchHost() override { return result; }
    int result = 0;
};

} // namespace

// Caption, picture and page belong together by tab index, so a change in the order of one must be
// made in all three.
TEST(MainDlg, FiveTabsWithTheirImagesAndPages)
{
    Window window;
    CGradientTabCtrl* tabs = window->GetTabs();
    ASSERT_EQ(tabs->GetItemCount(), 5);
    const char* captions[] = {"Quiz Tandry", "Exam Editor", "Template Design", "Reports",
                              "Settings"};
    const int pages[] = {132, 131, 130, 106, 198};
    for (int tab = 0; tab < 5; ++tab)
    {
        SCOPED_TRACE(tab);
        EXPECT_EQ(tabs->GetItemText(tab), captions[tab]);
        EXPECT_EQ(tabs->GetItemImage(tab), tab);
        ASSERT_NE(window->GetPage(tab), nullptr);
        EXPECT_EQ(window->GetPage(tab)->GetId(), pages[tab]);
    }
    ASSERT_NE(tabs->GetImageList(), nullptr);
    EXPECT_EQ(tabs->GetImageList()->GetImageCount(), 5);
    EXPECT_EQ(tabs->GetDrawMode(), CGradientTabCtrl::DrawTabs);
    EXPECT_EQ(tabs->GetTabColorRef(), 0xFFC0C0u);
    EXPECT_EQ(CGradientTabCtrl::GetTabStyleFlags(), 0x0E);
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_TRUE(window->GetPage(0)->IsShown());
    EXPECT_TRUE(window->HasFlag(wxSTAY_ON_TOP));

    // Switching pages shows one page and sets the program state.
    tabs->SetCurSel(3);
    window->SelectPage(3);
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(window->GetPage(tab)->IsShown(), tab == 3) << tab;
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_OTHER_PAGE);
    tabs->SetCurSel(0);
    // The strip stands on tab 0 here, yet page 4 is shown: the page follows the argument and not
    // the strip's selection. 99 is cut down to the last index, 4.
    window->SelectPage(99); // clamped
    EXPECT_TRUE(window->GetPage(4)->IsShown());
    tabs->SetCurSel(0);
    window->SelectPage(0);
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);

    // Enter and Esc never close the window.
    EXPECT_TRUE(window->SwallowsKey(WXK_RETURN));
    EXPECT_TRUE(window->SwallowsKey(WXK_ESCAPE));
}

// The host entries stand in the order 293, 292, 294, so an entry's position cannot be worked out
// from its number.
TEST(MainDlg, SystemMenuItems)
{
    Window window;
    auto menu = window->BuildSystemMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 5u);
    wxMenu* hosts = menu->FindItemByPosition(0)->GetSubMenu();
    ASSERT_NE(hosts, nullptr);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Host  types");
    EXPECT_EQ(hosts->FindItemByPosition(0)->GetId(), 293);
    EXPECT_EQ(hosts->FindItemByPosition(0)->GetItemLabelText(), "To MT620");
    EXPECT_EQ(hosts->FindItemByPosition(1)->GetId(), 292);
    EXPECT_EQ(hosts->FindItemByPosition(2)->GetId(), 294);
    EXPECT_EQ(menu->FindItemByPosition(2)->GetId(), 295);
    EXPECT_EQ(menu->FindItemByPosition(4)->GetId(), 291);
    EXPECT_EQ(menu->FindItemByPosition(4)->GetItemLabelText(), "About Velm Ravona Software");
}

TEST(MainDlg, AddinCommandsReachTheWindow)
{
    testing_support::ScriptedUi::Guard ui;
    int modals = 0;
    // Stands in for running a modal dialog: it counts the dialog and answers OK at once. The count
    // shows which commands open one.
    ui->onModal = [&](wxDialog&)
    {
        ++modals;
        return wxID_OK;
    };
    Window window;
    int pressed = 0;
    // Binds a callback to this one command; the count below must rise for saving and not for
    // opening.
    window->SetPageCommand(PPA_TEMPLATE_SAVE, [&] { ++pressed; });

    window->OnPpaCommand(PPA_SHOW_REPORTS_TAB);
    EXPECT_EQ(window->GetTabs()->GetCurSel(), 3);
    EXPECT_TRUE(window->GetPage(3)->IsShown());

    window->OnPpaCommand(PPA_ABOUT);
    EXPECT_EQ(modals, 1);

    // The administrator's Settings command does nothing without one.
    theApp.SetAdminLoggedIn(false);
    window->OnPpaCommand(PPA_SETUP_CHANNEL);
    // Still 1, from the About box: the Settings command opened nothing.
    EXPECT_EQ(modals, 1);

    window->OnPpaCommand(PPA_TEMPLATE_SAVE);
    window->OnPpaCommand(PPA_TEMPLATE_OPEN); // its file dialog cancelled: nothing
    EXPECT_EQ(pressed, 1);

    // Minimised by the add-in, a tab command does not bring the window back.
    window->OnPpaCommand(PPA_TOGGLE_MINIMIZE);
    // Tells a window the add-in has minimised from one the user has. The second toggle command
    // ends this state.
    EXPECT_TRUE(window->IsMinimizedByAddIn());
    window->OnPpaCommand(PPA_SHOW_QUIZ_TAB);
    EXPECT_TRUE(window->IsMinimizedByAddIn());
    // The tab does change while the window stays minimised, so the right page is up when it
    // returns.
    EXPECT_EQ(window->GetTabs()->GetCurSel(), 0);
    window->OnPpaCommand(PPA_TOGGLE_MINIMIZE);
    EXPECT_FALSE(window->IsMinimizedByAddIn());
    // After all these commands, including the refused and the cancelled one, none may leave the
    // busy mark set.
    EXPECT_EQ(g_quizSession.m_busy, 0);
}

TEST(MainDlg, PageButtonsFollowMessagesAndLogin)
{
    Window window;
    auto* load =
        dynamic_cast<CFormsButton*>(window->GetPage(0)->FindWindow(CMainDlg::IDC_LOAD_BUTTON));
    ASSERT_NE(load, nullptr);
    // The return value is the handler's answer: 1 when the button is set to green, 0 when it goes
    // back to the plain colour.
    EXPECT_EQ(SendAppMessage(window.dialog, WM_LOAD_BUTTON_STATE, 1), 1);
    EXPECT_EQ(load->GetBackColor(), 0x00FF00u);
    EXPECT_EQ(SendAppMessage(window.dialog, WM_LOAD_BUTTON_STATE, 0), 0);
    EXPECT_EQ(load->GetBackColor(), 0xFFC0C0u);
    // A value other than 0 and 1 is answered with 0 as well.
    EXPECT_EQ(SendAppMessage(window.dialog, WM_LOAD_BUTTON_STATE, 2), 0);
    EXPECT_EQ(SendAppMessage(window.dialog, WM_TEMPLATE_REFRESH), 1);

    // The Settings page's Channel button: the padlock without an
    // administrator, its own picture with one.
    auto* channel =
        dynamic_cast<CFormsButton*>(window->GetPage(4)->FindWindow(CMainDlg::IDC_SETUP_CHANNEL));
    ASSERT_NE(channel, nullptr);
    const wxBitmap own = channel->GetPicture();
    // If the button began with the padlock, the two picture checks below could not tell the states
    // apart.
    ASSERT_FALSE(own.IsSameAs(CResBitmaps::Load(IDB_PADLOCK)));
    theApp.SetAdminLoggedIn(false);
    window->GetTabs()->SetCurSel(4);
    window->SelectPage(4);
    // IsSameAs compares the shared data of the bitmaps and not their pixels. The check therefore
    // relies on Load handing out the same data on each call.
    EXPECT_TRUE(channel->GetPicture().IsSameAs(CResBitmaps::Load(IDB_PADLOCK)));
    // Locked is not disabled: the button can still be pressed without an administrator.
    EXPECT_TRUE(channel->IsEnabled());
    theApp.SetAdminLoggedIn(true);
    // Selected again because the login has changed since the page was last shown; the picture is
    // checked after that.
    window->SelectPage(4);
    EXPECT_TRUE(channel->GetPicture().IsSameAs(own));
    theApp.SetAdminLoggedIn(false);

    // The class part follows the session.
    g_quizSession.m_activeStudents = 12;
    g_quizSession.m_className = "7B";
    auto* classButton =
        dynamic_cast<CFormsButton*>(window->GetPage(0)->FindWindow(CMainDlg::IDC_CLASS_BUTTON));
    ASSERT_NE(classButton, nullptr);
    // Only the host part is passed in. The window adds the class from the session: 12 students and
    // "7B" give " Class: 7B" and a green class button.
    window->SetHostTitle("Velm MT620(Connected)");
    EXPECT_EQ(window->GetTitle(), "Velm MT620(Connected) Class: 7B");
    EXPECT_EQ(classButton->GetBackColor(), 0x00FF00u);
    g_quizSession.m_activeStudents = 0;
    // The Window constructor resets the student count but not the class name, so the name is
    // cleared here for the tests that follow.
    g_quizSession.m_className.clear();
}

// Covers the whole way from the port watch through the probe to the title, in both directions. No
// class is active, so each title ends in "Class: " with no name behind it.
TEST(MainDlg, TitleFollowsTheSimulatedHost)
{
    testing_support::ScriptedUi::Guard ui;
    testing_support::SlowHostAnswers slow;
    CSerialPort port;
    // Set before the window is made, and the port is declared outside the block, so it is there
    // for as long as the window is.
    theApp.m_pHostPort = &port;
    theApp.m_hostType = HOST_MT620_NONE;
    CMainDlg::Startup startup = Quiet();
    startup.watchPorts = true;
    {
        Window window(startup);
        // The start-up search is off, so the title that goes with the host code is set by hand.
        window->SetHostTitle("Velm MT620 (No Host)");
        // Held by pointer so that it can be destroyed in mid-test, which is how the host is pulled
        // out.
        auto sim = std::make_unique<CHostSimulator>(CHostSimulator::MT620);
        ASSERT_TRUE(sim->Open());
        ASSERT_TRUE(sim->Register(3));
        sim->Start();
        EXPECT_TRUE(
            WaitFor([&] { return window->GetTitle() == "Velm MT620(Connected) Class: "; }, 10000))
            << window->GetTitle();
        EXPECT_EQ(theApp.m_hostType, HOST_MT620);
        EXPECT_EQ(port.GetPortNumber(), 3);

        sim.reset(); // pulled out
        EXPECT_TRUE(
            WaitFor([&] { return window->GetTitle() == "Velm MT620 (No Host) Class: "; }, 10000))
            << window->GetTitle();
        EXPECT_EQ(theApp.m_hostType, HOST_MT620_NONE);
        // No activity is running, so the removal must pass without a message.
        EXPECT_TRUE(ui->shown.empty());
    }
    theApp.m_pHostPort = nullptr;
}

// One model found settles the title without asking. None or several bring up "Select A System"
// once, and the script cancels it.
TEST(MainDlg, StartupSearchSetsTheTitleOrAsksForTheSystem)
{
    struct Case
    {
        int searchResult;
        const char* title; // null: "Select A System" decides
        int hostType;      // the code after start-up (-1: left to the search)
    };
    const Case cases[] = {
        {HOST_MT310, "Velm MT310(Connected)", -1},      {HOST_MT620, "Velm MT620(Connected)", -1},
        {HOST_MI150, "Velm MI150(Connected)", -1},      {HOST_SEARCH_NONE, nullptr, -1},
        {HOST_SEARCH_MULTIPLE, nullptr, HOST_MULTIPLE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.searchResult);
        testing_support::ScriptedUi::Guard ui;
        int modals = 0;
        ui->onModal = [&](wxDialog&)
        {
            ++modals;
            return wxID_CANCEL;
        };
        SearchResultPort port;
        // The port returns just this number and stores no host code, which is why the single-model
        // rows leave the code unchecked.
        port.result = c.searchResult;
        theApp.m_pHostPort = &port;
        theApp.m_hostType = 0;
        CMainDlg::Startup startup = Quiet();
        startup.searchHost = true;
        {
            Window window(startup);
            if (c.title)
            {
                // No class has been chosen yet: the model's title alone.
                EXPECT_EQ(window->GetTitle().ToStdString(), c.title);
                EXPECT_EQ(modals, 0);
            }
            else
                EXPECT_EQ(modals, 1);
            if (c.hostType >= 0)
                EXPECT_EQ(theApp.m_hostType, c.hostType);
        }
        theApp.m_pHostPort = nullptr;
    }
    theApp.m_hostType = 0;
}

// The start-up search finds nothing, so OnInitDialog opens "Select A System" and waits inside it.
// The host is plugged in during that wait, and the arrival must both take it over and close the
// dialog.
TEST(MainDlg, ReceiverPluggedInWhileSelectASystemIsUpIsTaken)
{
    testing_support::ScriptedUi::Guard ui;
    testing_support::SlowHostAnswers slow;
    SearchResultPort port; // nothing found at start-up
    theApp.m_pHostPort = &port;
    theApp.m_hostType = 0;
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
    CMainDlg::Startup startup = Quiet();
    startup.searchHost = true;
    startup.watchPorts = true;
    auto* dialog = new CMainDlg(nullptr, startup);

    bool selectClosed = false;
    std::unique_ptr<CHostSimulator> sim;
    // Runs in place of the dialog's own modal loop, while OnInitDialog is still on the stack. It
    // sets the program state by hand so that the arrival is handled as one during "Select A
    // System".
    ui->onModal = [&](wxDialog& select)
    {
        g_quizSession.m_programState = CQuizSession::STATE_SELECT_SYSTEM;
        select.Bind(wxEVT_CLOSE_WINDOW,
                    [&](wxCloseEvent& event)
                    {
                        selectClosed = true;
                        // Lets the normal closing go on; the handler is there just to notice it.
                        event.Skip();
                    });
        // Created only now, after the start-up search, so the port watch is what has to find it.
        sim = std::make_unique<CHostSimulator>(CHostSimulator::MT620);
        EXPECT_TRUE(sim->Open());
        EXPECT_TRUE(sim->Register(3));
        sim->Start();
        // Handles events from inside the callback; without that, the arrival could not be
        // delivered while OnInitDialog waits.
        EXPECT_TRUE(WaitFor([&] { return selectClosed; }, 10000));
        // The dialog reports Cancel, as for a closed window. The checks below show that this does
        // not undo the host just taken.
        return wxID_CANCEL;
    };
    dialog->OnInitDialog();
    EXPECT_TRUE(selectClosed);
    EXPECT_EQ(theApp.m_hostType, HOST_MT620);
    EXPECT_EQ(port.GetPortNumber(), 3);
    // The dialog in front owned the title's class part.
    EXPECT_EQ(dialog->GetTitle(), "Velm MT620(Connected)");

    dialog->Destroy();
    wxTheApp->ProcessIdle();
    // The simulator goes after the window, so its removal is not handled by a window being torn
    // down.
    sim.reset();
    theApp.m_pHostPort = nullptr;
    theApp.m_hostType = 0;
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
}

// Runs the real search against the simulator and checks the window, the number of probes and the
// activity panel together. The last row has no host and goes through "Select A System" instead.
TEST(MainDlg, StartupFindsTheSimulatedHostOnceAndThePanelFollows)
{
    testing_support::SlowHostAnswers slow;
    using Model = CHostSimulator::Model;
    struct Case
    {
        const char* what;
        bool host;
        Model model;
        int hostType;
        const char* title;
        // The list depends on the model: 9 entries for the MT620 and 10 for the others, also when
        // the model was picked without a host.
        size_t modes; // entries of the panel's Individual list
    };
    // Without a host the user picks "Bunto MT310" in "Select A System".
    const Case cases[] = {
        {"MT620", true, CHostSimulator::MT620, HOST_MT620, "Velm MT620(Connected)", 9},
        {"MT310", true, CHostSimulator::MT310, HOST_MT310, "Velm MT310(Connected)", 10},
        {"MI150", true, CHostSimulator::MI150, HOST_MI150, "Velm MI150(Connected)", 10},
        {"no host", false, CHostSimulator::MT620, HOST_MT310_NONE, "Velm MT310 (No Host)", 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        testing_support::ScriptedUi::Guard ui;
        int selects = 0;
        ui->onModal = [&](wxDialog& dialog)
        {
            auto* select = dynamic_cast<CSelectSystemDlg*>(&dialog);
            EXPECT_NE(select, nullptr);
            // ASSERT_NE cannot be used in a function that returns a value, so the check is
            // followed by a plain return.
            if (!select)
                return wxID_CANCEL;
            ++selects;
            select->GetModelList()->SetSelection(1);
            // The scripted dialog handles no button press, so accepting is done by hand. Returning
            // OK alone would not pass on the chosen model.
            select->OnAccept();
            return wxID_OK;
        };
        std::string heard; // every byte the host was sent
        // The simulator's log function and the test both use the text, so each takes this lock
        // first. Both objects are declared before the simulator and so outlive it.
        std::mutex lock;
        std::unique_ptr<CHostSimulator> sim;
        if (c.host)
        {
            sim = std::make_unique<CHostSimulator>(c.model);
            sim->SetLog(
                [&](const std::string& line)
                {
                    std::lock_guard<std::mutex> guard(lock);
                    // True for lines that start with "host <". Its 6 characters are cut off, so
                    // "host < F0 00" adds " F0 00", with the leading space that the count below
                    // looks for.
                    if (line.rfind("host <", 0) == 0)
                        heard += line.substr(6);
                });
            ASSERT_TRUE(sim->Open());
            ASSERT_TRUE(sim->Register(3));
            sim->Start();
        }
        CSerialPort port;
        theApp.m_pHostPort = &port;
        theApp.m_hostType = 0;
        CMainDlg::Startup startup = Quiet();
        startup.searchHost = true;
        {
            Window window(startup);
            // Give anything queued at start-up its turn.
            WaitFor([] { return false; }, 300);
            EXPECT_EQ(window->GetTitle().ToStdString(), c.title);
            EXPECT_EQ(theApp.m_hostType, c.hostType);
            // The dialog may come up just where no host was found, and then once.
            EXPECT_EQ(selects, c.host ? 0 : 1);
            if (c.host)
            {
                std::lock_guard<std::mutex> guard(lock);
                // One search: one framed probe on the host's port.
                size_t probes = 0;
                // Counts the frame in the joined text, so one split over two log lines is still
                // found. A second probe at start-up would make the count 2.
                for (size_t at = heard.find(" F0 00 00 00 F0"); at != std::string::npos;
                     at = heard.find(" F0 00 00 00 F0", at + 1))
                    ++probes;
                EXPECT_EQ(probes, 1u) << heard;
                EXPECT_EQ(port.GetPortNumber(), 3);
            }
            auto* panel = dynamic_cast<CActivityPanelDlg*>(window->GetPage(0));
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->GetModeList()->GetCount(), c.modes);
            // On the page as laid out, the longest mode texts ("Gaming --->
            // Multiple Mode") show whole and Start stays on the page.
            wxChoice* modes = panel->GetModeList();
            // The best size is cached. Dropping it makes the next line measure the entries the
            // list holds now.
            modes->InvalidateBestSize();
            EXPECT_GE(modes->GetSize().x, modes->GetBestSize().x);
            EXPECT_LE(panel->GetButton(CActivityPanelDlg::IDC_START)->GetRect().GetRight(),
                      panel->GetClientSize().x);
            EXPECT_TRUE(panel->GetButton(CActivityPanelDlg::IDC_START)->GetPicture().IsOk());
            // No class has been chosen, so the button must still have the dialog's own background
            // colour.
            EXPECT_EQ(panel->GetButton(CActivityPanelDlg::IDC_CLASS)->GetBackColor(),
                      kDialogBackColor);
        }
        theApp.m_pHostPort = nullptr;
        // Destroyed while the log text and its lock still exist, since its log function uses both.
        sim.reset();
        CComPortMap::Unregister(3);
    }
    theApp.m_hostType = 0;
}
