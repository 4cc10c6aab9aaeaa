#include "platform/Bounds.h"

#include <cmath>

void Bounds::Encapsulate(Vec3 point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(Vec3 p) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // The new half sizes are the old ones through the absolute linear part: the corner cloud's
    // extent on each axis, without walking the eight corners.
    const Vec3 c = Vec3(m * Vec4(center, 1.f));
    Vec3 e{0.f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) e[row] += std::abs(m[col][row]) * extents[col];
    return {c, e};
}
