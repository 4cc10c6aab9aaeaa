#pragma once
// Ray picking against box colliders. Physics holds no state of its own: it walks the live
// colliders (BoxCollider::All) at each call.
#include <limits>

#include "platform/BoxCollider.h"
#include "platform/Ray.h"

class GameObject;
class Transform;

struct RaycastHit {
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
    BoxCollider* collider = nullptr;
};

class Physics {
public:
    Physics() = delete;

    // The nearest hit, within maxDistance of the ray's origin, among colliders that are enabled and
    // active in the hierarchy (objects marked for destroy included until they die). A collider
    // behind the origin, beyond maxDistance or around the origin is not hit. At equal distances the
    // collider created first wins. `out` is left untouched when nothing is hit. The direction must
    // not be zero.
    static bool Raycast(const Ray& ray, RaycastHit& out,
                        float maxDistance = std::numeric_limits<float>::infinity());
};
