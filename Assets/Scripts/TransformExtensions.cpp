#include "TransformExtensions.h"

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

Bounds TransformExtensions::EncapsulateBounds(Transform& transform) {
    Bounds box{Vec3(0.f), Vec3(0.f)};
    transform.gameObject().ForEachComponentInChildren<MeshRenderer>(
        [&box](const MeshRenderer* renderer) { box.Encapsulate(renderer->bounds()); });
    return box;
}

Sequence TransformExtensions::Shake(Transform& transform, float amplitude) {
    // Two swings, the second half as wide, in about a third of a second: one quick nudge is
    // easily missed on a phone.
    constexpr float kSwing = 0.05f;
    const float x = transform.localPosition.x;
    return Tweens::CreateSequence()
        .Append(Tweens::LocalMoveX(transform, x - amplitude, kSwing).SetEase(Ease::OutSine))
        .Append(Tweens::LocalMoveX(transform, x + amplitude, kSwing * 2.f).SetEase(Ease::InOutSine))
        .Append(Tweens::LocalMoveX(transform, x - amplitude * 0.5f, kSwing * 1.5f).SetEase(Ease::InOutSine))
        .Append(Tweens::LocalMoveX(transform, x, kSwing).SetEase(Ease::InSine))
        .Play();
}
