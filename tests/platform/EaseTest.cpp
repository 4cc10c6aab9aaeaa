/*
 * Checks the easing curves in three ways: their ends and clamping, single known values, and the
 * relations between the In, Out and InOut forms of a family. The first and last tests walk the
 * Ease enum by number, so they depend on its order and on its values having no gaps.
 */
#include <gtest/gtest.h>

#include "platform/Ease.h"

namespace {
// Holds only while InOutBounce is the last enumerator; a curve added after it would go unchecked.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(i);
        // The ends are compared exactly, for the curves that overshoot as well, so an eased value
        // starts and finishes right on its targets.
        EXPECT_EQ(Evaluate(EaseAt(i), 0.f), 0.f);
        EXPECT_EQ(Evaluate(EaseAt(i), 1.f), 1.f);
        EXPECT_EQ(Evaluate(EaseAt(i), -0.5f), 0.f);
        EXPECT_EQ(Evaluate(EaseAt(i), 1.5f), 1.f);
    }
}

TEST(Ease, KnownValuesOfTheClassicCurves) {
    const struct {
        Ease ease;
        float t, want;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        // Back pulls about 10% the other way first.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::InElastic, 0.9f, -0.25f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The tolerance fits the seven decimals of the table. The bounce rows hang together:
        // InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that.
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.want, 2e-6f);
    }
}

TEST(Ease, OutIsInPlayedBackwardsAndInOutJoinsTheTwoHalves) {
    // Families are laid out In, Out, InOut after Linear.
    for (int in = 1; in < kEaseCount; in += 3) {
        SCOPED_TRACE(in);
        // The loop steps by three from 1, so each pass takes one whole family, and the count must
        // stay one more than a multiple of three.
        const Ease inEase = EaseAt(in), outEase = EaseAt(in + 1), inOutEase = EaseAt(in + 2);
        // Back and Elastic widen their InOut form, so only the first relation holds for them.
        const bool plainInOut = inEase != Ease::InBack && inEase != Ease::InElastic;
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // For InQuad at t = 0.3 this is 1 - 0.7 * 0.7 = 0.51.
            EXPECT_NEAR(Evaluate(outEase, t), 1.f - Evaluate(inEase, 1.f - t), 1e-5f) << t;
            if (!plainInOut) continue;
            // Each half runs a full curve at double speed and half height. For the quadratic
            // family t = 0.3 gives 0.36 / 2 = 0.18, and t = 0.7 gives 0.5 + 0.64 / 2 = 0.82.
            const float want =
                t < 0.5f ? Evaluate(inEase, 2.f * t) / 2.f : 0.5f + Evaluate(outEase, 2.f * t - 1.f) / 2.f;
            EXPECT_NEAR(Evaluate(inOutEase, t), want, 1e-5f) << t;
        }
    }
}
