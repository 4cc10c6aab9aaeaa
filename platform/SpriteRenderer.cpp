/*
 * Derives the quad's local size from the sprite's pixels, then its world bounds from that size and
 * the object's transform.
 */
#include "platform/SpriteRenderer.h"

#include <algorithm>

#include "platform/Transform.h"

Vec2 SpriteRenderer::size() const {
    if (!sprite) return {1.f, 1.f};
    // Keeps a zero or negative pixelsPerUnit from giving an infinite or negative size.
    const float ppu = std::max(sprite->pixelsPerUnit, 1e-6f);
    return {static_cast<float>(sprite->width()) / ppu, static_cast<float>(sprite->height()) / ppu};
}

Bounds SpriteRenderer::bounds() const {
    const Bounds local{Vec3(0.f), Vec3(size() * 0.5f, 0.f)};
    return local.Transformed(transform().LocalToWorldMatrix());
}
