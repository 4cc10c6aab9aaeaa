#pragma once
// Image: a picture on the canvas, filling its RectTransform. Without a sprite it is a plain
// rectangle of its colour; with one, the sprite is stretched over the rectangle and tinted by the
// colour. A Filled image shows only `fillAmount` (0..1) of itself: a horizontal fill from the left
// (from the right when `fillReversed`), a vertical one from the bottom (from the top), a radial one
// clockwise from the top (counter-clockwise). The image draws while enabled and active; its alpha
// is multiplied by the enclosing fade groups. Its object owns it; the sprite is shared.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"

class Image final : public Behaviour {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<const Sprite> sprite;
    Color color{1.f};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;
    bool fillReversed = false;
    // Takes presses (and so hides what lies under it from them).
    bool raycastTarget = true;

    // fillAmount clamped to 0..1; 1 for a Simple image.
    float VisibleFill() const;
    // The part of the rectangle shown, in fractions of it (0..1 on both axes): all of it unless a
    // horizontal or vertical fill cuts it. The same fractions serve as texture coordinates.
    Rect VisibleFraction() const;
    // The rectangle's size becomes the sprite's size in pixels (nothing without a sprite).
    void SetNativeSize();
};
