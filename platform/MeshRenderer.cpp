#include "platform/MeshRenderer.h"

#include "platform/Transform.h"

Bounds MeshRenderer::bounds() const {
    if (!mesh) return {transform().position(), Vec3(0.f)};
    return mesh->bounds.Transformed(transform().LocalToWorldMatrix());
}

std::shared_ptr<Material> MeshRenderer::CopyMaterial() {
    material = std::make_shared<Material>(material ? *material : Material{});
    return material;
}
