#include "PlatesCollectionView.h"

#include <glm/geometric.hpp>

#include "platform/CanvasGroup.h"
#include "platform/Invoke.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

namespace {
// The plate's template puts it this many levels below the rectangle it flies in.
constexpr int kFlightSpaceDepth = 4;
constexpr Vec3 kLandedScale{0.25f, 0.25f, 0.f};
}  // namespace

void PlatesCollectionView::InitFlyingPlate(Vec2 _startPosition) {
    startPosition = {_startPosition.x, _startPosition.y, 0.f};
    if (!flyingPlate) return;
    const Vec3 unmeasured{0.f};
    if (glm::dot(endPosition - unmeasured, endPosition - unmeasured) >= 1e-10f) return;
    Transform* flightSpace = flyingPlate.Get();
    for (int i = 0; i < kFlightSpaceDepth && flightSpace; ++i) flightSpace = flightSpace->parent();
    // A plate placed too shallow stays where it is and flies in its own parent.
    if (flightSpace) {
        flyingPlate->SetParent(flightSpace, true);
        flyingPlate->SetAsLastSibling();
    }
    endPosition = flyingPlate->localPosition;
}

void PlatesCollectionView::FlyPlateToCollection(float animTime, TweenCallback animDone) {
    if (!flyingPlate) {
        // Without the icon the plate still "lands" on time, so the plates award is not lost.
        Invoke(*this, animTime, std::move(animDone));
        return;
    }
    RectTransform& plate = *flyingPlate;
    plate.localPosition = startPosition;
    plate.localScale = {1.f, 1.f, 0.f};
    if (flyingPlateCanvas) {
        CanvasGroup& fade = *flyingPlateCanvas;
        fade.alpha = 1.f;
        Tweens::FloatOf(fade, &fade.alpha, 0.f, animTime / 2.f).SetDelay(animTime / 2.f);
    }
    Tweens::LocalScale(plate, kLandedScale, animTime);
    Tweens::LocalMove(plate, endPosition, animTime).SetEase(Ease::InOutSine).OnComplete(std::move(animDone));
}
