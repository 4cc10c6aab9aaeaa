#include "app/Painter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

// The directions from a centre whose angle lies between those of two rays (counter-clockwise from
// the first to the second), told by the sides of the rays rather than by an arc tangent per pixel.
class AngleRange {
public:
    AngleRange(Vec2 firstRay, Vec2 lastRay, float fromDegrees, float toDegrees)
        : first(firstRay),
          last(lastRay),
          all(toDegrees - fromDegrees >= 360.f),
          none(toDegrees < fromDegrees),
          narrow(toDegrees - fromDegrees <= 180.f) {}

    bool Contains(Vec2 d) const {
        if (all || none) return all;
        const bool afterFirst = Cross(first, d) >= 0.f;
        const bool beforeLast = Cross(d, last) >= 0.f;
        // Wider than a half turn: anywhere but in the gap between the rays.
        return narrow ? afterFirst && beforeLast : afterFirst || beforeLast;
    }

private:
    Vec2 first;
    Vec2 last;
    bool all;
    bool none;
    bool narrow;
};

}  // namespace

Painter::Painter(int width, int height)
    : w(width), h(height), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color(0.f)) {
    assert(width >= 1 && height >= 1 && "Painter: a picture needs at least one pixel on each side");
}

void Painter::Fill(const Shape& shape, Color color) {
    Lay(shape, [color](Vec2) { return color; });
}

void Painter::Fill(const Shape& shape, const std::function<Color(Vec2)>& color) {
    Lay(shape, color);
}

template <class ColorAt>
void Painter::Lay(const Shape& shape, const ColorAt& color) {
    // A pixel this far outside or farther gets no coverage. Stepping over the pixels the distance
    // says are empty keeps a little margin for the rounding of the distance itself.
    constexpr float kEmpty = 0.5f;
    constexpr float kMargin = 0.05f;
    // One pixel beyond the box, for the smoothed edge.
    const auto clampTo = [](float v, int limit) { return std::clamp(static_cast<int>(std::floor(v)), 0, limit); };
    const int x0 = clampTo(shape.min.x - 1.f, w);
    const int x1 = clampTo(shape.max.x + 2.f, w);
    const int y0 = clampTo(shape.min.y - 1.f, h);
    const int y1 = clampTo(shape.max.y + 2.f, h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1;) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float distance = shape.distance(p);
            if (distance >= kEmpty) {
                x += 1 + static_cast<int>(std::clamp(distance - kEmpty - kMargin, 0.f, static_cast<float>(w)));
                continue;
            }
            const float coverage = std::clamp(0.5f - distance, 0.f, 1.f);
            Color& dst = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            ++x;
            if (coverage <= 0.f) continue;
            const Color src = color(p);
            const float a = src.a * coverage;
            if (a == 1.f) {
                // Opaque over anything: the blend below would give the source itself.
                dst = Color(Vec3(src), 1.f);
                continue;
            }
            const float outA = a + dst.a * (1.f - a);
            if (outA <= 0.f) continue;
            const Vec3 rgb = (Vec3(src) * a + Vec3(dst) * dst.a * (1.f - a)) / outA;
            dst = Color(rgb, outA);
        }
}

std::shared_ptr<Sprite> Painter::ToSprite(std::string name, float pixelsPerUnit) const {
    auto sprite = std::make_shared<Sprite>(w, h, std::move(name));
    sprite->pixelsPerUnit = pixelsPerUnit;
    // A new sprite is transparent black, so only the pixels painted on need setting.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color& c = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            if (c != Color(0.f)) sprite->SetPixel(x, y, c);
        }
    return sprite;
}

Painter::Shape Painter::Circle(Vec2 centre, float radius) {
    return {[=](Vec2 p) { return glm::length(p - centre) - radius; }, centre - Vec2(radius), centre + Vec2(radius)};
}

Painter::Shape Painter::Ring(Vec2 centre, float radius, float thickness) {
    return {[=](Vec2 p) { return std::abs(glm::length(p - centre) - (radius - thickness * 0.5f)) - thickness * 0.5f; },
            centre - Vec2(radius), centre + Vec2(radius)};
}

Painter::Shape Painter::RoundedBox(Vec2 centre, Vec2 halfSize, float radius) {
    const float r = std::min({radius, halfSize.x, halfSize.y});
    return {[=](Vec2 p) {
                const Vec2 q = glm::abs(p - centre) - (halfSize - Vec2(r));
                return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
            },
            centre - halfSize, centre + halfSize};
}

Painter::Shape Painter::Triangle(Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise, so that "inside" is to the left of every edge.
    if (Cross(b - a, c - a) < 0.f) std::swap(b, c);
    return {[=](Vec2 p) {
                const float edge = std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)});
                const bool inside = Cross(b - a, p - a) >= 0.f && Cross(c - b, p - b) >= 0.f && Cross(a - c, p - c) >= 0.f;
                return inside ? -edge : edge;
            },
            glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))};
}

Painter::Shape Painter::Capsule(Vec2 a, Vec2 b, float radius) {
    return {[=](Vec2 p) { return SegmentDistance(p, a, b) - radius; }, glm::min(a, b) - Vec2(radius),
            glm::max(a, b) + Vec2(radius)};
}

Painter::Shape Painter::Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees) {
    const Distance ring = Ring(centre, radius, thickness).distance;
    const float mid = radius - thickness * 0.5f;
    const auto endPoint = [=](float degrees) {
        const float r = degrees * kPi / 180.f;
        return centre + Vec2(std::cos(r), std::sin(r)) * mid;
    };
    const Vec2 from = endPoint(fromDegrees);
    const Vec2 to = endPoint(toDegrees);
    const AngleRange within(from - centre, to - centre, fromDegrees, toDegrees);
    return {[=](Vec2 p) {
                if (within.Contains(p - centre)) return ring(p);
                // Beyond the ends: round caps.
                return std::min(glm::length(p - from), glm::length(p - to)) - thickness * 0.5f;
            },
            centre - Vec2(radius), centre + Vec2(radius)};
}

Painter::Shape Painter::Sector(Vec2 centre, float radius, float fromDegrees, float toDegrees) {
    const auto rim = [=](float degrees) {
        const float r = degrees * kPi / 180.f;
        return centre + Vec2(std::cos(r), std::sin(r)) * radius;
    };
    const Vec2 fromRim = rim(fromDegrees);
    const Vec2 toRim = rim(toDegrees);
    const AngleRange within(fromRim - centre, toRim - centre, fromDegrees, toDegrees);
    return {[=](Vec2 p) {
        const float disc = glm::length(p - centre) - radius;
        if (within.Contains(p - centre)) return disc;
        // Outside the angle: the distance to the nearer cut edge.
        return std::max(disc, std::min(SegmentDistance(p, centre, fromRim), SegmentDistance(p, centre, toRim)));
    },
            centre - Vec2(radius), centre + Vec2(radius)};
}

Painter::Shape Painter::Star(Vec2 centre, float outerRadius, float innerRadius, int points) {
    // The star's outline as a polygon; inside by the crossing rule, distance to the nearest edge.
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        const float angle = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        corners.push_back(centre + Vec2(std::cos(angle), std::sin(angle)) * r);
    }
    return {[corners](Vec2 p) {
        float best = 1e9f;
        bool inside = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vec2 a = corners[i];
            const Vec2 b = corners[j];
            best = std::min(best, SegmentDistance(p, a, b));
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -best : best;
    },
            centre - Vec2(outerRadius), centre + Vec2(outerRadius)};
}

Painter::Shape Painter::Union(Shape a, Shape b) {
    const Vec2 lo = glm::min(a.min, b.min);
    const Vec2 hi = glm::max(a.max, b.max);
    return {[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::min(da(p), db(p)); }, lo, hi};
}
