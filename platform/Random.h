#pragma once
// A seeded pseudo-random generator whose sequence is fixed by its seed on every compiler and
// platform: PCG32 (XSH RR, 64-bit state, multiplier 6364136223846793005, stream 54).
// Next(min, max) draws uniformly from [min, max) with Lemire's unbiased multiply-and-reject.
#include <cstdint>

class Random {
public:
    // The state starts at 0 with the increment (54 << 1) | 1; one step, the seed (sign-extended
    // to 64 bits) is added, one more step.
    explicit Random(int seed);

    // A seed taken from the clock, for a generator nobody seeded.
    static Random FromClock();

    // The raw 32-bit output of one step.
    std::uint32_t NextUInt();

    // min + a uniform draw in [0, max - min); min when max <= min.
    int Next(int min, int max);

private:
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
};
