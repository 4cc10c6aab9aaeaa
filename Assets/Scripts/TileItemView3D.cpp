#include "TileItemView3D.h"

#include <cassert>

#include "platform/MeshRenderer.h"

void TileItemView3D::InitItem() {
    itemMaterials.reserve(itemMaterials.size() + transform().Children().size());
    for (Transform* child : transform().Children()) {
        MeshRenderer* renderer = child->gameObject().GetComponent<MeshRenderer>();
        assert(renderer && "TileItemView3D::InitItem: every direct child of a cake model needs a MeshRenderer");
        if (!renderer) continue;
        // A material per instance, so this cake can fade or tint without touching the other cakes:
        // one that nothing else holds is this cake's already, any other is copied.
        if (!renderer->material || renderer->material.use_count() > 1)
            renderer->material = renderer->material ? NewMaterial(*renderer->material)
                                                    : NewMaterial();
        itemMaterials.push_back(renderer->material);
    }
}

void TileItemView3D::ShowHideHighlight(bool show) {
    if (itemHighlight) itemHighlight->SetActive(show);
}
