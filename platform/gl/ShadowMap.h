#pragma once
// ShadowMap: the depth picture of the opaque geometry as the directional light sees it, which
// the lit shader reads to darken what lies behind a tray, a cake or a layer. The light's box is
// fitted around the given casters (each frame, or while they stay inside it, once). It owns its depth texture and frame buffer; use it
// with a current context. Create fails quietly (no shadows) on a driver without depth textures.
#include "platform/Bounds.h"
#include "platform/Math.h"

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Create(int size);
    void Release();
    bool Valid() const { return framebuffer != 0; }

    // The light's world-to-clip matrix for a box around `casters`, looking along `lightTravel`
    // (the direction in which the light moves, towards the table). Also sets texelWorldSize.
    Mat4 Fit(const Bounds& casters, Vec3 lightTravel);
    float TexelWorldSize() const { return texelWorld; }

    // Binds the map's frame buffer and viewport (the caller clears what it draws again); End binds
    // the caller's frame buffer and viewport again.
    void Begin();
    void End(unsigned previousFramebuffer, int viewportWidth, int viewportHeight);

    unsigned Texture() const { return depthTexture; }
    int Size() const { return size; }

private:
    unsigned framebuffer = 0;
    unsigned depthTexture = 0;
    int size = 0;
    float texelWorld = 0.f;
};
