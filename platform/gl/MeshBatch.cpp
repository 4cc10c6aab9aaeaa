#include "platform/gl/MeshBatch.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"

void MeshList::Clear() {
    vertices.clear();
    indices.clear();
    renderers = 0;
}

void MeshList::Append(const MeshRenderer& renderer, bool opaque) {
    const Mesh& mesh = *renderer.mesh;
    const Material& material = *renderer.material;
    const Mat4 model = renderer.transform().LocalToWorldMatrix();
    // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const bool tinted = mesh.colors.size() == mesh.positions.size();
    const bool hasNormals = mesh.normals.size() == mesh.positions.size();
    const auto base = static_cast<std::uint32_t>(vertices.size());

    vertices.reserve(vertices.size() + mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        LitVertex v;
        v.position = Vec3(model * Vec4(mesh.positions[i], 1.f));
        v.normal = hasNormals ? normalMatrix * mesh.normals[i] : Vec3(0.f, 0.f, -1.f);
        v.color = tinted ? material.color * mesh.colors[i] : material.color;
        if (opaque) v.color.a = 1.f;
        v.smoothness = material.smoothness;
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + mesh.indices.size());
    const auto count = static_cast<std::uint32_t>(mesh.positions.size());
    for (const std::uint32_t index : mesh.indices)
        if (index < count) indices.push_back(base + index);
    ++renderers;
}

void MeshBatch::Build(const std::vector<const MeshRenderer*>& renderers, const Mat4& view, Vec2 halfExtents) {
    opaque.Clear();
    blended.Clear();
    hasCasters = false;
    casters = Bounds{};

    std::vector<BlendedEntry>& sorted = blendedOrder;
    sorted.clear();

    const Vec2 reach = halfExtents * 1.25f + Vec2(1.f);
    bool haveBounds = false;
    for (const MeshRenderer* r : renderers) {
        const Material& material = *r->material;
        const Bounds box = r->bounds();
        if (material.IsBlended()) {
            if (material.color.a <= 0.f) continue;  // fully faded: nothing to see
            sorted.push_back({(view * Vec4(box.center, 1.f)).z, r});
            continue;
        }
        opaque.Append(*r, true);
        const Bounds inView = box.Transformed(view);
        const bool nearView = inView.max().x >= -reach.x && inView.min().x <= reach.x && inView.max().y >= -reach.y &&
                              inView.min().y <= reach.y;
        if (!nearView) continue;
        // The shadow map is fitted around everything opaque near the view, receivers too, so its
        // depth range reaches the table; a shadow pass is drawn only when something casts.
        if (haveBounds) {
            casters.Encapsulate(box);
        } else {
            casters = box;
            haveBounds = true;
        }
        hasCasters = hasCasters || r->castShadows;
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const BlendedEntry& a, const BlendedEntry& b) { return a.depth > b.depth; });
    for (const BlendedEntry& s : sorted) blended.Append(*s.renderer, false);
}
