#pragma once
// MeshBatch: the mesh renderers of a frame as instances of their meshes: each renderer is one
// instance (its transform, the inverse transpose for its normals, its material's colour and
// smoothness), and instances of one mesh lie next to each other, so that the renderer draws each
// mesh once, instanced, from vertices that stay on the GPU (see GlMeshCache.h). A frame sends
// only the instances, whatever the meshes hold.
//
// Opaque instances are grouped by mesh and by whether they cast shadows: the casting groups come
// first (cakes and trays, near the camera), the others (the table under everything) last, and
// among them the groups and each group's instances go from the front to the back, so the depth
// test spares what is covered (the table, a plate under its cakes, a lower layer) its shading. Blended instances (fading lids)
// are ordered back to front by the distance of each renderer's bounds centre from the camera,
// since blending needs the far ones first; neighbours of one mesh share a group. The batch owns
// its lists and reuses them from frame to frame: once they have grown to the largest frame, a
// frame allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Bounds.h"
#include "platform/Math.h"

class MeshRenderer;
struct FrameScene;
struct Mesh;

// One renderer as the lit shader reads it: the rows of its local-to-world matrix, the rows of its
// normal matrix (the first row's w holds the smoothness) and its straight (not premultiplied)
// colour. Plain floats, in the order the shader reads them.
struct MeshInstance {
    Vec4 model[3];
    Vec4 normal[3];
    Color color;
};
static_assert(sizeof(MeshInstance) == 28 * sizeof(float), "the instance layout is read as 28 packed floats");

// Consecutive instances of one mesh.
struct MeshGroup {
    const std::shared_ptr<const Mesh>* mesh;
    std::uint32_t first;
    std::uint32_t count;
    bool castsShadows;
};

// Where an instance came from, beside it: its renderer and mesh, its world box and whether that
// box lies near the view (see MeshBatch::casters).
struct InstanceSource {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    Bounds box;
    bool nearView;
};

// The local-to-world matrix an instance carries in its rows.
Mat4 ModelOf(const MeshInstance& instance);

struct MeshInstances {
    std::vector<MeshInstance> instances;
    std::vector<InstanceSource> sources;
    std::vector<MeshGroup> groups;
    int renderers = 0;

    void Clear();
    bool Empty() const { return instances.empty(); }
    // Clears and takes the instances of `from` for which keep(index) holds (of casting groups
    // only, when `castersOnly`), in their order, grouped as there.
    template <class Keep>
    void CopyFrom(const MeshInstances& from, bool castersOnly, Keep&& keep) {
        Clear();
        for (const MeshGroup& g : from.groups) {
            if (castersOnly && !g.castsShadows) continue;
            bool open = false;
            for (std::uint32_t i = g.first; i < g.first + g.count; ++i) {
                if (!keep(i)) continue;
                if (!open) {
                    groups.push_back({g.mesh, static_cast<std::uint32_t>(instances.size()), 0, g.castsShadows});
                    open = true;
                }
                instances.push_back(from.instances[i]);
                sources.push_back(from.sources[i]);
                ++groups.back().count;
                ++renderers;
            }
        }
    }
};

struct MeshBatch {
    MeshInstances opaque;
    MeshInstances blended;
    // The world box around the opaque renderers near the view (what the shadow map must take in),
    // and whether one of them casts a shadow (else no shadow pass is needed).
    Bounds casters;
    bool hasCasters = false;

    // `view` is the camera's world-to-camera matrix (z = distance along the view); renderers whose
    // box lies well outside halfExtents (the visible half width and height) still draw but are
    // left out of `casters`, so a tray flying in from far away does not spread the shadow map thin.
    // The renderers are the scene's meshes, each at its world matrix (FrameScene::meshWorld).
    void Build(const FrameScene& scene, const Mat4& view, Vec2 halfExtents);

    // The instance of `renderer` (its colour's alpha forced to 1 when `opaque`), at `model`, its
    // transform's local-to-world matrix.
    static MeshInstance InstanceOf(const MeshRenderer& renderer, const Mat4& model, bool opaque);
    static MeshInstance InstanceOf(const MeshRenderer& renderer, bool opaque);

private:
    // The renderer's mesh and shadow setting are copied in, so sorting reads no renderer.
    struct Entry {
        const MeshRenderer* renderer;
        const Mat4* model;
        const Mesh* mesh;
        Bounds box;
        bool nearView;
        bool casts;
        // The distance from the camera (of the box's centre).
        float depth;
        std::uint32_t order;
        // Opaque: the mean distance of its mesh's instances, and where in meshDepths that is.
        float meshDepth = 0.f;
        std::uint32_t meshIndex = 0;
    };
    struct MeshDepth {
        const Mesh* mesh;
        float sum;
        int count;
    };
    std::vector<MeshDepth> meshDepths;
    std::vector<Entry> opaqueOrder;
    std::vector<Entry> blendedOrder;
};
