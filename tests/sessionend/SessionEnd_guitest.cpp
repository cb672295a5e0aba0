// The desktop session ends while pop-ups stand one over another, as during a
// run: the run window (its own loop), a result window over it, and another
// window opened from that one. Every run ends with Cancel, innermost first,
// nothing new opens, and the main window closes. The ending cannot be taken
// back, so these tests have a program of their own.
#include "tests/support/WindowManager.h"

#include "ui/CIconDialog.h"
#include "ui/CSessionEnd.h"
#include "ui/CUiService.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

namespace
{

// The run window's way: its own loop, the main window locked meanwhile.
class CRunLikeDialog : public CIconDialog
{
public:
    CRunLikeDialog(wxWindow* parent, wxWindow* locked) : CIconDialog(100, parent, "Run")
    {
        LockOnlyDuringModal({locked});
    }
};

TEST(SessionEnd, PopupsOverPopupsEndInnermostFirstAndTheProgramCloses)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    frame->Show();
    wxWeakRef<wxFrame> main(frame);

    CRunLikeDialog run(nullptr, frame);
    CIconDialog result(100, &run, "Result");
    CIconDialog detail(100, &result, "Detail");
    std::vector<std::string> ended; // in the order the runs returned
    int runCode = -1, resultCode = -1, detailCode = -1;
    int askedAfterDetail = -1, askedAfterResult = -1;

    // The program's end timer, as its main loop runs it.
    wxTimer stepper;
    stepper.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { CSessionEnd::Step(main.get()); });
    // A run that never ends would hang the logout: unwind it and fail.
    bool stuck = false;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER,
                  [&](wxTimerEvent&)
                  {
                      stuck = true;
                      if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                          loop->ScheduleExit(wxID_ABORT);
                  });
    watchdog.Start(10000);

    run.CallAfter(
        [&]
        {
            resultCode = CUiService::RunModal(result);
            ended.push_back("result");
            // The opener goes on after its window: it asks, nobody answers.
            askedAfterResult = CUiService::Message("Save the activity?", wxYES_NO, &run);
        });
    result.CallAfter(
        [&]
        {
            detailCode = CUiService::RunModal(detail);
            ended.push_back("detail");
            askedAfterDetail = CUiService::Message("Open the next one?", wxYES_NO, &result);
        });
    detail.CallAfter(
        [&]
        {
            // SIGTERM reaches the program here.
            CSessionEnd::Begin();
            stepper.Start(20);
        });
    runCode = CUiService::RunModal(run);
    ended.push_back("run");

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (main && std::chrono::steady_clock::now() < deadline)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
    stepper.Stop();
    watchdog.Stop();

    EXPECT_FALSE(stuck) << "a modal run did not end";
    EXPECT_EQ(ended, (std::vector<std::string>{"detail", "result", "run"}));
    EXPECT_EQ(detailCode, wxID_CANCEL);
    EXPECT_EQ(resultCode, wxID_CANCEL);
    EXPECT_EQ(runCode, wxID_CANCEL);
    EXPECT_EQ(askedAfterDetail, wxCANCEL);
    EXPECT_EQ(askedAfterResult, wxCANCEL);
    for (wxDialog* d : {static_cast<wxDialog*>(&run), static_cast<wxDialog*>(&result),
                        static_cast<wxDialog*>(&detail)})
        EXPECT_FALSE(d->IsModal());
    EXPECT_FALSE(main) << "the main window was not closed";
}

} // namespace
