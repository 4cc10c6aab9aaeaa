#include "platform/Button.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

void Button::AddListener(std::function<void()> listener) {
    if (listener) listeners.push_back(std::move(listener));
}

void Button::RemoveAllListeners() { listeners.clear(); }

void Button::Click() {
    // A listener may change the list or destroy this button: run a copy and touch no member after.
    const auto snapshot = listeners;
    for (const auto& listener : snapshot) listener();
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(transform());
}
