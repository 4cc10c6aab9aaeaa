#pragma once
// GameObject: a node of the scene with a name, a tag, an active flag, one Transform (a RectTransform
// on the canvas) and components, which it owns. The World owns every GameObject; Destroy marks an
// object (and its subtree) to die at the end of the frame, DestroyImmediate kills it now.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

class GameObject : public Object {
public:
    std::string name;
    std::string tag;

    // A new active object under `parent` (nullptr: a root), with a plain Transform.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a RectTransform, for the canvas.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

    Transform& transform() const { return *transformComponent; }
    // The RectTransform of a canvas object; nullptr for a 3D object.
    RectTransform* rectTransform() const {
        // Asked of every canvas object in every walk of the canvas: the kind answers without a cast.
        const void* kind = static_cast<const Component*>(transformComponent)->exactKind;
        if (kind == &ComponentKind<RectTransform>::tag) return static_cast<RectTransform*>(transformComponent);
        if (kind == &ComponentKind<Transform>::tag) return nullptr;
        return dynamic_cast<RectTransform*>(transformComponent);
    }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsMarkedForDestroy() const { return markedForDestroy; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // Self first, then descendants depth first; inactive descendants only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Calls fn(T*) for each of them, in the same order, without making a list.
    template <class T, class Fn>
    void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) const;

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend void Destroy(GameObject*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyTree(GameObject*, bool);
    GameObject() = default;
    static GameObject* CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> t);
    void AttachComponent(std::unique_ptr<Component> c);
    // Runs OnEnable/OnDisable on every behaviour below whose active-and-enabled state changed.
    void SyncActiveState();
    void SyncActiveState(bool activeHere);
    void VisitComponents(const std::function<bool(Component&)>& visit, bool includeInactive) const;
    // This object's own components in order, the Transform first; false once `visit` said stop.
    bool VisitOwnComponents(const std::function<bool(Component&)>& visit) const;
    // Depth first below `t`, in sibling order; false as soon as the visitor says stop.
    static bool VisitBelow(const Transform& t, const std::function<bool(Component&)>& visit, bool includeInactive);

    Transform* transformComponent = nullptr;
    // On the block pool, like the components themselves.
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>> components;
    bool active = true;
    bool markedForDestroy = false;
    // Whether a behaviour here has a callback, a Start or an Update: only such a behaviour reacts
    // to the active state, so the sync of the hierarchy passes the others by without reading them.
    bool hasReactiveBehaviour = false;
    std::size_t worldIndex = 0;
};

// Marks the object and its subtree; it stays in the hierarchy until the end of the frame.
void Destroy(GameObject* object);
// Kills the object and its subtree now.
void DestroyImmediate(GameObject* object);
// The same; with `bury`, the World keeps the dead objects' memory and unmakes it over later frames
// (the end-of-frame destruction of what Destroy marked).
void DestroyTree(GameObject* object, bool bury);

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    static_assert(!std::is_base_of_v<Transform, T>, "a GameObject has exactly one Transform; use CreateUI");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    static_cast<Component*>(raw)->exactKind = &ComponentKind<T>::tag;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        // Only a class that overrides a callback (or has a base that does) names a member of its own here.
        using BaseHook = void (Behaviour::*)();
        raw->hasStart = !std::is_same_v<decltype(&T::Start), BaseHook>;
        raw->hasUpdate = !std::is_same_v<decltype(&T::Update), BaseHook>;
        // Without Start and Update the start phase has nothing to do for it, now or later.
        raw->started = !raw->hasStart && !raw->hasUpdate;
        raw->hasEnableCallbacks =
            !std::is_same_v<decltype(&T::OnEnable), BaseHook> || !std::is_same_v<decltype(&T::OnDisable), BaseHook>;
        raw->hasDestroyCallback = !std::is_same_v<decltype(&T::OnDestroy), BaseHook>;
    }
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    // The Transform comes first on every object: a type that is neither a Transform nor one of its
    // bases starts past it, which spares a failing cast on every call.
    constexpr std::size_t first = (std::is_base_of_v<Transform, T> || std::is_base_of_v<T, Transform>) ? 0 : 1;
    for (std::size_t i = first; i < components.size(); ++i) {
        Component* c = components[i].get();
        // The component of exactly this type is found by its kind, without its type_info.
        if (c->exactKind == &ComponentKind<T>::tag) return static_cast<T*>(c);
        // A final class has no subclass: a component of another known kind is not one.
        if constexpr (std::is_final_v<T>) {
            if (c->exactKind != nullptr) continue;
        }
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents(
        [&](Component& c) {
            found = dynamic_cast<T*>(&c);
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitComponents(
        [&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

template <class T, class Fn>
void GameObject::ForEachComponentInChildren(Fn&& fn, bool includeInactive) const {
    VisitComponents(
        [&fn](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) fn(t);
            return true;
        },
        includeInactive);
}

// A template builds a fresh object tree under `parent` and returns its root.
using Prefab = std::function<GameObject*(Transform* parent)>;

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
