// A level is playable soon after its start whatever its size, and a tap during the fly-in brings
// every tray to its place at once: the level is then what a fly-in played to its end leaves, and
// it takes taps from the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "LevelVisualizer.h"
#include "TileView3D.h"
#include "app/PausePanel.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Invoke.h"
#include "platform/MeshRenderer.h"
#include "platform/PrefabStock.h"
#include "platform/Routine.h"
#include "platform/Task.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/TweenManager.h"
#include "support/SceneFixture.h"

namespace {

// Level 44 has the most table trays of the catalogue, 21 the longest deck (five trays, whose pile
// the hand-over waits for) and 43 the most trays of a two-dock level.
constexpr int kTutorial = 0;
constexpr int kLargest = 44;
constexpr int kLongestDeck = 21;
constexpr int kLargestTwoDocks = 43;

std::string Rounded(float v) {
    char text[32];
    // -0 and 0 are one place.
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(std::fabs(v) < 5e-4f ? 0.f : v));
    return text;
}

std::string Rounded(Vec3 v) { return Rounded(v.x) + "," + Rounded(v.y) + "," + Rounded(v.z); }

class FlyInTest : public SceneTest {
protected:
    // The opening draw starts in the frame of the hand-over and ends back in Playing.
    bool RunUntilOpeningDrawLanded() {
        bool drawing = false;
        return RunUntil([&] {
            const GameState state = Controller().currentState();
            if (state == GameState::CardMovingFromDeckToDock) drawing = true;
            return drawing && state == GameState::Playing;
        });
    }

    // Game time from the build's start until a tap on a tray would be played: the opening draw has
    // landed and the game is in Playing.
    double SecondsUntilPlayable() {
        const double start = Time::time();
        EXPECT_TRUE(RunUntilOpeningDrawLanded());
        return Time::time() - start;
    }

    // Until the level is quiet and the stocks have made up what the build took from them (how
    // long that takes depends on how long the build took, not on what it left).
    void SettleWhole() {
        ASSERT_TRUE(Settle());
        const auto full = [&] {
            for (const PrefabStock* stock : {scene.trayStock.Get(), scene.cakeStock.Get()})
                if (stock && stock->Ready() < stock->Target()) return false;
            return true;
        };
        ASSERT_TRUE(RunUntil(full));
    }

    // Everything a player could see or a later frame could act on: every object of the World
    // with its place, active flags and what its parts show, and what is still running. Sounds and
    // haptic taps are left out: a skip plays one landing for all the trays.
    std::vector<std::string> Snapshot() {
        std::vector<std::string> lines{
            "objects " + std::to_string(Object::LiveCount()) + " in the world " + std::to_string(World::ObjectCount()),
            "tweens " + std::to_string(TweenManager::ActiveCount()) + " routines " +
                std::to_string(RoutineScheduler::RunningCount()) + " tasks " + std::to_string(TaskScheduler::PendingCount()) +
                " delayed calls " + std::to_string(InvokeScheduler::PendingCount()),
            std::string("state ") + ToString(Controller().currentState()),
        };
        for (const Transform* root : World::Roots()) Describe(*root, "", lines);
        return lines;
    }

    static void Describe(const Transform& t, const std::string& parent, std::vector<std::string>& lines) {
        const GameObject& go = t.gameObject();
        if (go.IsMarkedForDestroy()) return;
        const std::string path = parent + "/" + go.name;
        std::string line = path + (go.activeSelf() ? "" : " (off)") + " at " + Rounded(t.localPosition) + " turned " +
                           Rounded(Vec3(t.localRotation.x, t.localRotation.y, t.localRotation.z)) + " scale " +
                           Rounded(t.localScale);
        if (const Tile3DView* tray = go.GetComponent<Tile3DView>()) {
            line += " tray " + std::to_string(tray->tileID) + (tray->isBlocked ? " blocked" : "") +
                    (tray->resolved ? " resolved" : "");
            if (tray->tileData)
                for (const int c : *tray->tileData) line += " " + std::to_string(c);
        }
        if (const Text* text = go.GetComponent<Text>()) line += " text '" + text->text + "'";
        if (const Image* image = go.GetComponent<Image>()) line += " image alpha " + Rounded(image->color.a);
        if (const CanvasGroup* group = go.GetComponent<CanvasGroup>()) line += " group alpha " + Rounded(group->alpha);
        if (const Button* button = go.GetComponent<Button>()) line += button->IsInteractable() ? " usable" : " unusable";
        if (const MeshRenderer* mesh = go.GetComponent<MeshRenderer>(); mesh && mesh->material)
            line += " mesh alpha " + Rounded(mesh->material->color.a);
        lines.push_back(std::move(line));
        for (const Transform* child : t.Children()) Describe(*child, path, lines);
    }

    // The screen point of a table tray of the build in progress (the controller has the trays
    // only from the hand-over on).
    Vec2 PointOfBuildingTray() {
        for (const Transform* child : scene.levelRoot->Children())
            if (!child->gameObject().IsMarkedForDestroy() && child->gameObject().GetComponent<Tile3DView>())
                return ScreenPointOf(child->position());
        ADD_FAILURE() << "no tray is being built";
        return Vec2(0.f);
    }

    // Every table tray stands at its place on the table, level.
    void ExpectEveryTrayInPlace() {
        const LevelData& level = Controller().CurrLevelData();
        std::size_t placed = 0;
        for (const Transform* child : scene.levelRoot->Children()) {
            const Tile3DView* tray = child->gameObject().GetComponent<Tile3DView>();
            if (!tray || child->gameObject().IsMarkedForDestroy()) continue;
            const auto tile = std::find_if(level.tiles.begin(), level.tiles.end(),
                                           [&](const TileData& t) { return t.id == tray->tileID; });
            ASSERT_NE(tile, level.tiles.end());
            const Vec3 place = scene.visualizer->TrayPosition(*tile, level.gridHeight);
            EXPECT_LT(glm::length(child->position() - place), 1e-4f) << "tray " << tray->tileID;
            EXPECT_GT(std::fabs(child->localRotation.w), 1.f - 1e-6f) << "tray " << tray->tileID << " is not level";
            ++placed;
        }
        EXPECT_EQ(placed, level.tiles.size());
    }

    // An open tray that a dock takes now.
    int FittingTray() {
        for (const auto& [id, view] : Controller().TileViewsDict()) {
            if (!view || view->isBlocked) continue;
            for (std::size_t d = 0; d < Docks().size(); ++d)
                if (Controller().CheckTileMatchesDock(id, static_cast<int>(d))) return id;
        }
        return -1;
    }
};

TEST_F(FlyInTest, TheTutorialAndTheLargestLevelsArePlayableWithinTwoAndAHalfSecondsOnStartAndRetry) {
    for (const int level : {kTutorial, kLargest, kLongestDeck}) {
        SCOPED_TRACE("level " + std::to_string(level));
        BuildGame(level);
        ASSERT_TRUE(RunUntil([&] { return Controller().BuildCount() > 0; }));
        const double start = SecondsUntilPlayable();
        RecordProperty("level" + std::to_string(level) + "_seconds", std::to_string(start));
        EXPECT_LE(start, 2.5) << "on start";
        // A retry: the pause panel's restart, in the middle of the level.
        ASSERT_TRUE(Settle());
        ClickButton(*scene.hud.pauseButton);
        ClickButton(*scene.hud.pausePanel->restartButton);
        ASSERT_EQ(Controller().currentState(), GameState::Building);
        ASSERT_TRUE(scene.visualizer->FlyingIn()) << "the press on the restart button skipped the fly-in";
        const double retry = SecondsUntilPlayable();
        RecordProperty("level" + std::to_string(level) + "_retry_seconds", std::to_string(retry));
        EXPECT_LE(retry, 2.5) << "on retry";
        World::Reset();
        HeadlessBackend::Install(540, 960);
    }
}

TEST_F(FlyInTest, ATapDuringTheFlyInPutsEveryTrayInPlaceAndTheLevelTakesTapsTheNextFrame) {
    BuildGame(kLargest);
    ASSERT_TRUE(RunUntil([&] { return Controller().BuildCount() > 0; }));
    StepFor(0.2f);
    ASSERT_TRUE(scene.visualizer->FlyingIn());
    const std::size_t logBefore = Logs().Lines().size();
    // On a tray: the tap that skips plays nothing.
    Input::InjectTap(PointOfBuildingTray());
    Step();
    ExpectEveryTrayInPlace();
    EXPECT_FALSE(scene.visualizer->FlyingIn());
    for (std::size_t i = logBefore; i < Logs().Lines().size(); ++i)
        EXPECT_EQ(Logs().Lines()[i].text.find("TileClicked"), std::string::npos) << Logs().Lines()[i].text;
    // Handed over, with the opening draw in dock 0 and the rest of the deck in the pile.
    ASSERT_EQ(Controller().currentState(), GameState::Playing);
    const LevelData& level = Controller().CurrLevelData();
    EXPECT_EQ(Model().TileDict().Size(), level.tiles.size());
    ASSERT_FALSE(Docks().empty());
    const Tile3DView* dockTray = Dock(0).docksTileView.Get();
    ASSERT_NE(dockTray, nullptr);
    EXPECT_LT(glm::length(dockTray->transform().localPosition), 1e-6f);
    const LevelData& file = Model().Level(kLargest);
    ASSERT_TRUE(dockTray->tileData);
    EXPECT_EQ(*dockTray->tileData, *file.deckTiles[0].unitColors);
    EXPECT_EQ(Deck().PileCount(), static_cast<int>(file.deckTiles.size()) - 1);

    const int id = FittingTray();
    ASSERT_NE(id, -1);
    TapTray(id);
    EXPECT_EQ(Controller().currentState(), GameState::ResolvingDock) << "the tray tapped after the skip was not played";
}

TEST_F(FlyInTest, ASkippedFlyInLeavesWhatAFlyInPlayedToItsEndLeaves) {
    const struct {
        int level;
        float skipAt;  // seconds into the build
    } cases[] = {
        {kTutorial, 0.1f},
        {kLargest, 0.1f},
        // After the deck and docks came, with the deck's pile half made.
        {kLongestDeck, 0.8f},
        {kLargestTwoDocks, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", skipped at " + std::to_string(c.skipAt) + " s");
        BuildGame(c.level);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_NO_FATAL_FAILURE(SettleWhole());
        // Both builds are rebuilds of the level, so the first build's start-up leaves both alike.
        PressKey(Key::R);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_NO_FATAL_FAILURE(SettleWhole());
        const std::vector<std::string> played = Snapshot();

        PressKey(Key::R);
        StepFor(c.skipAt);
        ASSERT_TRUE(scene.visualizer->FlyingIn());
        Input::InjectTap(PointOfBuildingTray());
        Step();
        EXPECT_EQ(Controller().currentState(), GameState::Playing);
        ASSERT_NO_FATAL_FAILURE(SettleWhole());
        const std::vector<std::string> skipped = Snapshot();

        ASSERT_EQ(skipped.size(), played.size());
        for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(skipped[i], played[i]) << "line " << i;
        World::Reset();
        HeadlessBackend::Install(540, 960);
    }
}

}  // namespace
