#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "tests/support/TestEnvironment.h"

// The built program as a teacher starts it, its host simulated, driven by
// the add-in's own command (bunto-ppa) and by the keyboard and mouse through
// xdotool, on the test display under a window manager.
namespace testing_support
{

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start);

// A program of ours started with the test program's environment and
// `extra` on top, its output thrown away.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra,
            const std::string& dir = {});
// Waits up to `ms` for `pid` to end: its exit status, or -1 (ended by a
// signal, or still running: then it is killed).
int WaitExit(pid_t pid, long ms);
// Whether `pid` has ended (it is reaped then).
bool Ended(pid_t pid);

std::string Xdotool(const std::vector<std::string>& args);
// The program's windows on the screen: id and title.
std::vector<std::pair<std::string, std::string>> Shown(pid_t pid);
// The id of the program's window whose title holds `title`, waiting up to
// `ms` for it; empty when none came.
std::string WaitForWindow(pid_t pid, const std::string& title, long ms = 20000);
// The X ids of the windows the window manager stacks, bottom first.
std::vector<unsigned long> StackedWindows();

// A window's client area on the screen, as the X server places it (the
// window manager's frame moves it).
struct WindowGeometry
{
    int x = 0, y = 0, width = 0, height = 0;
};
WindowGeometry GeometryOf(const std::string& window);

// The program with a simulated host on COM3, its own install folder with a
// database whose administrator password is known, the administrator logged
// in at the start, on the main window's first tab.
class ProgramWithHost
{
public:
    struct Setup
    {
        std::string model = "mt310";
        // A class of this many students in the database ("Class A"); on an
        // MT620 the simulated class logs in with them.
        int students = 0;
    };

    ProgramWithHost() : ProgramWithHost(Setup{}) {}
    explicit ProgramWithHost(const Setup& setup);
    ~ProgramWithHost();
    ProgramWithHost(const ProgramWithHost&) = delete;
    ProgramWithHost& operator=(const ProgramWithHost&) = delete;

    // bunto-ppa CODE, started now.
    pid_t Send(int code);
    // Waits up to `ms` for a sender to end: its exit status, or -1.
    int WaitSender(pid_t sender, long ms);
    // Sends `signal` (SIGTERM: the desktop session ends); waits up to `ms`
    // for the program to end: its exit status, or -1.
    int End(int signal, long ms);
    int EndSession(long ms) { return End(SIGTERM, ms); }
    // A second start of the program, as the teacher's double click.
    pid_t StartAgain();

    // The runtime folder: the instance lock and the add-in's socket.
    std::filesystem::path RuntimeDir() const { return m_dir / "run"; }
    std::filesystem::path Dir() const { return m_dir.Path(); }
    // What the simulated host has heard and said so far.
    std::string HostLog() const;

    pid_t pid = -1;
    // On the main window alone; what was shown, for a start that went wrong.
    bool ready = false;
    std::string shownAtStart;

private:
    bool Registered() const;

    TempDir m_dir;
    std::vector<std::string> m_env;
    pid_t m_host = -1;
    std::vector<pid_t> m_senders;
};

} // namespace testing_support
