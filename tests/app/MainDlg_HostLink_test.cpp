/*
 * Exercises the logic between host port, application state and window title without opening a
 * window. Pure decisions (titles, model switch, closing frame) run through tables first.
 * CHostSwitch is then driven over a scripted port, a fake port, or a CSerialPort talking to a
 * simulated host, and its effects are read from the returned outcome, the globals theApp and
 * g_quizSession, and the list of titles it set. Those globals outlive a test, so the tests that
 * drive CHostSwitch's switching and plugging call ResetState first. The last tests compare
 * successive polls of CPortWatch, where the first poll sets the baseline.
 */
#include "app/CHostSwitch.h"
#include "app/CMainTitle.h"
#include "app/CPortWatch.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CComPortMap.h"
#include "host/CFakeHostPort.h"
#include "host/CHostSearch.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/SlowHostAnswers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// A host port whose search finds what the test says, stored as a real
// search stores it.
class SearchingPort : public CFakeHostPort
{
public:
    // Storing the result matters as much as returning it: a switch takes the wanted model's port
    // number and baud rate from the records in theApp. With the return value alone, the MI150
    // switch below could not arrive at port 6 and 28800 baud.
    int SearchHost() override
    {
        ++searches;
        CHostSearch::StoreInApp(found);
        return found.result;
    }
    // A default-made value counts as "nothing found"; the last step of the switch test relies on
    // this and fills in just the host code.
    CHostSearchResult found;
    // Lets a test tell one search from none: a removal while idle must cost exactly one, a removal
    // during an activity must cost none.
    int searches = 0;
};

// Every title the window was given, in order.
struct Titles
{
    std::vector<std::string> set;
    // The returned function holds a pointer to this object, so a Titles must stay where it is and
    // outlive the CHostSwitch it is given to. The tests declare it before the switch, which
    // destroys it after the switch.
    std::function<void(const std::string&)> Setter()
    {
        return [this](const std::string& title) { set.push_back(title); };
    }
};

// Clears the stored port records along with the host code. A record left by an earlier test could
// otherwise supply a port number that the current search never found. The program state goes back
// to idle because arrivals and removals are handled differently during an activity.
void ResetState()
{
    theApp.m_hostType = 0;
    theApp.m_foundHosts = 0;
    theApp.m_mt310Port = {};
    theApp.m_mt620Port = {};
    theApp.m_mi150Port = {};
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
    g_quizSession.m_activeStudents = 0;
    g_quizSession.m_hostArrived = 0;
    g_quizSession.m_hostRemoved = 0;
}

} // namespace

// The class part is built from the title already shown, so the host part must survive unchanged.
// "Velm MT310 (No Host) Class: 7B" with class 8A keeps everything up to ")" and gets " Class: 8A"
// behind it.
TEST(MainDlgTitle, ClassPartFollowsTheLastParenthesis)
{
    struct Case
    {
        const char* title;
        // This count, not the name, decides whether a class is active: the third row passes the
        // name "7B" with 0 students and still expects an empty class part.
        int activeStudents;
        const char* className;
        // States 6, 7 and 11 hold the title back while no student is active. With 3 students,
        // state 6 no longer does, and the class is shown.
        int programState;
        // When false, the title and colour of the row are not compared, so the values there are
        // mere filler.
        bool apply;
        const char* expected;
        COLORREF color;
    };
    const Case cases[] = {
        // A class chosen on a connected MT620.
        {"Velm MT620(Connected)", 25, "7B", 0, true, "Velm MT620(Connected) Class: 7B", 0x00FF00},
        // After a model switch the class part is rebuilt behind the last ")".
        {"Velm MT310 (No Host) Class: 7B", 25, "8A", 10, true, "Velm MT310 (No Host) Class: 8A",
         0x00FF00},
        // No class: the part stays, without a name.
        {"Velm MT620(Connected) Class: 7B", 0, "7B", 0, true,
         "Velm MT620(Connected) Class: ", 0xFFC0C0},
        {"Velm Ravona(Searching...)", 0, "", 10, true,
         "Velm Ravona(Searching...) Class: ", 0xFFC0C0},
        // "Select A System", the login and the splash keep the title.
        {"Velm MT620(Connected)", 0, "", 6, false, "", 0xFFC0C0},
        {"Velm MT620(Connected)", 0, "", 7, false, "", 0xFFC0C0},
        {"Velm MT620(Connected)", 0, "", 11, false, "", 0xFFC0C0},
        // ...but not when a class is active.
        {"Velm MT620(Connected)", 3, "9C", 6, true, "Velm MT620(Connected) Class: 9C", 0x00FF00},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        auto update = CMainTitle::ForClass(c.title, c.activeStudents, c.className, c.programState);
        EXPECT_EQ(update.apply, c.apply);
        // An update that is not to be applied promises nothing about its title or colour, so
        // neither is looked at.
        if (c.apply)
        {
            EXPECT_EQ(update.title, c.expected);
            EXPECT_EQ(update.buttonColor, c.color);
        }
    }
}

// The old class part must be cut at the first marker after the host part. Take "Velm
// MT620(Connected) Class: x) Class: y" and the new name "Form (2)": cutting behind the last ")" or
// at the last " Class: " would leave "x)" in the title, while the expected result is "Velm
// MT620(Connected) Class: Form (2)".
TEST(MainDlgTitle, ClassPartIsReplacedWhateverTheNameHolds)
{
    struct Case
    {
        const char* first;  // class chosen first
        const char* second; // class chosen next
    };
    const Case cases[] = {
        {"Form 3 (A)", "7B"}, // a closing parenthesis inside the name
        {"7B", "Form 3 (A)"}, // ...and a plain name replaced by one
        {"A)", "B)"},
        {")", ""},                   // back to no class
        {"x) Class: y", "Form (2)"}, // the marker itself inside the name
        {"", "Class: 9"},
    };
    // The empty model covers a title without any parenthesis. The class part then starts at the
    // very beginning, so "" with "7B" gives " Class: 7B", and the next replacement must still find
    // it there.
    for (const char* model : {"Velm MT620(Connected)", "Velm MT310 (No Host)", ""})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(model) + " / " + c.first + " / " + c.second);
            // The first call adds a class part where there was none; the second, on its result,
            // must replace that part and not append another.
            const std::string once = CMainTitle::WithClass(model, c.first);
            EXPECT_EQ(once, std::string(model) + " Class: " + c.first);
            EXPECT_EQ(CMainTitle::WithClass(once, c.second),
                      std::string(model) + " Class: " + c.second);
            // The panel's update goes the same way.
            EXPECT_EQ(CMainTitle::ForClass(once, 3, c.second, 0).title,
                      std::string(model) + " Class: " + c.second);
        }
}

// "(Connected)" follows the model name directly, while "(No Host)" has a space before it. Other
// tests compare whole titles, so this difference must be kept.
TEST(MainDlgTitle, HostTitles)
{
    EXPECT_EQ(CMainTitle::ForHost(HOST_MT310), "Velm MT310(Connected)");
    EXPECT_EQ(CMainTitle::ForHost(HOST_MT620), "Velm MT620(Connected)");
    EXPECT_EQ(CMainTitle::ForHost(HOST_MI150), "Velm MI150(Connected)");
    EXPECT_EQ(CMainTitle::ForHost(HOST_MT310_NONE), "Velm MT310 (No Host)");
    EXPECT_EQ(CMainTitle::ForHost(HOST_MT620_NONE), "Velm MT620 (No Host)");
    EXPECT_EQ(CMainTitle::ForHost(HOST_MI150_NONE), "Velm MI150 (No Host)");
    EXPECT_STREQ(CMainTitle::SEARCHING, "Velm Ravona(Searching...)");
}

// DecideSwitch works on its arguments alone; carrying the decision out is tested next. The rows
// fall into four groups: nothing found, the wanted model alone, several hosts, and another model
// alone. Each group has its own rule for the port.
TEST(MainDlgModelSwitch, DecisionTable)
{
    using S = CHostSwitch;
    struct Case
    {
        const char* what;
        // The result is 0 for nothing, 4 for several hosts, or the code of the one model found.
        // With several, the found bits decide: a switch to MT310 with FOUND_MT620 | FOUND_MI150
        // lacks the wanted bit and ends as HOST_MT310_NONE.
        int command, previous, result, found;
        // Set when nothing was found and the code already says "wanted model, no host". There is
        // no change to tell, and the title is empty to match. From HOST_MT620 to MT310 the code
        // does change, so the switch goes on.
        bool stop;
        int hostType;
        // PORT_FROM_RECORD takes the number and baud rate stored for the wanted model, PORT_CLEAR
        // sets both to 0, and PORT_KEEP leaves the port as it was. Clearing is expected where
        // another model was found alone, not where the search found nothing.
        S::PortAction port;
        const char* title;
    };
    const int all = FOUND_MT310 | FOUND_MT620 | FOUND_MI150;
    const Case cases[] = {
        {"nothing, to MT310", S::ID_TO_MT310, HOST_MT620, 0, 0, false, HOST_MT310_NONE,
         S::PORT_KEEP, "Velm MT310 (No Host)"},
        {"nothing, already MT310 without host", S::ID_TO_MT310, HOST_MT310_NONE, 0, 0, true,
         HOST_MT310_NONE, S::PORT_KEEP, ""},
        {"nothing, already MT620 without host", S::ID_TO_MT620, HOST_MT620_NONE, 0, 0, true,
         HOST_MT620_NONE, S::PORT_KEEP, ""},
        {"nothing, to MI150", S::ID_TO_MI150, HOST_MI150, 0, 0, false, HOST_MI150_NONE,
         S::PORT_KEEP, "Velm MI150 (No Host)"},
        {"the wanted MT620 alone", S::ID_TO_MT620, HOST_MT310, HOST_MT620, FOUND_MT620, false,
         HOST_MT620, S::PORT_FROM_RECORD, "Velm MT620(Connected)"},
        {"the wanted MI150 alone", S::ID_TO_MI150, HOST_MT620, HOST_MI150, FOUND_MI150, false,
         HOST_MI150, S::PORT_FROM_RECORD, "Velm MI150(Connected)"},
        {"several, wanted among them", S::ID_TO_MT310, HOST_MT620, 4, all, false, HOST_MT310,
         S::PORT_FROM_RECORD, "Velm MT310(Connected)"},
        {"several, MT310 missing", S::ID_TO_MT310, HOST_MT620, 4, FOUND_MT620 | FOUND_MI150, false,
         HOST_MT310_NONE, S::PORT_KEEP, "Velm MT310 (No Host)"},
        {"several, MT620 missing", S::ID_TO_MT620, HOST_MT310, 4, FOUND_MT310 | FOUND_MI150, false,
         HOST_MT620_NONE, S::PORT_KEEP, "Velm MT620 (No Host)"},
        {"several, MI150 missing", S::ID_TO_MI150, HOST_MT310, 4, FOUND_MT310 | FOUND_MT620, false,
         HOST_MI150_NONE, S::PORT_KEEP, "Velm MI150 (No Host)"},
        {"another model alone", S::ID_TO_MT620, HOST_MT620, HOST_MT310, FOUND_MT310, false,
         HOST_MT620_NONE, S::PORT_CLEAR, "Velm MT620 (No Host)"},
        {"another model alone, to MI150", S::ID_TO_MI150, HOST_MI150, HOST_MT620, FOUND_MT620,
         false, HOST_MI150_NONE, S::PORT_CLEAR, "Velm MI150 (No Host)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto d = CHostSwitch::DecideSwitch(c.command, c.previous, c.result, c.found);
        EXPECT_EQ(d.stop, c.stop);
        EXPECT_EQ(d.hostType, c.hostType);
        EXPECT_EQ(d.port, c.port);
        EXPECT_EQ(d.title, c.title);
    }
}

// The three switches share one port and one CHostSwitch, and their order matters: the second
// starts from the port 6 that the first one opened, so reading 0 afterwards shows a real clearing.
TEST(MainDlgModelSwitch, AppliesTheSearchToPortAndApplication)
{
    ResetState();
    Titles titles;
    SearchingPort port;
    CHostSwitch hostSwitch(port, titles.Setter());

    // Several hosts: the wanted MI150's own record is reopened.
    theApp.m_hostType = HOST_MT620;
    // Any count but 0 will do; it makes the reset of the active class by the switch visible.
    g_quizSession.m_activeStudents = 30;
    port.found.result = HOST_SEARCH_MULTIPLE;
    // The search reports MT620 as its host, yet the switch asks for MI150. The application must
    // end on the wanted model, not on the one named here.
    port.found.hostType = HOST_MT620;
    port.found.foundHosts = FOUND_MT620 | FOUND_MI150;
    // The two records differ in both number and baud rate, so taking the wrong one cannot go
    // unnoticed: 2 and 115200 against 6 and 28800.
    port.found.mt620 = {2, 115200};
    port.found.mi150 = {6, 28800};
    auto outcome = hostSwitch.SwitchTo(CHostSwitch::ID_TO_MI150);
    EXPECT_TRUE(outcome.postHostChanged);
    EXPECT_EQ(theApp.m_hostType, HOST_MI150);
    EXPECT_EQ(g_quizSession.m_activeStudents, 0);
    EXPECT_EQ(port.GetPortNumber(), 6);
    EXPECT_EQ(port.GetBaudRate(), 28800);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(titles.set, std::vector<std::string>{"Velm MI150(Connected)"});

    // Another model alone: the wanted one's port is cleared.
    titles.set.clear();
    // Empties the records of the first switch too, so that no MT620 or MI150 entry remains to be
    // reopened.
    port.found = {};
    port.found.result = HOST_MT310;
    port.found.hostType = HOST_MT310;
    port.found.foundHosts = FOUND_MT310;
    // The MT310 has a usable record, but it belongs to the model that was not asked for; the port
    // must end at 0 and not at 4.
    port.found.mt310 = {4, 28800};
    outcome = hostSwitch.SwitchTo(CHostSwitch::ID_TO_MT620);
    EXPECT_TRUE(outcome.postHostChanged);
    EXPECT_EQ(theApp.m_hostType, HOST_MT620_NONE);
    EXPECT_EQ(port.GetPortNumber(), 0);
    EXPECT_EQ(port.GetBaudRate(), 0);
    EXPECT_EQ(titles.set, std::vector<std::string>{"Velm MT620 (No Host)"});

    // Nothing found and the code was already 5: nothing is told, the title
    // stays.
    titles.set.clear();
    theApp.m_hostType = HOST_MT310_NONE;
    port.found = {};
    // The result carries the general "none found" code, but the application must still hold the
    // MT310's own "no host" code after the stopped switch.
    port.found.hostType = HOST_NONE_FOUND;
    outcome = hostSwitch.SwitchTo(CHostSwitch::ID_TO_MT310);
    EXPECT_FALSE(outcome.postHostChanged);
    EXPECT_TRUE(titles.set.empty());
    EXPECT_EQ(theApp.m_hostType, HOST_MT310_NONE);
    // One search for each SwitchTo, counting the one that stopped: the decision to stop needs the
    // search result first.
    EXPECT_EQ(port.searches, 3);
}

// Checks the frame by itself and then what CloseSession sends. Of the codes listed, HOST_MT620 and
// HOST_MI150 have a frame; the "no host" codes have none, even for those two models.
TEST(MainDlgClosing, FramePerHostCode)
{
    struct Case
    {
        int hostType;
        Bytes frame;
    };
    const Case cases[] = {
        {HOST_MT310, {}},
        {HOST_MT620, {0xF5, 0x00, 0x00, 0x01, 0x00, 0xF4}},
        {HOST_MI150, {0x5A, 0x81, 0xDB}},
        {HOST_MT620_NONE, {}},
        {HOST_MT310_NONE, {}},
        {HOST_MI150_NONE, {}},
        {HOST_NONE_FOUND, {}},
        {HOST_MULTIPLE, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hostType);
        EXPECT_EQ(CHostSwitch::ClosingFrame(c.hostType), c.frame);
        CFakeHostPort port;
        // The port gets a number and a rate but is not opened here. CloseSession has to open it to
        // send the frame, and must leave it closed whether or not there was one.
        port.SetPortNumber(3);
        port.SetBaudRate(115200);
        CHostSwitch::CloseSession(port, c.hostType);
        std::vector<Bytes> expected;
        // No frame means no write at all. Pushing the empty frame would expect one write of zero
        // bytes instead.
        if (!c.frame.empty())
            expected.push_back(c.frame);
        EXPECT_EQ(port.Writes(), expected);
        EXPECT_FALSE(port.IsOpen());
    }
}

// HOST_MT620 does have a closing frame, so an empty write list comes from the port and not from
// the model. Both ways to lack a port are covered: opening fails, or no number was ever set.
TEST(MainDlgClosing, NothingWrittenToAPortThatWillNotOpen)
{
    CFakeHostPort port;
    port.SetPortNumber(3);
    port.m_failOpen = true;
    CHostSwitch::CloseSession(port, HOST_MT620);
    EXPECT_TRUE(port.Writes().empty());

    CFakeHostPort never; // no host port was ever found
    CHostSwitch::CloseSession(never, HOST_MT620);
    EXPECT_TRUE(never.Writes().empty());
}

namespace
{

// A serial adapter that answers nothing.
class SilentDevice
{
public:
    // If openpty fails, the path stays empty and Register reports false, so the failure shows up
    // in the test's own assertion.
    SilentDevice()
    {
        char name[128] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_path = name;
    }
    // The number is unregistered before the descriptors are closed, so the port map does not keep
    // a path whose device is gone. The checks allow for an object that was never opened or
    // registered.
    ~SilentDevice()
    {
        if (m_com > 0)
            CComPortMap::Unregister(m_com);
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    // The number is noted before the registration is tried, so the destructor gives it back either
    // way.
    bool Register(int com)
    {
        m_com = com;
        return !m_path.empty() && CComPortMap::Register(com, m_path);
    }

private:
    // -1 marks "not open", because 0 is a valid descriptor.
    int m_master = -1;
    int m_slave = -1;
    int m_com = 0;
    std::string m_path;
};

} // namespace

// DeviceArrived is told the port number and nothing else, so the model and baud rate must come
// from probing. The MI150 and MT310 rows also show that the model found replaces the MT620
// selected before.
TEST(MainDlgPlug, NewHostIsProbedAndTakenOver)
{
    testing_support::SlowHostAnswers slow;
    struct Case
    {
        CHostSimulator::Model model;
        int hostType;
        int baud;
        const char* title;
    };
    const Case cases[] = {
        {CHostSimulator::MT620, HOST_MT620, 115200, "Velm MT620(Connected)"},
        {CHostSimulator::MI150, HOST_MI150, 28800, "Velm MI150(Connected)"},
        {CHostSimulator::MT310, HOST_MT310, 28800, "Velm MT310(Connected)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        ResetState();
        theApp.m_hostType = HOST_MT620_NONE;
        // With "Select A System" up, a host that is taken over must also ask for that dialog to be
        // closed.
        g_quizSession.m_programState = CQuizSession::STATE_SELECT_SYSTEM;
        CHostSimulator sim(c.model);
        ASSERT_TRUE(sim.Open());
        // Number 7 must be in the port map before the arrival is announced, since the probe gets
        // no path.
        ASSERT_TRUE(sim.Register(7));
        sim.Start();
        CSerialPort port;
        Titles titles;
        CHostSwitch hostSwitch(port, titles.Setter());
        auto outcome = hostSwitch.DeviceArrived(7);
        EXPECT_TRUE(outcome.postHostChanged);
        EXPECT_TRUE(outcome.closeSelectSystem);
        EXPECT_EQ(theApp.m_hostType, c.hostType);
        EXPECT_EQ(port.GetPortNumber(), 7);
        EXPECT_EQ(port.GetBaudRate(), c.baud);
        // The search title must come before the final one. The extra parentheses keep the macro
        // from splitting its arguments at the comma inside the braces.
        EXPECT_EQ(titles.set, (std::vector<std::string>{"Velm Ravona(Searching...)", c.title}));
    }
}

// Looking at the new adapter must not cost the working host: number, baud rate and open state all
// have to be as before. The title goes to "Searching" and back, and no change is posted because
// the host code is the same.
TEST(MainDlgPlug, UnrelatedAdapterRestoresTheOpenHost)
{
    ResetState();
    CHostSimulator sim(CHostSimulator::MI150);
    ASSERT_TRUE(sim.Open());
    ASSERT_TRUE(sim.Register(2));
    sim.Start();
    SilentDevice adapter;
    ASSERT_TRUE(adapter.Register(5));

    CSerialPort port;
    port.SetPortNumber(2);
    port.SetBaudRate(28800);
    ASSERT_TRUE(port.Open(2, 28800));
    theApp.m_hostType = HOST_MI150;
    Titles titles;
    CHostSwitch hostSwitch(port, titles.Setter());
    auto outcome = hostSwitch.DeviceArrived(5);
    EXPECT_FALSE(outcome.postHostChanged);
    EXPECT_FALSE(outcome.closeSelectSystem);
    EXPECT_EQ(theApp.m_hostType, HOST_MI150);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.GetPortNumber(), 2);
    EXPECT_EQ(port.GetBaudRate(), 28800);
    EXPECT_EQ(titles.set,
              (std::vector<std::string>{"Velm Ravona(Searching...)", "Velm MI150(Connected)"}));

    // The same with the host port closed and no host before: MT620 without
    // host, and the pages are told.
    port.Close();
    // This code names no model, so there is none to fall back to; the switch settles on MT620
    // without a host. That is a new code, hence the post.
    theApp.m_hostType = HOST_NONE_FOUND;
    titles.set.clear();
    outcome = hostSwitch.DeviceArrived(5);
    EXPECT_TRUE(outcome.postHostChanged);
    EXPECT_EQ(theApp.m_hostType, HOST_MT620_NONE);
    EXPECT_EQ(titles.set.back(), "Velm MT620 (No Host)");
}

// A probe would interfere with the exchange of the running activity. The flag keeps the arrival
// for later, and the open count of 0 shows that no port was touched.
TEST(MainDlgPlug, ArrivalDuringAnActivityIsOnlyNoted)
{
    ResetState();
    g_quizSession.m_programState = CQuizSession::STATE_ACTIVITY;
    CFakeHostPort port;
    port.SetPortNumber(3);
    Titles titles;
    CHostSwitch hostSwitch(port, titles.Setter());
    auto outcome = hostSwitch.DeviceArrived(8);
    EXPECT_FALSE(outcome.postHostChanged);
    EXPECT_EQ(g_quizSession.m_hostArrived, 1);
    EXPECT_TRUE(titles.set.empty());
    EXPECT_EQ(port.m_openCount, 0);
}

// With nothing found, the code becomes the "no host" form of the previous model and nothing is
// posted. A host found, or several, is posted. Where no single model is known, the "Searching"
// title stays as the last one set.
TEST(MainDlgUnplug, RemovalWhileIdleSearchesAgain)
{
    struct Case
    {
        const char* what;
        int previous;
        int result;
        int hostType;
        std::vector<std::string> titles;
        bool post;
    };
    const std::string searching = "Velm Ravona(Searching...)";
    const Case cases[] = {
        {"MT310 gone",
         HOST_MT310,
         HOST_SEARCH_NONE,
         HOST_MT310_NONE,
         {searching, "Velm MT310 (No Host)"},
         false},
        {"MT620 without host stays so",
         HOST_MT620_NONE,
         HOST_SEARCH_NONE,
         HOST_MT620_NONE,
         {searching, "Velm MT620 (No Host)"},
         false},
        {"MI150 gone",
         HOST_MI150,
         HOST_SEARCH_NONE,
         HOST_MI150_NONE,
         {searching, "Velm MI150 (No Host)"},
         false},
        {"no model before", HOST_NONE_FOUND, HOST_SEARCH_NONE, HOST_NONE_FOUND, {searching}, false},
        // A port that was not the host's goes: the host is found again.
        {"MT620 still there",
         HOST_MT620,
         HOST_MT620,
         HOST_MT620,
         {searching, "Velm MT620(Connected)"},
         true},
        {"several", HOST_MT620, HOST_SEARCH_MULTIPLE, HOST_MULTIPLE, {searching}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ResetState();
        theApp.m_hostType = c.previous;
        SearchingPort port;
        port.found.result = c.result;
        // Derives the host code that goes with the search result. "None" and "several" have codes
        // of their own, while for a single model the result is itself the host code.
        port.found.hostType = c.result == HOST_SEARCH_NONE       ? HOST_NONE_FOUND
                              : c.result == HOST_SEARCH_MULTIPLE ? HOST_MULTIPLE
                                                                 : c.result;
        port.found.mt620 = {4, 115200};
        Titles titles;
        CHostSwitch hostSwitch(port, titles.Setter());
        // The port object was given no number, so 12 cannot be recognised as the host's. While
        // idle, the search runs all the same.
        auto outcome = hostSwitch.DeviceRemoved(12);
        EXPECT_EQ(port.searches, 1);
        EXPECT_EQ(outcome.postHostChanged, c.post);
        EXPECT_EQ(theApp.m_hostType, c.hostType);
        EXPECT_EQ(titles.set, c.titles);
        if (c.result == HOST_MT620)
            EXPECT_EQ(port.GetPortNumber(), 4);
    }
}

// During an activity every removal sets the flag, but the message and the closing depend on
// whether the number is that of the host port. Neither case may search or touch the title.
TEST(MainDlgUnplug, HostPulledDuringAnActivity)
{
    testing_support::ScriptedUi::Guard ui;
    ResetState();
    g_quizSession.m_programState = CQuizSession::STATE_ACTIVITY;
    SearchingPort port;
    port.SetPortNumber(3);
    port.Open(3, 115200);
    Titles titles;
    CHostSwitch hostSwitch(port, titles.Setter());

    // Another port: only noted.
    hostSwitch.DeviceRemoved(4);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(ui->shown.empty());
    EXPECT_EQ(g_quizSession.m_hostRemoved, 1);

    // Cleared so that the later check shows the second removal setting the flag, not the first
    // one's leftover.
    g_quizSession.m_hostRemoved = 0;
    hostSwitch.DeviceRemoved(3);
    EXPECT_FALSE(port.IsOpen());
    // Fatal on failure, because the next line reads the first entry.
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, "The host device has been removed.");
    EXPECT_EQ(g_quizSession.m_hostRemoved, 1);
    EXPECT_EQ(port.searches, 0);
    EXPECT_TRUE(titles.set.empty());
}

namespace
{

// Looks for one change that matches in all three fields and ignores the rest, since the machine's
// own serial devices may come or go in the same poll.
bool HasChange(const std::vector<CPortWatch::Change>& changes, int port, bool arrived,
               const std::string& path)
{
    for (const auto& change : changes)
        if (change.port == port && change.arrived == arrived && change.path == path)
            return true;
    return false;
}

} // namespace

// A change is reported once: the poll right after an arrival is empty again. Ports present before
// the first poll are not announced as arrivals.
TEST(MainDlgPortWatch, SeesPortsComeAndGo)
{
    CPortWatch watch;
    EXPECT_TRUE(watch.Poll().empty());
    // Kept outside the block because the simulator is gone by the last poll, and the removal must
    // still carry the path the port had.
    std::string path;
    {
        // (Naming a port in the settings hides the machine's own serial
        // devices, which then count as gone.)
        CHostSimulator sim(CHostSimulator::MT620);
        ASSERT_TRUE(sim.Open());
        ASSERT_TRUE(sim.Register(11));
        path = sim.GetDevicePath();
        EXPECT_TRUE(HasChange(watch.Poll(), 11, true, path));
        EXPECT_TRUE(watch.Poll().empty());
    }
    EXPECT_TRUE(HasChange(watch.Poll(), 11, false, path));
}

// Number and path are the same before and after, so comparing those two would miss the exchange.
// The watch must notice that the link leads to a different device.
TEST(PortWatch, ANameRepointedToAnotherDeviceIsARemovalAndAnArrival)
{
    testing_support::TempDir dir;
    const std::filesystem::path link = dir / "com12";
    CHostSimulator first(CHostSimulator::MT620);
    ASSERT_TRUE(first.Open());
    std::filesystem::create_symlink(first.GetDevicePath(), link);
    // The link is registered, not the device behind it, so the changes must report the link's
    // path.
    ASSERT_TRUE(CComPortMap::Register(12, link.string()));

    CPortWatch watch;
    EXPECT_TRUE(watch.Poll().empty());
    {
        // The adapter is replaced: the same name now leads to a new device.
        CHostSimulator second(CHostSimulator::MT620);
        // The first simulator is still alive at this point, so the two cannot share a device path.
        ASSERT_TRUE(second.Open());
        // create_symlink fails on an existing name, so the old link goes first. There is no poll
        // in between, and the watch sees the exchange as a single step.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(second.GetDevicePath(), link);
        const auto changes = watch.Poll();
        EXPECT_TRUE(HasChange(changes, 12, false, link.string()));
        EXPECT_TRUE(HasChange(changes, 12, true, link.string()));
        ASSERT_EQ(changes.size(), 2u);
        // The order matters to whoever works through the list: with the arrival first, the removal
        // of the same number would come last and seem to take the new device away.
        EXPECT_FALSE(changes[0].arrived) << "removals come first";
        EXPECT_TRUE(watch.Poll().empty());
    }
    // The simulators did not register this number, so the test that did gives it back.
    CComPortMap::Unregister(12);
}
