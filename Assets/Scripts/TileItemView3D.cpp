#include "TileItemView3D.h"

#include <cassert>

#include "platform/MeshRenderer.h"

void TileItemView3D::InitItem() {
    for (Transform* child : transform().Children()) {
        MeshRenderer* renderer = child->gameObject().GetComponent<MeshRenderer>();
        assert(renderer && "TileItemView3D::InitItem: every direct child of a cake model needs a MeshRenderer");
        if (!renderer) continue;
        // A copy per instance, so this cake can fade or tint without touching the other cakes.
        auto own = renderer->material ? std::make_shared<Material>(*renderer->material) : std::make_shared<Material>();
        renderer->material = own;
        itemMaterials.push_back(std::move(own));
    }
}

void TileItemView3D::ShowHideHighlight(bool show) {
    if (itemHighlight) itemHighlight->SetActive(show);
}
