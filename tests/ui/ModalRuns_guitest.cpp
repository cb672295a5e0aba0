// Every modal run of the program (a message box, a dialog, a window's own
// loop, a file dialog, a pop-up menu) marks the session busy for its whole
// life, so the add-in's gate drops a command that arrives meanwhile; and a
// window asked to go while a run opened over it is up goes once that run
// has ended, not from under the code that opened it.
#include "app/CAddinCommandTable.h"
#include "app/CQuizSession.h"
#include "ui/CIconDialog.h"
#include "ui/CModalRuns.h"
#include "ui/CUiService.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <dlfcn.h>

#include <functional>

namespace
{

// What the add-in's commands reach: only counted.
class CountingTarget : public CAddinCommandTarget
{
public:
    void ShowTab(int) override { ++commands; }
    void ShowAbout() override { ++commands; }
    void ToggleMinimize() override { ++commands; }
    bool PressPageButton(int) override { return ++commands > 0; }
    bool SelectParticipation(int) override { return ++commands > 0; }
    bool SelectActivityMode(int) override { return ++commands > 0; }
    bool IsAdminLoggedIn() const override { return true; }
    int commands = 0;
};

class SmallDialog : public CIconDialog
{
public:
    explicit SmallDialog(const wxString& title, wxWindow* parent = nullptr)
        : CIconDialog(1, parent, title)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, "OK?"), 0, wxALL, 4);
        FinishLayout(sizer);
    }
};

// Runs `inside` once the run that `open` starts is up (a timer fires in
// every loop, the pop-up menu's included), then ends that run with `end`.
void WhileUp(const std::function<void()>& open, const std::function<void()>& inside,
             const std::function<void()>& end)
{
    wxTimer timer;
    int ticks = 0;
    timer.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   // A few ticks first, so the run is on the screen.
                   if (++ticks < 3)
                       return;
                   timer.Stop();
                   inside();
                   end();
               });
    timer.Start(50);
    open();
    timer.Stop();
}

void EndInnermost()
{
    if (wxDialog* run = CModalRuns::Innermost(); run && run->IsModal())
        run->EndModal(wxID_CANCEL);
}

struct RunCase
{
    const char* what;
    std::function<void()> open;
    std::function<void()> end = EndInnermost;
};

} // namespace

TEST(ModalRuns, EveryRunMarksTheSessionBusyUntilItEnds)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    frame->Show();
    wxMenu menu;
    menu.Append(wxID_ANY, "Item");
    const RunCase cases[] = {
        // A question through the service's real message box.
        {"message box",
         [] { CUiService::Message("Contents have been changed, save?", wxYES_NO, nullptr); }},
        // A dialog run through the service.
        {"dialog",
         []
         {
             SmallDialog dialog("Settings");
             CUiService::RunModal(dialog);
         }},
        // A dialog running a loop of its own that locks only some windows,
        // as the run window does.
        {"own loop",
         [frame]
         {
             struct OwnLoop : SmallDialog
             {
                 explicit OwnLoop(wxWindow* locked) : SmallDialog("Run")
                 {
                     LockOnlyDuringModal({locked});
                 }
             } dialog(frame);
             CUiService::RunModal(dialog);
         }},
        {"file dialog",
         []
         {
             CUiService::FileRequest request;
             request.title = "Open";
             CUiService::ChooseFile(request);
         }},
        // The toolkit's pop-up menu runs a loop until it is taken down.
        {"pop-up menu", [frame, &menu] { CUiService::PopupMenu(*frame, menu, 5, 5); },
         [&menu]
         {
             using Popdown = void (*)(void*);
             auto popdown = reinterpret_cast<Popdown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));
             ASSERT_NE(popdown, nullptr);
             popdown(menu.m_menu);
         }},
    };
    for (const RunCase& run : cases)
    {
        SCOPED_TRACE(run.what);
        g_quizSession.m_busy = 0;
        CountingTarget target;
        int busyInside = -1;
        bool letThroughInside = true;
        WhileUp(
            run.open,
            [&]
            {
                busyInside = g_quizSession.m_busy;
                letThroughInside =
                    CAddinCommandTable::HandleCommand(PPA_TEMPLATE_CLOSE, g_quizSession, target);
            },
            run.end);
        EXPECT_EQ(busyInside, 1);
        EXPECT_FALSE(letThroughInside);
        EXPECT_EQ(target.commands, 0) << "a command ran while the run was up";
        EXPECT_EQ(g_quizSession.m_busy, 0) << "the mark outlived the run";
        EXPECT_TRUE(CAddinCommandTable::HandleCommand(PPA_TEMPLATE_CLOSE, g_quizSession, target));
        EXPECT_EQ(target.commands, 1);
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// Something outside the question (the add-in, the engine's events) destroys
// the window the question was opened over: the window stays while the
// question is up and while its code goes on, and goes after that.
TEST(ModalRuns, AWindowBeneathAQuestionGoesOnceTheQuestionHasEnded)
{
    wxWeakRef<SmallDialog> opener(new SmallDialog("Slide Editor"));
    opener->Show();
    bool aliveInside = false, aliveAfter = false;
    int answer = 0;
    opener->CallAfter(
        [&]
        {
            WhileUp([&]
                    { answer = CUiService::Message("Save?", wxYES_NO | wxCANCEL, opener.get()); },
                    [&]
                    {
                        opener->Destroy();
                        wxTheApp->ProcessIdle();
                        aliveInside = opener;
                    },
                    EndInnermost);
            // The opener's code goes on after its question.
            aliveAfter = opener && !opener->IsBeingDeleted();
        });
    for (int i = 0; i < 200 && opener; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
    EXPECT_EQ(answer, wxCANCEL);
    EXPECT_TRUE(aliveInside) << "destroyed under its question";
    EXPECT_TRUE(aliveAfter) << "destroyed before its code went on";
    EXPECT_FALSE(opener) << "never destroyed";
    if (opener)
        opener->wxDialog::Destroy();
}

// Escape on a question of Yes and No answers nothing (the toolkit would take
// it for Yes: save, drop the changes, exit); the close box answers Cancel.
// Where the question has a Cancel, Escape is that Cancel.
TEST(ModalRuns, EscapeIsNoAnswerToAQuestionOfYesAndNo)
{
    const struct
    {
        long style;
        bool upAfterEscape;
        int answer;
    } cases[] = {
        {wxYES_NO, true, wxCANCEL},
        {wxYES_NO | wxNO_DEFAULT, true, wxCANCEL},
        {wxYES_NO | wxCANCEL, false, wxCANCEL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.style);
        int answer = 0;
        bool upAfterEscape = false;
        WhileUp([&] { answer = CUiService::Message("Save the changes?", c.style, nullptr); },
                [&]
                {
                    wxDialog* run = CModalRuns::Innermost();
                    ASSERT_NE(run, nullptr);
                    wxKeyEvent escape(wxEVT_CHAR_HOOK);
                    escape.m_keyCode = WXK_ESCAPE;
                    escape.SetEventObject(run);
                    run->GetEventHandler()->ProcessEvent(escape);
                    upAfterEscape = CModalRuns::Innermost() == run && run->IsModal();
                },
                []
                {
                    if (wxDialog* run = CModalRuns::Innermost(); run && run->IsModal())
                        run->Close(); // the title bar's close box
                });
        EXPECT_EQ(upAfterEscape, c.upAfterEscape);
        EXPECT_EQ(answer, c.answer);
    }
}
