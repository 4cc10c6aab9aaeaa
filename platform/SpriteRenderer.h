#pragma once
// SpriteRenderer: a sprite drawn as a quad in its object's local x-y plane, facing -z (the camera),
// centred on the object, sprite width / pixelsPerUnit wide (a 1 x 1 square without a sprite),
// tinted by `color`. Higher sortingOrder draws later among blended things. Its object owns it; the
// sprite is shared.
#include <memory>

#include "platform/Bounds.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

class SpriteRenderer final : public Behaviour {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color{1.f};
    int sortingOrder = 0;

    // Local size in world units.
    Vec2 size() const;
    Bounds bounds() const;
};
