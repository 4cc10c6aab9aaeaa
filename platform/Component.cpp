#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/World.h"

Transform& Component::transform() const { return owner->transform(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabledSelf == enabled) return;
    enabledSelf = enabled;
    SyncEnabledState();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabledSelf && owner && owner->activeInHierarchy() && !owner->IsMarkedForDestroy();
}

void Behaviour::RunStartOnce() {
    if (started) return;
    started = true;
    World::NoteBehaviour(*this);
    Start();
}

void Behaviour::SyncEnabledState() { SyncEnabledState(gameObject().activeInHierarchy()); }

bool Behaviour::SyncEnabledState(bool objectActive) {
    const bool shouldBeEnabled = enabledSelf && objectActive;
    if (shouldBeEnabled == enableCalled) return false;
    SetEnableCalled(shouldBeEnabled);
    // A class without either callback has nothing to run, and nothing that could change the tree.
    if (!hasEnableCallbacks) return false;
    ++enableCallbacks;
    if (shouldBeEnabled)
        OnEnable();
    else
        OnDisable();
    return true;
}

void Behaviour::SetEnableCalled(bool value) {
    if (enableCalled == value) return;
    enableCalled = value;
    // Only a behaviour with a Start or an Update has anything in the frame's passes.
    if (hasStart || hasUpdate) World::NoteBehaviour(*this);
}
