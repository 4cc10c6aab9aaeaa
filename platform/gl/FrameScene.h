#pragma once
// FrameScene: what the 3D pass draws this frame, gathered from the World in one walk of the
// hierarchy: the active and enabled mesh renderers, sprite renderers and particle systems outside
// every canvas, in hierarchy order (parents before children, siblings in order). Beside each mesh
// renderer it keeps its transform's local-to-world matrix, worked out on the way down (each
// transform's from its parent's), so that no renderer's matrix walks its parents again. It holds
// raw pointers that are valid only until the scene changes, so the renderer rebuilds it every
// frame and never keeps it.
#include <vector>

#include "platform/Math.h"

class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

struct FrameScene {
    std::vector<const MeshRenderer*> meshes;
    // meshWorld[i]: the local-to-world matrix of meshes[i]'s transform, the very product
    // Transform::LocalToWorldMatrix makes.
    std::vector<Mat4> meshWorld;
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const ParticleSystem*> particles;

    // Clears and walks the World's roots; a subtree whose root carries a Canvas is the canvas
    // pass's and is skipped here.
    void Collect();
};
