#pragma once
// Button: something on the canvas that runs its click listeners when pressed. A primary press
// clicks it when it is the topmost canvas object under the press (or an ancestor of that object's
// topmost target, like the button of a label on it) and it is interactable (see EventSystem.h).
// The button's own rectangle takes presses even without an image. Its object owns it; listeners
// are kept in the order added.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/Component.h"

class Button final : public Behaviour {
public:
    bool interactable = true;

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return listeners.size(); }

    // Runs the listeners, whatever the button's state, for code that clicks. A listener may add or
    // remove listeners (seen from the next click) or destroy the button.
    void Click();

    // `interactable`, enabled, active in the hierarchy, and every enclosing fade group interactable.
    bool IsInteractable() const;

private:
    std::vector<std::function<void()>> listeners;
};
