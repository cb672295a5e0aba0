// The built program, its host simulated: a window of the program asks a
// question (a message box of its own, not one the add-in opened), and the
// add-in's command to close the presentation arrives meanwhile. The command
// is answered at once and does nothing: the question marks the session busy
// for its whole life, so nothing outside it closes or destroys the window
// it was asked over. The program goes on and ends with the session.
#include "tests/support/BuiltProgram.h"
#include "tests/support/OutsideReaders.h"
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
// is answered while the question stays up, and opens or closes nothing. The
// wait is long: a loaded machine may take seconds, where a program that
// reads nothing while the question is up never answers.
void CloseFromTheAddinMeanwhile(ProgramWithHost& program)
{
    const auto before = Shown(program.pid);
    const pid_t sender = program.Send(kTemplateClose);
    EXPECT_EQ(program.WaitSender(sender, 15000), 0) << "not answered";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Shown(program.pid), before) << "the command opened or closed a window";
}

// A point of `window` on the screen, `right` of its left edge and `down`
// from its top (or `up` from its bottom), as the X server places the window.
std::pair<int, int> PointOf(const std::string& window, int right, int down, int up)
{
    const auto at = GeometryOf(window);
    return {at.x + right, at.y + (up ? at.height - up : down)};
}

std::pair<int, int> TopLeftOf(const std::string& window, int right, int down)
{
    return PointOf(window, right, down, 0);
}

std::pair<int, int> BottomLeftOf(const std::string& window, int right, int up)
{
    return PointOf(window, right, 0, up);
}

void Click(std::pair<int, int> at)
{
    Xdotool({"mousemove", std::to_string(at.first), std::to_string(at.second), "click", "1"});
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

// Windows the add-in opened ask a question of their own: the question-setting
// editor and Class Settings.
TEST(AddinQuestions, QuestionSettingAndClassSettingsQuestions)
{
    struct Case
    {
        int code;
        const char* window;
        std::function<void(const std::string&)> ask;
    };
    const Case cases[] = {
        // Add a question, then Del asks whether to delete it. Both sit
        // right of the template list, near the top.
        {28, "Question Setting",
         [](const std::string& editor)
         {
             Click(TopLeftOf(editor, 437, 54));
             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
             Click(TopLeftOf(editor, 485, 54));
         }},
        // More participants than the class has, then OK, centred under the
        // class fields: it says so.
        {11, "Class Settings",
         [](const std::string& settings)
         {
             Click(TopLeftOf(settings, 222, 152));
             Xdotool({"key", "ctrl+a"});
             Xdotool({"type", "9999"});
             Click(BottomLeftOf(settings, 212, 36));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.window);
        ProgramWithHost program;
        ASSERT_TRUE(program.ready) << program.shownAtStart;
        program.Send(c.code);
        const std::string window = WaitForWindow(program.pid, c.window);
        ASSERT_FALSE(window.empty()) << testing::PrintToString(Shown(program.pid));
        c.ask(window);
        ASSERT_FALSE(WaitForWindow(program.pid, kMessageTitle).empty())
            << testing::PrintToString(Shown(program.pid));
        CloseFromTheAddinMeanwhile(program);
        EXPECT_EQ(program.EndSession(5000), 0);
    }
}
