#include "platform/CanvasScaler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Screen.h"

float CanvasScaler::ScaleFactor() const {
    return ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                          referenceResolution, matchWidthOrHeight);
}

float CanvasScaler::ScaleFactorFor(Vec2 screenSize, Vec2 reference, float match) {
    assert(screenSize.x > 0.f && screenSize.y > 0.f && reference.x > 0.f && reference.y > 0.f &&
           "CanvasScaler: screen and reference resolution need positive sides");
    if (!(screenSize.x > 0.f && screenSize.y > 0.f && reference.x > 0.f && reference.y > 0.f)) return 1.f;
    // Blending the logarithms keeps the result between the two ratios for any weight, and makes
    // 0.5 the geometric mean rather than a bias towards the larger side.
    const float w = std::clamp(match, 0.f, 1.f);
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    return std::exp2((1.f - w) * logWidth + w * logHeight);
}
