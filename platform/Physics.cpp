/*
 * Finds the nearest box along a ray in one pass over the live colliders, keeping the best hit in
 * locals and filling the caller's result only at the end.
 */
#include "platform/Physics.h"

#include <cassert>
#include <cmath>

#include "platform/GameObject.h"

bool Physics::Raycast(const Ray& ray, RaycastHit& out, float maxDistance) {
    const float length = glm::length(ray.direction);
    assert(length > 0.f && "Physics::Raycast: the ray has no direction");
    // Written as negations so that a NaN length or distance is refused as well; `length <= 0`
    // would let it through.
    if (!(length > 0.f) || !(maxDistance >= 0.f)) return false;
    // With a unit direction the ray parameter is a distance, so it can be compared with
    // maxDistance.
    const Ray unit{ray.origin, ray.direction / length};

    BoxCollider* best = nullptr;
    float bestDistance = 0.f;
    Vec3 bestNormal{0.f};
    for (BoxCollider* c : BoxCollider::All()) {
        if (!c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        float d = 0.f;
        Vec3 n{0.f};
        if (!c->IntersectRay(unit, d, n) || d > maxDistance) continue;
        // Strictly nearer: at a tie the earlier collider stays.
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
            bestNormal = n;
        }
    }
    if (!best) return false;
    out.collider = best;
    out.gameObject = &best->gameObject();
    out.transform = &best->transform();
    out.distance = bestDistance;
    out.point = unit.GetPoint(bestDistance);
    out.normal = bestNormal;
    return true;
}
