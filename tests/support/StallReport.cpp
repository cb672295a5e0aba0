/*
 * Writes a periodic report of the running test and its descendant processes from a background
 * thread. The thread sleeps, takes a snapshot of the parent links in /proc, and walks it down from
 * this process.
 */
#include "tests/support/StallReport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support
{

namespace
{

// Each running process's parent, from /proc.
std::multimap<int, int> ChildrenByParent()
{
    std::multimap<int, int> children;
    // With an error code, a /proc that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error))
    {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read; it is then skipped.
        if (!std::getline(stat, line))
            continue;
        // "pid (comm) state ppid": the command may hold spaces and brackets.
        const size_t close = line.rfind(')');
        // For "12 (a) b) S 7" the last bracket is the one before S, so the parent read is 7.
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int parent = 0;
        if (rest >> state >> parent)
            children.emplace(parent, std::stoi(name));
    }
    return children;
}

std::string CommandLine(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The kernel separates the arguments with null bytes, which would cut the text short when
    // printed with %s.
    for (char& c : line)
        if (c == '\0')
            c = ' ';
    return line.substr(0, 300);
}

void Report(unsigned seconds)
{
    // Null between tests, hence the question marks below.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    fprintf(stderr, "\n*** still running after %u s: %s.%s\n", seconds,
            test ? test->test_suite_name() : "?", test ? test->name() : "?");
    const auto children = ChildrenByParent();
    // Processes whose children are still to be listed. Grandchildren are found too, as when a
    // started script runs the program that hangs.
    std::vector<int> open = {static_cast<int>(getpid())};
    while (!open.empty())
    {
        const int parent = open.back();
        open.pop_back();
        auto [from, to] = children.equal_range(parent);
        for (auto it = from; it != to; ++it)
        {
            fprintf(stderr, "***   started %d: %s\n", it->second, CommandLine(it->second).c_str());
            open.push_back(it->second);
        }
    }
    fflush(stderr);
}

} // namespace

void ReportStalls(unsigned seconds)
{
    std::thread(
        [seconds]
        {
            // With 30 the reports say 30, 60, 90. The loop has no end, so the detached thread
            // lasts until the process exits.
            for (unsigned waited = seconds;; waited += seconds)
            {
                std::this_thread::sleep_for(std::chrono::seconds(seconds));
                Report(waited);
            }
        })
        .detach();
}

} // namespace testing_support
