#pragma once
// SceneLight: the light the table is drawn in: one soft light from the upper left in front of the
// table, a sky light from above and a darker bounce from below. Plain data, the same on every
// backend; the window backend hands it to its renderer, the headless one draws nothing.
#include "platform/Math.h"

struct SceneLight {
    // Unit vector from the table towards the light, in world space.
    Vec3 toLight = glm::normalize(Vec3(-0.45f, 0.55f, -0.7f));
    Vec3 color{0.74f, 0.71f, 0.66f};
    // Where the sky light comes from, and the colours above and below.
    Vec3 skyDirection = glm::normalize(Vec3(0.f, 0.6f, -0.8f));
    Vec3 skyColor{0.48f, 0.47f, 0.50f};
    Vec3 groundColor{0.28f, 0.25f, 0.25f};
    // How much of the direct light a shadow takes away, 0..1.
    float shadowStrength = 0.4f;
};
