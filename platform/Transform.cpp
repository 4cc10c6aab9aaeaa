#include "platform/Transform.h"

#include <algorithm>
#include <cassert>
#include <iterator>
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
    if (parentTransform) {
        // From the back: the child that leaves is most often the last one (a pile's top, a stock's
        // next copy), which makes the search one step.
        auto& siblings = parentTransform->children;
        const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
        if (it != siblings.rend()) siblings.erase(std::next(it).base());
    }
    parentTransform = nullptr;
}

void Transform::ReserveChildren(int count) {
    if (count > 0) children.reserve(static_cast<std::size_t>(count));
}

void Transform::AttachTo(Transform& newParent) {
    parentTransform = &newParent;
    newParent.children.push_back(this);
}

void Transform::MarkReactive() {
    for (Transform* t = this; t && !t->reactiveBelow; t = t->parentTransform) t->reactiveBelow = true;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parentTransform) return;
    assert(!(newParent && newParent->IsChildOf(*this)) && "SetParent: a transform cannot go under its own subtree");
    // The world values are only read back when they are kept.
    const Vec3 worldPos = keepWorld ? position() : Vec3(0.f);
    const Quat worldRot = keepWorld ? rotation() : Quat(1.f, 0.f, 0.f, 0.f);
    const Vec3 worldScale = keepWorld ? lossyScale() : Vec3(1.f);
    const bool wasRoot = parentTransform == nullptr;
    Detach();
    if (wasRoot) World::RemoveRoot(this);
    parentTransform = newParent;
    if (newParent) {
        newParent->children.push_back(this);
        if (reactiveBelow) newParent->MarkReactive();
    } else {
        World::AddRoot(this);
    }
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

namespace {
// A point of `t`'s local space in world space: every transform up to the root scales, turns and
// moves it in turn, which is its matrices' product applied to it without building one.
Vec3 PointToWorld(const Transform* t, Vec3 local) {
    for (; t; t = t->parent()) local = t->localPosition + t->localRotation * (t->localScale * local);
    return local;
}

// A world point in `t`'s local space: every transform from the root down undoes its move, turn and
// scale. A scale of 0 on an axis flattens it, so that axis comes back as 0.
Vec3 PointToLocal(const Transform* t, Vec3 world) {
    if (!t) return world;
    const Vec3 unmoved = glm::inverse(t->localRotation) * (PointToLocal(t->parent(), world) - t->localPosition);
    const Vec3 s = t->localScale;
    return {s.x != 0.f ? unmoved.x / s.x : 0.f, s.y != 0.f ? unmoved.y / s.y : 0.f, s.z != 0.f ? unmoved.z / s.z : 0.f};
}
}  // namespace

Vec3 Transform::position() const { return PointToWorld(parentTransform, localPosition); }

void Transform::SetPosition(Vec3 world) { localPosition = PointToLocal(parentTransform, world); }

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
