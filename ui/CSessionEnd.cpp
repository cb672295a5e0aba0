#include "ui/CSessionEnd.h"

#include "ui/CModalRuns.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace
{
bool g_ending = false;
bool g_mainClosed = false;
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
    if (wxDialog* innermost = CModalRuns::Innermost())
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
