#pragma once

// How many rounds a fuzz test runs. CI runs every test once under the
// sanitizers, where a round of the readers takes many times as long:
// a build under them (the compiler marks it) runs fewer.

#include <cstdlib>

class FuzzRounds
{
public:
    // BUNTO_FUZZ_ROUNDS when set; otherwise `plain`, or `sanitized` in a
    // build under the sanitizers.
    static int Count(int plain, int sanitized)
    {
        const char* text = std::getenv("BUNTO_FUZZ_ROUNDS");
        const int rounds = text ? std::atoi(text) : 0;
        if (rounds > 0)
            return rounds;
#if defined(__SANITIZE_ADDRESS__)
        (void)plain;
        return sanitized;
#else
        (void)sanitized;
        return plain;
#endif
    }
};
