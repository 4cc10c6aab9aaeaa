/*
 * Checks a smooth path through given points that is addressed by distance travelled. The path
 * measures its length in straight chords, as many to a segment as the second constructor argument
 * says, and looks positions up by that measure. Moving the first point changes the lengths, so
 * they must be measured again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/CatmullRomPath.h"

TEST(CatmullRomPath, PassesExactlyThroughEveryPointAtItsOwnDistance) {
    // Unevenly spaced, turning in all three axes.
    const std::vector<Vec3> points{{0.f, 0.f, 0.f}, {1.f, 2.f, -3.f}, {1.5f, 2.f, -3.5f}, {6.f, -1.f, 0.f}};
    const CatmullRomPath path(points, 10);
    float previous = -1.f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const float d = path.DistanceAtPoint(i);
        EXPECT_GT(d, previous);
        previous = d;
        // Compared without a tolerance: at a point's own distance the path must give back that
        // very point.
        EXPECT_EQ(path.PointAtDistance(d), points[i]);
    }
    // Distances before the start or past the end give the end points.
    EXPECT_EQ(path.PointAtDistance(-1.f), points.front());
    EXPECT_EQ(path.PointAtDistance(path.Length() + 1.f), points.back());
}

TEST(CatmullRomPath, IsACurveNotTheStraightLinesAndFinerMeasuringFindsItLonger) {
    const std::vector<Vec3> points{{-1.f, 0.f, 0.f}, {0.f, 1.f, -2.f}, {1.f, 0.f, 0.f}};
    const float straight = glm::length(points[1] - points[0]) + glm::length(points[2] - points[1]);
    const CatmullRomPath coarse(points, 1), fine(points, 10), finer(points, 100);
    // With one chord a segment the measure is just the straight lines between the points. More
    // chords follow the bend more closely and so add length.
    EXPECT_FLOAT_EQ(coarse.Length(), straight);
    EXPECT_GT(fine.Length(), straight);
    EXPECT_GT(finer.Length(), fine.Length());
    EXPECT_LT(finer.Length() - fine.Length(), 0.01f * fine.Length())
        << "10 chords a segment is already close";
    // Off the straight line between the points.
    const Vec3 quarter = fine.PointAtDistance(fine.DistanceAtPoint(1) / 2.f);
    EXPECT_GT(glm::length(quarter - (points[0] + points[1]) / 2.f), 0.05f);
}

TEST(CatmullRomPath, MovingTheFirstPointMeasuresAgain) {
    CatmullRomPath path({{0.f, 0.f, 0.f}, {0.f, 0.f, 2.f}}, 10);
    EXPECT_FLOAT_EQ(path.Length(), 2.f);
    path.SetFirstPoint({0.f, 0.f, -3.f});
    EXPECT_FLOAT_EQ(path.Length(), 5.f);
    EXPECT_EQ(path.PointAtDistance(0.f), Vec3(0.f, 0.f, -3.f));
    // Two points make a straight path, now from z = -3 to 2, so 2.5 along it is z = -0.5.
    EXPECT_NEAR(path.PointAtDistance(2.5f).z, -0.5f, 1e-5f);

    const CatmullRomPath single({{4.f, 5.f, 6.f}}, 10);  // nothing to travel
    EXPECT_EQ(single.Length(), 0.f);
    EXPECT_EQ(single.PointAtDistance(1.f), Vec3(4.f, 5.f, 6.f));
}
