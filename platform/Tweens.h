#pragma once
// Tweens: the call-site API that makes tweens, one function per kind of value. Each starts a tween at
// once (see Tween.h for its timing) and returns its handle for chaining:
//
//   Tweens::LocalRotate(*tileCover, {-30.f, 0.f, 0.f}, 0.5f)
//       .SetDelay(startDelay)
//       .OnStart([] { SoundsManager::Instance()->PlayTileOpens(); });
//
// Every start value is read when the tween's delay has elapsed, not here. A tween on a scene object
// (a transform, or the `owner` of a field) holds a checked Ref to it and ends without completion once
// it is destroyed; the *Shared variants instead keep their holder alive (for values held by shared
// pointer, such as materials) and run to their end. A field pointer must stay valid as long as its
// owner or holder does, which it does when it points into it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"

class Object;
class Transform;
class RectTransform;

// How a rotation tween reaches its Euler angles.
enum class RotateMode : unsigned char {
    Fast,           // the shortest way: a slerp from the start rotation to EulerToQuat(angles)
    FastBeyond360,  // Euler angles interpolated from the start's own, so 1500° turns more than four times
    LocalAxisAdd,   // a turn added about the local axes: start * EulerToQuat(angles * progress)
};

namespace Tweens {
// World position, whole or one axis.
Tween Move(Transform& t, Vec3 to, float duration);
Tween MoveX(Transform& t, float x, float duration);
Tween MoveY(Transform& t, float y, float duration);
Tween MoveZ(Transform& t, float z, float duration);

// Local position, whole or one axis. An axis tween writes only its own coordinate.
Tween LocalMove(Transform& t, Vec3 to, float duration);
Tween LocalMoveX(Transform& t, float x, float duration);
Tween LocalMoveY(Transform& t, float y, float duration);
Tween LocalMoveZ(Transform& t, float z, float duration);

// Local rotation to Euler angles in degrees (applied z, x, y).
Tween LocalRotate(Transform& t, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);

Tween LocalScale(Transform& t, Vec3 to, float duration);
Tween LocalScale(Transform& t, float uniform, float duration);

// The local scale oscillates about its start by up to `punch`: `vibrato` swings per second (at least
// one in all), each smaller than the one before, those against `punch` scaled by `elasticity`; it
// ends exactly at the start.
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);

// The local position along a Catmull-Rom curve from where the transform is when the delay has
// elapsed through every point in turn (at least one), at constant speed with the ease applied to the
// distance travelled; each segment is measured with `subdivisionsPerSegment` chords.
Tween LocalPath(Transform& t, std::vector<Vec3> points, float duration, int subdivisionsPerSegment = 10);

// A canvas rectangle's anchored position.
Tween AnchorPos(RectTransform& rect, Vec2 to, float duration);

// A colour, its alpha alone, or a float, that lives in (or as long as) a scene object.
Tween ColorOf(const Object& owner, Color* field, Color to, float duration);
Tween AlphaOf(const Object& owner, Color* field, float alpha, float duration);
Tween FloatOf(const Object& owner, float* field, float to, float duration);

// The same for a value held by shared pointer: the tween keeps `holder` alive until it ends.
Tween ColorOfShared(std::shared_ptr<void> holder, Color* field, Color to, float duration);
Tween AlphaOfShared(std::shared_ptr<void> holder, Color* field, float alpha, float duration);
Tween FloatOfShared(std::shared_ptr<void> holder, float* field, float to, float duration);

// A value from `from` to `to` handed to `onValue` on every step; with an owner, it ends when the owner
// is destroyed.
Tween Float(const Object* owner, float from, float to, float duration, std::function<void(float)> onValue);

// An empty sequence, to fill and then Play().
Sequence CreateSequence();
}  // namespace Tweens
