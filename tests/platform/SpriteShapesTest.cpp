#include <gtest/gtest.h>

#include "platform/SpriteShapes.h"

namespace {
float Alpha(const Sprite& s, int x, int y) { return s.GetPixel(x, y).a; }

TEST(SpriteShapes, ShapesAreOpaqueInsideClearOutsideAndSmoothOnTheEdge) {
    const auto circle = SpriteShapes::Circle(64);
    EXPECT_FLOAT_EQ(Alpha(*circle, 32, 32), 1.f);
    EXPECT_FLOAT_EQ(Alpha(*circle, 0, 0), 0.f);
    EXPECT_GT(Alpha(*circle, 0, 32), 0.99f);  // the disc touches the sides...
    EXPECT_GT(Alpha(*circle, 9, 9), 0.5f);    // ...and its edge is a ramp, not a step
    EXPECT_LT(Alpha(*circle, 9, 9), 0.8f);

    const auto ring = SpriteShapes::Ring(64, 8);
    EXPECT_FLOAT_EQ(Alpha(*ring, 32, 32), 0.f);
    EXPECT_FLOAT_EQ(Alpha(*ring, 3, 32), 1.f);
    EXPECT_FLOAT_EQ(Alpha(*ring, 12, 32), 0.f);

    const auto rounded = SpriteShapes::RoundedRect(100, 40, 12, {1.f, 0.f, 0.f, 1.f});
    EXPECT_FLOAT_EQ(Alpha(*rounded, 0, 0), 0.f);   // a cut corner
    EXPECT_FLOAT_EQ(Alpha(*rounded, 50, 0), 1.f);  // the middle of the bottom edge
    EXPECT_FLOAT_EQ(Alpha(*rounded, 0, 20), 1.f);
    EXPECT_EQ(Vec3(rounded->GetPixel(50, 20)), Vec3(1.f, 0.f, 0.f));
}

TEST(SpriteShapes, PixelsRunFromTheBottomRow) {
    Sprite s(2, 3, "test");
    s.SetPixel(1, 2, {0.f, 1.f, 0.f, 1.f});
    EXPECT_EQ(s.Pixels().size(), 24u);
    EXPECT_EQ(s.Pixels()[(2 * 2 + 1) * 4 + 1], 255);  // row 2 (the top), column 1, green
    EXPECT_NE(SpriteShapes::Solid(1, 1)->id(), SpriteShapes::Solid(1, 1)->id());
}
}  // namespace
