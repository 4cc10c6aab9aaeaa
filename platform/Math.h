#pragma once
// Vectors, quaternions and colours of the platform layer, on glm.
// World space: x right, y up, +z away from the camera. Euler angles are degrees, applied z first,
// then x, then y (q = qy * qx * qz).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Red, green, blue, alpha from 0 to 1.
using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1.f, 1.f, 1.f, 1.f};
inline constexpr Color Clear{1.f, 1.f, 1.f, 0.f};
inline constexpr Color Black{0.f, 0.f, 0.f, 1.f};
}  // namespace Colors

// Euler angles in degrees (applied z, x, y) to a rotation.
Quat EulerToQuat(Vec3 eulerDegrees);
// A rotation to Euler angles in degrees, each in [0, 360).
Vec3 QuatToEuler(Quat q);

// A quaternion compared with another as rotations (q and -q are the same turn).
bool SameRotation(Quat a, Quat b, float tolerance = 1e-4f);

// Colour from 0xRRGGBB.
Color ColorFromHex(unsigned rgb, float alpha = 1.f);
