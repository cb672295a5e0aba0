#include "ui/CModalRuns.h"

#include "app/CQuizSession.h"
#include "ui/CSessionEnd.h"
#include "ui/CSystemSetupRules.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

class Runs : public wxModalDialogHook
{
public:
    Runs() { Register(); }

    wxDialog* Innermost() const { return m_runs.empty() ? nullptr : m_runs.back().dialog; }

    bool PutOffDestroy(wxWindow& window)
    {
        if (!Beneath(&window))
            return false;
        if (std::none_of(m_putOff.begin(), m_putOff.end(),
                         [&window](const wxWeakRef<wxWindow>& w) { return w.get() == &window; }))
            m_putOff.emplace_back(&window);
        return true;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        // Nobody answers while the session ends.
        if (CSessionEnd::IsEnding())
            return wxID_CANCEL;
        wxWindow* parent = dialog->GetParent();
        m_runs.push_back({dialog, parent ? wxGetTopLevelParent(parent) : nullptr,
                          std::make_unique<CSystemSetupRules::BusyScope>(g_quizSession)});
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        // Runs end innermost first: each gives back the busy mark it found.
        auto it = std::find_if(m_runs.rbegin(), m_runs.rend(),
                               [dialog](const Run& run) { return run.dialog == dialog; });
        if (it == m_runs.rend())
            return;
        m_runs.erase(std::next(it).base());
        // A window whose end was put off goes once no run stands over it,
        // after the code that opened the run has gone on: asked again then,
        // it is put off again if that code has opened another run meanwhile.
        std::erase_if(m_putOff, [](const wxWeakRef<wxWindow>& w) { return !w; });
        for (auto pending = m_putOff.begin(); pending != m_putOff.end();)
        {
            if (Beneath(pending->get()))
            {
                ++pending;
                continue;
            }
            wxWeakRef<wxWindow> window = *pending;
            pending = m_putOff.erase(pending);
            wxTheApp->CallAfter(
                [window]
                {
                    if (window && !window->IsBeingDeleted())
                        window->Destroy();
                });
        }
    }

private:
    struct Run
    {
        wxDialog* dialog;
        wxWeakRef<wxWindow> beneath; // the top-level window it was opened over
        std::unique_ptr<CSystemSetupRules::BusyScope> busy;
    };

    bool Beneath(const wxWindow* window) const
    {
        return std::any_of(m_runs.begin(), m_runs.end(),
                           [window](const Run& run) { return run.beneath.get() == window; });
    }

    std::vector<Run> m_runs;
    std::vector<wxWeakRef<wxWindow>> m_putOff;
};

Runs& TheRuns()
{
    static Runs runs;
    return runs;
}

// Registered before the first window opens.
[[maybe_unused]] const Runs& g_registered = TheRuns();

} // namespace

wxDialog* CModalRuns::Innermost()
{
    return TheRuns().Innermost();
}

bool CModalRuns::PutOffDestroy(wxWindow& window)
{
    return TheRuns().PutOffDestroy(window);
}
