// The real program, started twice on the test display: the second start
// hands over and ends silently, and the first still answers the add-in.
#include "tests/support/BuiltProgram.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using testing_support::BinDir;
using testing_support::ShownWindowNames;
using testing_support::StartBuiltProgram;
using testing_support::TempDir;
using testing_support::WaitForExit;

namespace
{

bool HugePagesOnOffer()
{
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string setting;
    std::getline(file, setting);
    return setting.find("[always]") != std::string::npos ||
           setting.find("[madvise]") != std::string::npos;
}

// The environment `pid` runs with, one "NAME=value" a line.
std::string Environment(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::replace(text.begin(), text.end(), '\0', '\n');
    return text;
}

} // namespace

TEST(AppStartup, SecondStartHandsOverToTheFirst)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "install/Systems/Database");
    std::filesystem::copy_file(BinDir() / "Systems/Database/data470.db",
                               dir / "install/Systems/Database/data470.db");
    std::ofstream(dir / "bunto.ini") << "ProgramDir=" << (dir / "install").string() << "/\n";
    std::filesystem::create_directories(dir / "run");
    ::chmod((dir / "run").c_str(), 0700);
    setenv("BUNTO_CONFIG", (dir / "bunto.ini").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    const auto socket = dir / "run" / "bunto-ppa.sock";

    pid_t first = StartBuiltProgram();
    ASSERT_GT(first, 0);
    for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(socket)) << "the first start listens";
    if (HugePagesOnOffer())
        EXPECT_NE(Environment(first).find("glibc.malloc.hugetlb=1"), std::string::npos)
            << "the program runs on with its heap on huge pages, under the same id";

    pid_t second = StartBuiltProgram();
    ASSERT_GT(second, 0);
    // A sanitizer build on two busy cores takes more than ten seconds to
    // start and hand over; one that runs on never ends.
    EXPECT_EQ(WaitForExit(second, 30), 0) << "the second start ends silently";

    const std::string ppa = (BinDir() / "bunto-ppa").string();
    // Code 7 is no command: it is answered at once, whatever window is open.
    EXPECT_EQ(std::system(("timeout 20 " + ppa + " 7").c_str()), 0)
        << "an add-in code reaches the program";
    EXPECT_NE(std::system((ppa + " 300 2>/dev/null").c_str()), 0)
        << "a code out of range is refused";

    // The first start may be asking for a host model or a confirmation; its
    // own close is the main window's business, so end it here.
    ::kill(first, SIGKILL);
    WaitForExit(first, 10);
}

// A desktop logging out sends SIGTERM: the program ends, also while a
// window waits for an answer (here "Select A System", no host being found).
TEST(AppStartup, SessionEndEndsTheProgramWhileADialogWaits)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "install/Systems/Database");
    std::filesystem::copy_file(BinDir() / "Systems/Database/data470.db",
                               dir / "install/Systems/Database/data470.db");
    // No port answers: the search finds no host and asks for the model.
    std::ofstream(dir / "bunto.ini") << "ProgramDir=" << (dir / "install").string() << "/\n"
                                     << "COM1=" << (dir / "none").string() << "\n";
    std::filesystem::create_directories(dir / "run");
    ::chmod((dir / "run").c_str(), 0700);
    setenv("BUNTO_CONFIG", (dir / "bunto.ini").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);

    pid_t pid = StartBuiltProgram();
    ASSERT_GT(pid, 0);
    const auto started = std::chrono::steady_clock::now();
    bool asking = false;
    while (!asking && std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
    {
        asking = std::system("xdotool search --name '^Select A System$' >/dev/null 2>&1") == 0;
        if (!asking)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(asking) << "no \"Select A System\" (xdotool is installed by bash dev.sh test)";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, 30), 0) << "the program did not end, or crashed";
}

// A damaged database stops the start: the message naming the file is the
// only window shown, and the file stays as it was.
TEST(AppStartup, DamagedDatabaseShowsItsMessageAlone)
{
    TempDir dir;
    const auto database = dir / "install/Systems/Database/data470.db";
    std::filesystem::create_directories(database.parent_path());
    std::ofstream{database}; // empty: no tables at all
    std::ofstream(dir / "bunto.ini") << "ProgramDir=" << (dir / "install").string() << "/\n";
    std::filesystem::create_directories(dir / "run");
    ::chmod((dir / "run").c_str(), 0700);
    setenv("BUNTO_CONFIG", (dir / "bunto.ini").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);

    pid_t pid = StartBuiltProgram();
    ASSERT_GT(pid, 0);
    std::string names;
    for (int i = 0; i < 300 && names.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        names = ShownWindowNames(pid);
    }
    EXPECT_EQ(names, "Ravona Bunto\n") << "the message alone, no main window";
    ::kill(pid, SIGKILL);
    WaitForExit(pid, 10);
    EXPECT_EQ(std::filesystem::file_size(database), 0u);
}
