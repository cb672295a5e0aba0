/*
 * Drives the built executable from outside, as a separate process with real windows. The process
 * id from the start call is the key for the rest: windows are found by asking xdotool for that
 * process, and the exit is awaited on it. Closing goes through the window manager, so a test would
 * find a window, ask for its closing and then wait for the exit.
 */
#include "tests/support/BuiltProgram.h"

#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <X11/Xlib.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace testing_support
{

namespace
{

// What `command` prints.
std::string Output(const std::string& command)
{
    // Stays empty when the shell cannot be started, so callers see that as no output.
    std::string text;
    if (FILE* out = ::popen(command.c_str(), "r"))
    {
        char line[256];
        while (std::fgets(line, sizeof line, out))
            text += line;
        ::pclose(out);
    }
    return text;
}

std::string VisibleWindowsOf(pid_t pid)
{
    return "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
}

} // namespace

pid_t StartBuiltProgram()
{
    const std::string program = (BinDir() / "bunto").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    return pid;
}

// Polls every 50 ms, so 2 seconds means 40 tries. On timeout the process is killed and then waited
// for, which leaves no zombie behind.
int WaitForExit(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i)
    {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
        {
            if (WIFSIGNALED(status))
                return 128 + WTERMSIG(status);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

std::string ShownWindowNames(pid_t pid)
{
    return Output(VisibleWindowsOf(pid) + " | xargs -r -n1 xdotool getwindowname");
}

unsigned long ShownWindow(pid_t pid, const std::string& name)
{
    std::string ids = Output(VisibleWindowsOf(pid));
    std::size_t at = 0;
    while (at < ids.size())
    {
        std::size_t end = ids.find('\n', at);
        if (end == std::string::npos)
            end = ids.size();
        const std::string id = ids.substr(at, end - at);
        at = end + 1;
        // xdotool ends the title with a newline, so the comparison is for the whole title, not a
        // part of it.
        if (!id.empty() && Output("xdotool getwindowname " + id + " 2>/dev/null") == name + "\n")
            return std::stoul(id);
    }
    return 0;
}

// True means only that the request was sent; the window may still be open.
bool CloseByManager(unsigned long window)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // from a pager or a user's action
    // The message goes to the root window with the substructure masks, because that is where a
    // window manager listens for such requests.
    const bool sent = XSendEvent(dpy, DefaultRootWindow(dpy), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
    XFlush(dpy);
    XCloseDisplay(dpy);
    return sent;
}

} // namespace testing_support
