#pragma once
// BoxCollider: a box that ray picks can hit, given in the local space of its transform by its
// `center` and `size`, so it turns, moves and scales with the object (a non-uniform scale
// stretches it). Its object owns it. Only colliders that are enabled and on an object active in
// the hierarchy are hit (see Physics::Raycast).
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ray.h"

class BoxCollider final : public Behaviour {
public:
    Vec3 center{0.f};
    Vec3 size{1.f};

    BoxCollider();
    ~BoxCollider() override;

    // Where a ray with a unit direction enters the box: the distance along the ray and the world
    // normal of the face it enters. False when it misses, when the box lies behind the origin or
    // when the origin is inside the box (a ray that starts inside hits nothing), and for a box
    // whose transform has a zero scale.
    bool IntersectRay(const Ray& ray, float& distance, Vec3& normal) const;

    // Every live collider, in creation order.
    static const std::vector<BoxCollider*>& All();
};
