// The built program, its MT620 host simulated, ended by a signal: SIGTERM
// (the desktop session ends), SIGINT (Ctrl+C in the terminal that started
// it) and SIGHUP (that terminal closed) end it alike, idle and during a
// run: exit status 0, the runtime folder empty (no instance lock, no
// add-in socket), and the host told that the session is over. A second
// start during a run leaves the slide show on top.
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramWithHost.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

namespace
{

using namespace testing_support;

// What an MT620 host hears when the program closes the session.
constexpr const char* kClosingFrame = "F5 00 00 01 00 F4";
constexpr int kStudents = 4;

struct EndSignal
{
    int signal;
    const char* name;
};

std::ostream& operator<<(std::ostream& out, const EndSignal& end)
{
    return out << end.name;
}

const EndSignal kEndSignals[] = {
    {SIGTERM, "SIGTERM"},
    {SIGINT, "SIGINT"},
    {SIGHUP, "SIGHUP"},
};

// Ends the program with `signal`: it ends in time with 0, leaves nothing
// in the runtime folder, and closes the host's session.
void EndsCleanly(ProgramWithHost& program, int signal)
{
    const std::size_t heardBefore = program.HostLog().size();
    EXPECT_EQ(program.End(signal, 10000), 0);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(program.RuntimeDir()))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << testing::PrintToString(left);
    // The simulator writes what it heard as it hears it.
    std::string heard;
    for (auto start = Clock::now(); MsSince(start) < 3000;)
    {
        heard = program.HostLog().substr(heardBefore);
        if (heard.find(kClosingFrame) != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(heard.find(kClosingFrame), std::string::npos) << heard;
}

bool OnlyMainWindowShown(pid_t pid)
{
    const auto shown = Shown(pid);
    return shown.size() == 1 && shown[0].second.find("Velm MT620") == 0;
}

// Starts a Roll Call with the class of the database, as the teacher does from
// the add-in's bar: Class (its OK under the class list), the mode, Start.
// True once the run's windows are up.
bool StartRollCall(ProgramWithHost& program)
{
    const pid_t classSender = program.Send(11);
    const std::string settings = WaitForWindow(program.pid, "Class Settings");
    if (settings.empty())
        return false;
    const auto at = GeometryOf(settings);
    // OK sits centred under the class fields, 36 pixels above the bottom.
    Xdotool({"mousemove", std::to_string(at.x + 212), std::to_string(at.y + at.height - 36),
             "click", "1"});
    // The waits are long for a loaded machine; each ends as soon as it can.
    if (program.WaitSender(classSender, 30000) != 0)
        return false;
    if (program.WaitSender(program.Send(209), 15000) != 0) // Roll Call
        return false;
    program.Send(14); // Start: its sender hears when the run has ended
    for (auto start = Clock::now(); MsSince(start) < 60000;)
    {
        if (!OnlyMainWindowShown(program.pid) && !Shown(program.pid).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

class EndSignals : public testing::TestWithParam<EndSignal>
{
};

TEST_P(EndSignals, IdleProgramEndsCleanly)
{
    ProgramWithHost program({.model = "mt620"});
    ASSERT_TRUE(program.ready) << program.shownAtStart;
    EndsCleanly(program, GetParam().signal);
}

TEST_P(EndSignals, ProgramInARunEndsCleanly)
{
    ProgramWithHost program({.model = "mt620", .students = kStudents});
    ASSERT_TRUE(program.ready) << program.shownAtStart;
    ASSERT_TRUE(StartRollCall(program)) << testing::PrintToString(Shown(program.pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EndsCleanly(program, GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(EverySignal, EndSignals, testing::ValuesIn(kEndSignals),
                         [](const testing::TestParamInfo<EndSignal>& info)
                         { return std::string(info.param.name); });

// The teacher starts the program again during a run (a double click on its
// icon): the first program is asked to come forward, but the run's windows
// stay over everything and the main window stays hidden.
TEST(SecondStart, DuringARunLeavesTheRunOnTop)
{
    ProgramWithHost program({.model = "mt620", .students = kStudents});
    ASSERT_TRUE(program.ready) << program.shownAtStart;
    ASSERT_TRUE(StartRollCall(program)) << testing::PrintToString(Shown(program.pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const auto shownBefore = Shown(program.pid);
    const auto stackedBefore = StackedWindows();
    ASSERT_FALSE(stackedBefore.empty());

    EXPECT_EQ(WaitExit(program.StartAgain(), 20000), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(Shown(program.pid), shownBefore);
    const auto stackedAfter = StackedWindows();
    ASSERT_FALSE(stackedAfter.empty());
    EXPECT_EQ(stackedAfter.back(), stackedBefore.back()) << "another window came on top";
    for (const auto& [id, title] : Shown(program.pid))
        EXPECT_NE(title.find("Velm MT620"), 0u) << "the main window came forward";
    EXPECT_EQ(program.EndSession(10000), 0);
}
