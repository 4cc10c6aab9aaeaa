#pragma once
// Component: something attached to a GameObject, which owns it. Behaviour: a component with the
// frame's callbacks (Awake on creation, OnEnable/OnDisable as it becomes active or inactive,
// Start before its first Update, Update every frame while active, OnDestroy when it dies).
#include "platform/Object.h"

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Behaviour;
    GameObject* owner = nullptr;
};

class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

    bool enabled() const { return enabledSelf; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Called by the World's start phase.
    bool HasStarted() const { return started; }
    void RunStartOnce() {
        if (started) return;
        started = true;
        Start();
    }

private:
    friend class GameObject;
    friend class World;
    friend void DestroyImmediate(GameObject*);
    bool enabledSelf = true;
    bool started = false;
    bool enableCalled = false;  // OnEnable ran without a matching OnDisable yet
    void SyncEnabledState();
};
