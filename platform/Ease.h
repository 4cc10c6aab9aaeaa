#pragma once
// Easing curves: each maps the fraction of a tween's time that has passed (0 to 1) to the fraction
// of the way travelled. Every curve gives exactly 0 at 0 and exactly 1 at 1, so a tween lands on its
// end value; Back and Elastic leave [0, 1] in between, on purpose. Plain functions, no state.
#include <cmath>
#include <cstdint>
#include <numbers>

// One family to a line, In, Out, InOut.
// clang-format off
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The ease every tween gets unless it names one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction at time fraction t strictly between 0 and 1, for the curves that Evaluate does not
// work out in line.
float EvaluateInside(Ease ease, float t);

// The curves the tween engine also writes out in line, at t strictly between 0 and 1: EvaluateInside
// uses these very functions, so both give the same bits.
namespace EaseCurve {
inline constexpr float kPi = std::numbers::pi_v<float>;
// How far Back pulls away before it goes (a 10% overshoot).
inline constexpr float kBack = 1.70158f;
inline float InSine(float t) { return 1.f - std::cos(t * kPi / 2.f); }
inline float OutSine(float t) { return std::sin(t * kPi / 2.f); }
inline float InOutSine(float t) { return (1.f - std::cos(kPi * t)) / 2.f; }
inline float OutBack(float t) {
    const float u = t - 1.f;
    return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
}
}  // namespace EaseCurve

// The eased fraction at time fraction t; t is clamped to [0, 1]. Inline, with the default curve and
// Linear written out, because the tween engine calls it for tweens on every frame.
inline float Evaluate(Ease ease, float t) {
    // The endpoints are exact for every curve (Expo and Elastic would miss them by 2^-10 otherwise);
    // both written-out curves give exactly 0 and 1 there of themselves.
    if (ease == Ease::OutQuad || ease == Ease::Linear) {
        const float low = t > 0.f ? t : 0.f;
        const float c = low < 1.f ? low : 1.f;
        if (ease == Ease::Linear) return c;
        const float u = 1.f - c;
        return 1.f - u * u;
    }
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    return EvaluateInside(ease, t);
}
