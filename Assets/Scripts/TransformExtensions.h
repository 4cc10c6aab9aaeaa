#pragma once
// TransformExtensions: small helpers over transforms that need the drawing data. Stateless; the
// transform and its renderers are only read.
#include "platform/Bounds.h"
#include "platform/Sequence.h"

class Transform;

class TransformExtensions {
public:
    TransformExtensions() = delete;

    // The world-space box around every renderer on the object and its active descendants. The box
    // grows from a zero box at the world origin, so the origin is always inside it; with no
    // renderers the result is that zero box.
    static Bounds EncapsulateBounds(Transform& transform);

    // A quick sideways shake of `amplitude` (local units) that ends where it began: the answer to
    // a tap the game refuses.
    static Sequence Shake(Transform& transform, float amplitude);
};
