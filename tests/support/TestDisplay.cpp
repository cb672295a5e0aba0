#include "tests/support/TestDisplay.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace testing_support
{
namespace
{

// Why `name` did not open, as far as it shows from outside: no server, or a
// server that took the connection and dropped it.
std::string WhyNotOpen(const std::string& name)
{
    // A local display ":N" has a socket of its own; whether anything listens
    // there tells a missing server from one that turned the connection away.
    if (name[0] == ':')
    {
        const std::string path = "/tmp/.X11-unix/X" + name.substr(1, name.find('.') - 1);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool listening =
            fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const int error = errno;
        if (fd >= 0)
            close(fd);
        if (!listening)
            return "no X server listens at " + path + " (" + std::strerror(error) + ")";
    }
    return "the X server dropped the connection while setting it up (it was resetting, refused "
           "the authorization or has too many clients)";
}

} // namespace

void UseDisplayGivenByCtest()
{
    // ctest hands the resource over as "id:<id>,slots:<n>".
    const char* given = getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    if (!given || std::strncmp(given, "id:", 3) != 0)
        return;
    const std::string id(given + 3, std::strcspn(given + 3, ","));
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
        return;
    setenv("DISPLAY", (":" + id).c_str(), 1);
}

Display* OpenTestDisplay(std::string* why, std::chrono::milliseconds patience)
{
    const char* env = getenv("DISPLAY");
    const std::string name = env ? env : "";
    if (name.empty())
    {
        if (why)
            *why = "no display to open: DISPLAY is not set";
        return nullptr;
    }
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [start]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    for (int tries = 1;; ++tries)
    {
        if (Display* dpy = XOpenDisplay(name.c_str()))
        {
            // Seen in the test's output: a server this slow is worth knowing of.
            if (tries > 1)
                fprintf(stderr, "display: \"%s\" opened at try %d, after %.1f s\n", name.c_str(),
                        tries, seconds());
            return dpy;
        }
        if (seconds() >= std::chrono::duration<double>(patience).count())
        {
            if (why)
            {
                char tried[64];
                snprintf(tried, sizeof tried, " (%d tries in %.1f s): ", tries, seconds());
                *why = "cannot open the display \"" + name + "\"" + tried + WhyNotOpen(name);
            }
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void CentrePointer(Display* dpy)
{
    const int screen = DefaultScreen(dpy);
    XWarpPointer(dpy, None, RootWindow(dpy, screen), 0, 0, 0, 0, DisplayWidth(dpy, screen) / 2,
                 DisplayHeight(dpy, screen) / 2);
    XSync(dpy, False);
}

void DisplayCloser::operator()(Display* dpy) const
{
    XCloseDisplay(dpy);
}

} // namespace testing_support
