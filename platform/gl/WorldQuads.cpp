/*
 * Appends a quad to a QuadBatch for each sprite or particle that is not fully transparent or, for
 * particles, without size. Sprites are gathered, sorted and then transformed, since blending
 * depends on drawing order; particles go in the order their system holds them. Both list their
 * corners from lower left, up, across and down, to match the same texture range.
 */
#include "platform/gl/WorldQuads.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "platform/gl/QuadBatch.h"

void AppendSpriteRenderers(QuadBatch& out, const std::vector<const SpriteRenderer*>& sprites, const Mat4& view) {
    struct Entry {
        int order;
        float depth;
        const SpriteRenderer* sprite;
        std::size_t index;
    };
    // Kept from frame to frame (the renderer draws from one thread), so a frame allocates nothing.
    static std::vector<Entry> entries;
    entries.clear();
    for (const SpriteRenderer* s : sprites) {
        if (s->color.a <= 0.f) continue;
        const Vec3 centre = s->transform().position();
        // The depth is that of the centre alone, so a tilted sprite sorts as a whole.
        entries.push_back({s->sortingOrder, (view * Vec4(centre, 1.f)).z, s, entries.size()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        // std::sort may reorder equals; the index keeps ties in the order the sprites were given.
        return a.index < b.index;
    });
    for (const Entry& e : entries) {
        const SpriteRenderer& s = *e.sprite;
        const Mat4 model = s.transform().LocalToWorldMatrix();
        const Vec2 half = s.size() * 0.5f;
        const Vec3 corners[4] = {Vec3(model * Vec4(-half.x, -half.y, 0.f, 1.f)), Vec3(model * Vec4(-half.x, half.y, 0.f, 1.f)),
                                 Vec3(model * Vec4(half.x, half.y, 0.f, 1.f)), Vec3(model * Vec4(half.x, -half.y, 0.f, 1.f))};
        const TextureRef texture = s.sprite ? TextureRef::ForSprite(*s.sprite) : TextureRef::White();
        out.AddQuad(texture, corners, {0.f, 0.f}, {1.f, 1.f}, Premultiply(s.color));
    }
}

void AppendParticles(QuadBatch& out, const ParticleSystem& system, Vec3 right, Vec3 up, float alpha) {
    for (const Particle& p : system.Particles()) {
        Color c = p.color;
        // c is a copy, so the fade leaves the particle itself unchanged.
        c.a *= alpha;
        if (c.a <= 0.f || p.size <= 0.f) continue;
        // Half a side each way: size 2 with unit vectors gives a square 2 wide.
        const Vec3 r = right * (p.size * 0.5f);
        const Vec3 u = up * (p.size * 0.5f);
        const Vec3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
        out.AddQuad(TextureRef::White(), corners, {0.f, 0.f}, {1.f, 1.f}, Premultiply(c));
    }
}
