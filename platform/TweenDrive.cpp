/*
 * Reads where a tween starts and writes its value at an eased fraction, with a Capture and Apply
 * pair for each kind of drive. The tween manager picks the pair by the drive's type: Capture runs
 * once, when the delay has elapsed, then Apply at each step. Values are worked out from the stored
 * start, not from the last one written, so fractions may repeat or run backwards without drift.
 */
#include "platform/TweenDrive.h"

#include <cmath>
#include <numbers>

#include "platform/Transform.h"

// With 4 swings, t = 0.375 gives x = 1.5, so k = 1 and the amplitude is 0.75; an odd k goes
// against the punch, and the offset is -0.75 * elasticity * punch.
Vec3 PunchOffset(const PunchDrive& d, float t) {
    if (!(t > 0.f) || t >= 1.f) return Vec3{0.f};
    const float swings = static_cast<float>(d.swings);
    const float x = t * swings;
    const float k = std::floor(x);
    const float amplitude = 1.f - k / swings;
    const bool against = static_cast<int>(k) % 2 == 1;
    const float direction = against ? -d.elasticity : 1.f;
    return d.punch * (direction * amplitude * std::sin(std::numbers::pi_v<float> * (x - k)));
}

void Capture(PositionDrive& d) {
    d.from = d.world ? d.transform->position() : d.transform->localPosition;
    if (d.axis >= 0) {
        // Only one coordinate moves; keep the others' start so `end` is a whole point.
        const float target = d.end[d.axis];
        d.end = d.from;
        d.end[d.axis] = target;
    }
}

void Apply(PositionDrive& d, float p) {
    if (d.axis < 0) {
        const Vec3 v = TweenLerp(d.from, d.end, p);
        if (d.world)
            d.transform->SetPosition(v);
        else
            d.transform->localPosition = v;
        return;
    }
    // Write this axis only, so that tweens on the other axes run side by side.
    const float v = TweenLerp(d.from[d.axis], d.end[d.axis], p);
    if (d.world) {
        // The other coordinates are read now, not taken from the start, so moves made meanwhile
        // survive.
        Vec3 world = d.transform->position();
        world[d.axis] = v;
        d.transform->SetPosition(world);
    } else {
        d.transform->localPosition[d.axis] = v;
    }
}

void Capture(AnchorDrive& d) {
    d.from = d.rect->anchoredPosition();
}
void Apply(AnchorDrive& d, float p) {
    d.rect->SetAnchoredPosition(TweenLerp(d.from, d.end, p));
}

void Capture(RotateDrive& d) {
    d.from = d.transform->localRotation;
    d.to = EulerToQuat(d.euler);
    d.fromEuler = QuatToEuler(d.from);
}

void Apply(RotateDrive& d, float p) {
    Quat& q = d.transform->localRotation;
    switch (d.mode) {
        case RotateMode::Fast:
            // The ends skip slerp, whose rounding could miss them.
            if (p == 0.f)
                q = d.from;
            else if (p == 1.f)
                q = d.to;
            else
                q = glm::normalize(glm::slerp(d.from, d.to, p));  // glm's slerp takes the short arc
            return;
        case RotateMode::FastBeyond360:
            // Lerps angles, not rotations: half-way from zero to two full turns is one full turn,
            // where slerp would see nothing to turn.
            q = EulerToQuat(TweenLerp(d.fromEuler, d.euler, p));
            return;
        case RotateMode::LocalAxisAdd:
            // Multiplying on the right turns about the object's own axes.
            q = p == 0.f ? d.from : d.from * EulerToQuat(d.euler * p);
            return;
    }
}

void Capture(PunchDrive& d) {
    d.from = d.transform->localScale;
}
void Apply(PunchDrive& d, float p) {
    d.transform->localScale = d.from + PunchOffset(d, p);
}

void Capture(PathDrive& d) {
    d.path.SetFirstPoint(d.transform->localPosition);
}
void Apply(PathDrive& d, float p) {
    // The ease shapes the distance travelled; the path's length table keeps the speed even.
    d.transform->localPosition = d.path.PointAtDistance(p * d.path.Length());
}

void Capture(FloatCallbackDrive&) {}
// The callback may kill the tween, so the stepping code tests that it is alive afterwards.
void Apply(FloatCallbackDrive& d, float p) {
    if (d.onValue) d.onValue(TweenLerp(d.from, d.end, p));
}
