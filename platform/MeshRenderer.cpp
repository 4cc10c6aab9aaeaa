/*
 * Works out a renderer's world box from its mesh and transform, and swaps its shared material for
 * a copy.
 */
#include "platform/MeshRenderer.h"

#include "platform/Transform.h"

Bounds MeshRenderer::bounds() const {
    if (!mesh) return {transform().position(), Vec3(0.f)};
    return mesh->bounds.Transformed(transform().LocalToWorldMatrix());
}

std::shared_ptr<Material> MeshRenderer::CopyMaterial() {
    material = NewMaterial(material ? *material : Material{});
    return material;
}
