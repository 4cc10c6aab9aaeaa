#pragma once
// What a tween writes, for the kinds that need more than a lerp of a value in place (those live in
// TweenHot): where the value lives, the end the caller asked for, and the start, which Capture reads
// when the tween's delay has elapsed. Apply(drive, p) writes the value at eased fraction p (0 = start,
// 1 = end, beyond either for Back and Elastic), landing exactly on the start at 0 and the end at 1.
// Internal to the tween engine; a drive's raw pointers are only followed while the check of the
// tween's target (or its kept-alive holder) says the target is there.
#include <functional>
#include <variant>

#include "platform/CatmullRomPath.h"
#include "platform/Math.h"
#include "platform/Tweens.h"

class Transform;
class RectTransform;

// Exact at both ends (a + (b - a) * 1 can miss b by a rounding step).
template <class T>
T TweenLerp(T a, T b, float p) {
    return a * (1.f - p) + b * p;
}

// World or local position, whole or one axis.
struct PositionDrive {
    Transform* transform = nullptr;
    bool world = false;
    int axis = -1;  // -1: all three; otherwise only this coordinate is written
    Vec3 end{0.f};
    Vec3 from{0.f};
};

struct AnchorDrive {
    RectTransform* rect = nullptr;
    Vec2 end{0.f};
    Vec2 from{0.f};
};

struct RotateDrive {
    Transform* transform = nullptr;
    RotateMode mode = RotateMode::Fast;
    Vec3 euler{0.f};
    Quat from{1.f, 0.f, 0.f, 0.f};
    Quat to{1.f, 0.f, 0.f, 0.f};
    Vec3 fromEuler{0.f};
};

// An oscillation of the local scale about its start: `swings` excursions, alternately along and
// against `punch`, shrinking linearly to nothing; the ones against are scaled by `elasticity`.
struct PunchDrive {
    Transform* transform = nullptr;
    Vec3 punch{0.f};
    int swings = 1;
    float elasticity = 1.f;
    Vec3 from{1.f};
};

// The local position along a Catmull-Rom path whose first point is the start.
struct PathDrive {
    Transform* transform = nullptr;
    CatmullRomPath path;
};

// A value handed to a callback; its start is given, not read.
struct FloatCallbackDrive {
    float from = 0.f;
    float end = 0.f;
    std::function<void(float)> onValue;
};

// The offset of a punch at time fraction t: zero at and beyond both ends.
Vec3 PunchOffset(const PunchDrive& drive, float t);

void Capture(PositionDrive& d);
void Capture(AnchorDrive& d);
void Capture(RotateDrive& d);
void Capture(PunchDrive& d);
void Capture(PathDrive& d);
void Capture(FloatCallbackDrive& d);

void Apply(PositionDrive& d, float p);
void Apply(AnchorDrive& d, float p);
void Apply(RotateDrive& d, float p);
void Apply(PunchDrive& d, float p);
void Apply(PathDrive& d, float p);
void Apply(FloatCallbackDrive& d, float p);
