#pragma once
// Conversions between screen pixels and canvas rectangles. Every canvas is a screen-space overlay
// (see Canvas.h): the camera argument that the game passes (its main camera) is accepted for the
// call's shape and not used, and nullptr works the same. Each call refreshes the rectangle's
// canvas first, so the answer matches the current screen and scaler.
#include <array>

#include "platform/Math.h"
#include "platform/Rect.h"

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    RectTransformUtility() = delete;

    // The point of the rectangle's local space (origin at its centre, canvas units, y up) under a
    // screen point. False, with localOut left alone, when the rectangle is not on a canvas, has a
    // zero scale, or is turned edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* cam,
                                                   Vec2& localOut);
    // The inverse for a local point of the rectangle: screen pixels.
    static Vec2 LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint);

    // Whether the screen point lies inside the rectangle (edges included), turned and scaled as it is.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* cam = nullptr);

    // The rectangle's corners on the screen: bottom left, top left, top right, bottom right.
    static std::array<Vec2, 4> ScreenCorners(const RectTransform& rect);
    // The axis-aligned screen rectangle around those corners.
    static Rect ScreenRect(const RectTransform& rect);
};
