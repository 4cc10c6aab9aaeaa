#pragma once
// Renderer: draws one frame of the World with OpenGL: the main camera's view of every mesh
// renderer (lit by one soft directional light, ambient from above, with filtered shadows),
// opaque first and then blended materials from back to front; then sprite renderers and
// particles; then the canvases in screen pixels (images with their fills, fade groups, labels in
// the backend's FontFace). Meshes stay on the GPU and each frame sends only their instances, one
// instanced draw per mesh, so the number of draw calls depends on how many different pictures are
// shown, not on how many cakes there are. While edges are smoothed, the 3D view's picture (and the
// shadow map) is kept from frame to frame and a frame draws again only the cells where
// something changed (see FrameDamage.h). The canvases are drawn over it in full every frame,
// unless the target keeps its pixels from the frame before (targetKeepsPicture): then the kept
// 3D picture is copied and the canvases drawn again only where the 3D view or the canvases changed
// (see CanvasDamage.h), and ScreenChanges() says where that was, for the window to show only that.
//
// The backend owns the Renderer; the Renderer owns its programs, buffers, textures, shadow map and
// font cache. It reads the scene and never changes it. Every call needs the GL context it was
// initialised with to be current.
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/gl/FrameDamage.h"

enum class GlDialect;
class TextRaster;

struct RenderStats {
    int drawCalls = 0;
    int opaqueRenderers = 0;
    int blendedRenderers = 0;
    int spriteRenderers = 0;
    int particleSystems = 0;
    int canvasRanges = 0;
    // Triangles of the 3D pass's meshes (instances times their triangles), shadow pass apart.
    long triangles = 0;
    long shadowTriangles = 0;
    bool shadows = false;
    // The edge filter ran over the 3D view: one draw call more, whatever the scene holds.
    bool edgesSmoothed = false;
    // Pixels of the 3D view drawn again (all of them, unless the last frame's picture was kept
    // and only part of it changed), and shadow-map texels drawn again.
    long redrawnPixels = 0;
    long shadowTexels = 0;
    // The whole 3D view was drawn (a first frame, a new view or light, a refitted shadow map).
    bool wholeFrame = false;
    // Pixels of the target drawn again: all of them, unless it kept its picture (then 0 for a
    // frame in which nothing on screen changed).
    long changedPixels = 0;
    // With Renderer::timePhases: the wall time of each part of the frame in milliseconds, each
    // part finished on the GPU (glFinish) before the next one starts: gathering the scene and
    // working out what to draw again, the shadow map, the 3D pass, the edge filter, and the
    // canvases over the copied 3D picture.
    enum Phase { Gather, Shadow, World, Smooth, Canvas, kPhases };
    double phaseMs[kPhases] = {};
    // The processor time of the same parts, all threads of the process (a software GL's too).
    double phaseCpuMs[kPhases] = {};
};

// The light of the 3D pass. Directions are unit vectors in world space.
struct Lighting {
    // Towards the light: from the upper left, in front of the table.
    Vec3 toLight = glm::normalize(Vec3(-0.45f, 0.55f, -0.7f));
    // Where the sky light comes from: above and in front.
    Vec3 skyDirection = glm::normalize(Vec3(0.f, 0.6f, -0.8f));
    Vec3 lightColor{0.72f, 0.70f, 0.66f};
    Vec3 skyColor{0.47f, 0.47f, 0.50f};
    Vec3 groundColor{0.27f, 0.25f, 0.25f};
    // How much of the direct light a shadow takes away, 0..1: a subtle darkening, not a hole.
    float shadowStrength = 0.45f;
    bool shadows = true;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the programs and buffers and opens the font. False with `error` when a program does
    // not build; a missing font is only a warning (labels are then not drawn). With `checkLate`,
    // the programs are only started here (every one, the shadow pass's too) and checked at the
    // first Render: a GL that compiles beside its caller (a browser's GPU process) then compiles
    // while the caller builds its scene. A program that does not build is then a warning at the
    // first Render, which draws nothing from then on.
    bool Init(GlDialect dialect, const std::string& fontPath, std::string& error, bool checkLate = false);
    GlDialect Dialect() const;
    // Deletes every GL object the renderer holds and forgets it; Render then draws nothing until
    // RecreateGpuResources. With a lost context the GL calls do nothing and only the names go.
    void Release();

    // Makes the renderer's GL objects again, in the context now current: for a context that was
    // lost and restored (a browser drops a page's WebGL context when memory is short or the page
    // was long in the background) or made anew. Programs and buffers are made here; meshes,
    // sprites and label pictures, the shadow map and the edge filter's target come back at their
    // next use from what the scene and the label cache keep, so the next frame draws as before.
    // Releases first whatever is still held. False with `error` when a program does not build.
    bool RecreateGpuResources(std::string& error);

    // Draws into `framebuffer` (0: the window), `width` x `height` pixels.
    void Render(unsigned framebuffer, int width, int height);
    // Checks the programs Init started late and makes the shadow pass's program and map, drawing
    // nothing; false when a program does not build (said once, as at the first Render). For a GL
    // that compiles beside its caller: checked before anything is drawn, the checks wait for
    // nothing but the compiles, where at the first frame (and the shadow pass's at the first that
    // casts a shadow) they wait for all the drawing handed over before them.
    bool CheckPrograms();

    // Smooths the edges of the 3D pass with a filter (see EdgeSmoother.h) rather than leaving
    // that to multisampling: for targets without samples. Makes what it needs for that size and
    // says whether it can; Render then smooths while smoothEdges is set. The target drawn into
    // needs no depth buffer of its own then.
    bool PrepareEdgeSmoothing(int width, int height);
    // Frees what PrepareEdgeSmoothing made for the size (the next one makes it again).
    void ReleaseEdgeSmoothing();
    bool smoothEdges = false;
    // While edges are smoothed, the 3D picture is kept from frame to frame and only the pixels
    // where something changed are drawn again; this makes the next frame draw every pixel.
    void ForgetFrame();
    // The target of the next Render holds what the last Render drew into it (the same frame
    // buffer, untouched since): a window whose back buffer is kept, shown by copying it to the
    // screen rather than by swapping. Render then draws into it only where the picture changed.
    // Only with smoothed edges (the kept 3D picture is the smoother's); otherwise ignored.
    bool targetKeepsPicture = false;
    // The pixels the last Render drew again in its target (the whole target unless it kept its
    // picture; none when nothing changed), bottom left origin: what a window must show anew.
    const DamageMask& ScreenChanges() const;

    // Times each part of a frame into LastStats().phaseMs, waiting for the GPU after each one: for
    // measuring only (the waits cost the frame its overlap of CPU and GPU work).
    bool timePhases = false;

    int LastDrawCalls() const;
    const RenderStats& LastStats() const;

    Lighting lighting;

    // The label cache (tests look into it).
    TextRaster& Text();
    // How many times a mesh was sent to the GPU so far (tests see the mesh cache work by it).
    int MeshUploads() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
