// The window-manager support of the window tests: a manager that is not
// installed is reported, never passed over, and the chosen one comes up,
// manages the program's windows and goes again.
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace
{

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = getenv(name))
            m_old = old, m_had = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(WindowManagerSupport, AManagerThatIsNotInstalledIsReported)
{
    ScopedEnv wm("BUNTO_TEST_WM", "no-such-window-manager");
    std::string why = testing_support::StartWindowManager();
    EXPECT_NE(why.find("\"no-such-window-manager\" is not installed"), std::string::npos) << why;
}

TEST(WindowManagerSupport, TheChosenManagerManagesTheProgramsWindows)
{
    ASSERT_EQ(testing_support::RunningWindowManager(), "") << "a manager runs already";
    struct Case
    {
        const char* program;
        const char* name;
    };
    for (const Case& c : {Case{"openbox", "Openbox"}, Case{"metacity", "Metacity"}})
    {
        SCOPED_TRACE(c.program);
        ScopedEnv wm("BUNTO_TEST_WM", c.program);
        ASSERT_EQ(testing_support::StartWindowManager(), "");
        EXPECT_EQ(testing_support::RunningWindowManager(), c.name);

        // Two overlapping windows: where they overlap, the display has the
        // one raised last on top.
        auto* below = new wxFrame(nullptr, wxID_ANY, "below", wxPoint(100, 100), wxSize(300, 200));
        auto* above = new wxFrame(nullptr, wxID_ANY, "above", wxPoint(150, 150), wxSize(300, 200));
        below->Show();
        ASSERT_TRUE(testing_support::WaitUntilMapped(below));
        above->Show();
        ASSERT_TRUE(testing_support::WaitUntilMapped(above));
        // Where the manager put it, as the display has it.
        const wxPoint overlap = above->ClientToScreen(wxPoint(10, 10));
        ASSERT_TRUE(
            wxRect(below->ClientToScreen(wxPoint(0, 0)), below->GetClientSize()).Contains(overlap));
        for (wxFrame* top : {above, below, above})
        {
            top->Raise();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (testing_support::TopLevelAt(overlap) != top &&
                   std::chrono::steady_clock::now() < deadline)
            {
                wxTheApp->Yield(true);
                wxMilliSleep(5);
            }
            EXPECT_TRUE(testing_support::IsOnTopAt(top, overlap)) << top->GetTitle();
            EXPECT_FALSE(testing_support::IsOnTopAt(top == above ? below : above, overlap));
        }
        below->Destroy();
        above->Destroy();
        wxTheApp->ProcessIdle();

        testing_support::StopWindowManager();
        EXPECT_EQ(testing_support::RunningWindowManager(), "");
    }
}

} // namespace
