#include "platform/Component.h"

#include "platform/GameObject.h"

Transform& Component::transform() const { return owner->transform(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabledSelf == enabled) return;
    enabledSelf = enabled;
    SyncEnabledState();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabledSelf && owner && owner->activeInHierarchy() && !owner->IsMarkedForDestroy();
}

void Behaviour::SyncEnabledState() {
    const bool shouldBeEnabled = enabledSelf && gameObject().activeInHierarchy();
    if (shouldBeEnabled && !enableCalled) {
        enableCalled = true;
        OnEnable();
    } else if (!shouldBeEnabled && enableCalled) {
        enableCalled = false;
        OnDisable();
    }
}
