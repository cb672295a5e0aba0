// bunto-ppa CODE: what the presentation add-in does to drive the program, from
// a shell: sends one command code and waits until the program has handled it.
#include "app/CAddinChannel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: bunto-ppa CODE\n");
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    long code = std::strtol(argv[1], &end, 10);
    if (errno != 0 || end == argv[1] || *end != '\0' || code < 0 ||
        code > CAddinChannel::MAX_COMMAND_CODE)
    {
        std::fprintf(stderr, "bunto-ppa: CODE must be a number from 0 to %d\n",
                     CAddinChannel::MAX_COMMAND_CODE);
        return 2;
    }
    if (!CAddinChannel::Send(static_cast<int>(code)))
    {
        std::fprintf(stderr, "bunto-ppa: the program is not running\n");
        return 1;
    }
    return 0;
}
