/*
 * Works out which part of an image its fill leaves visible, and can size its rectangle to the
 * sprite's pixels.
 */
#include "platform/Image.h"

#include <algorithm>

#include "platform/GameObject.h"

float Image::VisibleFill() const { return type == Type::Filled ? std::clamp(fillAmount, 0.f, 1.f) : 1.f; }

Rect Image::VisibleFraction() const {
    const float f = VisibleFill();
    if (type != Type::Filled) return {{0.f, 0.f}, {1.f, 1.f}};
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // With f = 0.25 the reversed fill spans x from 0.75 to 1, the plain one from 0 to
            // 0.25.
            return fillReversed ? Rect{{1.f - f, 0.f}, {1.f, 1.f}} : Rect{{0.f, 0.f}, {f, 1.f}};
        case FillMethod::Vertical:
            return fillReversed ? Rect{{0.f, 1.f - f}, {1.f, 1.f}} : Rect{{0.f, 0.f}, {1.f, f}};
        // A radial cut is no rectangle: callers get the whole one and need VisibleFill for the
        // amount.
        case FillMethod::Radial360:
            break;
    }
    return {{0.f, 0.f}, {1.f, 1.f}};
}

void Image::SetNativeSize() {
    RectTransform* rect = gameObject().rectTransform();
    if (!sprite || !rect) return;
    rect->sizeDelta = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}
