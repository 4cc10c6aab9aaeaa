#include "app/SceneCamera.h"

namespace SceneCamera {

// Negative about x: the view axis gains +y, looking up the table.
Quat Rotation() { return EulerToQuat({-kTiltDegrees, 0.f, 0.f}); }

Vec3 Position() {
    const Quat r = Rotation();
    const Vec3 forward = r * Vec3(0.f, 0.f, 1.f);
    const Vec3 up = r * Vec3(0.f, 1.f, 0.f);
    // The screen's vertical coordinate of a point is its distance along `up`; centre the two
    // points that must fit.
    const float centre = 0.5f * (glm::dot(kTableTop, up) + glm::dot(kDeckBottom, up));
    // A point on the table plane (z -1) at that height, and the camera straight back from it.
    const float tableZ = -1.f;
    const Vec3 target{0.f, (centre - tableZ * up.z) / up.y, tableZ};
    return target - forward * kDistance;
}

}  // namespace SceneCamera
