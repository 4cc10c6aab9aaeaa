#pragma once
// Ray: a half line from `origin` along `direction`. Physics::Raycast normalises the direction, so
// hit distances are in world units whatever its length; GetPoint assumes a unit direction.
#include "platform/Math.h"

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};
