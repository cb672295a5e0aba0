/*
 * Sets window manager hints on wxWidgets windows by calling GTK and GDK functions directly.
 * Symbols are looked up by name on first use and kept in statics, null included, so the search is
 * not repeated. Where a symbol or native handle is missing, the hint calls do nothing, while
 * RaiseWithoutFocus and IsMappedNow fall back on wxWidgets' own methods.
 */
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
    // GTK accepts only its own window type here, so child controls are turned away before the
    // call.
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

void KeepOffKeyboard(wxWindow& window)
{
    using SetAcceptFocusFn = void (*)(void* window, int accept);
    static const auto setAcceptFocus =
        reinterpret_cast<SetAcceptFocusFn>(dlsym(RTLD_DEFAULT, "gtk_window_set_accept_focus"));
    if (!setAcceptFocus || !window.IsTopLevel() || !window.GetHandle())
        return;
    setAcceptFocus(window.GetHandle(), 0);
    // Taking the focus when mapped is a separate GTK property from accepting it at all.
    ShowWithoutFocus(window);
}

void ShowWithoutFocus(wxWindow& window)
{
    using SetFocusOnMapFn = void (*)(void* window, int focus);
    static const auto setFocusOnMap =
        reinterpret_cast<SetFocusOnMapFn>(dlsym(RTLD_DEFAULT, "gtk_window_set_focus_on_map"));
    if (setFocusOnMap && window.IsTopLevel() && window.GetHandle())
        setFocusOnMap(window.GetHandle(), 0);
}

void RaiseWithoutFocus(wxWindow& window)
{
    using GetWindowFn = void* (*)(void* widget);
    using RaiseFn = void (*)(void* window);
    static const auto getWindow =
        reinterpret_cast<GetWindowFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto raise = reinterpret_cast<RaiseFn>(dlsym(RTLD_DEFAULT, "gdk_window_raise"));
    // Null until the widget is realized; before that there is no GDK window to restack.
    void* shown = getWindow && window.GetHandle() ? getWindow(window.GetHandle()) : nullptr;
    if (!raise || !shown)
    {
        window.Raise();
        return;
    }
    raise(shown);
}

bool IsMappedNow(wxWindow& window)
{
    using GetMappedFn = int (*)(void* widget);
    static const auto getMapped =
        reinterpret_cast<GetMappedFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    // IsShown is wxWidgets' own record and can be true for a window not yet mapped.
    if (!getMapped || !window.GetHandle())
        return window.IsShown();
    return getMapped(window.GetHandle()) != 0;
}
