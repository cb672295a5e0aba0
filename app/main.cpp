// The program's entry: a wxApp whose OnInit hands over to the application
// object, which runs the main window and returns when it has closed. The
// program then ends; OnRun never enters a main loop, so the exit code is 0
// (a failed OnInit would end with -1, which a second start must not do).
#include "app/CMainDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/HeapPolicy.h"
#include "office/pptx/CSlideShowWindow.h"
#include "ui/CSessionEnd.h"
#include "ui/CWxSoundPlayer.h"

#include <csignal>
#include <cstdlib>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace
{

volatile std::sig_atomic_t g_endRequested = 0;

void OnEndSignal(int)
{
    g_endRequested = 1;
}

// The main window stays on top and positions itself, which only an X11
// session allows; where the desktop offers both, ask for X11. Runs before
// the toolkit starts.
[[maybe_unused]] const bool g_preferX11 = []
{
    if (std::getenv("WAYLAND_DISPLAY") && std::getenv("DISPLAY"))
        setenv("GDK_BACKEND", "x11", 0);
    return true;
}();

// A slide show is on the screen.
bool ShowIsUp()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<CSlideShowWindow*>(window) && window->IsShown())
            return true;
    return false;
}

class CBuntoApp : public wxApp
{
public:
    bool OnInit() override
    {
        KeepFreedMemoryForReuse();
        // The add-in's codes are read on this thread, between events. A
        // session ending (SIGTERM), Ctrl+C in the terminal that started the
        // program (SIGINT) and that terminal closing (SIGHUP) end the
        // program the same way, whatever window is up.
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, OnEndSignal);
        m_addinTimer.Bind(wxEVT_TIMER,
                          [](wxTimerEvent&)
                          {
                              if (g_endRequested)
                              {
                                  g_endRequested = 0;
                                  CSessionEnd::Begin();
                              }
                              if (CSessionEnd::IsEnding())
                              {
                                  CSessionEnd::Step(theApp.m_pMainWnd);
                                  return;
                              }
                              theApp.GetAddinChannel().ProcessPending(0);
                          });
        m_addinTimer.Start(50);

        theApp.m_raiseMainWindow = []
        {
            // The class watches the show: a second start leaves it on top.
            if (g_quizSession.m_activityRunning || ShowIsUp())
                return;
            if (auto* window = dynamic_cast<wxTopLevelWindow*>(theApp.m_pMainWnd))
            {
                window->Iconize(false);
                window->Show();
                window->Raise();
                window->RequestUserAttention();
            }
        };
        if (!theApp.m_runMainDialog)
            theApp.m_runMainDialog = []
            {
                // Not modal: a modal window takes every click, and the slide
                // window opened from the authoring pages must take them too.
                auto* dialog = new CMainDlg;
                theApp.m_pMainWnd = dialog;
                wxGUIEventLoop loop;
                dialog->Bind(wxEVT_DESTROY,
                             [&loop, dialog](wxWindowDestroyEvent& event)
                             {
                                 if (event.GetEventObject() == dialog)
                                     loop.ScheduleExit();
                                 event.Skip();
                             });
                dialog->Show();
                dialog->OnInitDialog();
                loop.Run();
                theApp.m_pMainWnd = nullptr;
            };
        CSoundPlayer::Set(std::make_unique<CWxSoundPlayer>());
        // Slide shows of the engine appear in the program's full-screen window.
        CSlideShowWindow::Install();
        theApp.InitInstance();
        m_addinTimer.Stop();
        return true;
    }

    int OnRun() override { return 0; }

private:
    wxTimer m_addinTimer;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CBuntoApp);

int main(int argc, char** argv)
{
    UseHugePagesForHeap(argv);
    wxDISABLE_DEBUG_SUPPORT();
    return wxEntry(argc, argv);
}
