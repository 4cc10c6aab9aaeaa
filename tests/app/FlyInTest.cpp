// A level is playable soon after its start whatever its size, and a tap during the fly-in brings
// every tray to its place at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameManager.h"
#include "LevelVisualizer.h"
#include "TileView3D.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "support/SceneFixture.h"

namespace {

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
        EXPECT_TRUE(RunUntil([&] { return Controller().BuildCount() > 0; }));
        const double start = Time::time();
        EXPECT_TRUE(RunUntilOpeningDrawLanded());
        return Time::time() - start;
    }
};

TEST_F(FlyInTest, TheTutorialAndTheLargestLevelArePlayableWithinTwoAndAHalfSeconds) {
    // Level 44 has the most trays of the catalogue.
    for (const int level : {0, 44}) {
        BuildGame(level);
        const double seconds = SecondsUntilPlayable();
        RecordProperty("level" + std::to_string(level) + "_seconds", std::to_string(seconds));
        EXPECT_LE(seconds, 2.5) << "level " << level;
        World::Reset();
        HeadlessBackend::Install(540, 960);
    }
}

TEST_F(FlyInTest, SkippingTheFlyInBringsEveryTrayToItsPlaceAtOnce) {
    BuildGame(44);
    ASSERT_TRUE(RunUntil([&] { return Controller().BuildCount() > 0; }));
    StepFor(0.2f);
    ASSERT_TRUE(scene.visualizer->FlyingIn());
    scene.visualizer->SkipFlyIn();
    Step();
    // The controller has the trays only at the hand-over; the table holds them already.
    const LevelData& level = Controller().CurrLevelData();
    std::size_t placed = 0;
    for (const Transform* child : scene.levelRoot->Children()) {
        const Tile3DView* tray = child->gameObject().GetComponent<Tile3DView>();
        if (!tray || child->gameObject().IsMarkedForDestroy()) continue;
        const auto tile = std::find_if(level.tiles.begin(), level.tiles.end(),
                                       [&](const TileData& t) { return t.id == tray->tileID; });
        ASSERT_NE(tile, level.tiles.end());
        const Vec3 place = scene.visualizer->TrayPosition(*tile, level.gridHeight);
        EXPECT_LT(glm::length(tray->transform().position() - place), 1e-4f) << "tray " << tray->tileID;
        ++placed;
    }
    EXPECT_EQ(placed, level.tiles.size());
    EXPECT_FALSE(scene.visualizer->FlyingIn());
    // The level goes on to its opening draw.
    const double skipped = Time::time();
    ASSERT_TRUE(RunUntilOpeningDrawLanded());
    EXPECT_LE(Time::time() - skipped, 1.0);
    EXPECT_EQ(Model().TileDict().Size(), level.tiles.size());
}

}  // namespace
