#include "TransformExtensions.h"

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Transform.h"

Bounds TransformExtensions::EncapsulateBounds(Transform& transform) {
    Bounds box{Vec3(0.f), Vec3(0.f)};
    for (const MeshRenderer* renderer : transform.gameObject().GetComponentsInChildren<MeshRenderer>(false))
        box.Encapsulate(renderer->bounds());
    return box;
}
