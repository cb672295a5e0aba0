#include "activity/runner/ActivityRunHandOff.h"

#include "ui/CUiService.h"

#include <wx/defs.h>

int ShowActivityRunWindow(wxWindow* parent)
{
    // FIXME: replaced by the run window when it lands.
    CUiService::Message("The activity window cannot be shown.", wxOK | wxICON_WARNING, parent);
    return -1;
}
