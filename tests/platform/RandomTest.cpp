/*
 * Pins the generator's raw and bounded draws to fixed values per seed, and checks the bounded draw
 * on empty, inverted and very wide ranges.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, RawOutputsOfSeed42MatchThePublishedSequence) {
    Random rng(42);
    const std::vector<std::uint32_t> want{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u};
    for (auto w : want) EXPECT_EQ(rng.NextUInt(), w);
}

TEST(Random, BoundedDrawsAreFixedBySeed) {
    const struct {
        int seed, max;
        std::vector<int> want;
    } cases[] = {
        {123, 3, {0, 1, 2, 0, 2, 1, 0, 0, 0, 2}},
        {-7, 5, {3, 1, 2, 4, 3, 1}},
    };
    for (const auto& c : cases) {
        Random rng(c.seed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.want.size(); ++i) got.push_back(rng.Next(0, c.max));
        EXPECT_EQ(got, c.want) << "seed " << c.seed;
    }
}

TEST(Random, EmptyOrInvertedRangeGivesMinWithoutDrawing) {
    Random a(5), b(5);
    // Both generators share a seed, so a hidden draw in either call would put a one step ahead of
    // b.
    EXPECT_EQ(a.Next(4, 4), 4);
    EXPECT_EQ(a.Next(7, 2), 7);
    EXPECT_EQ(a.NextUInt(), b.NextUInt());  // nothing was drawn
}

TEST(Random, FullIntRangeDoesNotOverflow) {
    Random rng(1);
    for (int i = 0; i < 100; ++i) {
        // The span, 4294967295, does not fit a signed int; the minimum is written as a subtraction
        // because 2147483648 does not either.
        const int v = rng.Next(-2147483647 - 1, 2147483647);
        EXPECT_LT(v, 2147483647);
    }
}
