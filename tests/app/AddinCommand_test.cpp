/*
 * Checks how add-in command codes become calls on the main window and when they are dropped. A
 * recording target stands in for the window and notes each action along with the session's busy
 * mark at that moment. The tests go from the table itself through the gate and put-off commands to
 * codes sent over a real socket. They share the global g_quizSession, so each sets the busy and
 * running marks it depends on and leaves them at 0.
 */
#include "app/CAddinChannel.h"
#include "app/CAddinCommandTable.h"
#include "app/CQuizSession.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Records what the add-in asked of the main window, and what the session's
// busy mark was while it ran.
class RecordingTarget : public CAddinCommandTarget
{
public:
    void ShowTab(int tab) override { Note("tab " + std::to_string(tab)); }
    void ShowAbout() override { Note("about"); }
    void ToggleMinimize() override { Note("minimize"); }
    bool PressPageButton(int code) override
    {
        // Answers as a window whose page does not exist: the press is refused and nothing is
        // noted.
        if (!pagesPresent)
            return false;
        Note("button " + std::to_string(code));
        return true;
    }
    bool SelectParticipation(int item) override
    {
        Note("participation " + std::to_string(item));
        return true;
    }
    bool SelectActivityMode(int item) override
    {
        // The mode list of the panel holds 11 items.
        if (item < 0 || item > 10)
            return false;
        Note("mode " + std::to_string(item));
        return true;
    }
    bool IsAdminLoggedIn() const override { return admin; }

    void Note(const std::string& what)
    {
        // Both lists grow together, so entry i of one belongs to entry i of the other.
        done.push_back(what);
        busyWhileRunning.push_back(g_quizSession.m_busy);
    }

    bool admin = false;
    bool pagesPresent = true;
    std::vector<std::string> done;
    std::vector<int> busyWhileRunning;
};

// One closed state of the gate, as values for the session's two marks.
struct Gate
{
    int busy;
    int activityRunning;
};

} // namespace

TEST(AddinCommand, TableActions)
{
    // An empty `done` means that the code must reach no action at all.
    struct Case
    {
        int code;
        bool admin;
        std::vector<std::string> done;
    };
    // Participation items count from code 101 and modes from 201, so 205 selects mode 4. The codes
    // 103, 200 and 212 lie just outside those ranges.
    const Case cases[] = {
        {0, false, {"tab 0"}},
        {3, false, {"tab 3"}},
        {4, false, {"tab 4"}},
        {5, false, {"about"}},
        {6, false, {"minimize"}},
        {11, false, {"button 11"}},
        {14, false, {"button 14"}},
        {29, false, {"button 29"}},
        {36, false, {"button 36"}},
        {55, false, {"button 55"}},
        // Administrator commands do nothing without one, and ask for no login.
        {42, false, {}},
        {44, false, {}},
        {51, false, {}},
        {52, false, {}},
        {53, false, {}},
        {42, true, {"button 42"}},
        {53, true, {"button 53"}},
        {41, false, {"button 41"}},
        {101, false, {"participation 0"}},
        {102, false, {"participation 1"}},
        {201, false, {"mode 0"}},
        {205, false, {"mode 4"}},
        {211, false, {"mode 10"}},
        // Codes outside the table.
        {7, false, {}},
        {13, false, {}},
        {27, false, {}},
        {30, false, {}},
        {37, false, {}},
        {56, false, {}},
        {103, false, {}},
        {200, false, {}},
        {212, false, {}},
        {-1, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        g_quizSession.m_busy = 0;
        g_quizSession.m_activityRunning = 0;
        RecordingTarget target;
        target.admin = c.admin;
        // True means that the gate let the code through, not that something ran: unknown codes and
        // refused administrator commands return it too.
        EXPECT_TRUE(CAddinCommandTable::HandleCommand(c.code, g_quizSession, target));
        EXPECT_EQ(target.done, c.done);
        // The mark must be set during the action and cleared afterwards. For a code without an
        // action this loop has nothing to check.
        for (int busy : target.busyWhileRunning)
            EXPECT_EQ(busy, 1);
        EXPECT_EQ(g_quizSession.m_busy, 0);
    }
}

TEST(AddinCommand, TableIsOrderedAndNamesItsHandlers)
{
    const auto& entries = CAddinCommandTable::Entries();
    ASSERT_FALSE(entries.empty());
    // Strictly rising codes also rule out duplicates.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].code, entries[i].code);
    for (const auto& entry : entries)
    {
        SCOPED_TRACE(entry.name);
        // Addresses are compared, so Find has to return the table's own entry and not merely an
        // equal one.
        EXPECT_EQ(CAddinCommandTable::Find(entry.code), &entry);
        if (entry.kind == CAddinCommandTable::KIND_PAGE_BUTTON)
            EXPECT_NE(std::string(entry.handler), "");
    }
    EXPECT_STREQ(CAddinCommandTable::Find(PPA_REPORTS_XML_IMPORT)->handler,
                 "CDataToolsBar::OnClickXmlImport");
}

TEST(AddinCommand, PageNotBuiltYetDoesNothing)
{
    g_quizSession.m_busy = 0;
    g_quizSession.m_activityRunning = 0;
    RecordingTarget target;
    target.pagesPresent = false;
    // The command passes the gate although the page refuses the press, and the busy mark must
    // still be released.
    EXPECT_TRUE(CAddinCommandTable::HandleCommand(PPA_EDITOR_OPEN, g_quizSession, target));
    EXPECT_TRUE(target.done.empty());
    EXPECT_EQ(g_quizSession.m_busy, 0);
}

TEST(AddinCommand, GateDropsWhileBusyOrRunning)
{
    const Gate gates[] = {{1, 0}, {0, 1}, {1, 1}};
    for (const Gate& gate : gates)
    {
        // Names the failing pair by its two digits, for example 01 for an activity running while
        // not busy.
        SCOPED_TRACE(testing::Message() << gate.busy << gate.activityRunning);
        g_quizSession.m_busy = gate.busy;
        g_quizSession.m_activityRunning = gate.activityRunning;
        RecordingTarget target;
        // Code 14 (Start) while an activity runs is the case that matters.
        EXPECT_FALSE(CAddinCommandTable::HandleCommand(PPA_QUIZ_START, g_quizSession, target));
        EXPECT_TRUE(target.done.empty());
        // A dropped command leaves the mark of whoever set it.
        EXPECT_EQ(g_quizSession.m_busy, gate.busy);
    }
    g_quizSession.m_busy = 0;
    g_quizSession.m_activityRunning = 0;
}

// Read on the channel's timer, a command runs only after that handler has
// returned. It holds the gate from the moment it is let through: commands
// read while it waits or while its window is open are dropped, never run
// after it.
TEST(AddinCommand, PutOffCommandHoldsTheGateUntilItHasRun)
{
    g_quizSession.m_busy = 0;
    g_quizSession.m_activityRunning = 0;
    RecordingTarget target;
    std::vector<std::function<void()>> later;
    // Takes the place of the timer's deferral: commands are only stored, and the test decides when
    // they run.
    const CAddinCommandTable::Runner putOff = [&](std::function<void()> command)
    { later.push_back(std::move(command)); };

    EXPECT_TRUE(CAddinCommandTable::HandleCommand(PPA_EDITOR_QUESTION_SETUP, g_quizSession, target,
                                                  putOff));
    EXPECT_TRUE(target.done.empty()) << "ran inside the handler that read it";
    EXPECT_EQ(g_quizSession.m_busy, 1);
    // The repeated command, another button and a tab change are all refused, so the gate does not
    // depend on the kind of command.
    for (int code : {PPA_EDITOR_QUESTION_SETUP, PPA_EDITOR_SHEET_SETUP, PPA_SHOW_REPORTS_TAB})
        EXPECT_FALSE(CAddinCommandTable::HandleCommand(code, g_quizSession, target, putOff))
            << code;
    // Still one stored command: the refused ones were not queued for later.
    ASSERT_EQ(later.size(), 1u);

    // Running the stored command performs the action with the mark still set, then releases it.
    later.front()();
    EXPECT_EQ(target.done, std::vector<std::string>{"button 28"});
    EXPECT_EQ(target.busyWhileRunning, std::vector<int>{1});
    EXPECT_EQ(g_quizSession.m_busy, 0);

    // The gate opens again once it has run.
    later.clear();
    EXPECT_TRUE(
        CAddinCommandTable::HandleCommand(PPA_SHOW_REPORTS_TAB, g_quizSession, target, putOff));
    ASSERT_EQ(later.size(), 1u);
    later.front()();
    EXPECT_EQ(target.done, (std::vector<std::string>{"button 28", "tab 3"}));
    EXPECT_EQ(g_quizSession.m_busy, 0);
}

TEST(AddinCommand, CodesArriveThroughTheSocket)
{
    testing_support::TempDir dir;
    const std::string path = (dir / "ppa.sock").string();
    CAddinChannel channel(path);
    ASSERT_TRUE(channel.Listen());
    g_quizSession.m_busy = 0;
    g_quizSession.m_activityRunning = 0;
    RecordingTarget target;
    // No runner is given here, so each command runs inside the handler, before its sender is
    // released.
    channel.SetCommandHandler([&](int code, CAddinChannel::AnswerPtr)
                              { CAddinCommandTable::HandleCommand(code, g_quizSession, target); });

    // The sender waits until the command has been handled.
    const std::vector<int> codes = {1, 42, 205, 13, 6, 102};
    // Sending needs a thread of its own: Send waits for the handling, which happens in
    // ProcessPending on this thread.
    std::thread sender(
        [&]
        {
            for (int code : codes)
                EXPECT_TRUE(CAddinChannel::Send(code, path, 5000));
        });
    int delivered = 0;
    // The number of rounds is bounded, so a lost code makes the test fail instead of hang.
    for (int round = 0; round < 200 && delivered < static_cast<int>(codes.size()); ++round)
        delivered += channel.ProcessPending(50);
    sender.join();
    EXPECT_EQ(delivered, static_cast<int>(codes.size()));
    // All six codes arrive but only four act: 42 needs an administrator and 13 is not in the
    // table. The order is that of sending.
    EXPECT_EQ(target.done,
              (std::vector<std::string>{"tab 1", "mode 4", "minimize", "participation 1"}));

    // While an activity runs, codes still arrive but change nothing.
    g_quizSession.m_activityRunning = 1;
    target.done.clear();
    // Send succeeds even though the gate drops the code, since delivery and execution are
    // separate.
    std::thread late([&] { EXPECT_TRUE(CAddinChannel::Send(14, path, 5000)); });
    int got = 0;
    for (int round = 0; round < 100 && got == 0; ++round)
        got += channel.ProcessPending(50);
    late.join();
    EXPECT_EQ(got, 1);
    EXPECT_TRUE(target.done.empty());
    // The session is global, so the running mark is cleared for the tests that follow.
    g_quizSession.m_activityRunning = 0;
    EXPECT_EQ(g_quizSession.m_busy, 0);
}
