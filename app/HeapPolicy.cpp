#include "app/HeapPolicy.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <malloc.h>
#include <unistd.h>

namespace
{

const char* const kHugeHeapTunable = "glibc.malloc.hugetlb";
// Set across the restart: "+" and the user's tunables, or "-" for none.
const char* const kTunablesBefore = "BUNTO_TUNABLES_BEFORE";

std::string SystemHugePageSetting()
{
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

void KeepFreedMemoryForReuse()
{
    // Blocks below 8 MB come from the heap, and up to 64 MB of free heap
    // stays mapped: a program that holds a class's results and a deck.
    mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

std::optional<std::string> HugePageTunables(const char* current, const std::string& systemSetting)
{
    // The kernel marks its chosen mode in brackets; "[never]" (or no such
    // file) gives nothing to ask for.
    if (systemSetting.find("[always]") == std::string::npos &&
        systemSetting.find("[madvise]") == std::string::npos)
        return std::nullopt;
    // Already restarted, or the user decided.
    if (current && std::strstr(current, kHugeHeapTunable))
        return std::nullopt;
    std::string tunables = current ? current : "";
    if (!tunables.empty())
        tunables += ':';
    return tunables + kHugeHeapTunable + "=1";
}

void UseHugePagesForHeap(char** argv)
{
    // The tunables are read as the program starts: once restarted, hand
    // children (an office suite, a script) what the user had set.
    if (const char* before = std::getenv(kTunablesBefore))
    {
        if (*before == '+')
            setenv("GLIBC_TUNABLES", before + 1, 1);
        else
            unsetenv("GLIBC_TUNABLES");
        unsetenv(kTunablesBefore);
        return;
    }
    const char* current = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> tunables = HugePageTunables(current, SystemHugePageSetting());
    if (!tunables || !argv || !argv[0])
        return;
    const std::string before = current ? std::string("+") + current : "-";
    setenv(kTunablesBefore, before.c_str(), 1);
    setenv("GLIBC_TUNABLES", tunables->c_str(), 1);
    execv("/proc/self/exe", argv);
    // Not restarted: run on as started.
    if (current)
        setenv("GLIBC_TUNABLES", before.c_str() + 1, 1);
    else
        unsetenv("GLIBC_TUNABLES");
    unsetenv(kTunablesBefore);
}
