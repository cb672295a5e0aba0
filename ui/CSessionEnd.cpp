#include "ui/CSessionEnd.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

namespace
{
bool g_ending = false;
bool g_mainClosed = false;

// The modal runs open now, innermost last: a run's loop can be ended only
// while it is the one running, so the end takes them from the inside out.
class CModalRuns : public wxModalDialogHook
{
public:
    CModalRuns() { Register(); }

    wxDialog* Innermost() const { return m_runs.empty() ? nullptr : m_runs.back(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        // Nobody answers while the session ends.
        if (g_ending)
            return wxID_CANCEL;
        m_runs.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        auto it = std::find(m_runs.rbegin(), m_runs.rend(), dialog);
        if (it != m_runs.rend())
            m_runs.erase(std::next(it).base());
    }

private:
    std::vector<wxDialog*> m_runs;
};

CModalRuns g_modalRuns;
} // namespace

void CSessionEnd::Begin()
{
    g_ending = true;
}

bool CSessionEnd::IsEnding()
{
    return g_ending;
}

bool CSessionEnd::Step(wxWindow* main)
{
    if (!g_ending || g_mainClosed)
        return false;
    // A modal run ends when its loop returns to the code that opened it,
    // which may open no other; the run around it ends at a later step, and
    // the main window waits until none is left.
    if (wxDialog* innermost = g_modalRuns.Innermost())
    {
        if (innermost->IsModal())
            innermost->EndModal(wxID_CANCEL);
        return false;
    }
    bool waiting = false;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
        {
            dialog->EndModal(wxID_CANCEL);
            waiting = true;
            break;
        }
    if (waiting || !main || main->IsBeingDeleted())
        return false;
    g_mainClosed = true;
    main->Close(true);
    return true;
}
