#pragma once
// TileItemView3D: on the root of every cake model. It gives each model instance materials of its
// own (copies of those it shares), so one cake can fade without fading the others, and switches the
// cake's highlight.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class Material;

class TileItemView3D : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>, PoolAllocator<std::shared_ptr<Material>>> itemMaterials;
    Ref<GameObject> itemHighlight;

    auto& ItemMaterials() { return itemMaterials; }
    void InitItem();
    void ShowHideHighlight(bool show);
};
