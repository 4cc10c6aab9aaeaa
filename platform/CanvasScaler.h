#pragma once
// CanvasScaler: how a screen canvas grows with the screen. The canvas is laid out for the
// reference resolution (1080 x 1920); on another screen every canvas unit becomes
// scale = 2^((1-w)·log2(screenW/refW) + w·log2(screenH/refH)) pixels, where w is
// `matchWidthOrHeight` (0 = match the width, 1 = match the height, between = a blend). It sits on
// the canvas's object, which owns it; without one a canvas unit is one pixel.
#include "platform/Component.h"
#include "platform/Math.h"

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;

    // For the current screen.
    float ScaleFactor() const;
    // w is clamped to 0..1; screen and reference sides must be positive.
    static float ScaleFactorFor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);
};
