#pragma once
// Rect: an axis-aligned rectangle given by its lower-left and upper-right corners. Used for screen
// rectangles of canvas objects (pixels, origin bottom left, y up) and for parts of a picture.
#include "platform/Math.h"

struct Rect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a press on the border of a button still reaches it.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};
