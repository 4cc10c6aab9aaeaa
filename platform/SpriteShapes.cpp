/*
 * Draws shapes from signed distances. Circle, RoundedRect and Ring each measure from the picture's
 * centre and hand Paint a function that it calls for each pixel, turning the distance into alpha;
 * Solid just fills. The edge is smoothed in alpha alone, and the colour's rgb is stored unscaled.
 */
#include "platform/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// Paints `color` with the coverage of a shape given by its signed distance in pixels (negative
// inside), sampled at pixel centres: a one-pixel ramp across the edge smooths it.
std::shared_ptr<Sprite> Paint(int width, int height, Color color, const std::function<float(Vec2)>& distance,
                              const char* name) {
    auto sprite = std::make_shared<Sprite>(width, height, name);
    for (int y = 0; y < sprite->height(); ++y)
        for (int x = 0; x < sprite->width(); ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // A pixel centre right on the edge (distance 0) gets 0.5; half a pixel inside gives 1,
            // half a pixel outside gives 0.
            const float coverage = std::clamp(0.5f - distance(p), 0.f, 1.f);
            if (coverage > 0.f) sprite->SetPixel(x, y, Color(Vec3(color), color.a * coverage));
        }
    return sprite;
}

Vec2 Centre(int width, int height) { return {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f}; }
}  // namespace

std::shared_ptr<Sprite> SpriteShapes::Solid(int width, int height, Color color) {
    auto sprite = std::make_shared<Sprite>(width, height, "solid");
    sprite->Fill(color);
    return sprite;
}

std::shared_ptr<Sprite> SpriteShapes::Circle(int diameter, Color color) {
    const Vec2 c = Centre(diameter, diameter);
    const float r = c.x;
    return Paint(diameter, diameter, color, [=](Vec2 p) { return glm::length(p - c) - r; }, "circle");
}

std::shared_ptr<Sprite> SpriteShapes::RoundedRect(int width, int height, int radius, Color color) {
    const Vec2 c = Centre(width, height);
    const float r = std::clamp(static_cast<float>(radius), 0.f, std::min(c.x, c.y));
    // Half the size of the rectangle whose corners are the centres of the rounding circles: 20 x
    // 10 with radius 3 gives (7, 2).
    const Vec2 inner = c - Vec2(r);
    return Paint(width, height, color,
                 [=](Vec2 p) {
                     const Vec2 q = glm::abs(p - c) - inner;
                     // The first term is the distance beyond that inner rectangle, round at its
                     // corners; the second is negative inside it. Subtracting r moves the edge out
                     // to the real outline.
                     return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
                 },
                 "rounded rect");
}

std::shared_ptr<Sprite> SpriteShapes::Ring(int diameter, int thickness, Color color) {
    const Vec2 c = Centre(diameter, diameter);
    const float half = std::clamp(static_cast<float>(thickness), 1.f, c.x) * 0.5f;
    // Radius of the ring's middle line: diameter 10 and thickness 2 give half 1 and mid 4,
    // covering radii 3 to 5.
    const float mid = c.x - half;
    return Paint(diameter, diameter, color, [=](Vec2 p) { return std::abs(glm::length(p - c) - mid) - half; }, "ring");
}
