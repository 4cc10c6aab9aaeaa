#include "platform/gl/Renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/ParticleSystem.h"
#include "platform/Screen.h"
#include "platform/gl/CanvasBatch.h"
#include "platform/gl/EdgeSmoother.h"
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

// The intersection of two boxes; the first one when they do not meet.
Bounds Intersect(const Bounds& a, const Bounds& b) {
    const Vec3 lo = glm::max(a.min(), b.min());
    const Vec3 hi = glm::min(a.max(), b.max());
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return a;
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace

struct Renderer::Impl {
    GlProgram lit;
    GlProgram shadow;
    GlProgram quad;
    GlMeshCache meshCache;
    // The index ranges of the frame's opaque and blended groups, in their order.
    std::vector<GlMeshCache::Range> opaqueRanges;
    std::vector<GlMeshCache::Range> blendedRanges;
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

    struct LitUniforms {
        int viewProjection, lightViewProjection, normalOffset, toLight, toViewer, skyDirection, skyColor, groundColor,
            lightColor, shadowMap, shadowEnabled, shadowTexel, shadowStrength;
    } litU{};
    int shadowViewProjection = -1;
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
            if (!shadow.Build("shadow", dialect, Shaders::kShadowVertex, Shaders::kShadowFragment, error))
                Log::Warning("renderer: " + error + "; drawing without shadows");
            else if (!shadowMap.Create(kShadowMapSize))
                Log::Warning("renderer: no depth textures on this GL driver; drawing without shadows");
            shadowViewProjection = shadow.Uniform("uLightViewProjection");
        }
        return shadow.Valid() && shadowMap.Valid();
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

    void DrawQuads(const QuadBatch& batch, GlStream& stream, const Mat4& matrix) {
        if (batch.Empty()) return;
        stream.Upload(batch.vertices.data(), batch.vertices.size() * sizeof(TexVertex));
        quad.Use();
        glUniformMatrix4fv(quadMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
        glUniform1i(quadTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        for (const QuadBatch::Range& range : batch.ranges) {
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

bool Renderer::Init(GlDialect dialect, const std::string& fontPath, std::string& error) {
    Impl& r = *impl;
    r.dialect = dialect;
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
    if (!r.lit.Build("lit", dialect, Shaders::kLitVertex, Shaders::kLitFragment, error)) return false;
    if (!r.quad.Build("quad", dialect, Shaders::kQuadVertex, Shaders::kQuadFragment, error)) return false;

    const GlProgram& lit = r.lit;
    r.litU = {lit.Uniform("uViewProjection"), lit.Uniform("uLightViewProjection"), lit.Uniform("uNormalOffset"),
              lit.Uniform("uToLight"),        lit.Uniform("uToViewer"),            lit.Uniform("uSkyDirection"),
              lit.Uniform("uSkyColor"),       lit.Uniform("uGroundColor"),         lit.Uniform("uLightColor"),
              lit.Uniform("uShadowMap"),      lit.Uniform("uShadowEnabled"),       lit.Uniform("uShadowTexel"),
              lit.Uniform("uShadowStrength")};
    r.quadMatrix = r.quad.Uniform("uMatrix");
    r.quadTexture = r.quad.Uniform("uTexture");

    r.meshCache.Create();
    const std::initializer_list<GlStream::Attribute> quadLayout = {{0, 3, 0}, {1, 2, 3}, {2, 4, 5}};
    r.worldQuadStream.Create(sizeof(TexVertex), quadLayout, false);
    r.canvasStream.Create(sizeof(TexVertex), quadLayout, false);
    r.ready = true;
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
    r.ready = false;
}

void Renderer::Render(unsigned framebuffer, int width, int height) {
    Impl& r = *impl;
    r.stats = RenderStats{};
    if (!r.ready || width <= 0 || height <= 0) return;

    Camera* camera = DrawingCamera();
    const Color background = camera != nullptr ? camera->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1.f);
    // The 3D pass draws into the smoother's target when it smooths, and into `framebuffer` else.
    const bool smoothing = smoothEdges && r.smoother.Prepare(r.dialect, width, height);
    const unsigned worldFramebuffer = smoothing ? r.smoother.Framebuffer() : framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, worldFramebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera != nullptr) {
        const Mat4 view = camera->ViewMatrix();
        const Mat4 viewProjection = camera->ProjectionMatrix() * view;
        const Vec2 halfExtents{camera->orthographicSize * camera->aspect(), camera->orthographicSize};
        // Rows of the view's rotation are the camera's axes in world space.
        const Vec3 cameraRight = glm::normalize(Vec3(view[0][0], view[1][0], view[2][0]));
        const Vec3 cameraUp = glm::normalize(Vec3(view[0][1], view[1][1], view[2][1]));
        const Vec3 cameraForward = glm::normalize(Vec3(view[0][2], view[1][2], view[2][2]));

        r.scene.Collect();
        r.meshes.Build(r.scene.meshes, view, halfExtents);
        r.stats.opaqueRenderers = r.meshes.opaque.renderers;
        r.stats.blendedRenderers = r.meshes.blended.renderers;
        r.stats.spriteRenderers = static_cast<int>(r.scene.sprites.size());
        r.stats.particleSystems = static_cast<int>(r.scene.particles.size());

        // A mirrored view turns the winding of front faces around.
        const bool frontIsClockwise = glm::determinant(glm::mat3(viewProjection)) > 0.f;
        glFrontFace(frontIsClockwise ? GL_CW : GL_CCW);

        Mat4 lightViewProjection(1.f);
        const bool shadows = lighting.shadows && r.meshes.hasCasters && !r.meshes.opaque.Empty() && r.ShadowsReady();
        r.PrepareInstances(r.meshes.opaque, r.opaqueRanges, 0);
        r.PrepareInstances(r.meshes.blended, r.blendedRanges, 1);
        if (shadows && !r.meshes.opaque.Empty()) {
            // Only what the camera can see needs shadow texels: clip the casters' box to the view.
            const Bounds casterView = r.meshes.casters.Transformed(view);
            const Bounds visibleView = Bounds::FromMinMax(Vec3(-halfExtents, casterView.min().z),
                                                          Vec3(halfExtents, casterView.max().z));
            const Bounds visibleWorld = visibleView.Transformed(glm::inverse(view));
            lightViewProjection = r.shadowMap.Fit(Intersect(r.meshes.casters, visibleWorld), -lighting.toLight);
            r.shadowMap.Begin();
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 3.f);
            r.shadow.Use();
            glUniformMatrix4fv(r.shadowViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
            r.DrawGroups(r.meshes.opaque, r.opaqueRanges, 0, true);
            glDisable(GL_POLYGON_OFFSET_FILL);
            r.shadowMap.End(worldFramebuffer, width, height);
            r.stats.shadows = true;
        }

        const bool drawShadows = r.stats.shadows;
        if (!r.meshes.opaque.Empty() || !r.meshes.blended.Empty()) {
            const auto& u = r.litU;
            r.lit.Use();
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
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, drawShadows ? r.shadowMap.Texture() : 0);
            glActiveTexture(GL_TEXTURE0);

            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            if (!r.meshes.opaque.Empty()) {
                glDisable(GL_BLEND);
                glDisable(GL_CULL_FACE);
                glDepthMask(GL_TRUE);
                r.DrawGroups(r.meshes.opaque, r.opaqueRanges, 0, false);
            }
            if (!r.meshes.blended.Empty()) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // The far side of a see-through lid would show through its near side out of order.
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                glDepthMask(GL_FALSE);
                r.DrawGroups(r.meshes.blended, r.blendedRanges, 1, false);
                glDisable(GL_CULL_FACE);
            }
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE0);
        }

        r.worldQuads.Clear();
        AppendSpriteRenderers(r.worldQuads, r.scene.sprites, view);
        for (const ParticleSystem* system : r.scene.particles) AppendParticles(r.worldQuads, *system, cameraRight, cameraUp);
        if (!r.worldQuads.Empty()) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            r.DrawQuads(r.worldQuads, r.worldQuadStream, viewProjection);
        }
    }

    if (smoothing) {
        r.smoother.Apply(framebuffer, width, height);
        ++r.stats.drawCalls;
        r.stats.edgesSmoothed = true;
    }

    BuildCanvasBatch(r.canvas, &r.text);
    r.stats.canvasRanges = static_cast<int>(r.canvas.ranges.size());
    if (!r.canvas.Empty()) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Canvas space is screen pixels, whatever size the target has.
        const float w = static_cast<float>(Screen::Width());
        const float h = static_cast<float>(Screen::Height());
        const Mat4 screen = glm::ortho(0.f, w, 0.f, h, -100000.f, 100000.f);
        r.DrawQuads(r.canvas, r.canvasStream, screen);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    r.text.EndFrame();
    r.textures.EndFrame();
    r.meshCache.EndFrame();
}
