// The built program, its host simulated: a window of the program asks a
// question (a message box of its own, not one the add-in opened), and the
// add-in's command to close the presentation arrives meanwhile. The command
// is answered at once and does nothing: the question marks the session busy
// for its whole life, so nothing outside it closes or destroys the window
// it was asked over. The program goes on and ends with the session.
#include "tests/support/BuiltProgram.h"
#include "tests/support/ProgramWithHost.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

namespace
{

using namespace testing_support;

constexpr const char* kMessageTitle = "Ravona Bunto";
constexpr int kTemplateClose = 34;

// The question is up over the window it was asked in: the add-in's Close
// is answered within a second and opens or closes nothing.
void CloseFromTheAddinMeanwhile(ProgramWithHost& program)
{
    const auto before = Shown(program.pid);
    const auto sent = Clock::now();
    const pid_t sender = program.Send(kTemplateClose);
    EXPECT_EQ(program.WaitSender(sender, 5000), 0) << "not answered";
    EXPECT_LT(MsSince(sent), 1000) << "answered late";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Shown(program.pid), before) << "the command opened or closed a window";
}

} // namespace

TEST(AddinQuestions, SlideEditorsCloseQuestion)
{
    ProgramWithHost program;
    ASSERT_TRUE(program.ready) << program.shownAtStart;
    // A new presentation from the add-in, in the slide editor.
    ASSERT_EQ(program.WaitSender(program.Send(22), 20000), 0);
    const std::string editor = WaitForWindow(program.pid, "Slide Editor");
    ASSERT_FALSE(editor.empty()) << testing::PrintToString(Shown(program.pid));

    ASSERT_TRUE(CloseByManager(std::stoul(editor)));
    const std::string question = WaitForWindow(program.pid, kMessageTitle);
    ASSERT_FALSE(question.empty()) << testing::PrintToString(Shown(program.pid));
    CloseFromTheAddinMeanwhile(program);

    // No: the editor closes, the program goes on.
    Xdotool({"windowactivate", "--sync", question});
    Xdotool({"key", "alt+n"});
    for (auto start = Clock::now();
         MsSince(start) < 5000 && !WaitForWindow(program.pid, "Slide Editor", 0).empty();)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(WaitForWindow(program.pid, "Slide Editor", 0).empty()) << "the editor stayed";
    EXPECT_TRUE(WaitForWindow(program.pid, kMessageTitle, 0).empty()) << "a question stayed";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(Ended(program.pid)) << "the program ended";
    EXPECT_EQ(program.EndSession(5000), 0);
}
