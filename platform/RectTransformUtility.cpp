#include "platform/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Transform.h"

namespace {
// The rectangle's local-to-screen map, with its canvas brought up to date first.
bool ScreenMatrix(const RectTransform& rect, Mat4& out) {
    Canvas* canvas = Canvas::Of(rect);
    if (!canvas) return false;
    canvas->Refresh();
    out = rect.LocalToWorldMatrix();
    return true;
}

// Overlay canvases are seen straight down the screen's z, so a screen point lies over the local
// point (u, v) where the rectangle's plane maps to it in x and y.
bool ScreenToLocal(const Mat4& m, Vec2 screen, Vec2& local) {
    const Vec2 a{m[0][0], m[0][1]};
    const Vec2 b{m[1][0], m[1][1]};
    const Vec2 r = screen - Vec2{m[3][0], m[3][1]};
    const float det = a.x * b.y - a.y * b.x;
    // Relative to the axes' full lengths, so that a tiny scale is not taken for an edge-on turn.
    const float area = glm::length(Vec3(m[0])) * glm::length(Vec3(m[1]));
    if (!(area > 1e-12f) || std::abs(det) <= 1e-5f * area) return false;
    local = {(r.x * b.y - r.y * b.x) / det, (a.x * r.y - a.y * r.x) / det};
    return true;
}

Vec2 LocalToScreen(const Mat4& m, Vec2 local) {
    const Vec4 p = m * Vec4(local, 0.f, 1.f);
    return {p.x, p.y};
}
}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* /*cam: overlay canvases only*/,
                                                              Vec2& localOut) {
    Mat4 m;
    if (!ScreenMatrix(rect, m)) return false;
    Vec2 local;
    if (!ScreenToLocal(m, screenPoint, local)) return false;
    localOut = local;
    return true;
}

Vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint) {
    Mat4 m;
    if (!ScreenMatrix(rect, m)) m = rect.LocalToWorldMatrix();
    return LocalToScreen(m, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* cam) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    const Vec2 half = glm::abs(rect.sizeDelta) * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
}

std::array<Vec2, 4> RectTransformUtility::ScreenCorners(const RectTransform& rect) {
    Mat4 m;
    if (!ScreenMatrix(rect, m)) m = rect.LocalToWorldMatrix();
    const Vec2 h = rect.sizeDelta * 0.5f;
    return {LocalToScreen(m, {-h.x, -h.y}), LocalToScreen(m, {-h.x, h.y}), LocalToScreen(m, {h.x, h.y}),
            LocalToScreen(m, {h.x, -h.y})};
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect) {
    const auto corners = ScreenCorners(rect);
    Rect r{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}
