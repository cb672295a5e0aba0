#include "tests/support/HostileWork.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{

bool WithinMemory(size_t megabytes, const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0)
    {
#if !defined(__SANITIZE_ADDRESS__)
        // Threads share one heap, so the cap counts what is used rather
        // than the address space each thread's heap would reserve.
        mallopt(M_ARENA_MAX, 1);
        rlimit limit{megabytes << 20, megabytes << 20};
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)megabytes;
#endif
        try
        {
            work();
        }
        catch (...)
        {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double BuildSlowdown()
{
#if defined(__SANITIZE_ADDRESS__)
    return 3;
#else
    return 1;
#endif
}

std::string Repeat(const std::string& unit, size_t count)
{
    std::string out;
    out.reserve(unit.size() * count);
    out = unit;
    while (out.size() * 2 <= unit.size() * count)
        out += out;
    out.append(out, 0, unit.size() * count - out.size());
    return out;
}

} // namespace testing_support
