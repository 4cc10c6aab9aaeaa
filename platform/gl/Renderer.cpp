#include "platform/gl/Renderer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/ParticleSystem.h"
#include "platform/Screen.h"
#include "platform/gl/CanvasBatch.h"
#include "platform/gl/CanvasDamage.h"
#include "platform/gl/EdgeSmoother.h"
#include "platform/gl/FrameDamage.h"
#include "platform/gl/FrameScene.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlStream.h"
#include "platform/gl/MeshBatch.h"
#include "platform/gl/QuadBatch.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/ShadowMap.h"
#include "platform/FontMeasure.h"
#include "platform/gl/TextRaster.h"
#include "platform/gl/TextureCache.h"
#include "platform/gl/WorldQuads.h"

namespace {

// The shadow map's side. Its soft edge is filtered with taps spaced as on a map of
// kShadowFilterSize: the linear comparisons between them keep edges as soft and contacts as tight
// as that finer map drew them, for a quarter of its texels.
constexpr int kShadowMapSize = 1024;
constexpr int kShadowFilterSize = 2048;

Camera* DrawingCamera() {
    if (Camera* main = Camera::Main()) return main;
    for (Camera* c : Camera::All())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// The light's box reaches to whole steps of this many world units on every axis: what comes to
// rest a little nearer the light than all before it (the cakes that show as the top layer's lids
// open, the next layer of trays landing, and with them the depth of the view the box is cut to)
// mostly stays inside the box the light was fitted to, so the kept picture is not drawn whole
// again for it.
constexpr float kLightBoxStep = 1.f;

Bounds InWholeSteps(const Bounds& box) {
    return Bounds::FromMinMax(glm::floor(box.min() / kLightBoxStep) * kLightBoxStep,
                              glm::ceil(box.max() / kLightBoxStep) * kLightBoxStep);
}

// The intersection of two boxes; the first one when they do not meet.
Bounds Intersect(const Bounds& a, const Bounds& b) {
    const Vec3 lo = glm::max(a.min(), b.min());
    const Vec3 hi = glm::min(a.max(), b.max());
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return a;
    return Bounds::FromMinMax(lo, hi);
}

// Whether box `inner` lies inside `outer` (a hair of float error allowed).
bool Inside(const Bounds& inner, const Bounds& outer) {
    const Vec3 slack(1e-3f);
    return glm::all(glm::greaterThanEqual(inner.min(), outer.min() - slack)) &&
           glm::all(glm::lessThanEqual(inner.max(), outer.max() + slack));
}

bool SameLighting(const Lighting& a, const Lighting& b) {
    return a.toLight == b.toLight && a.skyDirection == b.skyDirection && a.lightColor == b.lightColor &&
           a.skyColor == b.skyColor && a.groundColor == b.groundColor && a.shadowStrength == b.shadowStrength &&
           a.shadows == b.shadows;
}

// The pixels each quad of the batch (six vertices in world space; a last group of fewer is taken
// whole) covers, appended to `out`.
void QuadsOnScreen(const QuadBatch& batch, const Mat4& viewProjection, int width, int height, std::vector<PixelRect>& out) {
    for (std::size_t first = 0; first < batch.vertices.size(); first += 6) {
        const std::size_t end = std::min(batch.vertices.size(), first + 6);
        Vec3 lo = batch.vertices[first].position;
        Vec3 hi = lo;
        for (std::size_t i = first; i < end; ++i) {
            lo = glm::min(lo, batch.vertices[i].position);
            hi = glm::max(hi, batch.vertices[i].position);
        }
        const PixelRect rect = ProjectBox(Bounds::FromMinMax(lo, hi), viewProjection, width, height);
        if (!rect.Empty()) out.push_back(rect);
    }
}

// The shadow-map texels (or pixels) instance `i` of `batch` can cover through `clipFromWorld`:
// its mesh's own box carried through its matrix and the projection at once, which hugs a turned
// mesh closer than its world box does. Seen along the light, a cake's world box takes in its
// neighbours' texels; on the screen the two differ by next to nothing, and the world box is cheaper.
PixelRect InstanceRect(const MeshInstances& batch, std::size_t i, const Mat4& clipFromWorld, int width, int height) {
    return ProjectBox(batch.sources[i].mesh->bounds, clipFromWorld * ModelOf(batch.instances[i]), width, height);
}

bool SameQuads(const QuadBatch& a, const QuadBatch& b) {
    if (a.vertices.size() != b.vertices.size() || a.ranges.size() != b.ranges.size()) return false;
    for (std::size_t i = 0; i < a.ranges.size(); ++i)
        if (!a.ranges[i].texture.SameTexture(b.ranges[i].texture) || a.ranges[i].first != b.ranges[i].first ||
            a.ranges[i].count != b.ranges[i].count)
            return false;
    return a.vertices.empty() || std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(TexVertex)) == 0;
}

// The overlap of two boxes; false when they do not meet.
bool Overlap(const Bounds& a, const Bounds& b, Bounds& out) {
    const Vec3 lo = glm::max(a.min(), b.min());
    const Vec3 hi = glm::min(a.max(), b.max());
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
    out = Bounds::FromMinMax(lo, hi);
    return true;
}

// How far a shadow lookup reads around its point, in shadow-map texels: the filter's taps (1.5
// texels of this map each way), the linear comparison's texel and the offset along the normal.
constexpr float kShadowLookupTexels = 4.5f;

// How far around a changed pixel the edge filter's result can change (its taps reach 4 pixels
// along an edge and one across, plus the linear filtering's pixel).
constexpr int kSmoothReach = 7;

}  // namespace

struct Renderer::Impl {
    // Room for a busy frame's quads (a burst's particles over the table, the HUD's labels and
    // pictures) and the lists made of them, so that play does not grow them in a frame.
    static constexpr std::size_t kWorldQuads = 4096;
    static constexpr std::size_t kCanvasQuads = 512;
    static constexpr std::size_t kQuadRanges = 256;

    GlProgram lit;
    GlProgram shadow;
    GlProgram quad;
    GlMeshCache meshCache;
    // The index ranges of the frame's opaque and blended groups, in their order.
    std::vector<GlMeshCache::Range> opaqueRanges;
    std::vector<GlMeshCache::Range> blendedRanges;
    std::vector<GlMeshCache::Range> casterRanges;
    // The instances that reach the pixels (and shadow texels) drawn again in a kept frame.
    MeshInstances opaqueDrawn;
    MeshInstances blendedDrawn;
    MeshInstances castersDrawn;
    FrameDamage damage;
    // The cells of the kept 3D picture drawn again this frame (and, grown by the edge filter's
    // reach, smoothed again), and the pixels each opaque (0) and blended (1) instance covers.
    DamageMask redraw;
    DamageMask smoothed;
    // The boxes the cells drawn again are gathered into, each drawn on its own.
    RectSet parts;
    std::vector<PixelRect> onScreen[2];
    // The shadow-map texels each opaque (0) and blended (1) instance covers, worked out once a
    // frame for the receivers and for the casters of each box of the map drawn again.
    std::vector<PixelRect> onMap[2];
    // The boxes the shadow-map texels drawn again are gathered into.
    RectSet shadowParts;
    // What rests this frame, as a shadow's receiver: its box, the shadow texels it covers, and how
    // far along the light it reaches.
    struct Receiver {
        Bounds box;
        PixelRect onMap;
        float farthest;
    };
    std::vector<Receiver> receivers;
    // What the kept 3D picture, the smoothed one and the shadow map show.
    struct Kept {
        bool valid = false;
        int generation = -1;
        int width = 0;
        int height = 0;
        Mat4 viewProjection{1.f};
        Color background{0.f, 0.f, 0.f, 0.f};
        Lighting lighting;
        bool shadows = false;
        // The light's box and matrix while they are kept.
        bool haveFit = false;
        Bounds fit;
        Mat4 lightViewProjection{1.f};
        // The sprites and particles drawn, and where.
        QuadBatch worldQuads;
        std::vector<PixelRect> worldQuadPixels;

        Kept() {
            worldQuads.Reserve(kWorldQuads, kQuadRanges);
            worldQuadPixels.reserve(kWorldQuads);
        }
    } kept;
    // What the target that keeps its picture holds: the frame drawn into it last.
    struct Shown {
        bool valid = false;
        unsigned framebuffer = 0;
        int width = 0;
        int height = 0;
        int generation = -1;
    } shown;
    CanvasDamage canvasDamage;
    // The pixels each range of the canvas batch covers.
    std::vector<PixelRect> canvasRangePixels;
    // The pixels of the target drawn again this frame: the cells of the 3D view drawn again,
    // grown by the edge filter's reach, and those of the canvases' changes. As cells rather than a
    // few rectangles around them, so that changes far apart (a tray in flight, a label in the HUD)
    // do not bring in the pixels between them.
    DamageMask screen;
    GlStream worldQuadStream;
    GlStream canvasStream;
    ShadowMap shadowMap;
    EdgeSmoother smoother;
    GlDialect dialect{};
    TextureCache textures;
    TextRaster text;
    FrameScene scene;
    MeshBatch meshes;
    QuadBatch worldQuads;
    QuadBatch canvas;
    RenderStats stats;
    bool ready = false;
    // The programs started and not checked yet (Init's checkLate).
    bool checkLate = false;

    Impl() {
        worldQuads.Reserve(kWorldQuads, kQuadRanges);
        canvas.Reserve(kCanvasQuads, kQuadRanges);
        canvasRangePixels.reserve(kQuadRanges);
    }
    bool programsPending = false;

    struct LitUniforms {
        int viewProjection, lightViewProjection, normalOffset, toLight, toViewer, skyDirection, skyColor, groundColor,
            lightColor, shadowMap, shadowEnabled, shadowTexel, shadowStrength;
    } litU{};
    int shadowViewProjection = -1;
    int shadowFlatten = -1;
    bool shadowsTried = false;
    int quadMatrix = -1;
    int quadTexture = -1;

    // The shadow pass's program and map, made with the first frame that has something to cast a
    // shadow (a view of an empty table, such as a level's first frame, needs neither). False,
    // with one warning, where the driver cannot: the frame is then drawn without shadows.
    bool ShadowsReady() {
        if (!shadowsTried) {
            shadowsTried = true;
            std::string error;
            const bool built = shadow.Started() ? shadow.Finish(error)
                                                : shadow.Build("shadow", dialect, Shaders::kShadowVertex, Shaders::kShadowFragment, error);
            if (!built)
                Log::Warning("renderer: " + error + "; drawing without shadows");
            else if (!shadowMap.Create(kShadowMapSize))
                Log::Warning("renderer: no depth textures on this GL driver; drawing without shadows");
            shadowViewProjection = shadow.Uniform("uLightViewProjection");
            shadowFlatten = shadow.Uniform("uFlattenNear");
        }
        return shadow.Valid() && shadowMap.Valid();
    }

    // Checks the programs RecreateGpuResources started and finds their uniforms.
    bool FinishPrograms(std::string& error);
    // Whether the renderer can draw, the programs started late checked first: one that does not
    // build is said once, and nothing is drawn from then on.
    bool ProgramsChecked() {
        if (ready && programsPending) {
            std::string error;
            if (!FinishPrograms(error)) {
                Log::Warning("renderer: " + error + "; nothing is drawn");
                ready = false;
            }
        }
        return ready;
    }

    // Sends the groups' meshes that the GPU does not hold yet and the frame's instances.
    void PrepareInstances(const MeshInstances& batch, std::vector<GlMeshCache::Range>& ranges, int stream) {
        ranges.clear();
        for (const MeshGroup& g : batch.groups) ranges.push_back(meshCache.Get(*g.mesh));
        if (!batch.Empty()) meshCache.UploadInstances(stream, batch.instances);
    }

    // One instanced draw per group (only the shadow casters' when `castersOnly`).
    void DrawGroups(const MeshInstances& batch, const std::vector<GlMeshCache::Range>& ranges, int stream,
                    bool castersOnly) {
        for (std::size_t i = 0; i < batch.groups.size(); ++i) {
            const MeshGroup& g = batch.groups[i];
            if ((castersOnly && !g.castsShadows) || ranges[i].indexCount == 0) continue;
            meshCache.BindInstances(stream, g.first);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(ranges[i].indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(ranges[i].firstIndex * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(g.count));
            ++stats.drawCalls;
            (castersOnly ? stats.shadowTriangles : stats.triangles) += static_cast<long>(ranges[i].indexCount / 3 * g.count);
        }
    }

    // The batch's triangles; when `only` is given, clipped to each of its rectangles in turn, with
    // the ranges whose pixels (`rangePixels`, one per range) meet it, `beforeEach(rect)` first.
    template <class BeforeEach>
    void DrawQuads(const QuadBatch& batch, GlStream& stream, const Mat4& matrix, const std::vector<PixelRect>* only,
                   const std::vector<PixelRect>* rangePixels, BeforeEach&& beforeEach) {
        if (batch.Empty()) return;
        stream.Upload(batch.vertices.data(), batch.vertices.size() * sizeof(TexVertex));
        quad.Use();
        glUniformMatrix4fv(quadMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
        glUniform1i(quadTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        if (only != nullptr) {
            glEnable(GL_SCISSOR_TEST);
            for (const PixelRect& rect : *only) {
                glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
                beforeEach(rect);
                DrawRanges(batch, &rect, rangePixels);
            }
            glDisable(GL_SCISSOR_TEST);
        } else {
            DrawRanges(batch);
        }
    }
    void DrawQuads(const QuadBatch& batch, GlStream& stream, const Mat4& matrix) {
        DrawQuads(batch, stream, matrix, nullptr, nullptr, [](const PixelRect&) {});
    }

    void DrawRanges(const QuadBatch& batch, const PixelRect* within = nullptr,
                    const std::vector<PixelRect>* rangePixels = nullptr) {
        for (std::size_t i = 0; i < batch.ranges.size(); ++i) {
            const QuadBatch::Range& range = batch.ranges[i];
            if (within != nullptr && rangePixels != nullptr && i < rangePixels->size() && !(*rangePixels)[i].Meets(*within))
                continue;
            glBindTexture(GL_TEXTURE_2D, textures.Get(range.texture));
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(range.first), static_cast<GLsizei>(range.count));
            ++stats.drawCalls;
        }
    }
};

Renderer::Renderer() : impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() { Release(); }

TextRaster& Renderer::Text() { return impl->text; }
int Renderer::MeshUploads() const { return impl->meshCache.Uploads(); }
int Renderer::LastDrawCalls() const { return impl->stats.drawCalls; }
const RenderStats& Renderer::LastStats() const { return impl->stats; }

GlDialect Renderer::Dialect() const { return impl->dialect; }

bool Renderer::Init(GlDialect dialect, const std::string& fontPath, std::string& error, bool checkLate) {
    Impl& r = *impl;
    r.dialect = dialect;
    r.checkLate = checkLate;
    if (!RecreateGpuResources(error)) return false;

    std::string fontError;
    // Lines are laid out with the metrics of the very file the labels are drawn in.
    FontMeasure::UseFontFile(fontPath);
    if (!r.text.Open(fontPath, fontError)) Log::Warning("renderer: " + fontError + "; labels are not drawn");
    return true;
}

bool Renderer::RecreateGpuResources(std::string& error) {
    Release();
    Impl& r = *impl;
    const GlDialect dialect = r.dialect;
    r.lit.Start("lit", dialect, Shaders::kLitVertex, Shaders::kLitFragment);
    r.quad.Start("quad", dialect, Shaders::kQuadVertex, Shaders::kQuadFragment);
    r.programsPending = true;
    if (r.checkLate) {
        // The shadow pass's too: the level's first frame needs it. Handed to GL at once rather than
        // with the first frame's commands.
        r.shadow.Start("shadow", dialect, Shaders::kShadowVertex, Shaders::kShadowFragment);
        glFlush();
    } else if (!r.FinishPrograms(error)) {
        return false;
    }

    r.meshCache.Create();
    const std::initializer_list<GlStream::Attribute> quadLayout = {{0, 3, 0}, {1, 2, 3}, {2, 4, 5}};
    r.worldQuadStream.Create(sizeof(TexVertex), quadLayout, false);
    r.canvasStream.Create(sizeof(TexVertex), quadLayout, false);
    r.ready = true;
    return true;
}

bool Renderer::Impl::FinishPrograms(std::string& error) {
    programsPending = false;
    if (!lit.Finish(error) || !quad.Finish(error)) return false;
    litU = {lit.Uniform("uViewProjection"), lit.Uniform("uLightViewProjection"), lit.Uniform("uNormalOffset"),
            lit.Uniform("uToLight"),        lit.Uniform("uToViewer"),            lit.Uniform("uSkyDirection"),
            lit.Uniform("uSkyColor"),       lit.Uniform("uGroundColor"),         lit.Uniform("uLightColor"),
            lit.Uniform("uShadowMap"),      lit.Uniform("uShadowEnabled"),       lit.Uniform("uShadowTexel"),
            lit.Uniform("uShadowStrength")};
    quadMatrix = quad.Uniform("uMatrix");
    quadTexture = quad.Uniform("uTexture");
    return true;
}

bool Renderer::PrepareEdgeSmoothing(int width, int height) {
    Impl& r = *impl;
    return r.ready && r.smoother.Prepare(r.dialect, width, height);
}

void Renderer::ReleaseEdgeSmoothing() { impl->smoother.ReleaseTarget(); }

void Renderer::Release() {
    if (!impl) return;
    Impl& r = *impl;
    r.lit.Release();
    r.shadow.Release();
    r.quad.Release();
    r.meshCache.Release();
    r.worldQuadStream.Release();
    r.canvasStream.Release();
    r.shadowMap.Release();
    r.shadowsTried = false;
    r.smoother.Release();
    r.textures.Release();
    // The kept pictures went with their targets.
    r.kept = Impl::Kept{};
    r.damage.Forget();
    r.shown = Impl::Shown{};
    r.canvasDamage.Forget();
    r.ready = false;
}

void Renderer::ForgetFrame() {
    impl->kept.valid = false;
    impl->damage.Forget();
    impl->shown.valid = false;
    impl->canvasDamage.Forget();
}

const DamageMask& Renderer::ScreenChanges() const { return impl->screen; }

bool Renderer::CheckPrograms() {
    Impl& r = *impl;
    if (!r.ProgramsChecked()) return false;
    if (lighting.shadows) r.ShadowsReady();
    return true;
}

void Renderer::Render(unsigned framebuffer, int width, int height) {
    Impl& r = *impl;
    r.stats = RenderStats{};
    r.screen.Reset(0, 0);
    if (!r.ProgramsChecked() || width <= 0 || height <= 0) return;
    auto phaseStart = std::chrono::steady_clock::now();
    std::clock_t phaseCpuStart = timePhases ? std::clock() : 0;
    const auto endPhase = [&](RenderStats::Phase phase) {
        if (!timePhases) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        const std::clock_t cpu = std::clock();
        r.stats.phaseMs[phase] += std::chrono::duration<double, std::milli>(now - phaseStart).count();
        r.stats.phaseCpuMs[phase] += 1000.0 * static_cast<double>(cpu - phaseCpuStart) / CLOCKS_PER_SEC;
        phaseStart = now;
        phaseCpuStart = cpu;
    };

    Camera* camera = DrawingCamera();
    const Color background = camera != nullptr ? camera->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1.f);
    // The 3D pass draws into the smoother's target when it smooths, and into `framebuffer` else.
    // That target and the smoothed picture are kept from frame to frame: a frame draws again only
    // the pixels where something changed (see FrameDamage.h) and copies the rest as it was.
    const bool smoothing = smoothEdges && r.smoother.Prepare(r.dialect, width, height);
    const unsigned worldFramebuffer = smoothing ? r.smoother.Framebuffer() : framebuffer;
    const bool keeping = smoothing && camera != nullptr;
    Impl::Kept& kept = r.kept;
    if (!keeping) {
        kept.valid = false;
        r.damage.Forget();
    }
    const PixelRect whole = PixelRect::Whole(width, height);
    r.redraw.Reset(width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1.f);
    if (!keeping) {
        glBindFramebuffer(GL_FRAMEBUFFER, worldFramebuffer);
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    if (camera != nullptr) {
        const Mat4 view = camera->ViewMatrix();
        const Mat4 viewProjection = camera->ProjectionMatrix() * view;
        const Vec2 halfExtents{camera->orthographicSize * camera->aspect(), camera->orthographicSize};
        // Rows of the view's rotation are the camera's axes in world space.
        const Vec3 cameraRight = glm::normalize(Vec3(view[0][0], view[1][0], view[2][0]));
        const Vec3 cameraUp = glm::normalize(Vec3(view[0][1], view[1][1], view[2][1]));
        const Vec3 cameraForward = glm::normalize(Vec3(view[0][2], view[1][2], view[2][2]));

        r.scene.Collect();
        r.meshes.Build(r.scene, view, halfExtents);
        r.stats.opaqueRenderers = r.meshes.opaque.renderers;
        r.stats.blendedRenderers = r.meshes.blended.renderers;
        r.stats.spriteRenderers = static_cast<int>(r.scene.sprites.size());
        r.stats.particleSystems = static_cast<int>(r.scene.particles.size());
        if (keeping) r.damage.Compare(r.meshes.opaque, r.meshes.blended);

        // A mirrored view turns the winding of front faces around.
        const bool frontIsClockwise = glm::determinant(glm::mat3(viewProjection)) > 0.f;
        glFrontFace(frontIsClockwise ? GL_CW : GL_CCW);

        const bool shadows = lighting.shadows && r.meshes.hasCasters && !r.meshes.opaque.Empty() && r.ShadowsReady();
        bool whole3d = !keeping || !kept.valid || kept.generation != r.smoother.Generation() || kept.width != width ||
                       kept.height != height || kept.viewProjection != viewProjection || !(kept.background == background) ||
                       !SameLighting(kept.lighting, lighting) || kept.shadows != shadows;
        Mat4 lightViewProjection(1.f);
        if (shadows) {
            // Only what the camera can see needs shadow texels: clip the box of what lies near the
            // view to it. A kept picture keeps the light's box while what rests in it stays inside
            // (what moves is left out of the box: a tray in flight must not refit the light, which
            // would change every shadow on the screen); a caster nearer the light than the box is
            // drawn flat onto its near side, so it still casts.
            Bounds around = r.meshes.casters;
            if (keeping) {
                // By min and max as MeshBatch gathers its box, so the same renderers give the
                // same box (and light) as a frame drawn whole.
                bool any = false;
                Vec3 lo{0.f};
                Vec3 hi{0.f};
                for (std::size_t i = 0; i < r.meshes.opaque.instances.size(); ++i) {
                    const InstanceSource& source = r.meshes.opaque.sources[i];
                    if (!source.nearView || !r.damage.Unchanged(0, i)) continue;
                    lo = any ? glm::min(lo, source.box.min()) : source.box.min();
                    hi = any ? glm::max(hi, source.box.max()) : source.box.max();
                    any = true;
                }
                if (any) around = Bounds::FromMinMax(lo, hi);
            }
            const Bounds casterView = around.Transformed(view);
            const Bounds visibleView = Bounds::FromMinMax(Vec3(-halfExtents, casterView.min().z),
                                                          Vec3(halfExtents, casterView.max().z));
            const Bounds visibleWorld = visibleView.Transformed(glm::inverse(view));
            const Bounds wanted = InWholeSteps(Intersect(around, visibleWorld));
            if (whole3d || !kept.haveFit || !Inside(wanted, kept.fit)) {
                kept.fit = wanted;
                kept.lightViewProjection = r.shadowMap.Fit(wanted, -lighting.toLight);
                kept.haveFit = true;
                whole3d = true;
            }
            lightViewProjection = kept.lightViewProjection;
        } else {
            kept.haveFit = false;
        }

        // What to draw again: everything, or the pixels and shadow texels of what changed.
        const int mapSize = r.shadowMap.Size();
        PixelRect shadowRedraw = PixelRect::Whole(mapSize, mapSize);
        DamageMask& redraw = r.redraw;
        if (whole3d) {
            redraw.Add(whole);
        } else {
            shadowRedraw = {};
            r.shadowParts.Clear();
            // A changed caster's shadow changes only on what rests where the light sees both (what
            // moves is drawn again anyway): on each such receiver, where the caster's sweep along
            // the light passes through the receiver's box.
            const Vec3 travel = -lighting.toLight;
            const Vec3 travelAbs = glm::abs(travel);
            r.receivers.clear();
            for (int stream = 0; stream < 2; ++stream) {
                const MeshInstances& batch = stream == 0 ? r.meshes.opaque : r.meshes.blended;
                std::vector<PixelRect>& onMap = r.onMap[stream];
                onMap.clear();
                if (!shadows) continue;
                for (std::size_t i = 0; i < batch.instances.size(); ++i) {
                    const Bounds& box = batch.sources[i].box;
                    onMap.push_back(InstanceRect(batch, i, lightViewProjection, mapSize, mapSize));
                    if (!r.damage.Unchanged(stream, i) || onMap.back().Empty()) continue;
                    r.receivers.push_back({box, onMap.back(), glm::dot(travel, box.center) + glm::dot(travelAbs, box.extents)});
                }
            }
            const int padTexels = 2 + static_cast<int>(std::ceil(kShadowLookupTexels));
            const float pad = r.shadowMap.TexelWorldSize() * kShadowLookupTexels;
            for (const FrameDamage::Changed& c : r.damage.changed()) {
                redraw.Add(ProjectBox(c.box, viewProjection, width, height));
                if (!shadows || !c.casts) continue;
                const PixelRect onMap = ProjectBox(c.box, lightViewProjection, mapSize, mapSize);
                if (onMap.Empty()) continue;
                shadowRedraw.Add(onMap.Grown(2).Clipped(mapSize, mapSize));
                r.shadowParts.Add(onMap.Grown(2).Clipped(mapSize, mapSize));
                const PixelRect looked = onMap.Grown(padTexels);
                const float nearest = glm::dot(travel, c.box.center) - glm::dot(travelAbs, c.box.extents);
                for (const Impl::Receiver& receiver : r.receivers) {
                    if (receiver.farthest < nearest || !receiver.onMap.Meets(looked)) continue;
                    Bounds reach[kReachPieces];
                    const Bounds& box = receiver.box;
                    const int pieces = ShadowReach(c.box, travel, box.min().z - pad, box.max().z + pad, pad, box, reach);
                    for (int p = 0; p < pieces; ++p) {
                        Bounds within;
                        if (Overlap(reach[p], Bounds{box.center, box.extents + Vec3(pad)}, within))
                            redraw.Add(ProjectBox(within, viewProjection, width, height));
                    }
                }
            }
        }

        r.worldQuads.Clear();
        AppendSpriteRenderers(r.worldQuads, r.scene.sprites, view);
        for (const ParticleSystem* system : r.scene.particles) AppendParticles(r.worldQuads, *system, cameraRight, cameraUp);
        if (keeping) {
            // Sprites and particles are drawn again wherever they were or are, unless they are
            // exactly as in the frame before.
            const bool same = SameQuads(r.worldQuads, kept.worldQuads);
            if (!whole3d && !same) {
                for (const PixelRect& rect : kept.worldQuadPixels) redraw.Add(rect);
            }
            if (!same) {
                kept.worldQuadPixels.clear();
                QuadsOnScreen(r.worldQuads, viewProjection, width, height, kept.worldQuadPixels);
                if (!whole3d)
                    for (const PixelRect& rect : kept.worldQuadPixels) redraw.Add(rect);
                kept.worldQuads.vertices.assign(r.worldQuads.vertices.begin(), r.worldQuads.vertices.end());
                kept.worldQuads.ranges.assign(r.worldQuads.ranges.begin(), r.worldQuads.ranges.end());
            }
        }
        redraw.Finish();
        r.stats.redrawnPixels = redraw.Area();
        r.stats.wholeFrame = whole3d;

        endPhase(RenderStats::Gather);
        if (shadows && !shadowRedraw.Empty()) {
            // The texels of what changed are gathered into a few boxes (far-apart changes get
            // boxes of their own); each box is cleared and drawn again whole, with the casters
            // that reach it.
            const int boxes = whole3d ? 1 : r.shadowParts.Count();
            r.shadowMap.Begin();
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 3.f);
            for (int b = 0; b < boxes; ++b) {
                const MeshInstances* casters = &r.meshes.opaque;
                if (!whole3d) {
                    const PixelRect box = r.shadowParts[b];
                    r.castersDrawn.CopyFrom(r.meshes.opaque, true, [&](std::uint32_t i) { return r.onMap[0][i].Meets(box); });
                    casters = &r.castersDrawn;
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
                }
                glClear(GL_DEPTH_BUFFER_BIT);
                r.PrepareInstances(*casters, r.casterRanges, 2);
                r.shadow.Use();
                glUniformMatrix4fv(r.shadowViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
                glUniform1f(r.shadowFlatten, keeping ? 1.f : 0.f);
                r.DrawGroups(*casters, r.casterRanges, 2, true);
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
            glDisable(GL_SCISSOR_TEST);
            r.shadowMap.End(worldFramebuffer, width, height);
            r.stats.shadowTexels = whole3d ? shadowRedraw.Area() : r.shadowParts.Area();
        }
        endPhase(RenderStats::Shadow);
        if (shadows) r.stats.shadows = true;
        const bool drawShadows = r.stats.shadows;

        // What is drawn again: cleared, then the instances that reach it, drawn once (a whole
        // frame clears and draws all, the ones off screen left out). The cells drawn again are
        // gathered into a few boxes that hug them (far-apart changes, such as a tray in flight
        // and the dock, get boxes of their own), and each box is drawn in turn, clipped to it,
        // with the instances that reach its cells: so the pixels between far-apart changes are
        // not even tested. Within a box, around its cells, the depth is set nearer than anything,
        // so what reaches past them leaves the kept pixels as they are (the depth there is never
        // read again: a later frame clears what it draws); that also keeps a later box from
        // drawing over the cells of one drawn before it.
        {
            const bool parted = keeping && !redraw.Empty();
            r.parts.Clear();
            if (parted) {
                // Where each instance lies on screen.
                for (int stream = 0; stream < 2; ++stream) {
                    const MeshInstances& batch = stream == 0 ? r.meshes.opaque : r.meshes.blended;
                    std::vector<PixelRect>& onScreen = r.onScreen[stream];
                    onScreen.clear();
                    for (const InstanceSource& source : batch.sources)
                        onScreen.push_back(ProjectBox(source.box, viewProjection, width, height));
                }
                for (const PixelRect& rect : redraw.Rects()) r.parts.Add(rect);
                glBindFramebuffer(GL_FRAMEBUFFER, worldFramebuffer);
                glViewport(0, 0, width, height);
            }
            // A kept picture with nothing to draw again draws nothing; one not kept is drawn whole.
            const int partCount = parted ? r.parts.Count() : keeping ? 0 : 1;
            bool programSet = false;
            for (int part = 0; part < partCount; ++part) {
                const MeshInstances* opaque = &r.meshes.opaque;
                const MeshInstances* blended = &r.meshes.blended;
                if (parted) {
                    const PixelRect box = r.parts[part];
                    const auto reaches = [&](const PixelRect& onScreen) {
                        const PixelRect within{std::max(onScreen.x0, box.x0), std::max(onScreen.y0, box.y0),
                                               std::min(onScreen.x1, box.x1), std::min(onScreen.y1, box.y1)};
                        return redraw.Meets(within);
                    };
                    r.opaqueDrawn.CopyFrom(r.meshes.opaque, false, [&](std::uint32_t i) { return reaches(r.onScreen[0][i]); });
                    r.blendedDrawn.CopyFrom(r.meshes.blended, false, [&](std::uint32_t i) { return reaches(r.onScreen[1][i]); });
                    opaque = &r.opaqueDrawn;
                    blended = &r.blendedDrawn;
                    glEnable(GL_SCISSOR_TEST);
                    glDepthMask(GL_TRUE);
                    if (!whole3d) {
                        glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
                        glClearDepthf(0.f);
                        glClear(GL_DEPTH_BUFFER_BIT);
                        glClearDepthf(1.f);
                    }
                    // The cells of this box (each lies in the box it was gathered into; one that
                    // lies in two is cleared and drawn twice, the same both times).
                    for (const PixelRect& rect : redraw.Rects()) {
                        if (rect.x0 < box.x0 || rect.y0 < box.y0 || rect.x1 > box.x1 || rect.y1 > box.y1) continue;
                        glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
                        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    }
                    glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
                }
                r.PrepareInstances(*opaque, r.opaqueRanges, 0);
                r.PrepareInstances(*blended, r.blendedRanges, 1);
                if (!opaque->Empty() || !blended->Empty()) {
                    const auto& u = r.litU;
                    r.lit.Use();
                    if (!programSet) {
                        programSet = true;
                        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
                        glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
                        const float filterTexel = static_cast<float>(r.shadowMap.Size()) / static_cast<float>(kShadowFilterSize);
                        glUniform1f(u.normalOffset, drawShadows ? r.shadowMap.TexelWorldSize() * filterTexel * 1.5f : 0.f);
                        glUniform3fv(u.toLight, 1, glm::value_ptr(lighting.toLight));
                        const Vec3 toViewer = -cameraForward;
                        glUniform3fv(u.toViewer, 1, glm::value_ptr(toViewer));
                        glUniform3fv(u.skyDirection, 1, glm::value_ptr(lighting.skyDirection));
                        glUniform3fv(u.skyColor, 1, glm::value_ptr(lighting.skyColor));
                        glUniform3fv(u.groundColor, 1, glm::value_ptr(lighting.groundColor));
                        glUniform3fv(u.lightColor, 1, glm::value_ptr(lighting.lightColor));
                        glUniform1i(u.shadowMap, 1);
                        glUniform1f(u.shadowEnabled, drawShadows ? 1.f : 0.f);
                        const float texel = 1.f / static_cast<float>(kShadowFilterSize);
                        glUniform2f(u.shadowTexel, texel, texel);
                        glUniform1f(u.shadowStrength, std::clamp(lighting.shadowStrength, 0.f, 1.f));
                    }
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, drawShadows ? r.shadowMap.Texture() : 0);
                    glActiveTexture(GL_TEXTURE0);

                    glEnable(GL_DEPTH_TEST);
                    glDepthFunc(GL_LESS);
                    if (!opaque->Empty()) {
                        glDisable(GL_BLEND);
                        glDisable(GL_CULL_FACE);
                        glDepthMask(GL_TRUE);
                        r.DrawGroups(*opaque, r.opaqueRanges, 0, false);
                    }
                    if (!blended->Empty()) {
                        glEnable(GL_BLEND);
                        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                        // The far side of a see-through lid would show through its near side out of order.
                        glEnable(GL_CULL_FACE);
                        glCullFace(GL_BACK);
                        glDepthMask(GL_FALSE);
                        r.DrawGroups(*blended, r.blendedRanges, 1, false);
                        glDisable(GL_CULL_FACE);
                    }
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, 0);
                    glActiveTexture(GL_TEXTURE0);
                }

                if (!r.worldQuads.Empty()) {
                    glEnable(GL_DEPTH_TEST);
                    glDepthMask(GL_FALSE);
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    r.DrawQuads(r.worldQuads, r.worldQuadStream, viewProjection);
                }
            }
        }
        glDisable(GL_SCISSOR_TEST);
        if (keeping) {
            kept.valid = true;
            kept.generation = r.smoother.Generation();
            kept.width = width;
            kept.height = height;
            kept.viewProjection = viewProjection;
            kept.background = background;
            kept.lighting = lighting;
            kept.shadows = shadows;
        }
    }

    endPhase(RenderStats::World);
    // The canvases, in screen pixels whatever size the target has.
    BuildCanvasBatch(r.canvas, &r.text);
    r.stats.canvasRanges = static_cast<int>(r.canvas.ranges.size());
    const Mat4 canvasMatrix = glm::ortho(0.f, static_cast<float>(Screen::Width()), 0.f, static_cast<float>(Screen::Height()),
                                         -100000.f, 100000.f);

    // A target that still holds the last frame is drawn again only where the smoothed 3D picture
    // or the canvases changed; any other is drawn whole.
    const bool keepsTarget = targetKeepsPicture && keeping;
    const bool onShown = keepsTarget && r.shown.valid && r.shown.framebuffer == framebuffer && r.shown.width == width &&
                         r.shown.height == height && r.shown.generation == r.smoother.Generation();
    DamageMask& screen = r.screen;
    screen.Reset(width, height);
    if (keepsTarget)
        r.canvasDamage.Compare(r.canvas, canvasMatrix, width, height, screen);
    else
        r.canvasDamage.Forget();
    if (onShown) {
        for (const PixelRect& rect : r.redraw.Rects()) screen.Add(rect.Grown(kSmoothReach));
    } else {
        screen.Add(whole);
    }
    screen.Finish();
    r.stats.changedPixels = screen.Area();

    if (smoothing) {
        // The filter reads a few pixels around each one: what changed reaches that far. (A cell's
        // side is more than that reach: the cells around those drawn again.)
        static_assert(DamageMask::kCell >= kSmoothReach, "the edge filter reaches past the next cell");
        if (keeping) r.redraw.GrowInto(r.smoothed);
        const std::size_t smooths = keeping ? r.smoothed.Rects().size() : 1;
        for (std::size_t k = 0; k < smooths; ++k) {
            const PixelRect smooth = keeping ? r.smoothed.Rects()[k] : whole;
            if (smooth.Empty()) continue;
            r.smoother.Smooth(smooth.x0, smooth.y0, smooth.x1 - smooth.x0, smooth.y1 - smooth.y0);
            ++r.stats.drawCalls;
        }
        // A target that holds the last frame gets each changed rectangle copied just before the
        // canvases are drawn over it (below): rectangles may overlap, and a canvas drawn twice
        // over one copy would be blended twice.
        if (!onShown) r.smoother.CopyTo(framebuffer, width, height);
        r.stats.edgesSmoothed = true;
    }
    endPhase(RenderStats::Smooth);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);

    if (onShown && r.canvas.Empty()) {
        for (const PixelRect& rect : screen.Rects()) r.smoother.CopyTo(framebuffer, rect);
    } else if (onShown) {
        r.canvasRangePixels.clear();
        for (const QuadBatch::Range& range : r.canvas.ranges) {
            const std::size_t end = std::min<std::size_t>(r.canvas.vertices.size(), std::size_t{range.first} + range.count);
            Vec3 lo{0.f};
            Vec3 hi{0.f};
            for (std::size_t i = range.first; i < end; ++i) {
                const Vec3& p = r.canvas.vertices[i].position;
                lo = i == range.first ? p : glm::min(lo, p);
                hi = i == range.first ? p : glm::max(hi, p);
            }
            r.canvasRangePixels.push_back(end > range.first ? ProjectBox(Bounds::FromMinMax(lo, hi), canvasMatrix, width, height)
                                                            : PixelRect{});
        }
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        r.DrawQuads(r.canvas, r.canvasStream, canvasMatrix, &screen.Rects(), &r.canvasRangePixels,
                    [&](const PixelRect& rect) { r.smoother.CopyTo(framebuffer, rect); });
        // Pictures that no changed rectangle needed stay in the cache all the same.
        for (const QuadBatch::Range& range : r.canvas.ranges) r.textures.Get(range.texture);
    } else if (!r.canvas.Empty()) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        r.DrawQuads(r.canvas, r.canvasStream, canvasMatrix);
    }
    if (keepsTarget)
        r.shown = {true, framebuffer, width, height, r.smoother.Generation()};
    else
        r.shown.valid = false;

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    r.text.EndFrame();
    r.textures.EndFrame();
    r.meshCache.EndFrame();
    endPhase(RenderStats::Canvas);
}
