/*
 * Draws random numbers from one shared Mersenne Twister, seeded once on first use from the
 * system's random device; Byte and Word go through Between, which holds a lock while drawing.
 */
#include "app/CRandom.h"

#include <mutex>

namespace
{

std::mutex& EngineLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

std::mt19937& CRandom::Engine()
{
    static std::mt19937 engine = []
    {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937(seed);
    }();
    return engine;
}

int CRandom::Between(int low, int high)
{
    // Both ends can be drawn; low must not exceed high.
    std::uniform_int_distribution<int> pick(low, high);
    std::lock_guard<std::mutex> guard(EngineLock());
    return pick(Engine());
}

std::uint8_t CRandom::Byte()
{
    return static_cast<std::uint8_t>(Between(0, 0xFF));
}

std::uint16_t CRandom::Word()
{
    return static_cast<std::uint16_t>(Between(0, 0xFFFF));
}
