#pragma once
// Material: how a mesh is shaded: a colour whose alpha is its opacity. Materials are shared through
// std::shared_ptr<Material>; an object that fades on its own takes a copy
// (NewMaterial(*old), or MeshRenderer::CopyMaterial) so that the others keep theirs.
// The backend blends a material that is `transparent` or whose alpha is below 1.
#include <memory>
#include <string>
#include <utility>

#include "platform/BlockPool.h"
#include "platform/Math.h"

struct Material {
    std::string name;
    Color color{1.f};
    bool transparent = false;
    // 0 = matte, 1 = shiny highlights.
    float smoothness = 0.3f;

    bool IsBlended() const { return transparent || color.a < 1.f; }
};

// A new shared material whose memory (the count's too) comes from the block pool: trays and cakes
// take materials of their own all through play.
template <class... Args>
std::shared_ptr<Material> NewMaterial(Args&&... args) {
    return std::allocate_shared<Material>(PoolAllocator<Material>{}, std::forward<Args>(args)...);
}
