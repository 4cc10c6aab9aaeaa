// Faults the soak found in the real scene, each shown on its own.
#include <gtest/gtest.h>

#include <string>

#include "GameManager.h"
#include "GameOverView.h"
#include "TileView3D.h"
#include "platform/Input.h"
#include "support/SceneFixture.h"

namespace {

using ReliabilitySceneTest = SceneTest;

// A tray that burst its cakes in a dock stays on the table, empty; the trays it covered open then
// and must take the presses where they show.
TEST_F(ReliabilitySceneTest, AnEmptiedTrayLetsPressesThroughToTheTrayItCovered) {
    BuildGame(0, Fixture("reliability/covered_pair"));
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Tray(2) && Tray(2)->isBlocked);
    TapTray(1);
    ASSERT_EQ(Controller().currentState(), GameState::ResolvingDock) << "tray 1 bursts a set in the dock";
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_NE(Tray(2), nullptr);
    ASSERT_FALSE(Tray(2)->isBlocked) << "tray 2 opened once tray 1 was played";

    TapTray(2);
    EXPECT_TRUE(Logs().Contains("TileClicked2")) << "the press went to the emptied tray 1 lying over tray 2";
    EXPECT_EQ(Controller().currentState(), GameState::ResolvingDock);
}

// The level keys work on the end screen too; the level they build must not play under it.
TEST_F(ReliabilitySceneTest, ARebuildFromTheEndScreenClosesIt) {
    const struct {
        Key key;
        const char* name;
    } keys[] = {{Key::R, "R"}, {Key::UpArrow, "up"}, {Key::DownArrow, "down"}};
    for (const auto& [key, name] : keys) {
        BuildGame(0, Fixture("level_folders/small"));
        ASSERT_TRUE(RunUntilPlaying());
        Input::InjectKeyUp(Key::G);
        Step();
        ASSERT_TRUE(scene.hud.gameOver->gameObject().activeInHierarchy());
        Input::InjectKeyUp(key);
        Step();
        ASSERT_TRUE(RunUntilPlaying());
        EXPECT_FALSE(scene.hud.gameOver->gameObject().activeInHierarchy())
            << "the end screen of the level left behind still shows after key " << name;
        World::Reset();
        HeadlessBackend::Install(540, 960);
    }
}

}  // namespace
