#include "ui/TieAboveParent.h"

#include <wx/window.h>

#include <dlfcn.h>

void TieAbove(wxWindow& window, wxWindow& below)
{
    // The toolkit's call, found at run time: the program builds without the
    // toolkit's headers.
    using SetTransientFn = void (*)(void* window, void* parent);
    static const auto setTransient =
        reinterpret_cast<SetTransientFn>(dlsym(RTLD_DEFAULT, "gtk_window_set_transient_for"));
    if (!setTransient || !window.IsTopLevel() || !window.GetHandle() || !below.GetHandle())
        return;
    // Cleared first: the same tie set again changes nothing the manager sees.
    setTransient(window.GetHandle(), nullptr);
    setTransient(window.GetHandle(), below.GetHandle());
}

void TieAboveParent(wxWindow& popup)
{
    if (wxWindow* parent = popup.GetParent())
        TieAbove(popup, *parent);
}
