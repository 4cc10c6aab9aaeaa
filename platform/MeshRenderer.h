#pragma once
// MeshRenderer: draws a shared mesh with a material, placed by its object's transform. The
// renderer shares the mesh (const) and the material; it draws while enabled and active, and only
// when both are set. Its object owns it.
#include <memory>

#include "platform/Bounds.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

class MeshRenderer final : public Behaviour {
public:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    // Whether it throws a shadow. A surface that only receives shadows (the table) says no, so
    // that a view of nothing else needs no shadow pass at all.
    bool castShadows = true;

    // The world-space axis-aligned box around the mesh's local bounds carried through the
    // transform; a box of size 0 at the object's position without a mesh.
    Bounds bounds() const;

    // Puts a fresh copy of the current material (a default one if none) on this renderer and
    // returns it, so that this object can change colour alone.
    std::shared_ptr<Material> CopyMaterial();
};
