#pragma once
// PlatesCollectionView: the HUD row that counts cleared plates towards a deck tray, with the plate
// icon that flies into it each time a dock tray is emptied. The flying plate is a scene object the
// HUD template places four levels below the rectangle it flies in; on first use the row lifts it
// up there (so it draws above the row) and keeps it for the whole run.
#include "Callback.h"
#include "CollectionView.h"
#include "platform/Math.h"
#include "platform/TweenCallback.h"

class RectTransform;
class CanvasGroup;

class PlatesCollectionView : public CollectionView {
public:
    // Set with the scene.
    Ref<RectTransform> flyingPlate;
    Ref<CanvasGroup> flyingPlateCanvas;

    // Local points of the flight in the plate's lifted parent; z is always 0 at the start.
    Vec3 startPosition{0.f};
    // (0, 0, 0) until the plate's place in the row has been measured.
    Vec3 endPosition{0.f};

    void InitFlyingPlate(Vec2 _startPosition);
    // animDone runs when the plate arrives (after animTime), not when it has faded. A tween's
    // callback, so that a plate's flight with its continuation asks no heap.
    void FlyPlateToCollection(float animTime, TweenCallback animDone);
};
