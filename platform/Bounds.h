#pragma once
// Bounds: an axis-aligned box given by its centre and its extents (half its size on each axis).
#include "platform/Math.h"

struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }

    // Grows to take the point or the other box in (the box itself always counts, even at size 0).
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    // Edges included.
    bool Contains(Vec3 point) const;
    // The axis-aligned box around this box's eight corners carried through `m`.
    Bounds Transformed(const Mat4& m) const;

    bool operator==(const Bounds&) const = default;
};
