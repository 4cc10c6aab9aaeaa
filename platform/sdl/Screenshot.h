#pragma once
// Screenshots: a frame drawn into an off-screen frame buffer (multisampled where the driver can,
// then resolved), read back as pixels, and written as a PNG. Works on SDL's offscreen video
// driver, where there is no window to look at. OffscreenTarget owns its GL objects; use it with a
// current context.
#include <memory>
#include <string>

#include "platform/sdl/Pixels.h"

class GlProgram;

class OffscreenTarget {
public:
    OffscreenTarget();
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // A width x height target with `samples` samples per pixel (0 or 1: none; more is reduced to
    // what the driver has) and, unless `withDepth` is false, a depth buffer. False with `error`
    // when not even a plain target can be made.
    bool Create(int width, int height, int samples, std::string& error, bool withDepth = true);
    bool HasDepth() const { return hasDepth; }
    void Release();

    // The frame buffer to draw into.
    unsigned Framebuffer() const;
    int Width() const { return width; }
    int Height() const { return height; }

    // Resolves the samples and reads the frame; rows from the top, alpha forced opaque.
    SdlPixels Read();

private:
    void ReleaseBuffers();
    bool MakeResolver();
    void Resolve();

    // Where the samples are averaged into and the pixels read from. It has a depth buffer only
    // when it is also the one drawn into (when there is no multisampling).
    unsigned resolveFbo = 0;
    unsigned resolveColor = 0;
    unsigned resolveDepth = 0;
    unsigned msFbo = 0;
    // On desktop GL a multisampled texture, which the resolver program averages; elsewhere a
    // renderbuffer, which glBlitFramebuffer resolves.
    unsigned msColor = 0;
    bool msColorIsTexture = false;
    unsigned msDepth = 0;
    int samples = 0;
    bool hasDepth = false;
    // Made with the first multisampled target and kept for the ones after it.
    std::unique_ptr<GlProgram> resolver;
    unsigned resolverVertices = 0;
    int resolverFrame = -1;
    int resolverSamples = -1;
    int width = 0;
    int height = 0;
};

// Writes the pixels as an 8-bit RGBA PNG; false with `error` naming the path.
bool WritePng(const std::string& path, const SdlPixels& pixels, std::string& error);
