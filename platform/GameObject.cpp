#include "platform/GameObject.h"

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
    World::AddRoot(raw->transformComponent);
    if (parent) raw->transformComponent->SetParent(parent, false);
    return raw;
}

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    return CreateWith(std::move(objectName), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateUI(std::string objectName, Transform* parent) {
    return CreateWith(std::move(objectName), parent, std::make_unique<RectTransform>());
}

GameObject::~GameObject() = default;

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
    for (auto& c : components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->SyncEnabledState();
    // Children may be added or removed by the callbacks; walk a copy.
    const auto children = transformComponent->Children();
    for (Transform* child : children) child->gameObject().SyncActiveState();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        World::RegisterBehaviour(b);
        b->Awake();
        b->SyncEnabledState();
    }
}

void GameObject::VisitComponents(const std::function<bool(Component&)>& visit, bool includeInactive) const {
    for (const auto& c : components)
        if (!visit(*c)) return;
    // Depth first, in sibling order; stops as soon as the visitor says so.
    std::function<bool(const Transform&)> walk = [&](const Transform& t) {
        for (Transform* child : t.Children()) {
            const GameObject& go = child->gameObject();
            if (!includeInactive && !go.activeSelf()) continue;
            for (const auto& c : go.components)
                if (!visit(*c)) return false;
            if (!walk(*child)) return false;
        }
        return true;
    };
    walk(*transformComponent);
}

void Destroy(GameObject* object) {
    if (!object || object->markedForDestroy) return;
    object->markedForDestroy = true;
    World::MarkForDestroy(object);
}

void DestroyImmediate(GameObject* object) {
    if (!object) return;
    Ref<GameObject> self(object);
    // Children first, last to first.
    while (object->transformComponent->childCount() > 0) {
        DestroyImmediate(&object->transformComponent->GetChild(object->transformComponent->childCount() - 1)->gameObject());
    }
    if (!self) return;  // a callback of a child destroyed this object already
    for (auto& c : object->components) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (b->enableCalled) {
                b->enableCalled = false;
                b->OnDisable();
            }
            b->OnDestroy();
            World::UnregisterBehaviour(b);
        }
    }
    if (!self) return;
    object->transformComponent->Detach();
    World::RemoveRoot(object->transformComponent);
    // Components die before the object, the Transform last.
    while (object->components.size() > 1) object->components.pop_back();
    World::Release(object);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    assert(prefab && "Instantiate: the template is empty; set it with the scene");
    return prefab(parent);
}
