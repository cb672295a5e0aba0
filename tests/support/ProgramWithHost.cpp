/*
 * Starts the built program against a simulated host in an install folder of its own and drives it
 * from outside. Spawn starts the children, WaitExit and Ended reap them, and Shown, WaitForWindow
 * and GeometryOf read the screen through command-line tools. The constructor lays out the files
 * first, then starts the host, waits until bunto.ini names its port, and only then starts the
 * program and logs in. The children it starts share m_env, which points them at the same
 * configuration and runtime folder, and the destructor ends those still tracked.
 */
#include "tests/support/ProgramWithHost.h"

#include "tests/support/ActivityFixture.h"
#include "tests/support/OutsideReaders.h"

#include "app/db/CAdoDatabase.h"
#include "app/db/CDatabaseBuilder.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace testing_support
{

namespace
{
// Used twice, to create the administrator in the new database and to type the login, so both must
// stay the same value.
constexpr const char* kAdminPassword = "Secret'1";
} // namespace

long MsSince(Clock::time_point start)
{
    return long(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra,
            const std::string& dir)
{
    // The overrides go in first, then the inherited entries whose names they do not set, so no
    // overridden name appears twice.
    std::vector<std::string> env = extra;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // The "=" is part of the match: an override "HOMEPAGE=x" does not replace an inherited
        // HOME.
        for (const std::string& mine : extra)
            replaced = replaced || mine.rfind(name + "=", 0) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    // These pointers refer into args and env, so neither may change before posix_spawn returns.
    // Both arrays must end in a null pointer.
    std::vector<char*> argv, envp;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] has to be a path to the program. It returns an
    // error number rather than setting errno, and the caller then gets -1.
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Polls every 10 ms, since waitpid has no time limit of its own. It looks before checking the
// clock, so a child that has already ended gives its status even with a limit of 0. After the
// limit the child is killed and reaped, which leaves no zombie.
int WaitExit(pid_t pid, long ms)
{
    const auto start = Clock::now();
    for (;;)
    {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (MsSince(start) > ms)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// A true result uses up the exit status: a later WaitExit on the same pid can no longer get it.
bool Ended(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) == pid;
}

std::string Xdotool(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"/usr/bin/xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    std::string out;
    RunProgram(all, out);
    return out;
}

std::vector<std::pair<std::string, std::string>> Shown(pid_t pid)
{
    std::vector<std::pair<std::string, std::string>> windows;
    // The search prints one window id per line; the title of each then takes another xdotool run.
    std::istringstream ids(Xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid)}));
    for (std::string id; std::getline(ids, id);)
    {
        std::string name = Xdotool({"getwindowname", id});
        // The line end that xdotool prints is not part of the title, and callers compare titles
        // exactly.
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        windows.emplace_back(id, name);
    }
    return windows;
}

std::string WaitForWindow(pid_t pid, const std::string& title, long ms)
{
    const auto start = Clock::now();
    // The body runs before the time is checked, so the windows are looked at once even with a
    // limit of 0.
    do
    {
        for (const auto& [id, name] : Shown(pid))
            if (name.find(title) != std::string::npos)
                return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (MsSince(start) < ms);
    return {};
}

std::vector<unsigned long> StackedWindows()
{
    std::vector<unsigned long> windows;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return windows;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy),
                           XInternAtom(dpy, "_NET_CLIENT_LIST_STACKING", False), 0, 4096, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data)
    {
        // Xlib hands 32-bit property items over as an array of long, whatever the size of long,
        // hence this type and not a 32-bit one.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
        XFree(data);
    }
    XCloseDisplay(dpy);
    return windows;
}

WindowGeometry GeometryOf(const std::string& window)
{
    std::string info;
    RunProgram({"/usr/bin/xwininfo", "-id", window}, info);
    std::map<std::string, int> at;
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);)
        if (auto colon = line.find(':'); colon != std::string::npos)
        {
            const auto name = line.find_first_not_of(' ');
            // A line "  Width: 640" is stored as "Width" with 640; atoi skips the blanks after the
            // colon. Labels that are not found read as 0 below.
            at[line.substr(name, colon - name)] = std::atoi(line.c_str() + colon + 1);
        }
    return {at["Absolute upper-left X"], at["Absolute upper-left Y"], at["Width"], at["Height"]};
}

ProgramWithHost::ProgramWithHost(const Setup& setup)
{
    const auto install = m_dir / "install";
    std::filesystem::create_directories(install);
    std::filesystem::copy(BinDir() / "Systems", install / "Systems",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(BinDir() / "User", install / "User",
                          std::filesystem::copy_options::recursive);
    const auto database = install / "Systems/Database/data470.db";
    // The copied database is removed so that a new one, with the known password, can be built from
    // the schema in its place.
    std::filesystem::remove(database);
    std::ifstream schema(SourceDir() / "res" / "schema.sql");
    std::stringstream sql;
    sql << schema.rdbuf();
    std::string error;
    if (!CDatabaseBuilder::Create(database.string(), sql.str(), CDatabaseBuilder::kAdminUser,
                                  kAdminPassword, error))
        ADD_FAILURE() << error;
    if (setup.students > 0)
    {
        CAdoDatabase db;
        if (!db.OpenFile(database.string()))
            ADD_FAILURE() << "the database does not open";
        else
            ActivityFixture(db).AddClass(setup.students, 0);
        // Closed before the program starts and opens the same file.
        db.Close();
    }
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the host or the program reads them.
    std::ofstream(m_dir / "bunto.ini") << "ProgramDir=" << install.string() << "/\n";
    std::filesystem::create_directories(m_dir / "run");
    std::filesystem::create_directories(m_dir / "home");
    ::chmod((m_dir / "run").c_str(), 0700);
    m_env = {"BUNTO_CONFIG=" + (m_dir / "bunto.ini").string(),
             "XDG_RUNTIME_DIR=" + (m_dir / "run").string(), "HOME=" + (m_dir / "home").string(),
             "NO_AT_BRIDGE=1"};

    std::vector<std::string> host = {(BinDir() / "bunto-hostsim").string(),
                                     "--model",
                                     setup.model,
                                     "--com",
                                     "3",
                                     "--quiet",
                                     "--log",
                                     (m_dir / "host.log").string()};
    // Only this model gets a simulated class; with another one the students are in the database
    // alone.
    if (setup.students > 0 && setup.model == "mt620")
    {
        host.push_back("--class");
        host.push_back(std::to_string(setup.students));
    }
    m_host = Spawn(host, m_env);
    const auto start = Clock::now();
    // Polls bunto.ini for the host's COM3 entry, for up to ten seconds. The program is started
    // only after it is there.
    while (MsSince(start) < 10000 && !Registered())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!Registered())
    {
        ADD_FAILURE() << "the simulated host did not register COM3";
        return;
    }
    pid = Spawn({(BinDir() / "bunto").string()}, m_env, BinDir().string());
    const std::string login = WaitForWindow(pid, "User Login", 60000);
    if (login.empty())
    {
        // Keeps the titles of whatever did appear, so that a test can say what stood in the way;
        // ready stays false.
        for (const auto& window : Shown(pid))
            shownAtStart += window.second + "\n";
        ADD_FAILURE() << "no login at the start";
        return;
    }
    // xdotool types into the window that has the focus, so the login window must be active before
    // the first key.
    Xdotool({"windowactivate", "--sync", login});
    Xdotool({"type", CDatabaseBuilder::kAdminUser});
    Xdotool({"key", "Tab"});
    Xdotool({"type", kAdminPassword});
    Xdotool({"key", "Return"});
    // Waits for the login window to go. If it is still there after ten seconds, the title check
    // below leaves ready false.
    for (auto begin = Clock::now(); MsSince(begin) < 10000;)
    {
        bool loggingIn = false;
        for (const auto& window : Shown(pid))
            loggingIn = loggingIn || window.second == "User Login";
        if (!loggingIn)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ready = true;
    for (const auto& window : Shown(pid))
    {
        // One window with another title, such as a message box over the main window, is enough to
        // make this false.
        ready = ready && window.second.find("Velm MT") == 0;
        shownAtStart += window.second + "\n";
    }
}

ProgramWithHost::~ProgramWithHost()
{
    // The program and the senders go before the host, so the program does not lose its host while
    // still running. A limit of 0 gives them one short poll before the kill.
    if (pid > 0)
        WaitExit(pid, 0);
    for (pid_t sender : m_senders)
        WaitExit(sender, 0);
    if (m_host > 0)
    {
        ::kill(m_host, SIGTERM);
        // The host gets five seconds to end on SIGTERM before it is killed.
        WaitExit(m_host, 5000);
    }
}

pid_t ProgramWithHost::Send(int code)
{
    pid_t sender = Spawn({(BinDir() / "bunto-ppa").string(), std::to_string(code)}, m_env);
    // Remembered so that the destructor ends a sender no test waited for.
    m_senders.push_back(sender);
    return sender;
}

int ProgramWithHost::WaitSender(pid_t sender, long ms)
{
    // Forgotten before the wait: once reaped, the pid may be given to another process, which the
    // destructor must not kill.
    std::erase(m_senders, sender);
    return WaitExit(sender, ms);
}

int ProgramWithHost::End(int signal, long ms)
{
    ::kill(pid, signal);
    const int status = WaitExit(pid, ms);
    // Tells the destructor that the program has already been reaped.
    pid = -1;
    return status;
}

pid_t ProgramWithHost::StartAgain()
{
    pid_t again = Spawn({(BinDir() / "bunto").string()}, m_env, BinDir().string());
    // Kept with the senders, so WaitSender can wait for this second start too.
    m_senders.push_back(again);
    return again;
}

std::string ProgramWithHost::HostLog() const
{
    std::ifstream in(m_dir / "host.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ProgramWithHost::Registered() const
{
    // Opened afresh on every call, because the file changes while the constructor polls.
    std::ifstream in(m_dir / "bunto.ini");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("COM3=", 0) == 0)
            return true;
    return false;
}

} // namespace testing_support
