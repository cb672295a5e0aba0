/*
 * Runs a window manager as a child process and asks the X server directly what is on the screen.
 * StartWindowManager forks the manager and polls ManagerName until it answers; StopWindowManager
 * ends the child, reaps it and clears what it left on the root window. The screen queries open a
 * short connection of their own, turn a toolkit window into its X window and climb to the root's
 * child, the level at which the server stacks frames. Most of this runs under IgnoreXError, since
 * a window may vanish between two requests; that handler is process-wide, so the old one is put
 * back afterwards.
 */
#include "tests/support/WindowManager.h"

#include "tests/support/BuiltProgram.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestEnvironment.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support
{
namespace
{

// Constant-initialised, so it is already false when the macro's static in another file calls
// WantWindowManager before main.
bool g_wanted = false;
// The manager this program started, or 0. A manager found already running leaves it at 0, so
// StopWindowManager does not touch that one.
pid_t g_pid = 0;

// Xlib ignores the return value; what counts is that its default handler, which ends the process,
// is not the one called.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The window a manager names on the root window, if it still exists and
// names itself on it too (a manager that died leaves a stale number).
Window SupportingWindow(Display* dpy, Atom check, Window from)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, from, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) != Success ||
        !data)
        return None;
    // Xlib hands back 32-bit property items as an array of longs, which is why the data can be
    // read as a Window. The count and format checks keep a missing or odd property from being read
    // as one.
    Window w = count == 1 && format == 32 ? *reinterpret_cast<Window*>(data) : None;
    XFree(data);
    return w;
}

// Empty means that no live manager was found. One that runs but gives no readable name yields
// "(unnamed)", so callers can test for a manager with empty() alone.
std::string ManagerName(Display* dpy)
{
    auto* old = XSetErrorHandler(IgnoreXError);
    Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Window w = SupportingWindow(dpy, check, DefaultRootWindow(dpy));
    std::string name;
    if (w != None && SupportingWindow(dpy, check, w) == w)
    {
        Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
        Atom wmName = XInternAtom(dpy, "_NET_WM_NAME", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length is counted in 32-bit units, so 64 reads at most 256 bytes of the name.
        if (XGetWindowProperty(dpy, w, wmName, 0, 64, False, utf8, &type, &format, &count, &after,
                               &data) == Success &&
            data)
        {
            name.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        if (name.empty())
            name = "(unnamed)";
    }
    // Errors arrive later than the requests that cause them. The sync brings in those still under
    // way while IgnoreXError is set, before the old handler returns.
    XSync(dpy, False);
    XSetErrorHandler(old);
    return name;
}

std::string FindProgram(const std::string& name)
{
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    // The bound includes the end of the text, so an empty last entry is tried too: "/a:" gives
    // "/a/name" and then plain "name", which means the current folder.
    while (from <= dirs.size())
    {
        size_t to = dirs.find(':', from);
        if (to == std::string::npos)
            to = dirs.size();
        std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(from, to - from)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        from = to + 1;
    }
    return {};
}

// The X window of a toolkit window, through the toolkit's calls found at
// run time (the program builds without the toolkit's headers).
Window NativeWindow(wxWindow* window)
{
    using GetWindowFn = void* (*)(void*);
    using GetXidFn = unsigned long (*)(void*);
    static const auto getWindow =
        reinterpret_cast<GetWindowFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto getXid =
        reinterpret_cast<GetXidFn>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!window || !getWindow || !getXid)
        return None;
    // A child control may have no X window of its own, so the walk goes up to the top-level
    // window, and that one's number is returned.
    wxWindow* top = window;
    while (top->GetParent() && !top->IsTopLevel())
        top = top->GetParent();
    void* gdk = top->GetHandle() ? getWindow(top->GetHandle()) : nullptr;
    return gdk ? getXid(gdk) : None;
}

// Whether the server has `window` on the screen (errors ignored by the caller).
bool Viewable(Display* dpy, wxWindow* window)
{
    XWindowAttributes attributes;
    const Window w = NativeWindow(window);
    // IsViewable holds only when the window and all its ancestors are mapped, so a window inside
    // an unmapped frame does not count.
    return w != None && XGetWindowAttributes(dpy, w, &attributes) &&
           attributes.map_state == IsViewable;
}

// The child of the root window that holds `w`: its frame under a manager.
Window RootChild(Display* dpy, Window w)
{
    const Window root = DefaultRootWindow(dpy);
    // Under a manager the climb goes from the client window through its decorations to the frame;
    // on a bare server the window is itself the root's child and comes back at once. The root has
    // no parent, so starting from it ends with None, as does a window that vanishes on the way.
    while (w != None)
    {
        Window rootOut = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy, w, &rootOut, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == root)
            return w;
        w = parent;
    }
    return None;
}

// A manager that was stopped may leave on the root window what it said of
// itself. The display lives on from one test program to the next, so the next
// would be told of a manager that is gone: a manager's own statements go with it.
void ForgetStoppedManager()
{
    DisplayPtr dpy(OpenTestDisplay());
    // A manager that still answers owns these properties, so they are left alone.
    if (!dpy || !ManagerName(dpy.get()).empty())
        return;
    for (const char* name : {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST",
                             "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW"})
        XDeleteProperty(dpy.get(), DefaultRootWindow(dpy.get()),
                        XInternAtom(dpy.get(), name, False));
    XSync(dpy.get(), False);
}

// The shown window among `candidates` whose frame the display has on top at
// the screen point `at`, as the X server stacks them; null when none is.
wxWindow* OnTopAt(const wxPoint& at, const std::vector<wxWindow*>& candidates)
{
    DisplayPtr dpy(OpenTestDisplay());
    if (!dpy)
        return nullptr;
    auto* old = XSetErrorHandler(IgnoreXError);
    const Window root = DefaultRootWindow(dpy.get());
    int x = 0, y = 0;
    Window top = None;
    // Translating from the root to the root leaves the point as it is; the call is made for `top`,
    // the root's mapped child that holds the point, or None.
    XTranslateCoordinates(dpy.get(), root, root, at.x, at.y, &x, &y, &top);
    wxWindow* found = nullptr;
    for (wxWindow* w : candidates)
        if (top != None && w && w->IsShown() && RootChild(dpy.get(), NativeWindow(w)) == top)
            found = w;
    XSync(dpy.get(), False);
    XSetErrorHandler(old);
    return found;
}

} // namespace

wxWindow* TopLevelAt(const wxPoint& at)
{
    // The list is copied into a vector, the form OnTopAt takes.
    return OnTopAt(at, {wxTopLevelWindows.begin(), wxTopLevelWindows.end()});
}

wxRect PopupMenuRect()
{
    DisplayPtr dpy(OpenTestDisplay());
    if (!dpy)
        return {};
    auto* old = XSetErrorHandler(IgnoreXError);
    Window rootOut = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    wxRect found;
    if (XQueryTree(dpy.get(), DefaultRootWindow(dpy.get()), &rootOut, &parent, &children, &count))
    {
        // Bottom to top: the last one found is on top.
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a;
            if (!XGetWindowAttributes(dpy.get(), children[i], &a) || a.map_state != IsViewable ||
                !a.override_redirect)
                continue;
            // The toolkit keeps small helper windows mapped off the screen.
            const wxRect r(a.x, a.y, a.width, a.height);
            if (r.width < 20 || r.height < 20 || r.x < 0 || r.y < 0)
                continue;
            // The program's own top-level windows can bypass the manager too, so each one's frame
            // is compared. One without an X window gives None and matches no child.
            bool ours = false;
            for (wxWindow* w : wxTopLevelWindows)
                ours = ours || RootChild(dpy.get(), NativeWindow(w)) == children[i];
            if (!ours)
                found = r;
        }
        if (children)
            XFree(children);
    }
    XSync(dpy.get(), False);
    XSetErrorHandler(old);
    return found;
}

wxRect ShownRect(wxWindow* window)
{
    DisplayPtr dpy(OpenTestDisplay());
    if (!dpy)
        return {};
    auto* old = XSetErrorHandler(IgnoreXError);
    wxRect shown;
    // The frame's parent is the root, so its x and y are already screen coordinates.
    const Window frame = RootChild(dpy.get(), NativeWindow(window));
    XWindowAttributes attributes;
    if (frame != None && XGetWindowAttributes(dpy.get(), frame, &attributes) &&
        attributes.map_state == IsViewable)
        shown = wxRect(attributes.x, attributes.y, attributes.width, attributes.height);
    XSync(dpy.get(), False);
    XSetErrorHandler(old);
    return shown;
}

bool IsOnTopAt(wxWindow* window, const wxPoint& at)
{
    // Asked of the window itself, not of the toolkit's list: the desktop's
    // own dialogs (a file chooser) are not in it.
    return window && OnTopAt(at, {wxGetTopLevelParent(window)});
}

wxImage ShownImage(const wxRect& area)
{
    DisplayPtr dpy(OpenTestDisplay());
    if (!dpy || area.IsEmpty())
        return {};
    auto* old = XSetErrorHandler(IgnoreXError);
    // The server refuses a rectangle that reaches beyond the screen; the result is then null, and
    // the caller gets an image that is not ok.
    XImage* image = XGetImage(dpy.get(), DefaultRootWindow(dpy.get()), area.x, area.y,
                              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                              AllPlanes, ZPixmap);
    XSetErrorHandler(old);
    if (!image)
        return {};
    const Visual* visual = DefaultVisual(dpy.get(), DefaultScreen(dpy.get()));
    wxImage shown(area.GetSize());
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            auto channel = [pixel](unsigned long mask) -> unsigned char
            {
                // A zero mask has no lowest set bit, and the shift and the division below would
                // both be undefined.
                if (mask == 0)
                    return 0;
                // Scales a channel of any width to 0..255. With a mask of 0xF800 the shift is 11
                // and the largest value 31, so 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131;
                // an 8-bit channel keeps its value.
                const int shift = std::countr_zero(mask);
                return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 /
                                                  (mask >> shift));
            };
            shown.SetRGB(x, y, channel(visual->red_mask), channel(visual->green_mask),
                         channel(visual->blue_mask));
        }
    XDestroyImage(image);
    return shown;
}

wxImage ShownWindowImage(wxWindow* window)
{
    // Ten rounds with a pause between them, about 50 ms at least, let paint events arrive and be
    // handled before the picture is taken.
    for (int i = 0; i < 10; ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return ShownImage(wxRect(window->GetScreenPosition(), window->GetSize()));
}

long ShownColourAt(const wxPoint& at)
{
    const wxImage shown = ShownImage(wxRect(at, wxSize(1, 1)));
    if (!shown.IsOk())
        return -1;
    // Red 0x12, green 0x34 and blue 0x56 give 0x123456. No colour is negative, so -1 stays free to
    // mean that there is no picture.
    return shown.GetRed(0, 0) << 16 | shown.GetGreen(0, 0) << 8 | shown.GetBlue(0, 0);
}

bool IsOnScreen(wxWindow* window)
{
    DisplayPtr dpy(OpenTestDisplay());
    if (!dpy)
        return false;
    auto* old = XSetErrorHandler(IgnoreXError);
    const bool viewable = Viewable(dpy.get(), window);
    XSetErrorHandler(old);
    return viewable;
}

bool AskManagerToClose(wxWindow* window)
{
    const Window native = NativeWindow(window);
    // False at once for a window that has no X window yet.
    return native != None && CloseByManager(native);
}

bool WaitUntilMapped(wxWindow* window)
{
    DisplayPtr dpy(OpenTestDisplay());
    if (!dpy)
        return false;
    auto* old = XSetErrorHandler(IgnoreXError);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool mapped = false;
    // The toolkit must handle events for the mapping to go forward, so each round runs the event
    // loop before it asks the server.
    while (!mapped && std::chrono::steady_clock::now() < deadline)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        mapped = Viewable(dpy.get(), window);
        if (!mapped)
            wxMilliSleep(5);
    }
    // The toolkit hears of the mapping a moment after the server.
    for (int i = 0; i < 5; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
    XSetErrorHandler(old);
    return mapped;
}

bool WantWindowManager()
{
    // Only notes the wish, as this runs before main, when there is no display connection yet. The
    // result gives the macro's static something to be initialised with.
    g_wanted = true;
    return true;
}

bool WindowManagerWanted()
{
    return g_wanted;
}

std::string RunningWindowManager()
{
    DisplayPtr dpy(OpenTestDisplay());
    return dpy ? ManagerName(dpy.get()) : std::string();
}

std::string StartWindowManager()
{
    std::string noDisplay;
    DisplayPtr dpy(OpenTestDisplay(&noDisplay));
    if (!dpy)
        return "no display to start a window manager on: " + noDisplay;
    const char* chosen = getenv("BUNTO_TEST_WM");
    const std::string wm = chosen && *chosen ? chosen : "openbox";
    const std::string program = FindProgram(wm);
    if (program.empty())
        return "the window manager \"" + wm + "\" is not installed (bash dev.sh installs it)";
    if (!ManagerName(dpy.get()).empty())
        return {};

    // Its own settings folders, so that a developer's desktop settings do not
    // change what the tests see.
    static TempDir* home = new TempDir();
    const std::string config = (home->Path() / "config").string();
    const std::string cache = (home->Path() / "cache").string();
    // Taken before the fork, for the child to compare with its own parent.
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
        return std::string("cannot start the window manager: ") + strerror(errno);
    if (pid == 0)
    {
        // It must not outlive a test program that crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Had the parent died before prctl took effect, no signal would ever come; a changed
        // parent shows that case.
        if (getppid() != parent)
            _exit(1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // program. Status 127 reaches the parent as the raw wait status 127 * 256 = 32512, which
        // the message below prints.
        _exit(127);
    }
    // Set before the wait, because the time-out below relies on StopWindowManager finding it.
    g_pid = pid;

    // Up when it names itself on the root window; generous for a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;)
    {
        int status = 0;
        // WNOHANG gives 0 while the child runs. Once it is reaped its number may be given to
        // another process, so g_pid is cleared and no later stop can signal it.
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            g_pid = 0;
            return "the window manager \"" + wm + "\" ended before it came up (status " +
                   std::to_string(status) + ")";
        }
        if (!ManagerName(dpy.get()).empty())
            return {};
        if (std::chrono::steady_clock::now() > deadline)
        {
            StopWindowManager();
            return "the window manager \"" + wm + "\" did not come up within 30 s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void StopWindowManager()
{
    if (g_pid <= 0)
        return;
    // SIGTERM lets the manager close down by itself; after 10 s SIGKILL, which cannot be caught,
    // makes the blocking wait short.
    kill(g_pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(g_pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(g_pid, SIGKILL);
            waitpid(g_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    g_pid = 0;
    // Comes after the child is reaped: while the manager still answered, the call would leave its
    // properties in place.
    ForgetStoppedManager();
}

} // namespace testing_support
