/*
 * Works out the eased fraction for each curve from a closed formula in t, chosen by one switch.
 * Evaluate in the header answers the default curve, Linear and both endpoints before it calls in
 * here, so the formulas serve t strictly between 0 and 1. The power families build Out and InOut
 * from the In curve by reflection, and the bounce family builds In and InOut from OutBounce. No
 * state is kept between calls.
 */
#include "platform/Ease.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace {
using EaseCurve::kBack;
using EaseCurve::kPi;
// The wider pull of Back's InOut form.
constexpr float kBackInOut = kBack * 1.525f;
// Elastic rings with a period of 0.3 of the tween's time (0.45 for InOut, spread over two halves).
constexpr float kElasticTurn = 2.f * kPi / 3.f;
constexpr float kElasticInOutTurn = 2.f * kPi / 4.5f;

float Pow2(float x) {
    return std::exp2(x);
}

float OutBounce(float t) {
    // Four parabolic hops, each a quarter of the height of the one before.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        // Measuring t from the middle of the hop makes it dip to 0.75 there and reach 1 at both
        // ends: half the hop is 0.5 / d wide, and n * (0.5 / d)^2 is 0.25. The later hops meet at
        // 1 the same way.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float PowIn(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}

// The In curve turned half round: at t = 0.5 with power 2 it gives 1 - 0.25 = 0.75.
float PowOut(float t, int power) {
    return 1.f - PowIn(1.f - t, power);
}

// Polynomial InOut: the In curve squeezed into the first half, the Out curve into the second.
float PowInOut(float t, int power) {
    // With power 3, t = 0.25 gives 0.5^3 / 2 = 0.0625 and t = 0.75 gives 1 - 0.0625 = 0.9375; the
    // halves meet at 0.5.
    if (t < 0.5f) return PowIn(2.f * t, power) / 2.f;
    return 1.f - PowIn(2.f - 2.f * t, power) / 2.f;
}
}  // namespace

float EvaluateInside(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return EaseCurve::InSine(t);
        case Ease::OutSine:
            return EaseCurve::OutSine(t);
        case Ease::InOutSine:
            return EaseCurve::InOutSine(t);
        case Ease::InQuad:
            return PowIn(t, 2);
        case Ease::OutQuad:
            return PowOut(t, 2);
        case Ease::InOutQuad:
            return PowInOut(t, 2);
        case Ease::InCubic:
            return PowIn(t, 3);
        case Ease::OutCubic:
            return PowOut(t, 3);
        case Ease::InOutCubic:
            return PowInOut(t, 3);
        case Ease::InQuart:
            return PowIn(t, 4);
        case Ease::OutQuart:
            return PowOut(t, 4);
        case Ease::InOutQuart:
            return PowInOut(t, 4);
        case Ease::InQuint:
            return PowIn(t, 5);
        case Ease::OutQuint:
            return PowOut(t, 5);
        case Ease::InOutQuint:
            return PowInOut(t, 5);
        case Ease::InExpo:
            return Pow2(10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - Pow2(-10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Pow2(20.f * t - 10.f) / 2.f : (2.f - Pow2(10.f - 20.f * t)) / 2.f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc: {
            const float u = 2.f * t;
            if (t < 0.5f) return (1.f - std::sqrt(1.f - u * u)) / 2.f;
            const float v = 2.f - u;
            return (std::sqrt(1.f - v * v) + 1.f) / 2.f;
        }
        case Ease::InBack:
            // Negative while t is below kBack / (kBack + 1), about 0.63, which is the pull
            // backwards.
            return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return EaseCurve::OutBack(t);
        case Ease::InOutBack: {
            const float u = 2.f * t;
            if (t < 0.5f) return u * u * ((kBackInOut + 1.f) * u - kBackInOut) / 2.f;
            const float v = u - 2.f;
            return (v * v * ((kBackInOut + 1.f) * v + kBackInOut) + 2.f) / 2.f;
        }
        case Ease::InElastic:
            return -Pow2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElasticTurn);
        case Ease::OutElastic:
            return Pow2(-10.f * t) * std::sin((10.f * t - 0.75f) * kElasticTurn) + 1.f;
        case Ease::InOutElastic: {
            // Both halves share this sine. At t = 0.5 its angle is a quarter turn below zero, so s
            // is -1 and either branch gives 0.5.
            const float s = std::sin((20.f * t - 11.125f) * kElasticInOutTurn);
            if (t < 0.5f) return -Pow2(20.f * t - 10.f) * s / 2.f;
            return Pow2(10.f - 20.f * t) * s / 2.f + 1.f;
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value that matches no case; with asserts compiled out it eases linearly.
    assert(false && "EvaluateInside: an Ease value outside the enum");
    return t;
}
