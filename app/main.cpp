// The program's entry: a wxApp whose OnInit hands over to the application
// object, which runs the main window and returns when it has closed. The
// program then ends; OnRun never enters a main loop, so the exit code is 0
// (a failed OnInit would end with -1, which a second start must not do).
#include "app/CResponseApp.h"

#include <csignal>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/timer.h>

namespace
{

// FIXME: stands in for the main window until it is built; the five tab pages
// are empty.
class CPlaceholderMainDlg : public wxDialog
{
public:
    CPlaceholderMainDlg()
        : wxDialog(nullptr, wxID_ANY, "Velm Ravona(Searching...)", wxDefaultPosition,
                   wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX | wxSTAY_ON_TOP)
    {
        auto* tabs = new wxNotebook(this, 1000);
        for (const char* caption :
             {"Quiz Tandry", "Exam Editor", "Template Design", "Reports", "Settings"})
            tabs->AddPage(new wxPanel(tabs), caption);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tabs, 1, wxEXPAND);
        SetSizer(sizer);
        SetClientSize(ConvertDialogToPixels(wxSize(357, 54)));
    }
};

class CBuntoApp : public wxApp
{
public:
    bool OnInit() override
    {
        // The add-in's codes are read on this thread, between events.
        m_addinTimer.Bind(wxEVT_TIMER,
                          [](wxTimerEvent&) { theApp.GetAddinChannel().ProcessPending(0); });
        m_addinTimer.Start(50);
        // A session ending (SIGTERM) closes the window like its close box.
        SetSignalHandler(SIGTERM, [](int) { CloseAllWindows(); });

        theApp.m_raiseMainWindow = []
        {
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
                CPlaceholderMainDlg dialog;
                theApp.m_pMainWnd = &dialog;
                dialog.ShowModal();
                theApp.m_pMainWnd = nullptr;
            };
        theApp.InitInstance();
        m_addinTimer.Stop();
        return true;
    }

    int OnRun() override { return 0; }

private:
    static void CloseAllWindows()
    {
        for (wxWindow* window : wxTopLevelWindows)
            window->Close();
    }

    wxTimer m_addinTimer;
};

} // namespace

wxIMPLEMENT_APP(CBuntoApp);
