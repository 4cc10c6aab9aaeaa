#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "GameManager.h"
#include "GameOverView.h"
#include "TileView3D.h"
#include "Views/EndScreenUnlockView.h"
#include "platform/Button.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransformUtility.h"
#include "platform/Text.h"
#include "platform/gl/FrameScene.h"
#include "platform/gl/Renderer.h"
#include "sdl/SdlSceneFixture.h"

namespace {

// The app's real scene, played on the headless backend and drawn by the SDL renderer.
using SceneScreenshotTest = SdlSceneTest;

static Vec3 PixelAt(const SdlPixels& p, Vec2 screen) {
    const int x = static_cast<int>(screen.x);
    const int y = p.height - 1 - static_cast<int>(screen.y);
    return Vec3(p.Channel(x, y, 0), p.Channel(x, y, 1), p.Channel(x, y, 2)) / 255.f;
}

// Every tray of the first level must show where the camera sees it: hiding the trays changes the
// picture at each tray's centre.
TEST_F(SceneScreenshotTest, TheFirstLevelsTraysAreDrawnWhereTheyStand) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(backend->RenderScreenshot(::testing::TempDir() + "cakedock_level_000.png")) << backend->LastError();
    const SdlPixels shown = backend->RenderToPixels();
    ASSERT_EQ(shown.width, 540);
    const RenderStats stats = backend->renderer()->LastStats();

    std::vector<Tile3DView*> trays = scene.levelRoot->gameObject().GetComponentsInChildren<Tile3DView>();
    ASSERT_FALSE(trays.empty());
    std::vector<Vec2> centres;
    for (Tile3DView* tray : trays) centres.push_back(ScreenPointOf(tray->transform().position()));
    for (Tile3DView* tray : trays) tray->gameObject().SetActive(false);
    const SdlPixels hidden = backend->RenderToPixels();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const Vec2 c = centres[i];
        ASSERT_TRUE(c.x >= 0.f && c.x < 540.f && c.y >= 0.f && c.y < 960.f) << "tray " << i << " is off screen";
        const Vec3 difference = glm::abs(PixelAt(shown, c) - PixelAt(hidden, c));
        EXPECT_GT(difference.r + difference.g + difference.b, 0.15f) << "tray " << i << " at " << c.x << ", " << c.y;
    }
    // A whole level of trays and cakes, and the 3D part is still one instanced draw per mesh in the
    // shadow map and one in the lit pass, whatever sprites and particles show and the edge filter;
    // the rest is the HUD's pictures. The count follows the kinds of mesh, not the trays.
    EXPECT_GT(stats.opaqueRenderers, 3 * static_cast<int>(trays.size()));
    FrameScene scene3d;
    scene3d.Collect();
    std::set<const Mesh*> meshes;
    for (const MeshRenderer* r : scene3d.meshes) meshes.insert(r->mesh.get());
    // Sprites are batched in their drawing order, a range per run of one picture: at most one
    // each, however few; particles one draw each.
    const int others = static_cast<int>(scene3d.sprites.size() + scene3d.particles.size()) + (stats.edgesSmoothed ? 1 : 0);
    EXPECT_LE(stats.drawCalls - stats.canvasRanges, 2 * static_cast<int>(meshes.size()) + others)
        << stats.opaqueRenderers << " opaque renderers, " << meshes.size() << " meshes, " << scene3d.sprites.size()
        << " sprites";
}

// The end screen's sparkles fly out from behind the unlock picture: where the picture's plate is,
// whether or not they are drawn makes no difference, though its unfilled part is dimmed see-through.
TEST_F(SceneScreenshotTest, TheEndScreensSparklesStayBehindThePicture) {
    BuildGame(1);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    PressKey(Key::G);
    GameOverView& end = *scene.hud.gameOver;
    ASSERT_TRUE(RunUntil([&] { return end.endGameButton->interactable; }));
    StepFor(0.8f);
    EndScreenUnlockView& widget = *end.endScreenUnlockView;
    ASSERT_TRUE(widget.backParticles->activeSelf());
    const SdlPixels sparkling = backend->RenderToPixels();
    widget.backParticles->SetActive(false);
    const SdlPixels plain = backend->RenderToPixels();

    const Rect picture = RectTransformUtility::ScreenRect(*widget.mainImageRect);
    const Vec2 centre = (picture.min + picture.max) * 0.5f;
    // The plate fills 248 of the picture's 256 pixels across; keep off its antialiased rim.
    const float plate = picture.width() * 0.5f * 240.f / 256.f;
    int inside = 0;
    int differInside = 0;
    int differOutside = 0;
    for (int y = static_cast<int>(picture.min.y) - 60; y < static_cast<int>(picture.max.y) + 60; ++y) {
        for (int x = static_cast<int>(picture.min.x) - 60; x < static_cast<int>(picture.max.x) + 60; ++x) {
            const Vec2 at{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (at.x < 0.f || at.y < 0.f || at.x >= 540.f || at.y >= 960.f) continue;
            const Vec3 d = glm::abs(PixelAt(sparkling, at) - PixelAt(plain, at));
            const bool differs = d.r + d.g + d.b > 0.f;
            if (glm::length(at - centre) < plate) {
                ++inside;
                differInside += differs ? 1 : 0;
            } else {
                differOutside += differs ? 1 : 0;
            }
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(differInside, 0) << "sparkles show through the picture";
    EXPECT_GT(differOutside, 50) << "no sparkle shows around the picture";

    // Nor over the title's letters: where the plain card shows the title's dark ink, the sparkling
    // one does too, at every moment, while sparkles do fly across the title's box.
    const Rect title = RectTransformUtility::ScreenRect(*end.titleText->gameObject().rectTransform());
    std::vector<SdlPixels> moments;
    widget.backParticles->SetActive(true);
    for (int i = 0; i < 6; ++i) {
        StepFor(0.2f);
        moments.push_back(backend->RenderToPixels());
    }
    widget.backParticles->SetActive(false);
    const SdlPixels card = backend->RenderToPixels();
    int ink = 0;
    int inkCovered = 0;
    int crossing = 0;
    for (int y = static_cast<int>(title.min.y); y < static_cast<int>(title.max.y); ++y) {
        for (int x = static_cast<int>(title.min.x); x < static_cast<int>(title.max.x); ++x) {
            const Vec2 at{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (at.x < 0.f || at.y < 0.f || at.x >= 540.f || at.y >= 960.f) continue;
            const Vec3 p = PixelAt(card, at);
            const bool isInk = p.r + p.g + p.b < 0.6f;
            ink += isInk ? 1 : 0;
            for (const SdlPixels& moment : moments) {
                const Vec3 d = glm::abs(PixelAt(moment, at) - p);
                const bool differs = d.r + d.g + d.b > 0.f;
                inkCovered += isInk && differs ? 1 : 0;
                crossing += differs ? 1 : 0;
            }
        }
    }
    EXPECT_GT(ink, 500);
    EXPECT_GT(crossing, 50) << "no sparkle came near the title: the check sees nothing";
    EXPECT_EQ(inkCovered, 0) << "sparkles fly over the title";
}

// What a lost GL context takes (every program, buffer, texture and target) the renderer makes
// again from what it keeps: the first frame after that is the frame before, pixel for pixel, with
// the trays' meshes, the HUD's pictures and labels and the shadows all back.
TEST_F(SceneScreenshotTest, ARendererMadeAgainDrawsTheLevelAsBefore) {
    BuildGame(1);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    Renderer& renderer = *backend->renderer();
    const SdlPixels before = backend->RenderToPixels();
    ASSERT_TRUE(renderer.LastStats().shadows);
    const int uploads = renderer.MeshUploads();

    renderer.Release();
    // Released, it draws nothing at all: the frame is whatever the target held.
    renderer.Render(0, 540, 960);
    EXPECT_EQ(renderer.LastDrawCalls(), 0);

    std::string error;
    ASSERT_TRUE(renderer.RecreateGpuResources(error)) << error;
    const SdlPixels after = backend->RenderToPixels();
    EXPECT_GT(renderer.MeshUploads(), uploads) << "the meshes were not sent again";
    EXPECT_TRUE(renderer.LastStats().shadows);
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < before.rgba.size(); ++i) differing += before.rgba[i] != after.rgba[i] ? 1u : 0u;
    EXPECT_EQ(differing, 0u) << "of " << before.rgba.size() << " channels";
}

}  // namespace

namespace {

// The window keeps its last picture and draws again only what changed: after a tray of the
// largest level was played (its flight high over the table, its landing in the dock, the lids and
// shadows it uncovers), drawn that way every third frame, the picture at rest is the one a frame
// drawn whole gives. `keptTarget`: the target keeps its pixels too (a window shown by copying its
// back buffer), so only the changed rectangles of the 3D view and of the HUD are drawn into it.
class KeptPictureTest : public SdlSceneTest {
protected:
    void PlayDrawnWhereItChangedEndsAsAWholeFrame(bool keptTarget);
};

void KeptPictureTest::PlayDrawnWhereItChangedEndsAsAWholeFrame(bool keptTarget) {
    BuildGame(44);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    Renderer& renderer = *backend->renderer();
    renderer.targetKeepsPicture = keptTarget;
    backend->RenderToPixels();
    int frame = 0;
    const auto everyThirdFrame = [&] {
        if (++frame % 3 == 0) backend->RenderToPixels();
    };
    bool played = false;
    std::vector<int> ids;
    for (const auto& [id, view] : Controller().TileViewsDict()) ids.push_back(id);
    for (int id : ids) {
        Tile3DView* tray = Tray(id);
        if (tray == nullptr || tray->IsBlocked()) continue;
        TapTray(id);
        StepFor(3.f, everyThirdFrame);
        played = Tray(id) == nullptr;
        if (played) break;
    }
    const SdlPixels kept = backend->RenderToPixels();
    renderer.targetKeepsPicture = false;
    ASSERT_TRUE(played) << "no tray of the level could be played";
    renderer.ForgetFrame();
    const SdlPixels whole = backend->RenderToPixels();
    ASSERT_EQ(kept.rgba.size(), whole.rgba.size());
    std::size_t differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < kept.rgba.size(); ++i) {
        const int d = std::abs(static_cast<int>(kept.rgba[i]) - static_cast<int>(whole.rgba[i]));
        if (d != 0) ++differing;
        largest = std::max(largest, d);
    }
    EXPECT_EQ(differing, 0u) << "largest difference " << largest;
}

TEST_F(KeptPictureTest, APlayDrawnWhereItChangedEndsAsAWholeFrame) { PlayDrawnWhereItChangedEndsAsAWholeFrame(false); }

TEST_F(KeptPictureTest, APlayDrawnWhereItChangedIntoAKeptTargetEndsAsAWholeFrame) {
    PlayDrawnWhereItChangedEndsAsAWholeFrame(true);
}

}  // namespace
