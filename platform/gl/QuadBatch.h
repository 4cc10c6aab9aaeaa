#pragma once
// QuadBatch: textured, coloured triangles for the blended 2D-style passes (world sprites,
// particles, the canvas), kept in drawing order and cut into ranges that share one texture, so
// that neighbours with the same picture (every plain-colour image, every particle) go out in one
// draw call. Colours are premultiplied by their alpha, as the blend mode expects. The batch owns
// its lists and reuses them from frame to frame; the texture references in it point at sprites
// and label pictures that stay alive for the frame being drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"

class Sprite;
struct LabelImage;

// Which picture a range samples: the built-in white texel (plain colour), a sprite (uploaded on
// first use, looked up by its id) or a rasterised label.
struct TextureRef {
    enum class Kind : std::uint8_t { White, Sprite, Label };
    Kind kind = Kind::White;
    std::uint64_t id = 0;
    const Sprite* sprite = nullptr;
    const LabelImage* label = nullptr;

    static TextureRef White() { return {}; }
    static TextureRef ForSprite(const Sprite& s);
    static TextureRef ForLabel(const LabelImage& l);
    bool SameTexture(const TextureRef& other) const { return kind == other.kind && id == other.id; }
};

struct TexVertex {
    Vec3 position;
    Vec2 uv;
    Color color;  // premultiplied
};
static_assert(sizeof(TexVertex) == 9 * sizeof(float), "the vertex layout is read as 9 packed floats");

// (r·a, g·a, b·a, a) with alpha clamped to 0..1.
Color Premultiply(Color straight);

struct QuadBatch {
    struct Range {
        TextureRef texture;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    std::vector<TexVertex> vertices;
    std::vector<Range> ranges;

    void Clear();
    // Room for `quads` quads in `ranges` ranges, so that a frame with as many grows nothing.
    void Reserve(std::size_t quads, std::size_t ranges);
    bool Empty() const { return vertices.empty(); }
    // Three vertices per triangle; joins the last range when it samples the same texture.
    void AddTriangles(const TextureRef& texture, const TexVertex* triangleVertices, std::size_t count);
    // Corners bottom left, top left, top right, bottom right; uv spans uvMin..uvMax the same way.
    void AddQuad(const TextureRef& texture, const Vec3 corners[4], Vec2 uvMin, Vec2 uvMax, Color premultiplied);
};
