#include "ui/CWindowLock.h"

#include <dlfcn.h>

namespace
{

// The toolkit's window calls, found in the process at run time: the program
// links the toolkit only through wx and builds without its headers.
using GetModalFn = int (*)(void* window);
using SetModalFn = void (*)(void* window, int modal);

template <typename Fn> Fn Find(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

const GetModalFn g_getModal = Find<GetModalFn>("gtk_window_get_modal");
const SetModalFn g_setModal = Find<SetModalFn>("gtk_window_set_modal");

} // namespace

CWindowLock::CWindowLock(const std::vector<wxWindow*>& windows)
{
    for (wxWindow* w : windows)
    {
        if (!w || !w->IsEnabled())
            continue;
        void* native = w->GetHandle();
        bool modal = native && g_getModal && g_setModal && g_getModal(native);
        if (modal)
            g_setModal(native, 0);
        w->Disable();
        m_locked.push_back({w, modal});
    }
}

CWindowLock::~CWindowLock()
{
    for (auto it = m_locked.rbegin(); it != m_locked.rend(); ++it)
        if (it->window)
            it->window->Enable();
    // Grabs stack: the first-locked window held the lowest one.
    for (Locked& locked : m_locked)
        if (locked.window && locked.wasModal)
            g_setModal(locked.window->GetHandle(), 1);
}
