// The built program ends cleanly however its start ends early: on a
// database it refuses, once the message is closed (by the keyboard, the
// window's close box, or the desktop's SIGTERM), and as a second start that
// hands over to the running program. Exit status 0, the instance lock and
// the add-in's socket gone, the database as it was.
#include "tests/support/BuiltProgram.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowManager.h"

#include "app/CResponseApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include <sys/stat.h>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

namespace
{

using testing_support::BinDir;
using testing_support::CloseByManager;
using testing_support::ShownWindow;
using testing_support::ShownWindowNames;
using testing_support::StartBuiltProgram;
using testing_support::TempDir;
using testing_support::WaitForExit;

constexpr const char* kMessageTitle = "Ravona Bunto";

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What stands at the database's place, in a form to compare before and
// after: a file's bytes, a folder's entries, or nothing.
std::string StateOf(const std::filesystem::path& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
    {
        std::string entries = "folder:";
        for (const auto& entry : std::filesystem::directory_iterator(path))
            entries += " " + entry.path().filename().string();
        return entries;
    }
    if (!std::filesystem::exists(path, ec))
        return "missing";
    return "file:" + ReadAll(path);
}

bool Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// An install folder of its own, a config file naming it, and a private
// runtime folder for the lock and the socket; the test's environment points
// at them, so the started program uses them.
class ProgramEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Database().parent_path());
        std::ofstream(m_dir / "bunto.ini") << "ProgramDir=" << (m_dir / "install").string() << "/\n"
                                           << "COM1=" << (m_dir / "none").string() << "\n";
        std::filesystem::create_directories(m_dir / "run");
        ::chmod((m_dir / "run").c_str(), 0700);
        setenv("BUNTO_CONFIG", (m_dir / "bunto.ini").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
    }

    std::filesystem::path Database() const { return m_dir / "install/Systems/Database/data470.db"; }
    std::filesystem::path Lock() const { return m_dir / "run" / CResponseApp::InstanceLockName(); }
    std::filesystem::path Socket() const { return m_dir / "run/bunto-ppa.sock"; }

    // Waits until `pid` shows a window titled `name`; its id, 0 after a
    // generous time.
    static unsigned long WaitForWindow(pid_t pid, const std::string& name)
    {
        for (int i = 0; i < 600; ++i)
        {
            if (unsigned long id = ShownWindow(pid, name))
                return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }

    TempDir m_dir;
};

TEST_F(ProgramEndTest, ARefusedDatabaseEndsTheProgramCleanlyHoweverItsMessageCloses)
{
    const std::string shipped = ReadAll(BinDir() / "Systems/Database/data470.db");
    ASSERT_GT(shipped.size(), 8192u);
    std::string page2Zeroed = shipped;
    std::fill_n(page2Zeroed.begin() + 4096, 4096, '\0');
    struct Kind
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    } kinds[] = {
        {"0 bytes", [](const auto& file) { std::ofstream{file}; }},
        {"page 2 zeroed",
         [&](const auto& file) { std::ofstream(file, std::ios::binary) << page2Zeroed; }},
        {"missing", [](const auto&) {}},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }},
    };
    const char* ways[] = {"Return", "close box", "SIGTERM"};
    for (const Kind& kind : kinds)
        for (const char* way : ways)
        {
            SCOPED_TRACE(std::string(kind.name) + ", closed by " + way);
            std::filesystem::remove_all(Database());
            kind.make(Database());
            const std::string before = StateOf(Database());

            const pid_t pid = StartBuiltProgram();
            ASSERT_GT(pid, 0);
            const unsigned long message = WaitForWindow(pid, kMessageTitle);
            ASSERT_NE(message, 0u) << "no message; shown: " << ShownWindowNames(pid);
            EXPECT_TRUE(std::filesystem::exists(Lock())) << "the start holds its lock";
            const std::string id = std::to_string(message);
            if (std::string(way) == "Return")
                EXPECT_TRUE(Shell("xdotool windowactivate --sync " + id + " key --clearmodifiers " +
                                  "Return >/dev/null 2>&1"))
                    << "xdotool is missing (bash dev.sh test installs it)";
            else if (std::string(way) == "close box")
                EXPECT_TRUE(CloseByManager(message));
            else
                ::kill(pid, SIGTERM);

            EXPECT_EQ(WaitForExit(pid, 30), 0) << "139 is the crash at exit";
            EXPECT_FALSE(std::filesystem::exists(Lock())) << "the instance lock is left";
            EXPECT_FALSE(std::filesystem::exists(Socket())) << "the add-in's socket is left";
            EXPECT_EQ(StateOf(Database()), before) << "the database was changed";
        }
}

// A second start while the program runs hands over and ends with 0, and
// leaves the running program its lock, its socket and its database; the
// running program, ended by the desktop, then lets go of them.
TEST_F(ProgramEndTest, ASecondStartHandsOverAndEndsCleanly)
{
    std::filesystem::copy_file(BinDir() / "Systems/Database/data470.db", Database());
    const pid_t first = StartBuiltProgram();
    ASSERT_GT(first, 0);
    // No host answers: the first asks for the model, and waits there.
    ASSERT_NE(WaitForWindow(first, "Select A System"), 0u) << "shown: " << ShownWindowNames(first);
    ASSERT_TRUE(std::filesystem::exists(Socket()));
    const std::string before = StateOf(Database());

    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE(start);
        const pid_t second = StartBuiltProgram();
        ASSERT_GT(second, 0);
        EXPECT_EQ(WaitForExit(second, 30), 0) << "139 is the crash at exit";
        EXPECT_TRUE(std::filesystem::exists(Lock())) << "the running program's lock was taken";
        EXPECT_TRUE(std::filesystem::exists(Socket())) << "the running program's socket";
        EXPECT_EQ(StateOf(Database()), before);
    }

    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, 30), 0);
    EXPECT_FALSE(std::filesystem::exists(Lock()));
    EXPECT_FALSE(std::filesystem::exists(Socket()));
}

} // namespace
