#pragma once
// Mesh: triangles in local space for a MeshRenderer: positions, normals, texture coordinates and
// optional per-vertex colours (empty = none; otherwise one per vertex), with three indices per
// triangle. Triangles are wound so that cross(b - a, c - a) points out of the surface, along the
// normals. `bounds` is the local box around the positions, kept by RecalculateBounds (the builders
// of MeshShapes.h call it). Meshes are shared as std::shared_ptr<const Mesh> by the renderers
// that show them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bounds.h"
#include "platform/Math.h"

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    Bounds bounds;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    void RecalculateBounds();
    // Adds another mesh's triangles carried through `transform` (normals through its rotation and
    // scale). Colours are kept only when both meshes have them, or when this one is still empty.
    void Append(const Mesh& other, const Mat4& transform = Mat4(1.f));
    // Every attribute list matches the positions and every index is in range.
    bool IsValid() const;
};
