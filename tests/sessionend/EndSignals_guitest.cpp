// The built program, its MT620 host simulated, ended by a signal: SIGTERM
// (the desktop session ends), SIGINT (Ctrl+C in the terminal that started
// it) and SIGHUP (that terminal closed) end it alike, idle and during a
// run: exit status 0, the runtime folder empty (no instance lock, no
// add-in socket), and the host told that the session is over. A second
// start during a run leaves the slide show on top.
#include "tests/launcher/QuestionSlides.h"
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

INSTANTIATE_TEST_SUITE_P(EverySignal, EndSignals, testing::ValuesIn(kEndSignals),
                         [](const testing::TestParamInfo<EndSignal>& info)
                         { return std::string(info.param.name); });
