#pragma once
// Easing curves: each maps the fraction of a tween's time that has passed (0 to 1) to the fraction
// of the way travelled. Every curve gives exactly 0 at 0 and exactly 1 at 1, so a tween lands on its
// end value; Back and Elastic leave [0, 1] in between, on purpose. Plain functions, no state.
#include <cstdint>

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

// The eased fraction at time fraction t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);
