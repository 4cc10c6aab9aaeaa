/*
 * Turns each call for a tween into a filled-in entry of TweenPool and hands back a handle to it.
 * Apart from a sequence, an entry first goes through Make, which takes the pool index and sets the
 * duration and what the tween's life depends on. It then takes one of two routes: a plain field is
 * recorded as an address and an end value to lerp in place, while the rest stores a drive object
 * that does the writing. Nothing is animated here, as the entries wait in the pool to be stepped.
 */
#include "platform/Tweens.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/Transform.h"
#include "platform/TweenPool.h"

namespace {
// A new tween on a value that lives in (or as long as) `target`, checked on every step; the caller
// then says how it writes.
std::uint32_t Make(const Object* target, std::shared_ptr<void> holder, float duration) {
    // Zero passes, while a negative, infinite or NaN duration stops a build that has asserts on.
    assert(std::isfinite(duration) && duration >= 0.f &&
           "Tweens: a duration is a finite number of seconds, not negative");
    const std::uint32_t index = TweenPool::Create();
    TweenHot& h = TweenPool::Hot(index);
    TweenPool::Warm(index).duration = duration;
    // The target is kept as a registry slot and generation rather than a pointer, so finding out
    // whether it still exists need not touch its memory. Without a target, the holder is what
    // keeps the written memory valid.
    if (target) {
        h.hasTarget = true;
        h.targetSlot = target->RegistrySlot();
        h.targetGeneration = target->RegistryGeneration();
    }
    TweenPool::At(index).keepAlive = std::move(holder);
    return index;
}

// One that writes through its drive.
Tween MakeDriven(TweenDriveVariant drive, const Object* target, std::shared_ptr<void> holder,
                 float duration) {
    const std::uint32_t index = Make(target, std::move(holder), duration);
    TweenPool::At(index).drive = std::move(drive);
    TweenPool::Warm(index).value = TweenValue::Drive;
    return MakeTweenHandle(index);
}

// One that lerps a float, a Vec3 or a colour in place; `end` has as many components as it needs.
Tween MakeInPlace(TweenValue value, void* field, Vec4 end, const Object* target, std::shared_ptr<void> holder,
                  float duration) {
    const std::uint32_t index = Make(target, std::move(holder), duration);
    TweenHot& h = TweenPool::Hot(index);
    TweenWarm& w = TweenPool::Warm(index);
    // The field's type is lost in the void pointer, so `value` must match what really lies at that
    // address: a float, a Vec3 or a colour.
    w.value = value;
    h.field = field;
    // A float's end goes into the hot entry and is taken from x alone, so callers may leave
    // anything in the other components. The wider kinds keep their end in the warm entry.
    if (value == TweenValue::Float)
        h.scalarEnd = end.x;
    else
        w.end = end;
    return MakeTweenHandle(index);
}

// The drives built in this file hold a raw pointer to the object they write, so `target` must be
// that same object: its liveness check is what guards the pointer.
Tween MakeOn(const Object& target, TweenDriveVariant drive, float duration) {
    return MakeDriven(std::move(drive), &target, nullptr, duration);
}

// An axis of 0, 1 or 2 picks one coordinate, and a negative one means the whole vector.
Tween Position(Transform& t, bool world, int axis, Vec3 end, float duration) {
    // In local space a whole move is a Vec3 in place, and one axis a float in place (the others are
    // left alone, so that tweens on the other axes run side by side).
    if (!world && axis < 0)
        return MakeInPlace(TweenValue::Vector, &t.localPosition, Vec4{end, 0.f}, &t, nullptr, duration);
    if (!world)
        return MakeInPlace(TweenValue::Float, &t.localPosition[axis], Vec4{end[axis]}, &t, nullptr, duration);
    // Both local cases have returned, so `world` is true here. A world position has no field of
    // its own to lerp, hence the drive.
    return MakeOn(t, PositionDrive{&t, world, axis, end, Vec3{0.f}}, duration);
}

// Carries a single coordinate in the Vec3 that Position expects. LocalMoveY to 3 gives (0, 3, 0),
// from which Position reads back end[1] = 3; the zeros are never used as targets in local space.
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
    // The angles stay as Euler degrees because a quaternion cannot hold whole turns: 1500 degrees
    // would become 60.
    d.euler = eulerDegrees;
    return MakeOn(t, d, duration);
}

Tween LocalScale(Transform& t, Vec3 to, float duration) {
    return MakeInPlace(TweenValue::Vector, &t.localScale, Vec4{to, 0.f}, &t, nullptr, duration);
}
Tween LocalScale(Transform& t, float uniform, float duration) {
    return LocalScale(t, Vec3{uniform}, duration);
}

Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    PunchDrive d;
    d.transform = &t;
    d.punch = punch;
    // Rounds to the nearest whole swing, halves upwards: 10 per second over 0.25 s is 2.5, so 3
    // swings. A very short punch, such as 0.04 s (0.4, rounded to 0), still gets one.
    d.swings = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(vibrato) * static_cast<double>(duration))));
    d.elasticity = elasticity;
    return MakeOn(t, d, duration);
}

Tween LocalPath(Transform& t, std::vector<Vec3> points, float duration, int subdivisionsPerSegment) {
    assert(!points.empty() && "Tweens::LocalPath: a path needs at least one point");
    assert(subdivisionsPerSegment >= 1 && "Tweens::LocalPath: at least one subdivision per segment");
    // The first point is the transform's own place, filled in when the delay has elapsed; the path's
    // tables are sized now so that doing so costs no allocation then. Both go in the room of a
    // recycled path's, when there is one.
    std::vector<Vec3> through = TweenPool::TakePointList();
    // Assigning overwrites whatever a recycled list held and sets the size the copy below relies
    // on: three points make four entries, with the given ones at 1 to 3.
    through.assign(points.size() + 1, t.localPosition);
    std::copy(points.begin(), points.end(), through.begin() + 1);
    CatmullRomPath path(std::move(through), subdivisionsPerSegment, TweenPool::TakeLengthList());
    return MakeOn(t, PathDrive{&t, std::move(path)}, duration);
}

Tween AnchorPos(RectTransform& rect, Vec2 to, float duration) {
    return MakeOn(rect, AnchorDrive{&rect, to, Vec2{0.f}}, duration);
}

Tween ColorOf(const Object& owner, Color* field, Color to, float duration) {
    AssertField(field);
    return MakeInPlace(TweenValue::Colour, field, to, &owner, nullptr, duration);
}

Tween AlphaOf(const Object& owner, Color* field, float alpha, float duration) {
    // Checked before `&field->a` is formed, since going through a null pointer is already
    // undefined. Tweening that one float leaves red, green and blue free for other writers.
    AssertField(field);
    return MakeInPlace(TweenValue::Float, &field->a, Vec4{alpha}, &owner, nullptr, duration);
}

Tween FloatOf(const Object& owner, float* field, float to, float duration) {
    AssertField(field);
    return MakeInPlace(TweenValue::Float, field, Vec4{to}, &owner, nullptr, duration);
}

Tween ColorOfShared(std::shared_ptr<void> holder, Color* field, Color to, float duration) {
    AssertField(field);
    // No target is passed, so the holder alone vouches for the field. It must own the memory the
    // field points into, which nothing here can verify.
    assert(holder && "Tweens::ColorOfShared: nothing to keep alive");
    return MakeInPlace(TweenValue::Colour, field, to, nullptr, std::move(holder), duration);
}

Tween AlphaOfShared(std::shared_ptr<void> holder, Color* field, float alpha, float duration) {
    AssertField(field);
    assert(holder && "Tweens::AlphaOfShared: nothing to keep alive");
    return MakeInPlace(TweenValue::Float, &field->a, Vec4{alpha}, nullptr, std::move(holder), duration);
}

Tween FloatOfShared(std::shared_ptr<void> holder, float* field, float to, float duration) {
    AssertField(field);
    assert(holder && "Tweens::FloatOfShared: nothing to keep alive");
    return MakeInPlace(TweenValue::Float, field, Vec4{to}, nullptr, std::move(holder), duration);
}

// Unlike the field tweens, this one is given its start value by the caller. With a null owner it
// has neither target nor holder, so whatever `onValue` captures must stay valid until the tween
// ends.
Tween Float(const Object* owner, float from, float to, float duration, std::function<void(float)> onValue) {
    return MakeDriven(FloatCallbackDrive{from, to, std::move(onValue)}, owner, nullptr, duration);
}

Sequence CreateSequence() {
    // A sequence shares the pool with the tweens but skips Make, so no duration, target or holder
    // is set here. Its member list comes from the pool too, and `isSequence` tells the entry apart
    // from a single tween.
    const std::uint32_t index = TweenPool::Create();
    TweenPool::At(index).drive = SequenceTimeline{TweenPool::TakeMemberList()};
    TweenPool::Warm(index).isSequence = true;
    return MakeSequenceHandle(index);
}
}  // namespace Tweens
