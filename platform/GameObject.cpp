#include "platform/GameObject.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "platform/World.h"

GameObject* GameObject::CreateWith(std::string objectName, Transform* parent, std::unique_ptr<Transform> t) {
    std::unique_ptr<GameObject> object(new GameObject());
    GameObject* raw = object.get();
    raw->name = std::move(objectName);
    raw->transformComponent = t.get();
    t->owner = raw;
    raw->components.push_back(std::move(t));
    World::Adopt(std::move(object));
    // A new object holds no behaviour and no child yet: it goes straight under its parent, with
    // nothing to sync.
    if (parent)
        raw->transformComponent->AttachTo(*parent);
    else
        World::AddRoot(raw->transformComponent);
    return raw;
}

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    auto t = std::make_unique<Transform>();
    static_cast<Component*>(t.get())->exactKind = &ComponentKind<Transform>::tag;
    return CreateWith(std::move(objectName), parent, std::move(t));
}

GameObject* GameObject::CreateUI(std::string objectName, Transform* parent) {
    auto t = std::make_unique<RectTransform>();
    static_cast<Component*>(t.get())->exactKind = &ComponentKind<RectTransform>::tag;
    return CreateWith(std::move(objectName), parent, std::move(t));
}

GameObject::~GameObject() {
    // Components last to first, the Transform last, as DestroyImmediate unmakes them.
    while (!components.empty()) components.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transformComponent; t; t = t->parent())
        if (!t->gameObject().active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    active = value;
    SyncActiveState();
}

void GameObject::SyncActiveState() {
    // Nothing below reacts: there is nothing to sync.
    if (!transformComponent->reactiveBelow) return;
    SyncActiveState(activeInHierarchy());
}

// `activeHere` is whether this object is active in the hierarchy as the tree stands. Only an
// OnEnable or OnDisable can change the tree while it is synced; after one has run, it is read anew.
void GameObject::SyncActiveState(bool activeHere) {
    // By index: a callback may add a component. The first is the Transform, never a behaviour.
    if (hasReactiveBehaviour) {
        for (std::size_t i = 1; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->isBehaviour && static_cast<Behaviour*>(c)->SyncEnabledState(activeHere)) activeHere = activeInHierarchy();
        }
    }
    const std::uint64_t callbacks = Behaviour::enableCallbacks;
    const auto syncChild = [&](Transform* child) {
        if (!child->reactiveBelow) return;
        GameObject& object = child->gameObject();
        // An inactive child keeps its whole subtree inactive whatever happens above it: nothing
        // there changes.
        if (!object.active) return;
        object.SyncActiveState(Behaviour::enableCallbacks == callbacks ? activeHere : object.activeInHierarchy());
    };
    // Children may be added or removed by the callbacks; walk a copy, on the stack when it is small.
    const TransformList& live = transformComponent->Children();
    constexpr std::size_t kOnStack = 16;
    if (live.size() <= kOnStack) {
        std::array<Transform*, kOnStack> children;
        const std::size_t count = live.size();
        std::copy(live.begin(), live.end(), children.begin());
        for (std::size_t i = 0; i < count; ++i) syncChild(children[i]);
    } else {
        const std::vector<Transform*> children(live.begin(), live.end());
        for (Transform* child : children) syncChild(child);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    if (raw->isBehaviour) {
        auto* b = static_cast<Behaviour*>(raw);
        if (b->hasStart || b->hasUpdate || b->hasEnableCallbacks) {
            hasReactiveBehaviour = true;
            transformComponent->MarkReactive();
        }
        World::RegisterBehaviour(b);
        b->Awake();
        b->SyncEnabledState();
    }
}

bool GameObject::VisitOwnComponents(const std::function<bool(Component&)>& visit) const {
    for (const auto& c : components)
        if (!visit(*c)) return false;
    return true;
}

bool GameObject::VisitBelow(const Transform& t, const std::function<bool(Component&)>& visit, bool includeInactive) {
    for (Transform* child : t.Children()) {
        const GameObject& go = child->gameObject();
        if (!includeInactive && !go.activeSelf()) continue;
        if (!go.VisitOwnComponents(visit)) return false;
        if (!VisitBelow(*child, visit, includeInactive)) return false;
    }
    return true;
}

void GameObject::VisitComponents(const std::function<bool(Component&)>& visit, bool includeInactive) const {
    if (!VisitOwnComponents(visit)) return;
    VisitBelow(*transformComponent, visit, includeInactive);
}

void Destroy(GameObject* object) {
    if (!object || object->markedForDestroy) return;
    object->markedForDestroy = true;
    World::MarkForDestroy(object);
}

void DestroyImmediate(GameObject* object) { DestroyTree(object, false); }

void DestroyTree(GameObject* object, bool bury) {
    if (!object) return;
    Ref<GameObject> self(object);
    // Children first, last to first (each leaves the list as it dies).
    const TransformList& children = object->transformComponent->children;
    while (!children.empty()) DestroyTree(&children.back()->gameObject(), bury);
    if (!self) return;  // a callback of a child destroyed this object already
    for (std::size_t i = 0; i < object->components.size(); ++i) {
        if (Component* c = object->components[i].get(); c->isBehaviour) {
            auto* b = static_cast<Behaviour*>(c);
            if (b->enableCalled) {
                b->SetEnableCalled(false);
                if (b->hasEnableCallbacks) {
                    ++Behaviour::enableCallbacks;
                    b->OnDisable();
                }
            }
            if (b->hasDestroyCallback) b->OnDestroy();
            World::UnregisterBehaviour(b);
        }
    }
    if (!self) return;
    const bool root = object->transformComponent->parent() == nullptr;
    object->transformComponent->Detach();
    if (root) World::RemoveRoot(object->transformComponent);
    if (bury) {
        // Dead now for everything that asks (Refs, tweens, routines, the live count); unmade in a
        // later frame, but for the components that others find through lists of their own.
        for (std::size_t i = object->components.size(); i-- > 1;) {
            Component* c = object->components[i].get();
            if (c->leavesAListOnDestroy)
                object->components.erase(object->components.begin() + static_cast<std::ptrdiff_t>(i));
            else
                c->Retire();
        }
        object->transformComponent->Retire();
        object->Retire();
        World::Bury(object);
        return;
    }
    // Components die before the object, the Transform last.
    while (object->components.size() > 1) object->components.pop_back();
    World::Release(object);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    assert(prefab && "Instantiate: the template is empty; set it with the scene");
    return prefab(parent);
}
