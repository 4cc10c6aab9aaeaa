#pragma once
// Camera: the orthographic view through which the world is drawn and taps are turned into rays.
// It looks along its transform's forward axis (+z when unrotated, away from the viewer) with the
// screen's y along its up axis; the scene may tilt it about x so that stacked layers show depth.
// Its scale is ignored. `orthographicSize` is half the visible height in world units; the visible
// width follows from aspect(), which always reads the screen (so it stays in sync on a resize).
// The camera's object owns it; Camera::Main() is the active camera tagged "MainCamera".
//
// Screen points are pixels, origin bottom left, y up; the z of a screen point is the distance in
// front of the camera along its view axis (negative behind it).
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ray.h"

class Camera final : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float orthographicSize = 5.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.f};

    Camera();
    ~Camera() override;

    // The first active and enabled camera whose object carries the tag "MainCamera", in creation
    // order; nullptr when there is none.
    static Camera* Main();
    // Every live camera, in creation order (the backend draws the active ones).
    static const std::vector<Camera*>& All();

    // Screen width / height.
    float aspect() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: a screen point with z the distance along the view axis.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // From the near plane through the screen point, along the view axis.
    Ray ScreenPointToRay(Vec2 screen) const;
    // The z of the point is ignored.
    Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2(screen.x, screen.y)); }

    // World to camera space: x right, y up, z forward (distance along the view), in world units.
    Mat4 ViewMatrix() const;
    // Camera space to clip space, -1..1 on every axis: depth -1 at the near plane, +1 at the far one.
    Mat4 ProjectionMatrix() const;
};
