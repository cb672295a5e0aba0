/*
 * Tests the setup page's rules without any window. CSystemSetupRules maps a host type to a label
 * with a host code, and a button id plus that code to the tool it opens; the tables below walk
 * this chain and check the buttons against the add-in's own command table. The last two tests
 * cover the admin gate and the busy mark, both on a local CQuizSession so that they don't touch
 * the global one.
 */
#include "app/CAddinCommandTable.h"
#include "app/CQuizSession.h"
#include "ui/CSystemSetupRules.h"

#include <gtest/gtest.h>

#include <string>

TEST(SystemSetupRules, HostModelDecidesCaptionAndTool)
{
    struct Case
    {
        int hostType;
        const char* caption; // null: the button is left as it was
        const char* toolTip;
        // The code shared by a family, not the host type itself: types 7 and 8 both give 7.
        int hostCode;
        SetupTool tool;
    };
    const Case cases[] = {
        {1, "Remote ID", "Remote ID setup", 1, SetupTool::SetRemoteId}, // MT310
        {5, "Remote ID", "Remote ID setup", 1, SetupTool::SetRemoteId}, // MT310 family
        {2, "Channel", "Channel Setup", 2, SetupTool::SetChannel},      // MT620
        {6, "Channel", "Channel Setup", 2, SetupTool::SetChannel},      // MT620 family
        {7, "Remote ID", "Remote ID setup", 7, SetupTool::SetRemoteId}, // MI150
        {8, "Remote ID", "Remote ID setup", 7, SetupTool::SetRemoteId}, // MI150 family
        {0, nullptr, nullptr, 0, SetupTool::None},                      // no host at all
        {3, nullptr, nullptr, 0, SetupTool::None},                      // none chosen yet
        {4, nullptr, nullptr, 0, SetupTool::None},                      // several found
        {9, nullptr, nullptr, 0, SetupTool::None},                      // unknown code
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("host type " + std::to_string(c.hostType));
        const auto* label = CSystemSetupRules::LabelForHost(c.hostType);
        if (!c.caption)
        {
            EXPECT_EQ(label, nullptr);
            // There is no label to take a host code from, so the tool can't be looked up for these
            // rows.
            continue;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->caption, c.caption);
        EXPECT_STREQ(label->toolTip, c.toolTip);
        EXPECT_EQ(label->hostCode, c.hostCode);
        // The lookup takes the label's code, not the raw type. For type 5 the label holds code 1,
        // and the channel button with code 1 gives SetRemoteId.
        EXPECT_EQ(CSystemSetupRules::ToolFor(IDC_SETUP_CHANNEL, label->hostCode), c.tool);
    }
    // Before any model is known the button opens the channel setting.
    EXPECT_EQ(CSystemSetupRules::ToolFor(IDC_SETUP_CHANNEL, CSystemSetupRules::kInitialHostCode),
              SetupTool::SetChannel);
    // A host code the labels never produce opens nothing.
    EXPECT_EQ(CSystemSetupRules::ToolFor(IDC_SETUP_CHANNEL, 3), SetupTool::None);
}

TEST(SystemSetupRules, ButtonsMatchTheAddinCommands)
{
    struct Case
    {
        int id;
        int addinCode;
        bool adminOnly;
        SetupTool tool; // with an MT620 host
    };
    const Case cases[] = {
        {IDC_SETUP_AUDIO, PPA_SETUP_AUDIO, false, SetupTool::AudioSettings},
        {IDC_SETUP_CHANNEL, PPA_SETUP_CHANNEL, true, SetupTool::SetChannel},
        {IDC_SETUP_HARDWARE, PPA_SETUP_HARDWARE, false, SetupTool::HardwareTest},
        {IDC_SETUP_DATABASE, PPA_SETUP_DATABASE, true, SetupTool::DataManagement},
        {IDC_SETUP_LOGIN_SET, PPA_SETUP_LOGIN, false, SetupTool::ChangePassword},
        {IDC_SETUP_SYSTEM_INFO, PPA_SETUP_SYSTEM_INFO, false, SetupTool::SystemInfo},
    };
    // Keeps the table complete: a button added to the rules without a case here fails at once.
    ASSERT_EQ(CSystemSetupRules::Buttons().size(), std::size(cases));
    for (const Case& c : cases)
    {
        SCOPED_TRACE("button " + std::to_string(c.id));
        const auto* button = CSystemSetupRules::FindByAddinCode(c.addinCode);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->id, c.id);
        EXPECT_EQ(button->adminOnly, c.adminOnly);
        // Host code 2 matters for the channel button, which would open SetRemoteId with code 1.
        EXPECT_EQ(CSystemSetupRules::ToolFor(c.id, 2), c.tool);
        // The add-in refuses the same buttons without an administrator.
        const auto* entry = CAddinCommandTable::Find(c.addinCode);
        ASSERT_NE(entry, nullptr);
        // Both tables hold their own adminOnly flag and have to agree, or a button could be open
        // to the add-in but locked on the page.
        EXPECT_EQ(entry->adminOnly, c.adminOnly);
    }
    EXPECT_EQ(CSystemSetupRules::FindByAddinCode(40), nullptr);
    EXPECT_EQ(CSystemSetupRules::FindByAddinCode(47), nullptr);
    EXPECT_EQ(CSystemSetupRules::FindButton(1000), nullptr);
}

TEST(SystemSetupRules, AdminGate)
{
    struct Case
    {
        const char* what;
        bool loggedIn;      // before the click
        bool loginSucceeds; // what the login dialog does
        bool loginShown;
        bool picturesBack;
        bool allowed;
    };
    const Case cases[] = {
        {"already logged in", true, false, false, false, true},
        {"login cancelled", false, false, true, false, false},
        {"logs in", false, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQuizSession session;
        bool loggedIn = c.loggedIn;
        bool loginShown = false;
        bool picturesBack = false;
        int busyDuringLogin = -1;
        // The gate asks for the login state through a callable because the answer can change on
        // the way. In the third case it starts as false, the login sets loggedIn to true, and the
        // gate then puts the pictures back and allows the click. When already logged in, it skips
        // both the login and the pictures.
        bool allowed = CSystemSetupRules::PassAdminGate([&] { return loggedIn; },
                                                        [&]
                                                        {
                                                            loginShown = true;
                                                            busyDuringLogin = session.m_busy;
                                                            loggedIn = c.loginSucceeds;
                                                        },
                                                        [&] { picturesBack = true; }, session);
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(loginShown, c.loginShown);
        EXPECT_EQ(picturesBack, c.picturesBack);
        if (c.loginShown)
            EXPECT_EQ(busyDuringLogin, 1) << "add-in commands refused while the login is open";
        EXPECT_EQ(session.m_busy, 0);
    }
}

TEST(SystemSetupRules, BusyScopeRestoresTheEarlierMark)
{
    CQuizSession session;
    session.m_busy = 1; // set by the add-in gate that pressed the button
    {
        // The scope sets the mark to 1 and on leaving puts back what it found: 1 stays 1 here,
        // while 0 goes to 1 and back to 0 below. Clearing it instead would end the add-in's busy
        // state too early.
        CSystemSetupRules::BusyScope busy(session);
        EXPECT_EQ(session.m_busy, 1);
    }
    EXPECT_EQ(session.m_busy, 1);
    session.m_busy = 0;
    {
        CSystemSetupRules::BusyScope busy(session);
        EXPECT_EQ(session.m_busy, 1);
    }
    EXPECT_EQ(session.m_busy, 0);
}
