/*
 * Converts between world, camera and screen space for an orthographic view, and keeps the list of
 * live cameras that Main searches. The conversions and matrices share FrameOf for position and
 * rotation, and HalfWidth for the visible width, so screen points and the projection agree on what
 * is in view.
 */
#include "platform/Camera.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Screen.h"

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// The camera's frame without its scale: a zoom is orthographicSize's job.
struct Frame {
    Vec3 position;
    Quat rotation;
};

// Normalized because turning a vector by a non-unit quaternion would also change its length.
Frame FrameOf(const Camera& c) { return {c.transform().position(), glm::normalize(c.transform().rotation())}; }

float HalfWidth(const Camera& c) { return c.orthographicSize * c.aspect(); }
}  // namespace

Camera::Camera() {
    SetLeavesAListOnDestroy();
    Cameras().push_back(this);
}
// Erasing keeps the order of the rest, on which Main's choice of the first match depends.
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::All() { return Cameras(); }

float Camera::aspect() const { return Screen::Aspect(); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Frame f = FrameOf(*this);
    const Vec3 local = glm::inverse(f.rotation) * (world - f.position);
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // With orthographicSize 5 on a 1080 x 1920 screen the half width is 2.8125, so local x 0 lands
    // on pixel 540 and local y -5 on pixel 0.
    return {(local.x / HalfWidth(*this) + 1.f) * 0.5f * w, (local.y / orthographicSize + 1.f) * 0.5f * h, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Frame f = FrameOf(*this);
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const Vec3 local{(screen.x / w * 2.f - 1.f) * HalfWidth(*this), (screen.y / h * 2.f - 1.f) * orthographicSize,
                     screen.z};
    return f.position + f.rotation * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Frame f = FrameOf(*this);
    // The view has no perspective: the direction is the same unit vector for every screen point,
    // and only the origin moves.
    return Ray{ScreenToWorldPoint(Vec3(screen, nearClipPlane)), f.rotation * Vec3(0.f, 0.f, 1.f)};
}

Mat4 Camera::ViewMatrix() const {
    const Frame f = FrameOf(*this);
    const Mat4 world = glm::translate(Mat4(1.f), f.position) * glm::mat4_cast(f.rotation);
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    // Keeps the divisions below finite when the two planes coincide.
    const float depth = std::max(farClipPlane - nearClipPlane, 1e-6f);
    Mat4 p(1.f);
    p[0][0] = 1.f / HalfWidth(*this);
    p[1][1] = 1.f / orthographicSize;
    p[2][2] = 2.f / depth;
    p[3][2] = -(farClipPlane + nearClipPlane) / depth;
    return p;
}
