#include "platform/Tweens.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/Transform.h"
#include "platform/TweenPool.h"

namespace {
// A new tween on a value that lives in (or as long as) `target`.
Tween Make(TweenDriveVariant drive, const Object* target, std::shared_ptr<void> holder, float duration) {
    assert(std::isfinite(duration) && duration >= 0.f &&
           "Tweens: a duration is a finite number of seconds, not negative");
    const std::uint32_t index = TweenPool::Create();
    TweenRecord& r = TweenPool::At(index);
    r.drive = std::move(drive);
    r.duration = duration;
    r.hasTarget = target != nullptr;
    r.target = target;
    r.keepAlive = std::move(holder);
    return MakeTweenHandle(index);
}

Tween MakeOn(const Object& target, TweenDriveVariant drive, float duration) {
    return Make(std::move(drive), &target, nullptr, duration);
}

Tween Position(Transform& t, bool world, int axis, Vec3 end, float duration) {
    return MakeOn(t, PositionDrive{&t, world, axis, end, Vec3{0.f}}, duration);
}

Vec3 OnAxis(int axis, float value) {
    Vec3 v{0.f};
    v[axis] = value;
    return v;
}

void AssertField(const void* field) {
    assert(field && "Tweens: the field to tween is null");
    (void)field;
}
}  // namespace

namespace Tweens {
Tween Move(Transform& t, Vec3 to, float duration) {
    return Position(t, true, -1, to, duration);
}
Tween MoveX(Transform& t, float x, float duration) {
    return Position(t, true, 0, OnAxis(0, x), duration);
}
Tween MoveY(Transform& t, float y, float duration) {
    return Position(t, true, 1, OnAxis(1, y), duration);
}
Tween MoveZ(Transform& t, float z, float duration) {
    return Position(t, true, 2, OnAxis(2, z), duration);
}

Tween LocalMove(Transform& t, Vec3 to, float duration) {
    return Position(t, false, -1, to, duration);
}
Tween LocalMoveX(Transform& t, float x, float duration) {
    return Position(t, false, 0, OnAxis(0, x), duration);
}
Tween LocalMoveY(Transform& t, float y, float duration) {
    return Position(t, false, 1, OnAxis(1, y), duration);
}
Tween LocalMoveZ(Transform& t, float z, float duration) {
    return Position(t, false, 2, OnAxis(2, z), duration);
}

Tween LocalRotate(Transform& t, Vec3 eulerDegrees, float duration, RotateMode mode) {
    RotateDrive d;
    d.transform = &t;
    d.mode = mode;
    d.euler = eulerDegrees;
    return MakeOn(t, d, duration);
}

Tween LocalScale(Transform& t, Vec3 to, float duration) {
    return MakeOn(t, ScaleDrive{&t, to, Vec3{1.f}}, duration);
}
Tween LocalScale(Transform& t, float uniform, float duration) {
    return LocalScale(t, Vec3{uniform}, duration);
}

Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    PunchDrive d;
    d.transform = &t;
    d.punch = punch;
    d.swings = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(vibrato) * static_cast<double>(duration))));
    d.elasticity = elasticity;
    return MakeOn(t, d, duration);
}

Tween LocalPath(Transform& t, std::vector<Vec3> points, float duration, int subdivisionsPerSegment) {
    assert(!points.empty() && "Tweens::LocalPath: a path needs at least one point");
    assert(subdivisionsPerSegment >= 1 && "Tweens::LocalPath: at least one subdivision per segment");
    // The first point is the transform's own place, filled in when the delay has elapsed; the path's
    // tables are sized now so that doing so costs no allocation then.
    std::vector<Vec3> through(points.size() + 1, t.localPosition);
    std::copy(points.begin(), points.end(), through.begin() + 1);
    return MakeOn(t, PathDrive{&t, CatmullRomPath(std::move(through), subdivisionsPerSegment)}, duration);
}

Tween AnchorPos(RectTransform& rect, Vec2 to, float duration) {
    return MakeOn(rect, AnchorDrive{&rect, to, Vec2{0.f}}, duration);
}

Tween ColorOf(const Object& owner, Color* field, Color to, float duration) {
    AssertField(field);
    return MakeOn(owner, ColorDrive{field, to, Color{1.f}}, duration);
}

Tween AlphaOf(const Object& owner, Color* field, float alpha, float duration) {
    AssertField(field);
    return MakeOn(owner, AlphaDrive{field, alpha, 1.f}, duration);
}

Tween FloatOf(const Object& owner, float* field, float to, float duration) {
    AssertField(field);
    return MakeOn(owner, FloatFieldDrive{field, to, 0.f}, duration);
}

Tween ColorOfShared(std::shared_ptr<void> holder, Color* field, Color to, float duration) {
    AssertField(field);
    assert(holder && "Tweens::ColorOfShared: nothing to keep alive");
    return Make(ColorDrive{field, to, Color{1.f}}, nullptr, std::move(holder), duration);
}

Tween AlphaOfShared(std::shared_ptr<void> holder, Color* field, float alpha, float duration) {
    AssertField(field);
    assert(holder && "Tweens::AlphaOfShared: nothing to keep alive");
    return Make(AlphaDrive{field, alpha, 1.f}, nullptr, std::move(holder), duration);
}

Tween FloatOfShared(std::shared_ptr<void> holder, float* field, float to, float duration) {
    AssertField(field);
    assert(holder && "Tweens::FloatOfShared: nothing to keep alive");
    return Make(FloatFieldDrive{field, to, 0.f}, nullptr, std::move(holder), duration);
}

Tween Float(const Object* owner, float from, float to, float duration, std::function<void(float)> onValue) {
    return Make(FloatCallbackDrive{from, to, std::move(onValue)}, owner, nullptr, duration);
}

Sequence CreateSequence() {
    const std::uint32_t index = TweenPool::Create();
    TweenPool::At(index).drive = SequenceTimeline{};
    return MakeSequenceHandle(index);
}
}  // namespace Tweens
