#include "platform/EventSystem.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransformUtility.h"
#include "platform/Text.h"

namespace {
bool IsTarget(const GameObject& go) {
    if (const Image* image = go.GetComponent<Image>(); image && image->enabled() && image->raycastTarget) return true;
    if (const Text* text = go.GetComponent<Text>(); text && text->enabled() && text->raycastTarget) return true;
    if (const Button* button = go.GetComponent<Button>(); button && button->enabled()) return true;
    return false;
}

// Depth first in drawing order; the last hit found is the topmost.
void Walk(Transform& t, Vec2 point, GameObject*& topmost) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    if (const RectTransform* rect = go.rectTransform();
        rect && IsTarget(go) && RectTransformUtility::RectangleContainsScreenPoint(*rect, point) &&
        CanvasGroup::EffectiveBlocksRaycasts(t)) {
        topmost = &go;
    }
    for (Transform* child : t.Children()) Walk(*child, point, topmost);
}
}  // namespace

GameObject* EventSystem::RaycastCanvas(Vec2 screenPoint) {
    GameObject* topmost = nullptr;
    static std::vector<Canvas*> order;  // kept, so that its room stays
    Canvas::InDrawOrder(order);
    for (Canvas* canvas : order) {
        canvas->Refresh();
        Walk(canvas->transform(), screenPoint, topmost);
    }
    return topmost;
}

namespace {
bool buttonTookPress = false;

// The nearest enabled button at or above the topmost target under the point, or null.
Button* OwnerOfPress(Vec2 screenPoint) {
    GameObject* target = EventSystem::RaycastCanvas(screenPoint);
    for (Transform* at = target ? &target->transform() : nullptr; at; at = at->parent()) {
        Button* button = at->gameObject().GetComponent<Button>();
        if (button && button->enabled()) return button;
    }
    return nullptr;
}

Button* Click(Button* button) {
    // The nearest button owns the press; a disabled-looking one swallows it.
    if (!button || !button->IsInteractable()) return nullptr;
    Ref<Button> clicked(button);
    button->Click();
    return clicked.Get();  // null if a listener destroyed it
}
}  // namespace

Button* EventSystem::Press(Vec2 screenPoint) { return Click(OwnerOfPress(screenPoint)); }

void EventSystem::ProcessFrame() {
    buttonTookPress = false;
    // A click may destroy or build canvas objects; each press looks again.
    static std::vector<Vec2> presses;  // kept, so that its room stays
    presses.assign(Input::PrimaryPressesThisFrame().begin(), Input::PrimaryPressesThisFrame().end());
    for (const Vec2& p : presses) {
        Button* owner = OwnerOfPress(p);
        buttonTookPress = buttonTookPress || owner != nullptr;
        Click(owner);
    }
}

bool EventSystem::ButtonTookPressThisFrame() { return buttonTookPress; }
