#pragma once
// Material: how a mesh is shaded: a colour whose alpha is its opacity. Materials are shared through
// std::shared_ptr<Material>; an object that fades on its own takes a copy
// (std::make_shared<Material>(*old), or MeshRenderer::CopyMaterial) so that the others keep theirs.
// The backend blends a material that is `transparent` or whose alpha is below 1.
#include <string>

#include "platform/Math.h"

struct Material {
    std::string name;
    Color color{1.f};
    bool transparent = false;
    // 0 = matte, 1 = shiny highlights.
    float smoothness = 0.3f;

    bool IsBlended() const { return transparent || color.a < 1.f; }
};
