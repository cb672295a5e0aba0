// Test main for tests that need a real wxApp and a display (Xvfb in CI).
#include "tests/support/StallReport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>

namespace
{

class GuiTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_str() << ": "
                                          << cond.utf8_str() << " " << msg.utf8_str();
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests must work without a display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    setenv("NO_AT_BRIDGE", "1", 1);
    testing_support::UsePrivateConfig();
    wxSetAssertHandler(FailOnAssert);
    testing_support::UseDisplayGivenByCtest();
    // Held to the end: a server that resets when its last client leaves
    // would drop the connections that follow while it does, the toolkit's and
    // the window manager's among them.
    std::string noDisplay;
    testing_support::DisplayPtr held(testing_support::OpenTestDisplay(&noDisplay));
    if (!held)
    {
        fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }
    // The server lives on from one program to the next; each starts with the
    // pointer where a fresh server has it, not where the last one left it.
    testing_support::CentrePointer(held.get());
    if (testing_support::WindowManagerWanted())
    {
        // Never run these tests without one: they would pass where a
        // teacher's desktop fails.
        std::string why = testing_support::StartWindowManager();
        if (!why.empty())
        {
            fprintf(stderr, "window manager: %s\n", why.c_str());
            return 1;
        }
        fprintf(stderr, "window manager: %s\n", testing_support::RunningWindowManager().c_str());
    }
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot start wxWidgets on the display \"%s\"\n", getenv("DISPLAY"));
        return 1;
    }
    if (!wxTheApp->CallOnInit())
        return 1;
    // The slowest window tests take a few minutes under the sanitizers.
    testing_support::ReportStalls(300);
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    testing_support::StopWindowManager();
    return result;
}
