/*
 * Asks GTK for the event in hand and compares its type, answering false when a call or an event is
 * lacking.
 */
#include "ui/KeyPressInHand.h"

#include <dlfcn.h>

bool KeyPressInHand()
{
    // The toolkit's calls, found at run time: the program builds without the
    // toolkit's headers.
    using CurrentFn = void* (*)();
    using TypeFn = int (*)(const void*);
    using FreeFn = void (*)(void*);
    static const auto current =
        reinterpret_cast<CurrentFn>(dlsym(RTLD_DEFAULT, "gtk_get_current_event"));
    static const auto type =
        reinterpret_cast<TypeFn>(dlsym(RTLD_DEFAULT, "gdk_event_get_event_type"));
    static const auto release = reinterpret_cast<FreeFn>(dlsym(RTLD_DEFAULT, "gdk_event_free"));
    if (!current || !type || !release)
        return false;
    // GTK hands over a copy of the event, so it must be freed once its type is read.
    void* event = current();
    if (!event)
        return false;
    constexpr int kKeyPress = 8; // GDK_KEY_PRESS
    const bool key = type(event) == kKeyPress;
    release(event);
    return key;
}
