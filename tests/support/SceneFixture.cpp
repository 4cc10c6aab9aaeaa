/*
 * Runs the whole game scene headlessly for tests. SetUp prepares the services and a private
 * settings folder, BuildGame then creates the scene, and the remaining helpers tap, press keys,
 * step frames and read state back through it. Input is injected first and takes effect in the
 * frame stepped right after, which is why the input helpers end with Step. Helpers that reach into
 * the scene need BuildGame to have succeeded.
 */
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <system_error>

#include "Dock3DView.h"
#include "GameManager.h"
#include "TileItem3DView.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "app/LevelFolder.h"
#include "app/Palette.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/TweenManager.h"
#include "platform/World.h"

namespace fs = std::filesystem;

void SceneTest::SetUp() {
    HeadlessTest::SetUp();
    // Set after the base SetUp, which brings its own screen size. This is half of 1080 x 1920 on
    // each axis, so the aspect ratio stays the same.
    Screen::SetSize(540, 960);
    std::string pattern = (fs::temp_directory_path() / "cakedock-scene-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so pattern holds the real path afterwards. On
    // failure the assertion returns before dataDir is set, and TearDown then has nothing to
    // remove.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a settings folder for the test";
    dataDir = pattern;
    Settings::Open(dataDir);
}

// The World goes first, while settings are still open, and the folder is removed only after they
// are closed. The error code keeps a failed removal from throwing.
void SceneTest::TearDown() {
    HeadlessTest::TearDown();
    Settings::Close();
    std::error_code ec;
    if (!dataDir.empty()) fs::remove_all(dataDir, ec);
}

fs::path SceneTest::Fixture(const std::string& name) { return fs::path(CAKEDOCK_FIXTURES_DIR) / name; }

// An empty levelsDir selects the levels folder in the source tree. A read error fails the test and
// returns before any scene is built.
void SceneTest::BuildGame(int levelIndex, const fs::path& levelsDir) {
    const LevelFolderResult read = ReadLevelFolder(levelsDir.empty() ? fs::path(CAKEDOCK_SOURCE_DIR) / "levels" : levelsDir);
    ASSERT_TRUE(read.ok()) << read.error;
    SceneOptions options;
    options.levels = read.files;
    options.levelIndex = levelIndex;
    BuildGame(std::move(options));
}

void SceneTest::BuildGame(SceneOptions options) { scene = BuildScene(options); }

void SceneTest::Step(float dt) { World::Step(dt); }

// Checks before each step and once more after the last, so a condition met by the final frame
// still counts. If it already holds, no frame is run; with maxFrames 0 it is simply checked once.
bool SceneTest::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

bool SceneTest::RunUntilPlaying(int maxFrames) {
    return RunUntil([this] { return scene.controller && scene.controller->currentState() == GameState::Playing; },
                    maxFrames);
}

// Without a main camera this records a failure and returns (0, 0), so the caller carries on.
Vec2 SceneTest::ScreenPointOf(Vec3 world) {
    const Camera* camera = Camera::Main();
    EXPECT_NE(camera, nullptr) << "the scene has no main camera";
    if (!camera) return Vec2(0.f);
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void SceneTest::TapTray(int id) {
    Tile3DView* tray = Tray(id);
    ASSERT_NE(tray, nullptr) << "tray " << id << " is not on the table";
    Input::InjectTap(ScreenPointOf(tray->transform().position()));
    Step();
}

void SceneTest::ClickButton(const Button& button) {
    const RectTransform* rect = button.gameObject().rectTransform();
    ASSERT_NE(rect, nullptr) << "the button " << button.gameObject().name << " is not on the canvas";
    Input::InjectTap(RectTransformUtility::ScreenRect(*rect).center());
    Step();
}

// Returns at once when there is no pending work and no tween. Otherwise it waits for a run of
// quiet checks, in which nothing is pending and the tween count has not changed. Endless tweens
// therefore don't block it: two that keep looping hold the count at 2 until the run is long
// enough. Any change in the count starts the run again.
bool SceneTest::Settle(float maxSeconds) {
    const auto maxFrames = static_cast<int>(std::ceil(maxSeconds / kFrame));
    const auto quietFrames = static_cast<int>(std::ceil(kQuietSeconds / kFrame));
    std::size_t lastTweens = TweenManager::ActiveCount();
    int quiet = 0;
    for (int i = 0; i < maxFrames; ++i) {
        const bool busy = World::HasPendingWork();
        const std::size_t tweens = TweenManager::ActiveCount();
        quiet = (!busy && tweens == lastTweens) ? quiet + 1 : 0;
        lastTweens = tweens;
        if (quiet >= quietFrames || (!busy && tweens == 0)) return true;
        Step();
    }
    return false;
}

GameManager& SceneTest::Controller() {
    EXPECT_TRUE(scene.controller) << "build the game first";
    return *scene.controller;
}

ModelManager& SceneTest::Model() { return *scene.model; }
UIManager& SceneTest::Ui() { return *scene.hud.ui; }
std::vector<Ref<Dock3DView>>& SceneTest::Docks() { return Controller().CurrDockViews(); }
Deck3DView& SceneTest::Deck() { return *scene.deck; }

// Null means either that the id is not in the controller's dictionary or that its entry refers to
// no view.
Tile3DView* SceneTest::Tray(int id) {
    const Ref<Tile3DView>* view = Controller().TileViewsDict().Find(id);
    return view ? view->Get() : nullptr;
}

// Starts at level index 1 of the named play fixture and returns only once play has begun and the
// opening motion has settled, so a test's first input meets a still table.
void SceneTest::StartScenario(const std::string& name) {
    BuildGame(1, Fixture("play/" + name));
    ASSERT_TRUE(RunUntilPlaying()) << name << ": " << ToString(Controller().currentState());
    ASSERT_TRUE(Settle()) << name;
}

// The bounds are checked by at(), which throws for a bad index; a negative one becomes a huge
// size_t and throws too.
Dock3DView& SceneTest::Dock(int index) { return *Docks().at(static_cast<std::size_t>(index)); }

// Returns a copy, so it can be kept and compared after later moves. A dock without a tray gives an
// empty list.
ColorList SceneTest::DockColours(int index) {
    Tile3DView* tray = Dock(index).docksTileView.Get();
    return tray && tray->tileData ? *tray->tileData : ColorList{};
}

// Looks at the whole hierarchy, so a button under an inactive parent counts as not shown.
bool SceneTest::ButtonShown(int dock) {
    GameObject* button = Dock(dock).drawCardButton.Get();
    return button && button->activeInHierarchy();
}

void SceneTest::PressDraw(int dock) {
    ASSERT_TRUE(Dock(dock).drawCardButton) << "dock " << dock << " has no draw button";
    const Button* button = Dock(dock).drawCardButton->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    ClickButton(*button);
}

void SceneTest::PressKey(Key key) {
    // Only the release is injected, with no key-down before it.
    Input::InjectKeyUp(key);
    Step();
}

void SceneTest::StepFor(float seconds, const std::function<void()>& eachFrame) {
    // Counted in frames, not read off the clock, which stands still while the game is paused.
    for (int i = 0, n = FramesIn(seconds); i < n; ++i) {
        Step();
        if (eachFrame) eachFrame();
    }
}

// Checks that data, slot values and cake objects agree. A slot with a colour must hold exactly one
// cake, named after that colour in the palette; a slot with -1 must hold none.
void SceneTest::ExpectShowsItsColours(const Tile3DView& tray, const std::string& what) {
    ASSERT_TRUE(tray.tileData) << what;
    const ColorList& colours = *tray.tileData;
    // Stops on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(tray.tilesContents.size(), colours.size()) << what;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const TileItem3DView* slot = tray.tilesContents[i].Get();
        ASSERT_NE(slot, nullptr) << what << " slot " << i;
        EXPECT_EQ(slot->tileValue, colours[i]) << what << " slot " << i;
        // A tray under its lid holds its cakes unseen.
        const bool lidOn = tray.tileCover && tray.tileCover->activeSelf();
        std::vector<std::string> cakes;
        for (const Transform* child : slot->transform().Children()) {
            // A cake on its way out may still be listed as a child and would otherwise count as a
            // second one.
            if (child->gameObject().IsMarkedForDestroy()) continue;
            cakes.push_back(child->gameObject().name);
            EXPECT_EQ(child->gameObject().activeSelf(), !lidOn)
                << what << " slot " << i << (lidOn ? ": a cake shows under the lid" : ": a cake is hidden without a lid");
        }
        std::vector<std::string> want;
        if (colours[i] != -1) want.push_back("Cake_" + std::string(Palette::Style(colours[i]).name));
        EXPECT_EQ(cakes, want) << what << " slot " << i;
    }
}
