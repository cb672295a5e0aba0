#pragma once

#include <wx/dialog.h>

// Ends a roster dialog with `code` whether it runs modally or was only
// created (tests and scripted runs drive the handlers of a dialog that is
// not shown).
inline void EndRosterDialog(wxDialog& dialog, int code)
{
    dialog.SetReturnCode(code);
    if (dialog.IsModal())
        dialog.EndModal(code);
    else
        dialog.Hide();
}
