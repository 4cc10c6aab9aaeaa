#include "platform/Transform.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/World.h"

Transform::~Transform() = default;

Transform* Transform::GetChild(int index) const {
    assert(index >= 0 && index < childCount() && "Transform::GetChild: index outside the children");
    return children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) {
        const auto& roots = World::Roots();
        return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
    }
    const auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    std::erase(siblings, this);
    const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &ancestor) return true;
    return false;
}

void Transform::Detach() {
    if (parentTransform) std::erase(parentTransform->children, this);
    parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parentTransform) return;
    assert(!(newParent && newParent->IsChildOf(*this)) && "SetParent: a transform cannot go under its own subtree");
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasRoot = parentTransform == nullptr;
    Detach();
    if (wasRoot) World::RemoveRoot(this);
    parentTransform = newParent;
    if (newParent)
        newParent->children.push_back(this);
    else
        World::AddRoot(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.f);
        localScale = {parentScale.x != 0.f ? worldScale.x / parentScale.x : 0.f,
                      parentScale.y != 0.f ? worldScale.y / parentScale.y : 0.f,
                      parentScale.z != 0.f ? worldScale.z / parentScale.z : 0.f};
    }
    gameObject().SyncActiveState();
}

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 Transform::LocalToWorldMatrix() const {
    return parentTransform ? parentTransform->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const {
    return parentTransform ? Vec3(parentTransform->LocalToWorldMatrix() * Vec4(localPosition, 1.f)) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parentTransform ? Vec3(glm::inverse(parentTransform->LocalToWorldMatrix()) * Vec4(world, 1.f)) : world;
}

Quat Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
    localRotation = parentTransform ? glm::inverse(parentTransform->rotation()) * world : world;
}

Vec3 Transform::lossyScale() const {
    return parentTransform ? parentTransform->lossyScale() * localScale : localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 1.f)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(world, 1.f));
}
