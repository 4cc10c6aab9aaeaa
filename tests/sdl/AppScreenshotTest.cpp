// `cakedock --screenshot` as a player runs it, in this process, on SDL's offscreen driver: the PNG
// it writes is read back and looked into where the trays, their cakes and the docks must show.
// Where they must show is worked out by building the same scene headless and projecting its
// trays with its camera; the same level on the same screen lays out the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "DockView.h"
#include "GameManager.h"
#include "TileItem3DView.h"
#include "TileView.h"
#include "TileView3D.h"
#include "app/App.h"
#include "app/CakeTemplates.h"
#include "app/FlatDemo.h"
#include "TutorialView.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/RectTransformUtility.h"
#include "platform/World.h"
#include "platform/gl/Renderer.h"
#include "sdl/SdlSceneFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kShotWidth = 540;
constexpr int kShotHeight = 960;
// The level the README's pictures show: two layers, lids, a dock holding a tray.
constexpr int kLevel = 15;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // Screen point with y up from the bottom, as the camera and the canvas give them.
    Vec3 At(Vec2 screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
        return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.f;
    }
};

Picture ReadPng(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (data == nullptr) return p;
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4u);
    stbi_image_free(data);
    return p;
}

Picture FromPixels(const SdlPixels& pixels) { return {pixels.width, pixels.height, pixels.rgba}; }

float Difference(Vec3 a, Vec3 b) {
    const Vec3 d = glm::abs(a - b);
    return d.r + d.g + d.b;
}

class AppScreenshotTest : public SdlSceneTest {
protected:
    void SetUp() override {
        SdlSceneTest::SetUp();
        if (IsSkipped()) return;
        shotPath = (DataDir() / "shot.png").string();
    }

    // The program with these arguments after the picture's own; it opens SDL its own way, so the
    // session's backend steps aside (the next test starts it again).
    int Shoot(std::vector<std::string> args) {
        World::Reset();
        SdlSession::Suspend();
        args.insert(args.begin(), {"cakedock", "--screenshot", shotPath, "--data-dir", (DataDir() / "app").string()});
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        testing::internal::CaptureStderr();
        const int status = RunCakedock(static_cast<int>(argv.size()), argv.data());
        stderrText = testing::internal::GetCapturedStderr();
        return status;
    }

    std::string shotPath;
    std::string stderrText;
};

// The default moment, the one the README's first picture shows: the level just built. Every tray
// on the table (lidded or open), every cake of an open tray and the dock's tray stand out from the
// bare table the same camera sees without them, and a point of the table far from everything
// shows that bare table.
TEST_F(AppScreenshotTest, ALevelJustBuiltShowsItsTraysAndCakesOnTheTable) {
    BuildGame(kLevel);
    ASSERT_TRUE(RunUntilPlaying());
    struct Mark {
        Vec2 at;
        std::string what;
    };
    std::vector<Mark> marks;
    for (const auto& [id, view] : Controller().TileViewsDict()) {
        ASSERT_TRUE(view);
        marks.push_back({ScreenPointOf(view->transform().position()), "tray " + std::to_string(id)});
        if (view->isBlocked) continue;
        // A slot sits a hair out from the tray's hub, towards its slice; a cake's radius further out
        // is the body of the slice, away from the dark seams between slices.
        ASSERT_TRUE(view->tilesItemsHolder);
        const Vec3 hub = view->tilesItemsHolder->position();
        for (const Ref<TileItem3DView>& cake : view->tilesContents) {
            if (!cake || cake->IsEmpty()) continue;
            const Transform& slot = cake->transform();
            const Vec3 out = glm::normalize(slot.position() - hub);
            const Vec3 middle = slot.position() + out * (CakeTemplates::kRadius * slot.lossyScale().x);
            marks.push_back({ScreenPointOf(middle), "the cake in slot " + std::to_string(&cake - view->tilesContents.data()) +
                                                        " of tray " + std::to_string(id)});
        }
    }
    ASSERT_GT(marks.size(), 20u) << "level " << kLevel << " is meant to show a full table";
    for (const Ref<Dock3DView>& dock : Docks())
        if (dock && dock->docksTileView)
            marks.push_back({ScreenPointOf(dock->docksTileView->transform().position()), "the dock's tray"});
    if (const Tile3DView* top = Deck().GetTopDeckTile())
        marks.push_back({ScreenPointOf(top->transform().position()), "the deck's top tray"});

    // The table point farthest from every mark in the upper half of the screen, where neither
    // the HUD nor the docks are; shadows fall short of it.
    Vec2 table{0.f};
    float clearance = 0.f;
    for (float y = kShotHeight * 0.55f; y < kShotHeight - 20.f; y += 10.f) {
        for (float x = 20.f; x < kShotWidth - 20.f; x += 10.f) {
            float nearest = 1e9f;
            for (const Mark& m : marks) nearest = std::min(nearest, glm::distance(m.at, Vec2(x, y)));
            if (nearest > clearance) {
                clearance = nearest;
                table = {x, y};
            }
        }
    }
    ASSERT_GT(clearance, 150.f) << "level " << kLevel << " leaves no bare table to look at";

    // The bare table: the scene without its trays, docks and deck, in the scene's own light.
    Lighting& l = backend->renderer()->lighting;
    l.toLight = scene.light.toLight;
    l.lightColor = scene.light.color;
    l.skyDirection = scene.light.skyDirection;
    l.skyColor = scene.light.skyColor;
    l.groundColor = scene.light.groundColor;
    l.shadowStrength = scene.light.shadowStrength;
    scene.levelRoot->gameObject().SetActive(false);
    scene.docksHolder->gameObject().SetActive(false);
    scene.deck->gameObject().SetActive(false);
    const Picture bare = FromPixels(backend->RenderToPixels());
    ASSERT_EQ(bare.width, kShotWidth);

    ASSERT_EQ(Shoot({"--level", std::to_string(kLevel)}), 0) << stderrText;
    EXPECT_TRUE(stderrText.empty()) << stderrText;
    const Picture shot = ReadPng(shotPath);
    ASSERT_EQ(shot.width, kShotWidth) << "no PNG at " << shotPath;
    ASSERT_EQ(shot.height, kShotHeight);

    for (const Mark& m : marks) {
        ASSERT_TRUE(m.at.x >= 0.f && m.at.x < kShotWidth && m.at.y >= 0.f && m.at.y < kShotHeight) << m.what << " is off screen";
        EXPECT_GT(Difference(shot.At(m.at), bare.At(m.at)), 0.15f) << m.what << " at " << m.at.x << ", " << m.at.y
                                                                      << " looks like the bare table";
    }
    const Vec3 tableColor = shot.At(table);
    EXPECT_LT(Difference(tableColor, bare.At(table)), 0.06f) << "the table at " << table.x << ", " << table.y;
    // Both pictures could be wrong alike (black, say): the table is wood.
    EXPECT_GT(tableColor.r, tableColor.g);
    EXPECT_GT(tableColor.g, tableColor.b);
    EXPECT_GT(tableColor.r, 0.25f);
}

// The flat board at a moment picked with --at: the table tray and the dock show over the camera's
// plain background, which fills the rest of the picture.
TEST_F(AppScreenshotTest, TheFlatBoardShowsItsTrayAndDockOverTheBackground) {
    Scene flat = FlatDemo::BuildFlatDemoScene();
    Step();
    Rect tray;
    Rect dock;
    bool foundTray = false;
    for (TileView* view : flat.canvasRect->gameObject().GetComponentsInChildren<TileView>()) {
        if (view->tileID != 7 || !view->tileRect) continue;
        tray = RectTransformUtility::ScreenRect(*view->tileRect);
        foundTray = true;
    }
    const std::vector<DockView*> docks = flat.canvasRect->gameObject().GetComponentsInChildren<DockView>();
    ASSERT_TRUE(foundTray) << "the flat board's table tray";
    ASSERT_EQ(docks.size(), 1u);
    const RectTransform* dockRect = docks.front()->gameObject().rectTransform();
    ASSERT_NE(dockRect, nullptr);
    dock = RectTransformUtility::ScreenRect(*dockRect);
    const Vec3 background = Vec3(flat.camera->backgroundColor);
    ASSERT_GT(tray.width(), 40.f);
    ASSERT_GT(dock.width(), 40.f);

    ASSERT_EQ(Shoot({"--flat-demo", "--at", "0.25"}), 0) << stderrText;
    const Picture shot = ReadPng(shotPath);
    ASSERT_EQ(shot.width, kShotWidth) << "no PNG at " << shotPath;
    ASSERT_EQ(shot.height, kShotHeight);

    const struct {
        Rect rect;
        const char* what;
    } parts[] = {{tray, "the table tray"}, {dock, "the dock"}};
    for (const auto& part : parts) {
        // The centre and points a quarter of the way in from each side: slots, rims and the frame.
        const Vec2 c = part.rect.center();
        const Vec2 q = part.rect.size() * 0.25f;
        for (Vec2 p : {c, c + Vec2(-q.x, 0.f), c + Vec2(q.x, 0.f), c + Vec2(0.f, q.y), c + Vec2(0.f, -q.y)})
            EXPECT_GT(Difference(shot.At(p), background), 0.1f) << part.what << " at " << p.x << ", " << p.y;
    }
    // Between the tray and the dock, and at the sides: nothing but the background.
    const Vec2 between{tray.center().x, 0.5f * (tray.min.y + dock.max.y)};
    for (Vec2 p : {Vec2(20.f, 480.f), Vec2(kShotWidth - 20.f, 480.f), between})
        EXPECT_LT(Difference(shot.At(p), background), 0.03f) << "background at " << p.x << ", " << p.y;
}

}  // namespace

namespace {

// The first level's caption on a phone: drawn, its letters lie inside its panel, and nothing the
// HUD draws (the caption, the ▶ button) is cut by the screen's sides: the outermost columns of
// the top bar and the caption's band show bare table.
class PhoneShotTest : public AppScreenshotTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PhoneShotTest, TheTutorialCaptionAndTheTopBarAreWholeOnAPhone) {
    {
        const auto [w, h] = GetParam();
        Screen::SetSize(w, h);
        BuildGame(0);
        ASSERT_TRUE(RunUntilPlaying());
        Step();
        const RectTransform& panel = *scene.hud.tutorial->tutorialCaption->transform().parent()->gameObject().rectTransform();
        const Rect panelBox = RectTransformUtility::ScreenRect(panel);
        const Rect nextBox = RectTransformUtility::ScreenRect(*scene.hud.nextButton->gameObject().rectTransform());

        ASSERT_EQ(Shoot({"--level", "0", "--size", std::to_string(w) + "x" + std::to_string(h), "--at", "5"}), 0) << stderrText;
        const Picture shot = ReadPng(shotPath);
        ASSERT_EQ(shot.width, w) << "no PNG at " << shotPath;

        const Vec3 table = shot.At({static_cast<float>(w) * 0.5f, panelBox.min.y - 6.f});
        const float bandBottom = panelBox.min.y;
        for (float y = bandBottom; y < static_cast<float>(h) - 1.f; y += 1.f)
            for (float x : {0.f, 1.f, static_cast<float>(w - 2), static_cast<float>(w - 1)})
                ASSERT_LT(Difference(shot.At({x, y}), table), 0.2f) << "something is cut at " << x << ", " << y;

        // The caption's white letters: there are some, and all lie in the panel.
        int letters = 0;
        for (float y = bandBottom - 40.f; y < panelBox.max.y + 2.f; y += 1.f)
            for (float x = 0.f; x < static_cast<float>(w); x += 1.f) {
                const Vec3 c = shot.At({x, y});
                if (c.r < 0.9f || c.g < 0.9f || c.b < 0.9f) continue;
                ++letters;
                ASSERT_TRUE(panelBox.Contains({x, y})) << "a letter at " << x << ", " << y << " outside the panel";
            }
        EXPECT_GT(letters, 200);
        // The ▶ button's disc is drawn where its rectangle says, inside the screen.
        EXPECT_GT(Difference(shot.At(nextBox.center() + Vec2(nextBox.width() * 0.3f, 0.f)), table), 0.2f);
        EXPECT_LT(nextBox.max.x, static_cast<float>(w) - 1.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneShotTest, ::testing::Values(std::pair{390, 844}, std::pair{540, 960}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             return "w" + std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
