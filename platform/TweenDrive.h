#pragma once
// What a tween writes, one struct per kind: where the value lives, the end the caller asked for, and
// the start, which Capture reads when the tween's delay has elapsed. Apply(drive, p) writes the value
// at eased fraction p (0 = start, 1 = end, beyond either for Back and Elastic), landing exactly on
// the start at 0 and the end at 1. Internal to the tween engine; a drive's raw pointers are only
// followed while the tween's target Ref (or kept-alive holder) says the target is there.
#include <functional>
#include <variant>

#include "platform/CatmullRomPath.h"
#include "platform/Math.h"
#include "platform/Tweens.h"

class Transform;
class RectTransform;

// World or local position, whole or one axis.
struct PositionDrive {
    Transform* transform = nullptr;
    bool world = false;
    int axis = -1;  // -1: all three; otherwise only this coordinate is written
    Vec3 end{0.f};
    Vec3 from{0.f};
};

struct ScaleDrive {
    Transform* transform = nullptr;
    Vec3 end{1.f};
    Vec3 from{1.f};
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

struct ColorDrive {
    Color* field = nullptr;
    Color end{1.f};
    Color from{1.f};
};

struct AlphaDrive {
    Color* field = nullptr;
    float end = 1.f;
    float from = 1.f;
};

struct FloatFieldDrive {
    float* field = nullptr;
    float end = 0.f;
    float from = 0.f;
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
void Capture(ScaleDrive& d);
void Capture(AnchorDrive& d);
void Capture(RotateDrive& d);
void Capture(PunchDrive& d);
void Capture(PathDrive& d);
void Capture(ColorDrive& d);
void Capture(AlphaDrive& d);
void Capture(FloatFieldDrive& d);
void Capture(FloatCallbackDrive& d);

void Apply(PositionDrive& d, float p);
void Apply(ScaleDrive& d, float p);
void Apply(AnchorDrive& d, float p);
void Apply(RotateDrive& d, float p);
void Apply(PunchDrive& d, float p);
void Apply(PathDrive& d, float p);
void Apply(ColorDrive& d, float p);
void Apply(AlphaDrive& d, float p);
void Apply(FloatFieldDrive& d, float p);
void Apply(FloatCallbackDrive& d, float p);
