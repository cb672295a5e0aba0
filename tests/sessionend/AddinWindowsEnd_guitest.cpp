// The built program, its host simulated, driven by the add-in's own command
// (bunto-ppa): a command that opens a window leaves the add-in's channel
// read while that window is open, so commands sent meanwhile are answered at
// once and dropped, and the same timer still ends the program when the
// desktop session ends (SIGTERM) while that window is open.
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramWithHost.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

namespace
{

using namespace testing_support;

// A command of the add-in and the window it opens (a part of its title).
struct WindowCommand
{
    int code;
    const char* window;
};

std::ostream& operator<<(std::ostream& out, const WindowCommand& command)
{
    return out << command.code << " (" << command.window << ")";
}

// Sends the commands that the add-in sends while a window is open; each is
// answered while the window stays open (it closes only when the test ends
// the session), and none opens anything. The wait is long: a loaded
// machine may take seconds, where a program that reads nothing while a
// window is open never answers.
void SendMeanwhile(ProgramWithHost& program)
{
    for (int code : {28, 29, 3})
    {
        SCOPED_TRACE(code);
        const pid_t sender = program.Send(code);
        EXPECT_EQ(program.WaitSender(sender, 15000), 0) << "not answered";
    }
}

} // namespace

class AddinWindowEnd : public testing::TestWithParam<WindowCommand>
{
};

TEST_P(AddinWindowEnd, ChannelIsReadWhileItsWindowIsOpenAndTheSessionEndEndsTheProgram)
{
    const WindowCommand command = GetParam();
    ProgramWithHost program;
    ASSERT_TRUE(program.ready) << program.shownAtStart;

    const pid_t first = program.Send(command.code);
    ASSERT_FALSE(WaitForWindow(program.pid, command.window).empty())
        << "no window opened; shown: " << testing::PrintToString(Shown(program.pid));
    const auto before = Shown(program.pid);
    SendMeanwhile(program);
    EXPECT_FALSE(Ended(first)) << "the first sender was answered before its window closed";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Shown(program.pid), before) << "a command sent meanwhile opened a window";

    const auto ending = Clock::now();
    EXPECT_EQ(program.EndSession(2000), 0) << "still running, or ended badly";
    EXPECT_LT(MsSince(ending), 2000);
    RecordProperty("sessionEndMs", int(MsSince(ending)));
    // Its sender has heard, or found the program gone.
    EXPECT_NE(program.WaitSender(first, 2000), -1);
}

// The commands that open a window on the program just started, with the
// administrator logged in and no presentation open, and a part of its title
// ("Ravona Bunto": the program's message).
const WindowCommand kWindowCommands[] = {
    {5, "About"},
    {11, "Class Settings"},
    {12, "Load A Quiz File"},
    {14, "Class Settings"}, // no class chosen yet
    {15, "Ravona Bunto"},   // no quiz loaded
    {20, "Ravona Bunto"},   // load a presentation first
    {21, "Open"},
    {24, "Ravona Bunto"},
    {28, "Question Setting"},
    {29, "Answer Sheet Setting"},
    {31, "Open"},
    {41, "System Audio Settings"},
    {42, "Set Remote ID"},
    {43, "Hardware Test"},
    {44, "Data Management"},
    {45, "System Info"},
    {46, "Change Password"},
    {51, "Weighted Average"},
    {52, "Merge"},
    {53, "Match An Answer Sheet"},
    {55, "Reports"},
};

INSTANTIATE_TEST_SUITE_P(WindowOpeningCommands, AddinWindowEnd, testing::ValuesIn(kWindowCommands),
                         [](const testing::TestParamInfo<WindowCommand>& info)
                         { return "Code" + std::to_string(info.param.code); });

// The question-setting editor opened by the add-in, ended with its own Exit:
// the first sender hears then, and nothing sent while it was open runs
// after it.
TEST(AddinEditorEnd, FirstSenderHearsAtExitAndNothingRunsAfter)
{
    ProgramWithHost program;
    ASSERT_TRUE(program.ready) << program.shownAtStart;

    const pid_t first = program.Send(28);
    const std::string editor = WaitForWindow(program.pid, "Question Setting");
    ASSERT_FALSE(editor.empty());
    SendMeanwhile(program);
    EXPECT_FALSE(Ended(first));

    // Exit sits in the editor's bottom right corner. The window manager's
    // frame moves the window: the X server says where it is on the screen.
    const auto at = testing_support::GeometryOf(editor);
    Xdotool({"mousemove", std::to_string(at.x + at.width - 70),
             std::to_string(at.y + at.height - 30), "click", "1"});
    EXPECT_EQ(program.WaitSender(first, 5000), 0) << "the first sender was not answered at Exit";
    // A second editor, the answer sheet setting or anything else would be up
    // by now.
    const auto afterExit = Shown(program.pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto later = Shown(program.pid);
    EXPECT_EQ(later, afterExit);
    for (const auto& window : later)
        EXPECT_EQ(window.second.find(" Setting"), std::string::npos) << window.second;

    EXPECT_EQ(program.EndSession(2000), 0);
}
