#pragma once

#include <cstdint>
#include <random>

// The program's one random engine, seeded once from std::random_device. Group
// shuffles, the session byte and the activity token all draw from it, so two
// rooms started in the same second still get different values.
class CRandom
{
public:
    static std::mt19937& Engine();

    // Uniform in [low, high] (both included).
    static int Between(int low, int high);
    static std::uint8_t Byte();
    static std::uint16_t Word();
};
