#include "platform/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Transform.h"

namespace {
std::vector<BoxCollider*>& Colliders() {
    static std::vector<BoxCollider*> colliders;
    return colliders;
}
}  // namespace

BoxCollider::BoxCollider() {
    SetLeavesAListOnDestroy();
    Colliders().push_back(this);
}
BoxCollider::~BoxCollider() {
    // A collider is listed once; a whole table dies together, newest first, so the search starts
    // from the back.
    std::vector<BoxCollider*>& all = Colliders();
    const auto it = std::find(all.rbegin(), all.rend(), this);
    if (it != all.rend()) all.erase(std::next(it).base());
}

const std::vector<BoxCollider*>& BoxCollider::All() { return Colliders(); }

bool BoxCollider::IntersectRay(const Ray& ray, float& distance, Vec3& normal) const {
    const Mat4 toWorld = transform().LocalToWorldMatrix();
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) return false;
    const Mat4 toLocal = glm::inverse(toWorld);
    // The map is affine, so the ray parameter is the same in both spaces: a hit at t locally is at
    // distance t in the world when the world direction has unit length.
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.f));
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.f));
    const Vec3 lo = center - glm::abs(size) * 0.5f;
    const Vec3 hi = center + glm::abs(size) * 0.5f;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            // Parallel to this pair of faces: inside the slab or never.
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        float sign = -1.f;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // Behind the origin, or the origin inside the box: no hit.
    if (enterAxis < 0 || enter < 0.f) return false;
    distance = enter;
    Vec3 localNormal{0.f};
    localNormal[enterAxis] = enterSign;
    normal = glm::normalize(Vec3(glm::transpose(toLocal) * Vec4(localNormal, 0.f)));
    return true;
}
