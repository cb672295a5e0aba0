#include "activity/runner/ActivityRunHandOff.h"

#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/runner/CActivityRunDlg.h"
#include "activity/runner/CSaveActivityDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "authoring/CMyPPTEventsHandler.h"
#include "host/CClosedHostPort.h"
#include "office/package/TextCase.h"
#include "ui/CUiService.h"

#include <wx/window.h>

namespace
{
bool g_runnerRegistered = false;
}

void RegisterActivityRunner(CActivityPanelDlg* panel)
{
    g_runnerRegistered = true;
    CActivityPanelDlg::SetSaveActivity(
        [](wxWindow* parent)
        {
            CSaveActivityDlg dialog(parent, CActivityRunDlg::LastResults());
            return CUiService::RunModal(dialog);
        });
    CMyPPTEventsHandler::Install(panel);
    // The sink must not outlive the panel whose Load button it sets: the
    // application's presentations still close after the window is gone.
    if (panel)
        panel->Bind(wxEVT_DESTROY,
                    [panel](wxWindowDestroyEvent& event)
                    {
                        CMyPPTEventsHandler* sink = CMyPPTEventsHandler::Get();
                        if (event.GetEventObject() == panel && sink && sink->m_owner == panel)
                            CMyPPTEventsHandler::Uninstall();
                        event.Skip();
                    });
}

int ShowActivityRunWindow(wxWindow* parent)
{
    auto* panel = dynamic_cast<CActivityPanelDlg*>(parent);
    CMyPPTEventsHandler* sink = CMyPPTEventsHandler::Get();
    if (!g_runnerRegistered || !sink || (panel && sink->m_owner != panel))
        RegisterActivityRunner(panel);
    // The application may have been restarted since the sink was made.
    if ((sink = CMyPPTEventsHandler::Get()))
        sink->Connect();

    CActivityRunDlg dialog(nullptr, CClosedHostPort::AppPortOrClosed(), g_quizSession);
    // Questions move by number in group activities, free style and a quiz
    // run from an answer sheet (no slides).
    bool group = EqualNoCase(g_quizSession.m_participation, "Group");
    bool sheet = panel && panel->m_answerSheetQuiz == 1;
    dialog.m_groupMode = group || g_freeStyle || sheet ? 1 : 0;
    g_quizSession.m_programState = CQuizSession::STATE_ACTIVITY;
    g_quizSession.m_activityRunning = 1;
    int code = CUiService::RunModal(dialog);
    // The activity has ended: the add-in is heard again (what the panel
    // asks after the run, such as saving it, marks the session busy itself).
    g_quizSession.m_activityRunning = 0;
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
    CActivityRunDlg::RestoreMainWindow();
    return code;
}
