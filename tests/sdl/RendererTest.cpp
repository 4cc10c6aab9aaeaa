#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "platform/SpriteShapes.h"
#include "platform/Text.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/Shaders.h"
#include "sdl/SdlFixture.h"

namespace {

class RendererTest : public SdlTest {
protected:
    // How many bytes of two pictures differ: every one when they are not of one size.
    static std::size_t BytesDiffering(const SdlPixels& a, const SdlPixels& b) {
        if (a.rgba.size() != b.rgba.size()) return std::max(a.rgba.size(), b.rgba.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) differing += a.rgba[i] != b.rgba[i] ? 1u : 0u;
        return differing;
    }

    // The game's view of its table: a little above it, tilted down by 8 degrees.
    static Camera* MakeTiltedCamera() {
        Camera* camera = MakeCamera({0.93f, 0.86f, 0.78f, 1.f});
        camera->transform().localPosition = {0.f, 1.5f, -10.f};
        camera->transform().SetLocalEulerAngles({8.f, 0.f, 0.f});
        return camera;
    }
    // A table much larger than the view, as the game's, so the light's box is the view's; it
    // casts no shadow.
    static MeshRenderer* MakeWideTable() {
        MeshRenderer* table = MakeBox({0.f, 0.f, 0.5f}, {60.f, 60.f, 0.4f}, {0.62f, 0.44f, 0.3f, 1.f});
        table->castShadows = false;
        return table;
    }

    // A tray as the game stacks them: a plate turned to face the camera, three cake wedges on it.
    static GameObject* MakeTray(Vec3 position, Color cake) {
        GameObject* tray = GameObject::Create("Tray");
        tray->transform().localPosition = position;
        GameObject* plate = GameObject::Create("Plate", &tray->transform());
        plate->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
        auto* plateRenderer = plate->AddComponent<MeshRenderer>();
        plateRenderer->mesh = MeshShapes::RoundedPlate(0.95f, 0.12f, 0.12f, 0.06f);
        plateRenderer->material = std::make_shared<Material>();
        plateRenderer->material->color = {0.95f, 0.95f, 0.92f, 1.f};
        plateRenderer->material->smoothness = 0.7f;
        for (int i = 0; i < 3; ++i) {
            GameObject* slice = GameObject::Create("Slice", &tray->transform());
            slice->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
            slice->transform().localPosition = {0.f, 0.f, -0.25f};
            auto* r = slice->AddComponent<MeshRenderer>();
            r->mesh = MeshShapes::Wedge(0.8f, 0.35f, 120.f * static_cast<float>(i) + 4.f, 120.f * static_cast<float>(i + 1) - 4.f);
            r->material = std::make_shared<Material>();
            r->material->color = cake;
        }
        return tray;
    }
};

// Layers stack towards the camera (smaller z); a slightly tilted camera must still show the upper
// tray over the lower one where they overlap, and the table behind both.
TEST_F(RendererTest, StackedTraysOnATiltedCameraDrawInDepthOrder) {
    MakeTiltedCamera();
    const Color wood{0.62f, 0.44f, 0.3f, 1.f};
    MakeBox({0.f, 0.f, 0.5f}, {7.f, 11.f, 0.4f}, wood);
    const Color blueberry{0.25f, 0.35f, 0.85f, 1.f};
    const Color cherry{0.85f, 0.15f, 0.2f, 1.f};
    MakeTray({-0.6f, 0.6f, 0.f}, blueberry);
    MakeTray({0.4f, -0.2f, -0.6f}, cherry);
    MakeTray({-1.2f, -2.5f, 0.f}, blueberry);
    // A fading lid over the lower tray.
    MeshRenderer* lid = MakeBox({-1.2f, -2.5f, -0.5f}, {2.f, 2.f, 0.2f}, {0.3f, 0.8f, 0.9f, 0.5f});
    lid->material->transparent = true;

    // A burst and a circle sprite, as the resolve effect shows them.
    GameObject* burst = GameObject::Create("Burst");
    burst->transform().localPosition = {1.5f, 2.5f, -1.f};
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->main.startColor = Gradient::Between({1.f, 0.9f, 0.2f, 1.f}, {1.f, 0.4f, 0.1f, 1.f});
    particles->main.startSpeed = 3.f;
    particles->main.startSize = 0.25f;
    particles->Emit(40);
    particles->Simulate(0.25f);
    GameObject* circle = GameObject::Create("Circle");
    circle->transform().localPosition = {1.5f, 2.5f, -0.9f};
    auto* sprite = circle->AddComponent<SpriteRenderer>();
    sprite->sprite = SpriteShapes::Circle(128);
    sprite->color = {1.f, 1.f, 1.f, 0.6f};

    ASSERT_TRUE(backend->RenderScreenshot(::testing::TempDir() + "cakedock_trays.png")) << backend->LastError();
    const SdlPixels pixels = Render();

    // Where the two trays overlap, the upper (cherry) cake is seen.
    const Vec3 overlap = PixelAtWorld(pixels, {0.1f, 0.1f, -0.9f});
    EXPECT_GT(overlap.r, 2.f * overlap.b) << "the lower tray shows through the upper one";
    // Elsewhere on the lower tray its own (blueberry) cake.
    const Vec3 lower = PixelAtWorld(pixels, {-1.f, 1.f, -0.3f});
    EXPECT_GT(lower.b, 1.5f * lower.r);
    // The table around the trays.
    const Vec3 table = PixelAtWorld(pixels, {2.5f, -4.f, 0.3f});
    EXPECT_GT(table.r, table.b + 0.1f);
    // The lid mixes its colour with the cake under it.
    const Vec3 underLid = PixelAtWorld(pixels, {-1.2f, -2.2f, -0.6f});
    EXPECT_GT(underLid.g, 0.3f);
    EXPECT_GT(underLid.b, 0.4f);
}

// Geometry is merged per frame, so ten times the cakes (opaque and fading, each with its own
// material) must not cost one draw call more.
TEST_F(RendererTest, DrawCallsDoNotGrowWithTheNumberOfBoxes) {
    auto drawCallsFor = [&](int boxes) {
        World::Reset();
        backend->Reinstall();
        MakeCamera();
        const auto mesh = MeshShapes::Box(Vec3(0.4f));
        for (int i = 0; i < boxes; ++i) {
            const float x = -3.f + 0.6f * static_cast<float>(i % 10);
            const float y = -3.f + 0.6f * static_cast<float>(i / 10);
            const float shade = static_cast<float>(i) / static_cast<float>(boxes);
            MakeBox({x, y, 0.f}, {}, {shade, 0.5f, 1.f - shade, 1.f}, mesh);
            MeshRenderer* lid = MakeBox({x, y, -0.5f}, {}, {1.f, 1.f, 1.f, 0.3f + 0.5f * shade}, mesh);
            lid->material->transparent = true;
        }
        Render();
        EXPECT_EQ(backend->renderer()->LastStats().opaqueRenderers, boxes);
        EXPECT_EQ(backend->renderer()->LastStats().blendedRenderers, boxes);
        return backend->LastDrawCalls() - (backend->renderer()->LastStats().edgesSmoothed ? 1 : 0);
    };
    const int few = drawCallsFor(3);
    const int many = drawCallsFor(30);
    EXPECT_EQ(few, many);
    // The shadow map, the opaque pass and the blended pass.
    EXPECT_LE(many, 3);
}

// Meshes stay on the GPU: a frame sends only where each renderer stands, and a mesh shared by many
// renderers is sent once. Its own vertex colours tint the material's colour.
TEST_F(RendererTest, AMeshIsSentOnceAndItsVertexColoursTint) {
    MakeCamera(Colors::Black);
    backend->renderer()->lighting.shadows = false;
    auto tinted = std::make_shared<Mesh>(*MeshShapes::Quad({2.f, 2.f}));
    tinted->colors.assign(tinted->VertexCount(), Color(1.f, 0.f, 0.f, 1.f));
    const std::shared_ptr<const Mesh> mesh = tinted;
    MakeBox({-1.5f, 0.f, 0.f}, {}, {1.f, 1.f, 1.f, 1.f}, mesh);
    MeshRenderer* right = MakeBox({1.5f, 0.f, 0.f}, {}, {1.f, 1.f, 0.f, 1.f}, mesh);
    const int before = backend->renderer()->MeshUploads();
    const SdlPixels first = Render();
    EXPECT_EQ(backend->renderer()->MeshUploads(), before + 1);
    right->transform().localPosition.y = 1.f;
    const SdlPixels second = Render();
    EXPECT_EQ(backend->renderer()->MeshUploads(), before + 1) << "the mesh was sent again";
    const Vec3 left = PixelAtWorld(first, {-1.5f, 0.f, 0.f});
    EXPECT_GT(left.r, 0.3f);
    EXPECT_LT(left.g, 0.05f) << "the vertex colour does not tint";
    // Moved up: its old place is empty, its new one red (yellow times red).
    EXPECT_GT(PixelAtWorld(second, {1.5f, 1.f, 0.f}).r, 0.3f);
    EXPECT_LT(PixelAtWorld(second, {1.5f, -0.8f, 0.f}).r, 0.05f);
}

// Blending needs the far one first. The near quad is made first, so a renderer that kept the
// order of creation would put the far colour on top.
TEST_F(RendererTest, BlendedMaterialsDrawFromBackToFront) {
    MakeCamera(Colors::Black);
    backend->renderer()->lighting.shadows = false;
    const auto quad = MeshShapes::Quad({3.f, 3.f});
    MeshRenderer* nearRed = MakeBox({0.f, 0.f, -1.f}, {}, {1.f, 0.f, 0.f, 0.6f}, quad);
    MeshRenderer* farBlue = MakeBox({0.f, 0.f, 1.f}, {}, {0.f, 0.f, 1.f, 0.6f}, quad);
    const Vec3 both = PixelAtWorld(Render(), {0.f, 0.f, 0.f});
    EXPECT_GT(both.r, 1.5f * both.b) << "the far quad was drawn over the near one";
    EXPECT_GT(both.b, 0.05f) << "the far quad does not show through the near one";

    // Fully faded, a lid shows nothing at all, as if it were not there.
    nearRed->material->color.a = 0.f;
    const Vec3 faded = PixelAtWorld(Render(), {0.f, 0.f, 0.f});
    farBlue->gameObject().SetActive(false);
    nearRed->gameObject().SetActive(false);
    MakeBox({0.f, 0.f, 1.f}, {}, {0.f, 0.f, 1.f, 0.6f}, quad)->material->transparent = true;
    const Vec3 alone = PixelAtWorld(Render(), {0.f, 0.f, 0.f});
    EXPECT_NEAR(faded.r, alone.r, 0.01f);
    EXPECT_NEAR(faded.b, alone.b, 0.01f);
}

// The light comes from the upper left in front, so a box throws its shadow to the lower right on
// the wall behind it; far from the box the wall is as bright as without shadows.
TEST_F(RendererTest, ABoxDarkensTheWallBehindItOnTheFarSideFromTheLight) {
    MakeCamera();
    MakeBox({0.f, 0.f, 2.f}, {9.f, 9.f, 0.2f}, {0.8f, 0.8f, 0.8f, 1.f});
    MakeBox({0.f, 0.f, 0.f}, Vec3(1.f), {0.8f, 0.3f, 0.3f, 1.f});
    const Vec3 inShadow{0.9f, -1.1f, 1.9f};
    const Vec3 farAway{-2.5f, 2.5f, 1.9f};

    const SdlPixels shadowed = Render();
    EXPECT_TRUE(backend->renderer()->LastStats().shadows);
    backend->renderer()->lighting.shadows = false;
    const SdlPixels plain = Render();

    const float darkened = PixelAtWorld(plain, inShadow).r - PixelAtWorld(shadowed, inShadow).r;
    EXPECT_GT(darkened, 0.08f) << "no shadow behind the box";
    EXPECT_NEAR(PixelAtWorld(plain, farAway).r, PixelAtWorld(shadowed, farAway).r, 0.01f)
        << "shadow where nothing stands in the light";
    // A shadow is a darkening, never a black hole.
    EXPECT_GT(PixelAtWorld(shadowed, inShadow).r, 0.3f);
}

// A surface that only receives shadows needs no shadow pass while nothing else stands in view;
// the moment something that casts comes into view, its shadow falls on that surface.
TEST_F(RendererTest, AReceiverAloneDrawsNoShadowPass) {
    MakeCamera();
    MeshRenderer* wall = MakeBox({0.f, 0.f, 2.f}, {9.f, 9.f, 0.2f}, {0.8f, 0.8f, 0.8f, 1.f});
    wall->castShadows = false;
    Render();
    EXPECT_FALSE(backend->renderer()->LastStats().shadows);
    EXPECT_EQ(backend->LastDrawCalls(), backend->renderer()->LastStats().edgesSmoothed ? 2 : 1);

    MakeBox({0.f, 0.f, 0.f}, Vec3(1.f), {0.8f, 0.3f, 0.3f, 1.f});
    const SdlPixels shadowed = Render();
    EXPECT_TRUE(backend->renderer()->LastStats().shadows);
    backend->renderer()->lighting.shadows = false;
    const SdlPixels plain = Render();
    const Vec3 inShadow{0.9f, -1.1f, 1.9f};
    EXPECT_GT(PixelAtWorld(plain, inShadow).r - PixelAtWorld(shadowed, inShadow).r, 0.08f);
}

// Programs only started at Init (the page's renderer, whose browser compiles beside it) and checked
// at the first frame, or before it with the shadow pass's (CheckPrograms), draw that frame as
// programs checked at once do, shadow pass and all.
TEST_F(RendererTest, ProgramsCheckedLateDrawTheSameFrame) {
    MakeCamera();
    MakeBox({0.f, 0.f, 2.f}, {9.f, 9.f, 0.2f}, {0.8f, 0.8f, 0.8f, 1.f});
    MakeBox({0.f, 0.f, 0.f}, Vec3(1.f), {0.8f, 0.3f, 0.3f, 1.f});
    const SdlPixels now = Render();
    Renderer& renderer = *backend->renderer();
    const std::string font = SdlOptions{}.fontPath;
    for (const bool beforeTheFrame : {false, true}) {
        std::string error;
        ASSERT_TRUE(renderer.Init(renderer.Dialect(), font, error, /*checkLate=*/true)) << error;
        if (beforeTheFrame) {
            EXPECT_TRUE(renderer.CheckPrograms());
        }
        const SdlPixels late = Render();
        EXPECT_TRUE(renderer.LastStats().shadows) << beforeTheFrame;
        EXPECT_TRUE(late.rgba == now.rgba) << "the frame differs, checked before it: " << beforeTheFrame;
    }
    // Back as the session's other tests have it.
    std::string error;
    ASSERT_TRUE(renderer.Init(renderer.Dialect(), font, error)) << error;
}

// A program built in two halves says at Finish what Build says: the stage that does not compile,
// or the link that fails, with the compiler's words; it is not Valid before Finish.
TEST_F(RendererTest, AProgramStartedIsCheckedWhenItIsFinished) {
    const GlDialect dialect = backend->renderer()->Dialect();
    const char* const brokenVertex = "void main() { gl_Position = undefinedThing; }\n";
    const char* const brokenFragment = "out vec4 oColor;\nvoid main() { oColor = undefinedThing; }\n";
    // A vertex stage whose output the fragment stage reads as another type: each compiles, the
    // pair does not link.
    const char* const floatOut = "out float vValue;\nvoid main() { vValue = 1.0; gl_Position = vec4(0.0); }\n";
    const char* const vecIn = "in vec3 vValue;\nout vec4 oColor;\nvoid main() { oColor = vec4(vValue, 1.0); }\n";
    const struct {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* error;  // the start of Finish's message; empty: it builds
    } cases[] = {
        {"the quad program", Shaders::kQuadVertex, Shaders::kQuadFragment, ""},
        {"a broken vertex stage", brokenVertex, Shaders::kQuadFragment, "shader program 'p': vertex shader: "},
        {"a broken fragment stage", Shaders::kQuadVertex, brokenFragment, "shader program 'p': fragment shader: "},
        {"stages that do not link", floatOut, vecIn, "shader program 'p' does not link: "},
    };
    for (const auto& c : cases) {
        GlProgram program;
        program.Start("p", dialect, c.vertex, c.fragment);
        EXPECT_TRUE(program.Started()) << c.what;
        EXPECT_FALSE(program.Valid()) << c.what;
        std::string error;
        const bool built = program.Finish(error);
        EXPECT_EQ(built, std::string(c.error).empty()) << c.what << ": " << error;
        EXPECT_EQ(program.Valid(), built) << c.what;
        EXPECT_FALSE(program.Started()) << c.what;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        std::string again;
        EXPECT_EQ(program.Finish(again), built) << c.what << ": finished once, it stays as it finished";
    }
}

// The last frame's picture is kept and only what changed is drawn again: frames of a tray sliding
// over the table under a fading lid and partly under a still one while a burst flies, each drawn
// that way, hold the pixels that drawing the same moment whole gives.
TEST_F(RendererTest, AFrameDrawnOnlyWhereItChangedEqualsTheWholeFrame) {
    MakeTiltedCamera();
    MakeWideTable();
    const Color blueberry{0.25f, 0.35f, 0.85f, 1.f};
    const Color cherry{0.85f, 0.15f, 0.2f, 1.f};
    MakeTray({-0.6f, 0.6f, 0.f}, blueberry);
    MakeTray({-1.2f, -2.5f, 0.f}, blueberry);
    GameObject* sliding = MakeTray({1.2f, 2.4f, -0.6f}, cherry);
    MeshRenderer* lid = MakeBox({-1.2f, -2.5f, -0.5f}, {2.f, 2.f, 0.2f}, {0.3f, 0.8f, 0.9f, 0.8f});
    lid->material->transparent = true;
    // A lid that stays as it is, half over the sliding tray's path: what is drawn again blends it
    // once, and the half left alone keeps its pixels.
    MeshRenderer* still = MakeBox({0.9f, 1.2f, -0.9f}, {1.4f, 1.4f, 0.2f}, {0.9f, 0.8f, 0.3f, 0.6f});
    still->material->transparent = true;
    GameObject* burst = GameObject::Create("Burst");
    burst->transform().localPosition = {1.5f, -2.f, -1.f};
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->main.startSpeed = 2.f;
    particles->main.startSize = 0.2f;
    particles->Emit(12);

    Render();
    ASSERT_TRUE(backend->renderer()->LastStats().wholeFrame);
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        sliding->transform().localPosition += Vec3(-0.3f, -0.45f, 0.f);
        lid->material->color.a -= 0.12f;
        particles->Simulate(1.f / 30.f);
        const SdlPixels kept = Render();
        const RenderStats stats = backend->renderer()->LastStats();
        EXPECT_FALSE(stats.wholeFrame);
        EXPECT_GT(stats.redrawnPixels, 0);
        EXPECT_LT(stats.redrawnPixels, kWidth * kHeight * 3 / 4);
        backend->renderer()->ForgetFrame();
        const SdlPixels whole = Render();
        ASSERT_TRUE(backend->renderer()->LastStats().wholeFrame);
        EXPECT_EQ(BytesDiffering(kept, whole), 0u);
    }
}

// Meshes turned every way, under a parent that turns and stretches them, are drawn again wherever
// they reach what changed: a box sliding past turned arms (each reaching out from its pivot, so
// a wrong turn puts it elsewhere), frame after frame, leaves the picture a whole frame gives, the
// arms' shadows on the wall too.
TEST_F(RendererTest, TurnedMeshesAreDrawnAgainWhereverTheyReachWhatChanged) {
    Camera* camera = MakeCamera({0.93f, 0.86f, 0.78f, 1.f});
    camera->transform().SetLocalEulerAngles({8.f, 0.f, 0.f});
    MeshRenderer* wall = MakeBox({0.f, 0.f, 1.5f}, {40.f, 40.f, 0.4f}, {0.62f, 0.44f, 0.3f, 1.f});
    wall->castShadows = false;
    GameObject* stand = GameObject::Create("Stand");
    stand->transform().localScale = {1.3f, 0.8f, 1.f};
    stand->transform().SetLocalEulerAngles({0.f, 0.f, 20.f});
    auto arm = std::make_shared<Mesh>();
    arm->Append(*MeshShapes::Box({2.5f, 0.3f, 0.3f}), glm::translate(Mat4(1.f), {1.4f, 0.f, 0.f}));
    arm->RecalculateBounds();
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        MeshRenderer* bar = MakeBox({-1.f + f, -1.f + 0.8f * f, -0.2f * f}, {}, {0.3f + 0.3f * f, 0.7f, 0.4f, 1.f}, arm);
        bar->transform().SetParent(&stand->transform(), false);
        bar->transform().SetLocalEulerAngles({25.f * f, 10.f, 35.f + 40.f * f});
    }
    MeshRenderer* slider = MakeBox({-3.5f, 3.f, -1.f}, Vec3(0.5f), {0.85f, 0.15f, 0.2f, 1.f});
    Render();
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        slider->transform().localPosition += Vec3(0.9f, -0.75f, 0.f);
        const SdlPixels kept = Render();
        EXPECT_FALSE(backend->renderer()->LastStats().wholeFrame);
        EXPECT_GT(backend->renderer()->LastStats().redrawnPixels, 0);
        backend->renderer()->ForgetFrame();
        const SdlPixels whole = Render();
        EXPECT_EQ(BytesDiffering(kept, whole), 0u);
    }
}

// What comes to rest a little nearer the light than everything before it (a cake that shows as
// its tray's lid opens) leaves the light's box as it was fitted: neither the frame it shows in nor
// the next, when it rests, draws the whole view again, and the resting frame holds the pixels of a
// whole frame.
TEST_F(RendererTest, ACakeShowingNearerTheLightKeepsTheLightsBox) {
    MakeTiltedCamera();
    MakeWideTable();
    MakeTray({-0.6f, 0.6f, 0.f}, {0.25f, 0.35f, 0.85f, 1.f});
    // The upper tray reaches 1.13 units towards the light, the cake 1.5: within one whole step.
    MakeTray({1.2f, -1.4f, -0.7f}, {0.85f, 0.15f, 0.2f, 1.f});
    MeshRenderer* cake = MakeBox({1.2f, -1.4f, -1.35f}, {0.5f, 0.5f, 0.3f}, {0.95f, 0.8f, 0.3f, 1.f});
    cake->SetEnabled(false);
    Render();
    Render();
    ASSERT_EQ(backend->renderer()->LastStats().redrawnPixels, 0);

    cake->SetEnabled(true);
    Render();
    EXPECT_FALSE(backend->renderer()->LastStats().wholeFrame) << "the frame the cake shows in";
    const SdlPixels kept = Render();
    EXPECT_FALSE(backend->renderer()->LastStats().wholeFrame) << "the frame the cake rests in";
    backend->renderer()->ForgetFrame();
    const SdlPixels whole = Render();
    EXPECT_EQ(BytesDiffering(kept, whole), 0u);
}

// A frame in which nothing moved draws no pixel of the 3D view again; a small box moving in a
// corner draws again only around itself and its shadow; a new view draws everything.
TEST_F(RendererTest, OnlyWhatChangedIsDrawnAgain) {
    Camera* camera = MakeCamera();
    MeshRenderer* wall = MakeBox({0.f, 0.f, 2.f}, {30.f, 30.f, 0.2f}, {0.8f, 0.8f, 0.8f, 1.f});
    wall->castShadows = false;
    MakeBox({-1.5f, 2.f, 0.f}, Vec3(1.f), {0.8f, 0.3f, 0.3f, 1.f});
    MeshRenderer* small = MakeBox({1.5f, -3.f, 0.f}, Vec3(0.3f), {0.3f, 0.8f, 0.3f, 1.f});
    Render();
    const SdlPixels before = Render();
    EXPECT_EQ(backend->renderer()->LastStats().redrawnPixels, 0);
    EXPECT_FALSE(backend->renderer()->LastStats().wholeFrame);

    small->transform().localPosition += Vec3(0.05f, 0.f, 0.f);
    const SdlPixels moved = Render();
    const long redrawn = backend->renderer()->LastStats().redrawnPixels;
    EXPECT_GT(redrawn, 0);
    EXPECT_LT(redrawn, kWidth * kHeight / 10);
    // The other box's pixels are as they were.
    const Vec3 other{-1.5f, 2.f, -0.5f};
    EXPECT_EQ(PixelAtWorld(moved, other), PixelAtWorld(before, other));

    camera->transform().localPosition += Vec3(0.2f, 0.f, 0.f);
    Render();
    EXPECT_TRUE(backend->renderer()->LastStats().wholeFrame);
    EXPECT_EQ(backend->renderer()->LastStats().redrawnPixels, static_cast<long>(kWidth) * kHeight);
}

// A target that keeps its picture (a window shown by copying its back buffer) is drawn again only
// where the 3D view or the canvas changed. Frames of a box sliding under a translucent panel, a
// counter that counts, an image that moves, one that comes and goes and two that trade places,
// drawn that way one after the other, hold the pixels that drawing each moment whole gives; a
// frame in which nothing changed draws nothing, and a counter's change draws little.
TEST_F(RendererTest, AKeptTargetDrawnOnlyWhereItChangedEqualsTheWholeFrame) {
    MakeCamera({0.93f, 0.86f, 0.78f, 1.f});
    MeshRenderer* wall = MakeBox({0.f, 0.f, 2.f}, {30.f, 30.f, 0.2f}, {0.8f, 0.8f, 0.8f, 1.f});
    wall->castShadows = false;
    MeshRenderer* sliding = MakeBox({-2.f, 1.f, 0.f}, Vec3(1.f), {0.85f, 0.15f, 0.2f, 1.f});
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    const auto image = [&](const char* name, Vec2 at, Vec2 size, Color color) {
        GameObject* o = GameObject::CreateUI(name, &canvasObject->transform());
        o->rectTransform()->sizeDelta = size;
        o->transform().localPosition = {at.x, at.y, 0.f};
        o->AddComponent<Image>()->color = color;
        return o;
    };
    image("Panel", {-40.f, 60.f}, {150.f, 120.f}, {0.1f, 0.1f, 0.4f, 0.5f});
    GameObject* counterObject = GameObject::CreateUI("Counter", &canvasObject->transform());
    counterObject->rectTransform()->sizeDelta = {120.f, 50.f};
    counterObject->transform().localPosition = {60.f, -180.f, 0.f};
    auto* counter = counterObject->AddComponent<Text>();
    counter->fontSize = 36;
    GameObject* mover = image("Mover", {0.f, 0.f}, {40.f, 40.f}, {0.2f, 0.7f, 0.3f, 0.8f});
    GameObject* blinker = image("Blinker", {-90.f, -120.f}, {30.f, 30.f}, {1.f, 1.f, 1.f, 0.6f});
    GameObject* under = image("Under", {80.f, 150.f}, {60.f, 60.f}, {0.9f, 0.6f, 0.1f, 0.7f});
    GameObject* over = image("Over", {100.f, 170.f}, {60.f, 60.f}, {0.2f, 0.3f, 0.9f, 0.7f});
    // Each moment, from its number alone, so it can be drawn twice. Moments 3 and 4 are alike.
    const auto moment = [&](int i) {
        const int step = i == 4 ? 3 : i;
        sliding->transform().localPosition = {-2.f + 0.35f * static_cast<float>(step), 1.f, 0.f};
        counter->text = std::to_string(7 + step / 2);
        mover->transform().localPosition = {-60.f + 12.f * static_cast<float>(step), -40.f, 0.f};
        blinker->SetActive(step % 2 == 0);
        over->transform().SetSiblingIndex(step >= 5 ? under->transform().GetSiblingIndex() : 100);
    };
    constexpr std::size_t kMoments = 7;
    Renderer& renderer = *backend->renderer();
    std::vector<SdlPixels> kept;
    std::vector<long> changed;
    renderer.ForgetFrame();
    renderer.targetKeepsPicture = true;
    for (std::size_t i = 0; i < kMoments; ++i) {
        moment(static_cast<int>(i));
        kept.push_back(Render());
        changed.push_back(renderer.LastStats().changedPixels);
        long area = 0;
        for (const PixelRect& rect : renderer.ScreenChanges().Rects()) area += rect.Area();
        EXPECT_EQ(area, changed.back());
    }
    renderer.targetKeepsPicture = false;
    const long all = static_cast<long>(kWidth) * kHeight;
    EXPECT_EQ(changed[0], all);
    EXPECT_EQ(changed[4], 0) << "nothing changed, yet pixels were drawn again";
    for (std::size_t i = 1; i < kMoments; ++i) {
        if (i == 4) continue;
        EXPECT_GT(changed[i], 0) << "moment " << i;
    }
    EXPECT_LT(changed[2], all / 4);
    for (std::size_t i = 0; i < kMoments; ++i) {
        SCOPED_TRACE("moment " + std::to_string(i));
        moment(static_cast<int>(i));
        renderer.ForgetFrame();
        const SdlPixels whole = Render();
        EXPECT_EQ(BytesDiffering(whole, kept[i]), 0u);
    }
}

// Many small changes far apart (a dozen lights of the HUD blinking at once) are shown again each
// on its own: the window's changed pixels hold every light, and none of what lies between two of
// them; and the frame is the one drawn whole.
TEST_F(RendererTest, FarApartChangesOfAKeptTargetLeaveWhatLiesBetweenThem) {
    MakeCamera({0.93f, 0.86f, 0.78f, 1.f});
    MakeBox({0.f, 0.f, 2.f}, {30.f, 30.f, 0.2f}, {0.8f, 0.8f, 0.8f, 1.f});
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    constexpr float kSize = 20.f;
    std::vector<Vec2> at;
    std::vector<Image*> lights;
    for (float y : {-150.f, -50.f, 50.f, 150.f})
        for (float x : {-80.f, 0.f, 80.f}) {
            GameObject* o = GameObject::CreateUI("Light", &canvasObject->transform());
            o->rectTransform()->sizeDelta = {kSize, kSize};
            o->transform().localPosition = {x, y, 0.f};
            lights.push_back(o->AddComponent<Image>());
            at.push_back({x, y});
        }
    const auto light = [&](int moment) {
        for (std::size_t i = 0; i < lights.size(); ++i)
            lights[i]->color = moment % 2 == 0 ? Color(1.f, 0.9f, 0.2f, 1.f) : Color(0.2f, 0.3f, 0.9f, 0.7f);
    };
    Renderer& renderer = *backend->renderer();
    renderer.ForgetFrame();
    renderer.targetKeepsPicture = true;
    light(0);
    Render();
    light(1);
    const SdlPixels kept = Render();
    renderer.targetKeepsPicture = false;
    // Canvas units are the target's pixels, from its centre.
    const auto shown = [&](Vec2 p) {
        const int x = static_cast<int>(p.x + 0.5f * kWidth);
        const int y = static_cast<int>(p.y + 0.5f * kHeight);
        for (const PixelRect& rect : renderer.ScreenChanges().Rects())
            if (rect.x0 <= x && x < rect.x1 && rect.y0 <= y && y < rect.y1) return true;
        return false;
    };
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_TRUE(shown(at[i])) << "light " << i;
        for (std::size_t j = i + 1; j < at.size(); ++j) {
            if (glm::length(at[i] - at[j]) > 100.f) continue;
            EXPECT_FALSE(shown(0.5f * (at[i] + at[j]))) << "between lights " << i << " and " << j;
        }
    }
    renderer.ForgetFrame();
    const SdlPixels whole = Render();
    EXPECT_EQ(BytesDiffering(whole, kept), 0u);
}

// Without a camera there is no 3D view, but the canvas still draws (a loading screen, say).
TEST_F(RendererTest, WithoutACameraTheCanvasStillDraws) {
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* panel = GameObject::CreateUI("Panel", &canvasObject->transform());
    panel->rectTransform()->sizeDelta = {100.f, 100.f};
    panel->AddComponent<Image>()->color = {0.f, 1.f, 0.f, 1.f};
    MakeBox({0.f, 0.f, 0.f}, Vec3(3.f), {1.f, 0.f, 0.f, 1.f});
    const SdlPixels pixels = Render();
    EXPECT_EQ(PixelAt(pixels, {kWidth * 0.5f, kHeight * 0.5f}), Vec3(0.f, 1.f, 0.f));
    EXPECT_EQ(backend->renderer()->LastStats().opaqueRenderers, 0);
}

}  // namespace
