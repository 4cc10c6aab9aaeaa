/*
 * Converts between Euler angles, quaternions and hex colours. QuatToEuler undoes EulerToQuat by
 * reading the angles off the rotation matrix, so the two must keep the same order of turns.
 */
#include "platform/Math.h"

#include <cmath>

Quat EulerToQuat(Vec3 e) {
    const Vec3 r = glm::radians(e);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    // Folds a value just under a full turn to 0, so that a rounding error such as -0.00001 does
    // not come out as almost 360.
    if (d >= 360.f - 1e-4f) d = 0.f;
    return d;
}
}  // namespace

Vec3 QuatToEuler(Quat q) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1, column 2 in glm's column-major) is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = -m[2][1];
    float x, y, z;
    // Near a quarter turn about x, cos(x) nears 0 and both atan2 calls would work on rounding
    // noise.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the turn about the vertical into y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

bool SameRotation(Quat a, Quat b, float tolerance) {
    // The tolerance is on the cosine of half the angle between the turns: 1e-4 accepts about 1.6
    // degrees.
    return std::abs(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.f) < tolerance;
}

Color ColorFromHex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16U) & 0xffU) / 255.f, static_cast<float>((rgb >> 8U) & 0xffU) / 255.f,
            static_cast<float>(rgb & 0xffU) / 255.f, alpha};
}
