/*
 * Tests the system setup page with its two exits replaced: RecordingSetupBar overrides the login
 * and the opening of tools, so a click runs through the page's own button and admin handling and
 * ends in a list the test can read. Tests set the host type and login in the global theApp, build
 * the page with MakePage, click or send a message, then compare the recorded tools and login
 * count. The fixture resets these globals, since they outlive the page.
 */
#include "app/CAddinCommandTable.h"
#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "tests/ui/FrameTest.h"
#include "ui/CFormsButton.h"
#include "ui/CSystemSetupBar.h"

#include <gtest/gtest.h>
#include <wx/statbmp.h>

#include <vector>

namespace
{

// Records what the page would open instead of opening it; its login logs the
// administrator in or not, as the test says.
class RecordingSetupBar : public CSystemSetupBar
{
public:
    using CSystemSetupBar::CSystemSetupBar;

    struct Opened
    {
        SetupTool tool;
        int busy; // the session's mark while the tool was open
        bool addinRefused;
    };

    bool loginSucceeds = false;
    int loginsShown = 0;
    std::vector<Opened> opened;

protected:
    void ShowLogin() override
    {
        ++loginsShown;
        // The page has to mark the session busy before it asks for the login, so that add-in
        // commands are refused while the dialog is up.
        EXPECT_EQ(g_quizSession.m_busy, 1);
        theApp.SetAdminLoggedIn(loginSucceeds);
    }

    void OpenTool(SetupTool tool) override
    {
        // The add-in command is tried from inside the call, because the busy mark holds only while
        // the tool is open. HandleCommand returning false counts as refused.
        opened.push_back({tool, g_quizSession.m_busy, !TryAddinCommand()});
    }

private:
    // An add-in command arriving while the tool is open.
    static bool TryAddinCommand()
    {
        // The target accepts everything and reports an administrator as logged in, so a refusal
        // can't come from a missing login or from a button turned down.
        struct Target : CAddinCommandTarget
        {
            void ShowTab(int) override {}
            void ShowAbout() override {}
            void ToggleMinimize() override {}
            bool PressPageButton(int) override { return true; }
            bool SelectParticipation(int) override { return true; }
            bool SelectActivityMode(int) override { return true; }
            bool IsAdminLoggedIn() const override { return true; }
        } target;
        return CAddinCommandTable::HandleCommand(PPA_SETUP_AUDIO, g_quizSession, target);
    }
};

class SystemSetupBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        theApp.m_hostType = 2;
        theApp.SetAdminLoggedIn(false);
        g_quizSession.m_busy = 0;
    }
    void TearDown() override
    {
        theApp.m_hostType = 0;
        theApp.SetAdminLoggedIn(false);
        FrameTest::TearDown();
    }

    // The page in a window as wide as the main window's client area.
    RecordingSetupBar* MakePage()
    {
        auto* page = new RecordingSetupBar(m_frame);
        // The width is given in dialog units, which follow the page's font, so the window grows
        // with the captions. Layout has to follow before a test measures a button.
        m_frame->SetClientSize(page->ConvertDialogToPixels(wxSize(357, 54)).x,
                               page->GetBestSize().y);
        m_frame->Layout();
        return page;
    }

    static std::vector<SetupTool> Tools(const RecordingSetupBar& page)
    {
        std::vector<SetupTool> tools;
        for (const auto& opened : page.opened)
            tools.push_back(opened.tool);
        return tools;
    }
};

} // namespace

TEST_F(SystemSetupBarTest, BuildsSixButtonsWithTheirTips)
{
    auto* page = MakePage();
    EXPECT_EQ(page->GetId(), CSystemSetupBar::IDD);

    struct Case
    {
        int id;
        const char* caption;
        const char* toolTip;
    };
    const Case cases[] = {
        {IDC_SETUP_AUDIO, "Audio", "Audio Setup"},
        {IDC_SETUP_CHANNEL, "Channel", "Channel Setup"},
        {IDC_SETUP_HARDWARE, "Hardware", "Hardware Test"},
        {IDC_SETUP_DATABASE, "Database", "Data Management"},
        {IDC_SETUP_LOGIN_SET, "Login Set", "Login Setup"},
        {IDC_SETUP_SYSTEM_INFO, "System Info", "System Information"},
    };
    // Starts below zero so that a first button at x = 0 still counts as further right.
    int lastX = -1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caption);
        CFormsButton* button = page->GetButton(c.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetCaption(), c.caption);
        EXPECT_EQ(button->GetToolTipText(), c.toolTip);
        EXPECT_TRUE(button->GetPicture().IsOk());
        EXPECT_TRUE(button->IsShown());
        EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << "caption not clipped";
        EXPECT_GE(button->GetSize().y, button->GetBestSize().y);
        EXPECT_GT(button->GetPosition().x, lastX) << "buttons in bar order";
        lastX = button->GetPosition().x;
    }
    EXPECT_EQ(page->GetChannelButton(), page->GetButton(IDC_SETUP_CHANNEL));
    EXPECT_EQ(page->GetDatabaseButton(), page->GetButton(IDC_SETUP_DATABASE));

    bool hasPicture = false;
    for (wxWindow* child : page->GetChildren())
        hasPicture = hasPicture || dynamic_cast<wxStaticBitmap*>(child) != nullptr;
    EXPECT_TRUE(hasPicture);
}

TEST_F(SystemSetupBarTest, HostSwitchRelabelsAndRedirectsTheChannelButton)
{
    // Logged in from the start, so the channel clicks below pass the gate directly and the login
    // count stays 0.
    theApp.SetAdminLoggedIn(true);
    auto* page = MakePage();
    EXPECT_EQ(page->GetChannelButton()->GetCaption(), "Channel");
    page->GetChannelButton()->Click();

    theApp.m_hostType = 1;
    // The new type is stored before the message goes out, because the page reads it from theApp
    // while handling the change.
    SendAppMessage(page, WM_HOST_CHANGED);
    EXPECT_EQ(page->GetChannelButton()->GetCaption(), "Remote ID");
    EXPECT_EQ(page->GetChannelButton()->GetToolTipText(), "Remote ID setup");
    EXPECT_GE(page->GetChannelButton()->GetSize().x, page->GetChannelButton()->GetBestSize().x);
    page->GetChannelButton()->Click();

    // Several hosts found: the button stays as the MT310 left it.
    theApp.m_hostType = 4;
    SendAppMessage(page, WM_HOST_CHANGED);
    EXPECT_EQ(page->GetChannelButton()->GetCaption(), "Remote ID");
    EXPECT_EQ(page->GetHostCode(), 1);

    EXPECT_EQ(Tools(*page),
              (std::vector<SetupTool>{SetupTool::SetChannel, SetupTool::SetRemoteId}));
    EXPECT_EQ(page->loginsShown, 0);
}

TEST_F(SystemSetupBarTest, NoHostChosenAtStartOpensTheChannelSetting)
{
    // Type 3 has no label, so the page keeps the host code it starts with, which leads to
    // SetChannel.
    theApp.m_hostType = 3;
    theApp.SetAdminLoggedIn(true);
    auto* page = MakePage();
    EXPECT_EQ(page->GetChannelButton()->GetCaption(), "Channel");
    page->GetChannelButton()->Click();
    EXPECT_EQ(Tools(*page), std::vector<SetupTool>{SetupTool::SetChannel});
}

TEST_F(SystemSetupBarTest, LockedButtonsDoNothingWhenTheLoginIsCancelled)
{
    auto* page = MakePage();
    EXPECT_FALSE(page->IsAdminLoggedIn());
    // loginSucceeds is false here, so each of the two clicks shows the login once and stops before
    // OpenTool.
    page->GetChannelButton()->Click();
    page->GetDatabaseButton()->Click();
    EXPECT_EQ(page->loginsShown, 2);
    EXPECT_TRUE(page->opened.empty());
    // The mark must be cleared after a cancelled login too, or add-in commands would stay refused.
    EXPECT_EQ(g_quizSession.m_busy, 0);

    // The ungated buttons need nobody logged in.
    page->GetButton(IDC_SETUP_AUDIO)->Click();
    page->GetButton(IDC_SETUP_HARDWARE)->Click();
    page->GetButton(IDC_SETUP_LOGIN_SET)->Click();
    page->GetButton(IDC_SETUP_SYSTEM_INFO)->Click();
    EXPECT_EQ(page->loginsShown, 2);
    EXPECT_EQ(Tools(*page),
              (std::vector<SetupTool>{SetupTool::AudioSettings, SetupTool::HardwareTest,
                                      SetupTool::ChangePassword, SetupTool::SystemInfo}));
}

TEST_F(SystemSetupBarTest, LoginFromALockedButtonOpensItsToolAndDropsThePadlock)
{
    auto* page = MakePage();
    // The copy shares its data with the button's picture. IsSameAs compares that shared data, not
    // the pixels, so the later check proves the very same bitmap came back.
    const wxBitmap ownPicture = page->GetDatabaseButton()->GetPicture();
    wxBitmap padlock(26, 26, 24);
    page->GetChannelButton()->SetPicture(padlock);
    // Both gated buttons get the padlock though only one is clicked first, to show that one login
    // restores the pictures of both.
    page->GetDatabaseButton()->SetPicture(padlock);

    page->loginSucceeds = true;
    page->GetDatabaseButton()->Click();
    EXPECT_EQ(page->loginsShown, 1);
    EXPECT_TRUE(page->IsAdminLoggedIn());
    EXPECT_EQ(Tools(*page), std::vector<SetupTool>{SetupTool::DataManagement});
    EXPECT_TRUE(page->GetDatabaseButton()->GetPicture().IsSameAs(ownPicture));
    EXPECT_FALSE(page->GetChannelButton()->GetPicture().IsSameAs(padlock));

    // Logged in now: no second login.
    page->GetChannelButton()->Click();
    EXPECT_EQ(page->loginsShown, 1);
    EXPECT_EQ(page->opened.size(), 2u);
}

TEST_F(SystemSetupBarTest, AddinIsRefusedWhileAToolIsOpen)
{
    theApp.SetAdminLoggedIn(true);
    auto* page = MakePage();
    // Walks the add-in codes in their own order, where system information comes before the login
    // setup; in the bar it is the other way round. The loop relies on the six codes being
    // consecutive.
    for (int code = PPA_SETUP_AUDIO; code <= PPA_SETUP_LOGIN; ++code)
        EXPECT_TRUE(page->PressAddinButton(code)) << code;
    // The codes next to either end of the range belong to no button and must open nothing, which
    // the list below confirms.
    EXPECT_FALSE(page->PressAddinButton(PPA_SETUP_AUDIO - 1));
    EXPECT_FALSE(page->PressAddinButton(PPA_SETUP_LOGIN + 1));

    EXPECT_EQ(Tools(*page),
              (std::vector<SetupTool>{SetupTool::AudioSettings, SetupTool::SetChannel,
                                      SetupTool::HardwareTest, SetupTool::DataManagement,
                                      SetupTool::SystemInfo, SetupTool::ChangePassword}));
    for (const auto& opened : page->opened)
    {
        EXPECT_EQ(opened.busy, 1);
        EXPECT_TRUE(opened.addinRefused);
    }
    EXPECT_EQ(g_quizSession.m_busy, 0);
}

TEST_F(SystemSetupBarTest, EscStopsAtThePage)
{
    auto* page = MakePage();
    // The page swallows Escape while Return travels on to the frame, so only Return is left in the
    // list.
    EXPECT_EQ(KeysReachingFrame(page, {WXK_ESCAPE, WXK_RETURN}), std::vector<int>{WXK_RETURN});
}
