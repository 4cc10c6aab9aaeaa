#pragma once
// Component: something attached to a GameObject, which owns it. Behaviour: a component with the
// frame's callbacks (Awake on creation, OnEnable/OnDisable as it becomes active or inactive,
// Start before its first Update, Update every frame while active, OnDestroy when it dies).
#include <cstddef>
#include <cstdint>

#include "platform/Object.h"

class GameObject;
class Transform;

// One address per component class, which names the class of a component made by AddComponent
// without asking its type_info: GetComponent compares it first.
template <class T>
struct ComponentKind {
    static constexpr char tag = 0;
};

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

protected:
    Component() = default;
    // For a kind whose destructor takes it out of a list that others search (colliders, cameras,
    // canvases, sound sources): such a component is unmade the moment it is destroyed, while the
    // others' memory waits for a later frame (see World::Bury).
    void SetLeavesAListOnDestroy() { leavesAListOnDestroy = true; }

private:
    friend class GameObject;
    friend class Behaviour;
    friend void DestroyImmediate(GameObject*);
    friend void DestroyTree(GameObject*, bool);
    GameObject* owner = nullptr;
    // &ComponentKind<C>::tag for the component's very class C, where the one who made it knew C
    // (AddComponent, the Transform of a new object); null otherwise.
    const void* exactKind = nullptr;
    // Set by Behaviour's constructor: the scene graph's walks tell behaviours apart without a cast.
    bool isBehaviour = false;
    bool leavesAListOnDestroy = false;
};

class Behaviour : public Component {
public:
    Behaviour() { isBehaviour = true; }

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

    // Start has run, or the class has no Start and no Update, when there is nothing to start.
    bool HasStarted() const { return started; }
    // Called by the World's start phase.
    void RunStartOnce();

    // Whether Update still runs while the game is paused (Application::IsPaused): the pause and
    // settings panels and the keys that work there ask for it; everything else stops with the clock.
    void SetUpdatesWhilePaused(bool value) { updatesWhilePaused = value; }
    bool UpdatesWhilePaused() const { return updatesWhilePaused; }

private:
    friend class GameObject;
    friend class World;
    friend void DestroyImmediate(GameObject*);
    friend void DestroyTree(GameObject*, bool);
    bool enabledSelf = true;
    bool started = false;
    bool updatesWhilePaused = false;
    // OnEnable ran without a matching OnDisable yet. Every change of the enabled flag or of the
    // hierarchy's active state syncs it, so outside those callbacks it equals "enabled and active
    // in the hierarchy": the frame's passes go by it (through the World's copy) instead of walking
    // up the parents. A behaviour with no callback, no Start and no Update has nothing that reads
    // it, and the sync of a hierarchy leaves its flag as it is.
    bool enableCalled = false;
    // Whether its class overrides Start, Update, and OnEnable or OnDisable: set by AddComponent,
    // which knows the class. Most behaviours (renderers, colliders, views) override none; the
    // frame's passes and the sync of a hierarchy's active state call only those that do.
    bool hasStart = true;
    bool hasUpdate = true;
    bool hasEnableCallbacks = true;
    // Whether its class overrides OnDestroy: a table's worth of renderers dies without the calls.
    bool hasDestroyCallback = true;
    // Where the World lists this behaviour (only one with a Start or an Update is), for removal
    // without a search.
    std::size_t worldSlot = 0;
    // OnEnable and OnDisable calls so far: the only code that runs while the hierarchy's active
    // state is synced, so while this stays the same a state read before still holds.
    static inline std::uint64_t enableCallbacks = 0;
    void SyncEnabledState();
    // The same for an object known to be active in the hierarchy or not; true when a callback ran.
    bool SyncEnabledState(bool objectActive);
    // Sets the flag and tells the World, whose passes read it.
    void SetEnableCalled(bool value);
};
