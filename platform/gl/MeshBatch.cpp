#include "platform/gl/MeshBatch.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/gl/FrameScene.h"

void MeshInstances::Clear() {
    instances.clear();
    sources.clear();
    groups.clear();
    renderers = 0;
}

Mat4 ModelOf(const MeshInstance& instance) {
    Mat4 model(1.f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) model[column][row] = instance.model[row][column];
    return model;
}

MeshInstance MeshBatch::InstanceOf(const MeshRenderer& renderer, bool opaque) {
    return InstanceOf(renderer, renderer.transform().LocalToWorldMatrix(), opaque);
}

MeshInstance MeshBatch::InstanceOf(const MeshRenderer& renderer, const Mat4& model, bool opaque) {
    const Material& material = *renderer.material;
    // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    MeshInstance instance;
    for (int row = 0; row < 3; ++row) {
        instance.model[row] = Vec4(model[0][row], model[1][row], model[2][row], model[3][row]);
        instance.normal[row] = Vec4(normalMatrix[0][row], normalMatrix[1][row], normalMatrix[2][row], 0.f);
    }
    instance.normal[0].w = material.smoothness;
    instance.color = material.color;
    if (opaque) instance.color.a = 1.f;
    return instance;
}

namespace {

// Appends the entries' instances to `out`, a group for each run of one mesh (and one shadow
// setting, for opaque ones).
template <class Entries>
void Fill(MeshInstances& out, const Entries& entries, bool opaque) {
    for (const auto& e : entries) {
        const MeshRenderer& r = *e.renderer;
        const bool casts = opaque && r.castShadows;
        if (out.groups.empty() || out.groups.back().mesh->get() != r.mesh.get() || out.groups.back().castsShadows != casts)
            out.groups.push_back({&r.mesh, static_cast<std::uint32_t>(out.instances.size()), 0, casts});
        out.instances.push_back(MeshBatch::InstanceOf(r, *e.model, opaque));
        out.sources.push_back({e.renderer, e.mesh, e.box, e.nearView});
        ++out.groups.back().count;
        ++out.renderers;
    }
}

}  // namespace

void MeshBatch::Build(const FrameScene& scene, const Mat4& view, Vec2 halfExtents) {
    opaque.Clear();
    blended.Clear();
    hasCasters = false;
    casters = Bounds{};
    opaqueOrder.clear();
    blendedOrder.clear();

    const Vec2 reach = halfExtents * 1.25f + Vec2(1.f);
    bool haveBounds = false;
    Vec3 castersMin{0.f};
    Vec3 castersMax{0.f};
    std::uint32_t order = 0;
    const std::size_t count = std::min(scene.meshes.size(), scene.meshWorld.size());
    for (std::size_t i = 0; i < count; ++i) {
        const MeshRenderer* r = scene.meshes[i];
        const Mat4* model = &scene.meshWorld[i];
        ++order;
        const Material& material = *r->material;
        // As MeshRenderer::bounds, from the matrix the walk made.
        const Bounds box = r->mesh->bounds.Transformed(*model);
        if (material.IsBlended()) {
            if (material.color.a <= 0.f) continue;  // fully faded: nothing to see
            blendedOrder.push_back({r, model, r->mesh.get(), box, false, false, (view * Vec4(box.center, 1.f)).z, order});
            continue;
        }
        const Bounds inView = box.Transformed(view);
        const bool nearView = inView.max().x >= -reach.x && inView.min().x <= reach.x && inView.max().y >= -reach.y &&
                              inView.min().y <= reach.y;
        opaqueOrder.push_back({r, model, r->mesh.get(), box, nearView, r->castShadows, inView.center.z, order});
        if (!nearView) continue;
        // The shadow map is fitted around everything opaque near the view, receivers too, so its
        // depth range reaches the table; a shadow pass is drawn only when something casts.
        // Corners gathered by min and max, then made a box once: the same renderers give the
        // same box in any order.
        if (haveBounds) {
            castersMin = glm::min(castersMin, box.min());
            castersMax = glm::max(castersMax, box.max());
        } else {
            castersMin = box.min();
            castersMax = box.max();
            haveBounds = true;
        }
        hasCasters = hasCasters || r->castShadows;
    }
    if (haveBounds) casters = Bounds::FromMinMax(castersMin, castersMax);
    // Each mesh's mean distance from the camera: its group is drawn nearer the front the nearer
    // its instances stand (toppings and cakes before the plates under them), and inside a group
    // the nearest instance first, so the depth test spares what they cover its shading.
    meshDepths.clear();
    for (Entry& e : opaqueOrder) {
        auto found = std::find_if(meshDepths.begin(), meshDepths.end(), [&](const MeshDepth& d) { return d.mesh == e.mesh; });
        if (found == meshDepths.end()) {
            meshDepths.push_back({e.mesh, 0.f, 0});
            found = meshDepths.end() - 1;
        }
        found->sum += e.depth;
        ++found->count;
        e.meshIndex = static_cast<std::uint32_t>(found - meshDepths.begin());
    }
    for (Entry& e : opaqueOrder) {
        const MeshDepth& d = meshDepths[e.meshIndex];
        e.meshDepth = d.sum / static_cast<float>(d.count);
    }
    // Casters first, then by mesh from the front, then each mesh's instances from the front; the
    // scene's order breaks ties, so a frame is drawn as the last.
    std::sort(opaqueOrder.begin(), opaqueOrder.end(), [](const Entry& a, const Entry& b) {
        if (a.casts != b.casts) return a.casts;
        const Mesh* ma = a.mesh;
        const Mesh* mb = b.mesh;
        if (ma != mb) {
            if (a.meshDepth != b.meshDepth) return a.meshDepth < b.meshDepth;
            return std::less<const Mesh*>()(ma, mb);
        }
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    std::sort(blendedOrder.begin(), blendedOrder.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    Fill(opaque, opaqueOrder, true);
    Fill(blended, blendedOrder, false);
}
