// The built program, its host simulated, driven by the add-in's own command
// (bunto-ppa): a command that opens a window leaves the add-in's channel
// read while that window is open, so commands sent meanwhile are answered at
// once and dropped, and the same timer still ends the program when the
// desktop session ends (SIGTERM) while that window is open.
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowManager.h"

#include "app/db/CDatabaseBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

extern char** environ;

namespace
{

using Clock = std::chrono::steady_clock;
using testing_support::BinDir;
using testing_support::TempDir;

constexpr const char* kAdminPassword = "Secret'1";

long MsSince(Clock::time_point start)
{
    return long(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A program of ours started with the test program's environment and
// `extra` on top, its output thrown away.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra,
            const std::string& dir = {})
{
    std::vector<std::string> env = extra;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& mine : extra)
            replaced = replaced || mine.rfind(name + "=", 0) == 0;
        if (!replaced)
            env.push_back(entry);
    }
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
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to `ms` for `pid` to end: its exit status, or -1 (ended by a
// signal, or still running: then it is killed).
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

// Whether `pid` has ended (it is reaped then).
bool Ended(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) == pid;
}

std::string Xdotool(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"/usr/bin/xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    std::string out;
    testing_support::RunProgram(all, out);
    return out;
}

// The program's windows on the screen: id and title, one a line.
std::vector<std::pair<std::string, std::string>> Shown(pid_t pid)
{
    std::vector<std::pair<std::string, std::string>> windows;
    std::istringstream ids(Xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid)}));
    for (std::string id; std::getline(ids, id);)
    {
        std::string name = Xdotool({"getwindowname", id});
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        windows.emplace_back(id, name);
    }
    return windows;
}

// The id of the program's window whose title holds `title`, waiting up to
// `ms` for it; empty when none came.
std::string WaitForWindow(pid_t pid, const std::string& title, long ms = 20000)
{
    const auto start = Clock::now();
    do
    {
        for (const auto& [id, name] : Shown(pid))
            if (name.find(title) != std::string::npos)
                return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (MsSince(start) < ms);
    return {};
}

// The program as a teacher starts it: a simulated MT310 on COM3, its own
// install folder with a database whose administrator password is known, the
// administrator logged in at the start, on the main window's first tab.
class ProgramWithHost
{
public:
    ProgramWithHost()
    {
        const auto install = m_dir / "install";
        std::filesystem::create_directories(install);
        std::filesystem::copy(BinDir() / "Systems", install / "Systems",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(BinDir() / "User", install / "User",
                              std::filesystem::copy_options::recursive);
        const auto database = install / "Systems/Database/data470.db";
        std::filesystem::remove(database);
        std::ifstream schema(testing_support::SourceDir() / "res" / "schema.sql");
        std::stringstream sql;
        sql << schema.rdbuf();
        std::string error;
        if (!CDatabaseBuilder::Create(database.string(), sql.str(), CDatabaseBuilder::kAdminUser,
                                      kAdminPassword, error))
            ADD_FAILURE() << error;
        std::ofstream(m_dir / "bunto.ini") << "ProgramDir=" << install.string() << "/\n";
        std::filesystem::create_directories(m_dir / "run");
        std::filesystem::create_directories(m_dir / "home");
        ::chmod((m_dir / "run").c_str(), 0700);
        m_env = {"BUNTO_CONFIG=" + (m_dir / "bunto.ini").string(),
                 "XDG_RUNTIME_DIR=" + (m_dir / "run").string(), "HOME=" + (m_dir / "home").string(),
                 "NO_AT_BRIDGE=1"};

        m_host = Spawn(
            {(BinDir() / "bunto-hostsim").string(), "--model", "mt310", "--com", "3", "--quiet"},
            m_env);
        const auto start = Clock::now();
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
            for (const auto& window : Shown(pid))
                shownAtStart += window.second + "\n";
            ADD_FAILURE() << "no login at the start";
            return;
        }
        Xdotool({"windowactivate", "--sync", login});
        Xdotool({"type", CDatabaseBuilder::kAdminUser});
        Xdotool({"key", "Tab"});
        Xdotool({"type", kAdminPassword});
        Xdotool({"key", "Return"});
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
            ready = ready && window.second.find("Velm MT310") == 0;
            shownAtStart += window.second + "\n";
        }
    }
    ~ProgramWithHost()
    {
        if (pid > 0)
            WaitExit(pid, 0);
        for (pid_t sender : m_senders)
            WaitExit(sender, 0);
        if (m_host > 0)
        {
            ::kill(m_host, SIGTERM);
            WaitExit(m_host, 5000);
        }
    }

    // bunto-ppa CODE, started now.
    pid_t Send(int code)
    {
        pid_t sender = Spawn({(BinDir() / "bunto-ppa").string(), std::to_string(code)}, m_env);
        m_senders.push_back(sender);
        return sender;
    }
    // Waits up to `ms` for a sender to end: its exit status, or -1.
    int WaitSender(pid_t sender, long ms)
    {
        std::erase(m_senders, sender);
        return WaitExit(sender, ms);
    }
    // The desktop session ends (SIGTERM); waits up to `ms` for the program
    // to end: its exit status, or -1.
    int EndSession(long ms)
    {
        ::kill(pid, SIGTERM);
        const int status = WaitExit(pid, ms);
        pid = -1;
        return status;
    }

    pid_t pid = -1;
    // On the main window alone; what was shown, for a start that went wrong.
    bool ready = false;
    std::string shownAtStart;

private:
    bool Registered() const
    {
        std::ifstream in(m_dir / "bunto.ini");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("COM3=", 0) == 0)
                return true;
        return false;
    }

    TempDir m_dir;
    std::vector<std::string> m_env;
    pid_t m_host = -1;
    std::vector<pid_t> m_senders;
};

// A command of the add-in and the window it opens (a part of its title).
struct WindowCommand
{
    int code;
    const char* window;
};

std::ostream& operator<<(std::ostream& out, const WindowCommand& command)
{
    return out << command.code << " (" << command.window << ")";
}

// Sends the commands that the add-in sends while a window is open; each is
// answered within a second, and none opens anything.
void SendMeanwhile(ProgramWithHost& program)
{
    for (int code : {28, 29, 3})
    {
        SCOPED_TRACE(code);
        const auto sent = Clock::now();
        const pid_t sender = program.Send(code);
        EXPECT_EQ(program.WaitSender(sender, 5000), 0) << "not answered";
        EXPECT_LT(MsSince(sent), 1000) << "answered late";
    }
}

} // namespace

class AddinWindowEnd : public testing::TestWithParam<WindowCommand>
{
};

TEST_P(AddinWindowEnd, ChannelIsReadWhileItsWindowIsOpenAndTheSessionEndEndsTheProgram)
{
    const WindowCommand command = GetParam();
    ProgramWithHost program;
    ASSERT_TRUE(program.ready) << program.shownAtStart;

    const pid_t first = program.Send(command.code);
    ASSERT_FALSE(WaitForWindow(program.pid, command.window).empty())
        << "no window opened; shown: " << testing::PrintToString(Shown(program.pid));
    const auto before = Shown(program.pid);
    SendMeanwhile(program);
    EXPECT_FALSE(Ended(first)) << "the first sender was answered before its window closed";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Shown(program.pid), before) << "a command sent meanwhile opened a window";

    const auto ending = Clock::now();
    EXPECT_EQ(program.EndSession(2000), 0) << "still running, or ended badly";
    EXPECT_LT(MsSince(ending), 2000);
    RecordProperty("sessionEndMs", int(MsSince(ending)));
    // Its sender has heard, or found the program gone.
    EXPECT_NE(program.WaitSender(first, 2000), -1);
}

// The commands that open a window on the program just started, with the
// administrator logged in and no presentation open, and a part of its title
// ("Ravona Bunto": the program's message).
const WindowCommand kWindowCommands[] = {
    {5, "About"},
    {11, "Class Settings"},
    {12, "Load A Quiz File"},
    {14, "Class Settings"}, // no class chosen yet
    {15, "Ravona Bunto"},   // no quiz loaded
    {20, "Ravona Bunto"},   // load a presentation first
    {21, "Open"},
    {24, "Ravona Bunto"},
    {28, "Question Setting"},
    {29, "Answer Sheet Setting"},
    {31, "Open"},
    {41, "System Audio Settings"},
    {42, "Set Remote ID"},
    {43, "Hardware Test"},
    {44, "Data Management"},
    {45, "System Info"},
    {46, "Change Password"},
    {51, "Weighted Average"},
    {52, "Merge"},
    {53, "Match An Answer Sheet"},
    {55, "Reports"},
};

INSTANTIATE_TEST_SUITE_P(WindowOpeningCommands, AddinWindowEnd, testing::ValuesIn(kWindowCommands),
                         [](const testing::TestParamInfo<WindowCommand>& info)
                         { return "Code" + std::to_string(info.param.code); });

// The question-setting editor opened by the add-in, ended with its own Exit:
// the first sender hears then, and nothing sent while it was open runs
// after it.
TEST(AddinEditorEnd, FirstSenderHearsAtExitAndNothingRunsAfter)
{
    ProgramWithHost program;
    ASSERT_TRUE(program.ready) << program.shownAtStart;

    const pid_t first = program.Send(28);
    const std::string editor = WaitForWindow(program.pid, "Question Setting");
    ASSERT_FALSE(editor.empty());
    SendMeanwhile(program);
    EXPECT_FALSE(Ended(first));

    // Exit sits in the editor's bottom right corner. The window manager's
    // frame moves the window: the X server says where it is on the screen.
    std::string info;
    testing_support::RunProgram({"/usr/bin/xwininfo", "-id", editor}, info);
    std::map<std::string, int> at;
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);)
        if (auto colon = line.find(':'); colon != std::string::npos)
        {
            const auto name = line.find_first_not_of(' ');
            at[line.substr(name, colon - name)] = std::atoi(line.c_str() + colon + 1);
        }
    Xdotool({"mousemove", std::to_string(at["Absolute upper-left X"] + at["Width"] - 70),
             std::to_string(at["Absolute upper-left Y"] + at["Height"] - 30), "click", "1"});
    EXPECT_EQ(program.WaitSender(first, 5000), 0) << "the first sender was not answered at Exit";
    // A second editor, the answer sheet setting or anything else would be up
    // by now.
    const auto afterExit = Shown(program.pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto later = Shown(program.pid);
    EXPECT_EQ(later, afterExit);
    for (const auto& window : later)
        EXPECT_EQ(window.second.find(" Setting"), std::string::npos) << window.second;

    EXPECT_EQ(program.EndSession(2000), 0);
}
