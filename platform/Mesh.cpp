/*
 * Keeps a mesh's parallel lists in step while meshes are merged, and checks that they are. Append
 * copies the other mesh's vertices behind the existing ones, shifts its indices to match and then
 * renews the bounds.
 */
#include "platform/Mesh.h"

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    Vec3 lo = positions.front();
    Vec3 hi = positions.front();
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
    // Decided before the loop below adds positions, since it compares the sizes as they were. If
    // one side has vertices without colours, the merged mesh loses them all.
    const bool keepColors = (colors.size() == positions.size() && !positions.empty() &&
                             other.colors.size() == other.positions.size()) ||
                            (positions.empty() && other.colors.size() == other.positions.size());
    // Index 2 of a mesh appended to 24 vertices becomes 26.
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale; the
    // transform must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.f)));
        // Missing normals or texture coordinates get a default, so the lists stay equally long.
        normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : Vec3(0.f, 1.f, 0.f));
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.f));
    }
    if (keepColors)
        colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    else
        colors.clear();
    for (std::uint32_t index : other.indices) indices.push_back(base + index);
    RecalculateBounds();
}

bool Mesh::IsValid() const {
    const std::size_t n = positions.size();
    if (normals.size() != n || uvs.size() != n || (!colors.empty() && colors.size() != n)) return false;
    if (indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices)
        if (i >= n) return false;
    return true;
}
