#pragma once
// Canvas: the root of a screen-space overlay drawn over the 3D scene. Its object must be a root
// object made with GameObject::CreateUI; the canvas owns the place of that object: it keeps the
// root's RectTransform at the centre of the screen, scaled by the scale factor, with sizeDelta the
// screen size in canvas units. So a canvas unit is one reference pixel (1080 x 1920 reference,
// origin at the canvas centre, y up), and the *world* space of every object under the canvas is
// screen pixels (origin bottom left). Children keep anchors and pivot at their centre: a
// RectTransform's anchored position is its local x and y.
//
// The canvas follows the screen and its CanvasScaler in Refresh, which runs when it is created, in
// every frame's input phase (Platform::BeginFrame), and before every conversion of
// RectTransformUtility, so a change of scaler weight or screen size is seen at once by those.
//
// Canvases draw and take presses in order of `sortingOrder`, then of creation; inside a canvas,
// later siblings draw over earlier ones (depth first, parents under their children).
#include <vector>

#include "platform/CanvasScaler.h"
#include "platform/Component.h"
#include "platform/Math.h"

class RectTransform;
class Transform;

class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;

    Canvas();
    ~Canvas() override;
    void Awake() override;

    // Pixels per canvas unit: the scaler's factor, 1 without a scaler.
    float scaleFactor() const;
    // The screen size in canvas units.
    Vec2 size() const;
    RectTransform& rectTransform() const;

    // Puts the root where the screen and the scaler say.
    void Refresh();

    // The nearest canvas at or above `t`; nullptr for an object not on a canvas.
    static Canvas* Of(const Transform& t);
    // Active and enabled canvases in drawing order.
    static std::vector<Canvas*> InDrawOrder();
    // The same into `order` (cleared first), which keeps its capacity: for every frame.
    static void InDrawOrder(std::vector<Canvas*>& order);
    static void RefreshAll();
    static const std::vector<Canvas*>& All();
};
