#pragma once
// Transform: the place of a GameObject in the hierarchy and in space. Local values are fields;
// world values are derived through the parents on every read. Children are ordered (sibling index).
// The owning GameObject owns the Transform; a Transform never owns its children's objects (the
// World does), it only orders them.
#include <vector>

#include "platform/BlockPool.h"
#include "platform/Component.h"
#include "platform/Math.h"

class Transform;
// A transform's children, in sibling order; on the block pool, since trays and cakes come and go
// all through play.
using TransformList = std::vector<Transform*, PoolAllocator<Transform*>>;

class Transform : public Component {
    // First, beside the owner: a walk down the hierarchy reads them together.
    // Whether this object or one below it may carry a behaviour that reacts to the active state
    // (a callback, a Start or an Update): set for it and every parent up when such a behaviour is
    // added, and for the new parents when such a subtree moves. Never cleared: a subtree that has
    // lost its last one is only walked for nothing. A walk that syncs the active state passes by
    // every subtree without it.
    bool reactiveBelow = false;
    Transform* parentTransform = nullptr;
    TransformList children;

public:
    Vec3 localPosition{0.f};
    Quat localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale{1.f};

    Transform* parent() const { return parentTransform; }
    // keepWorld: the object keeps its place, turn and size in world space.
    void SetParent(Transform* newParent, bool keepWorld = true);

    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    const TransformList& Children() const { return children; }
    // Room for `count` children, so that adding up to that many later allocates nothing: for a
    // place that is filled in a busy frame (a tray's slot, which receives its cake).
    void ReserveChildren(int count);
    bool IsChildOf(const Transform& ancestor) const;

    Vec3 localEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(Vec3 euler) { localRotation = EulerToQuat(euler); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorldMatrix() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    ~Transform() override;

private:
    friend class GameObject;
    friend void DestroyImmediate(GameObject*);
    friend void DestroyTree(GameObject*, bool);
    void Detach();
    // Last child of `newParent`, for a transform that has no parent and is not listed as a root.
    void AttachTo(Transform& newParent);
    // Sets reactiveBelow here and up the parents, as far as it is not set yet.
    void MarkReactive();
};

// RectTransform: a Transform on the canvas. Its anchored position is its local x and y (anchors and
// pivot at the centre); sizeDelta is its width and height in canvas units.
class RectTransform final : public Transform {
public:
    Vec2 sizeDelta{100.f, 100.f};

    Vec2 anchoredPosition() const { return {localPosition.x, localPosition.y}; }
    void SetAnchoredPosition(Vec2 p) {
        localPosition.x = p.x;
        localPosition.y = p.y;
    }
};
