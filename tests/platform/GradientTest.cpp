/*
 * Checks that a gradient blends its colour and alpha keys separately, holds the end values outside
 * them, and has a defined result without keys.
 */
#include <gtest/gtest.h>

#include "platform/Gradient.h"

namespace {
TEST(Gradient, EvaluatesLinearlyBetweenKeysAndFlatOutsideThem) {
    // Keys given out of order, as a scene might list them.
    const Gradient g({{{0.f, 0.f, 1.f, 1.f}, 0.75f}, {{1.f, 0.f, 0.f, 1.f}, 0.25f}}, {{0.f, 1.f}, {1.f, 0.f}});
    const struct {
        float t;
        Color expected;
    } cases[] = {
        {-1.f, {1.f, 0.f, 0.f, 1.f}},  {0.f, {1.f, 0.f, 0.f, 1.f}},  {0.25f, {1.f, 0.f, 0.f, 0.75f}},
        {0.5f, {0.5f, 0.f, 0.5f, 0.5f}}, {0.75f, {0.f, 0.f, 1.f, 0.25f}}, {1.f, {0.f, 0.f, 1.f, 0.f}},
        {2.f, {0.f, 0.f, 1.f, 0.f}},
    };
    for (const auto& c : cases) {
        const Color got = g.Evaluate(c.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "t " << c.t << " channel " << i;
    }
}

TEST(Gradient, WithoutKeysIsOpaqueWhite) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), Colors::White);
    EXPECT_EQ(Gradient::Constant({0.2f, 0.4f, 0.6f, 0.5f}).Evaluate(0.9f), Color(0.2f, 0.4f, 0.6f, 0.5f));
}
}  // namespace
