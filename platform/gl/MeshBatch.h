#pragma once
// MeshBatch: every mesh renderer of a frame merged into two vertex lists in world space, one for
// opaque materials and one for blended ones (fading lids), so that the 3D geometry costs two draw
// calls however many cakes the table holds. The blended list is ordered back to front by the
// distance of each renderer's bounds centre from the camera, since blending needs the far ones
// first; inside one renderer the mesh keeps its own order. The batch owns its lists and reuses
// them from frame to frame.
#include <cstdint>
#include <vector>

#include "platform/Bounds.h"
#include "platform/Math.h"

class MeshRenderer;

// A vertex of the lit shader: world position, world normal, straight (not premultiplied) colour,
// and the material's smoothness. Plain floats, in the order the shader reads them.
struct LitVertex {
    Vec3 position;
    Vec3 normal;
    Color color;
    float smoothness;
};
static_assert(sizeof(LitVertex) == 11 * sizeof(float), "the vertex layout is read as 11 packed floats");

struct MeshList {
    std::vector<LitVertex> vertices;
    std::vector<std::uint32_t> indices;
    int renderers = 0;

    void Clear();
    bool Empty() const { return indices.empty(); }
    // Appends the renderer's mesh carried through its transform, with its material's colour
    // (times the mesh's vertex colours, if any); alpha forced to 1 when `opaque`.
    void Append(const MeshRenderer& renderer, bool opaque);
};

struct MeshBatch {
    MeshList opaque;
    MeshList blended;
    // The world box around the opaque renderers near the view (what the shadow map must take in),
    // and whether one of them casts a shadow (else no shadow pass is needed).
    Bounds casters;
    bool hasCasters = false;

    // `view` is the camera's world-to-camera matrix (z = distance along the view); renderers whose
    // box lies well outside halfExtents (the visible half width and height) still draw but are
    // left out of `casters`, so a tray flying in from far away does not spread the shadow map thin.
    void Build(const std::vector<const MeshRenderer*>& renderers, const Mat4& view, Vec2 halfExtents);

private:
    struct BlendedEntry {
        float depth;
        const MeshRenderer* renderer;
    };
    std::vector<BlendedEntry> blendedOrder;
};
