#include "app/CDesktopWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

#include <unistd.h>

namespace
{

// A window may go away between the listing and the asking.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The values of a property of 32-bit items (windows, atoms, cardinals).
std::vector<unsigned long> LongProperty(Display* dpy, Window window, Atom property, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(dpy, window, property, 0, 4096, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        data)
    {
        if (actual == type && format == 32)
        {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

// The title as the manager shows it: the UTF-8 name, else the legacy one.
std::string Title(Display* dpy, Window window)
{
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(dpy, window, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 1024, False,
                           utf8, &actual, &format, &count, &after, &data) == Success &&
        data)
    {
        if (actual == utf8 && format == 8)
            title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    if (!title.empty())
        return title;
    XTextProperty name{};
    if (!XGetWMName(dpy, window, &name) || !name.value)
        return title;
    char** list = nullptr;
    int pieces = 0;
    if (Xutf8TextPropertyToTextList(dpy, &name, &list, &pieces) >= Success && list)
    {
        for (int i = 0; i < pieces; ++i)
            title += list[i];
        XFreeStringList(list);
    }
    XFree(name.value);
    return title;
}

} // namespace

int CDesktopWindows::CloseOthersByTitle(const std::string& text)
{
    if (text.empty())
        return 0;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return 0;
    Display* dpy = display.get();
    const Window root = DefaultRootWindow(dpy);
    const Atom closeWindow = XInternAtom(dpy, "_NET_CLOSE_WINDOW", False);
    // Without a manager that closes client windows nobody would answer.
    bool supported = false;
    for (unsigned long atom :
         LongProperty(dpy, root, XInternAtom(dpy, "_NET_SUPPORTED", False), XA_ATOM))
        supported = supported || atom == closeWindow;
    if (!supported)
        return 0;

    auto* previous = XSetErrorHandler(IgnoreXError);
    const Atom pid = XInternAtom(dpy, "_NET_WM_PID", False);
    int asked = 0;
    for (unsigned long window :
         LongProperty(dpy, root, XInternAtom(dpy, "_NET_CLIENT_LIST", False), XA_WINDOW))
    {
        const auto owner = LongProperty(dpy, window, pid, XA_CARDINAL);
        if (!owner.empty() && owner[0] == static_cast<unsigned long>(::getpid()))
            continue;
        if (Title(dpy, window).find(text) == std::string::npos)
            continue;
        // The desktop's own close request for a client window: the manager
        // passes it on as the window's close box does.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = closeWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2; // asked for by a program, not a pager
        XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        ++asked;
    }
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return asked;
}
