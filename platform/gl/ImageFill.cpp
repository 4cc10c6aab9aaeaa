#include "platform/gl/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Image.h"

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

void AppendQuad(Vec2 half, Vec2 uvMin, Vec2 uvMax, std::vector<FillVertex>& out) {
    auto at = [&](Vec2 uv) { return FillVertex{(uv * 2.f - 1.f) * half, uv}; };
    const FillVertex bl = at(uvMin), tl = at({uvMin.x, uvMax.y}), tr = at(uvMax), br = at({uvMax.x, uvMin.y});
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// Where a ray from the centre at `angle` (0 = up, growing clockwise) leaves the rectangle, as a
// fraction of it. Angles are taken on the rectangle stretched to a square, so a quarter fill is a
// quarter of any rectangle and an eighth reaches its corner.
Vec2 EdgePoint(float angle, bool counterClockwise) {
    Vec2 d{std::sin(angle), std::cos(angle)};
    if (counterClockwise) d.x = -d.x;
    const float reach = std::max(std::abs(d.x), std::abs(d.y));
    return d / reach * 0.5f + 0.5f;
}

}  // namespace

void AppendImageFill(const Image& image, Vec2 size, std::vector<FillVertex>& out) {
    const Vec2 half = glm::abs(size) * 0.5f;
    if (half.x <= 0.f || half.y <= 0.f) return;
    const float fill = image.VisibleFill();
    if (fill <= 0.f) return;
    const bool radial = image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360;
    if (!radial || fill >= 1.f) {
        const Rect visible = image.VisibleFraction();
        if (visible.width() <= 0.f || visible.height() <= 0.f) return;
        AppendQuad(half, visible.min, visible.max, out);
        return;
    }

    // The sweep's angles: its start, each corner it passes, and its end.
    const float end = fill * kTau;
    std::vector<float> angles{0.f};
    for (int corner = 0; corner < 4; ++corner) {
        const float at = kTau * (0.125f + 0.25f * static_cast<float>(corner));
        if (at < end) angles.push_back(at);
    }
    angles.push_back(end);

    const bool ccw = image.fillReversed;
    const FillVertex centre{{0.f, 0.f}, {0.5f, 0.5f}};
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 a = EdgePoint(angles[i], ccw);
        const Vec2 b = EdgePoint(angles[i + 1], ccw);
        out.push_back(centre);
        out.push_back({(a * 2.f - 1.f) * half, a});
        out.push_back({(b * 2.f - 1.f) * half, b});
    }
}
