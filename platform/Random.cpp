/*
 * Steps a 64-bit state linearly and scrambles its previous value into 32 output bits; seeding and
 * bounded draws are built on that step. Changing a shift, a constant or the order of steps changes
 * the sequence a seed gives.
 */
#include "platform/Random.h"

#include <chrono>

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 54;
}  // namespace

// The low bit keeps the increment odd, which the full 2^64 period needs.
Random::Random(int seed) : state(0), increment((kStream << 1U) | 1U) {
    NextUInt();
    state += static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
    NextUInt();
}

Random Random::FromClock() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return Random(static_cast<int>(ticks & 0x7fffffff));
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state;
    state = old * kMultiplier + increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    // When rot is 0 the mask turns a shift by 32, which is undefined, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

int Random::Next(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int.
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        // This is 2^32 mod range: for a range of 6 it is 4, so a low word under 4 is redrawn.
        const std::uint32_t threshold = (0U - range) % range;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32U));
}
