/*
 * Gathers textured triangles in one vertex list, cut into ranges that each use a single texture.
 * AddQuad expands four corners and hands them to AddTriangles, which extends the last range or
 * opens another. Drawing order is kept, so textures A, B, A give three ranges.
 */
#include "platform/gl/QuadBatch.h"

#include <algorithm>

#include "platform/Sprite.h"
#include "platform/gl/TextRaster.h"

TextureRef TextureRef::ForSprite(const Sprite& s) {
    TextureRef ref;
    ref.kind = Kind::Sprite;
    ref.id = s.id();
    // Only the address is kept, so the sprite must outlive the reference.
    ref.sprite = &s;
    return ref;
}

TextureRef TextureRef::ForLabel(const LabelImage& l) {
    TextureRef ref;
    ref.kind = Kind::Label;
    ref.id = l.id;
    ref.label = &l;
    return ref;
}

Color Premultiply(Color straight) {
    // Alpha is clamped before it scales the colour: red 0.8 at alpha 2 stays 0.8.
    const float a = std::clamp(straight.a, 0.f, 1.f);
    return {straight.r * a, straight.g * a, straight.b * a, a};
}

void QuadBatch::Clear() {
    vertices.clear();
    ranges.clear();
}

void QuadBatch::Reserve(std::size_t quads, std::size_t rangeCount) {
    vertices.reserve(6 * quads);
    ranges.reserve(rangeCount);
}

void QuadBatch::AddTriangles(const TextureRef& texture, const TexVertex* triangleVertices, std::size_t count) {
    if (count == 0) return;
    if (ranges.empty() || !ranges.back().texture.SameTexture(texture)) {
        Range range;
        range.texture = texture;
        range.first = static_cast<std::uint32_t>(vertices.size());
        ranges.push_back(range);
    }
    vertices.insert(vertices.end(), triangleVertices, triangleVertices + count);
    ranges.back().count += static_cast<std::uint32_t>(count);
}

// Corners run bottom left, top left, top right, bottom right, with uvMin at the first.
void QuadBatch::AddQuad(const TextureRef& texture, const Vec3 corners[4], Vec2 uvMin, Vec2 uvMax,
                        Color premultiplied) {
    const TexVertex bl{corners[0], {uvMin.x, uvMin.y}, premultiplied};
    const TexVertex tl{corners[1], {uvMin.x, uvMax.y}, premultiplied};
    const TexVertex tr{corners[2], {uvMax.x, uvMax.y}, premultiplied};
    const TexVertex br{corners[3], {uvMax.x, uvMin.y}, premultiplied};
    // Both triangles share the diagonal from bl to tr.
    const TexVertex triangles[6] = {bl, tl, tr, bl, tr, br};
    AddTriangles(texture, triangles, 6);
}
