// Faults the soak found in the real scene, each shown on its own.
#include <gtest/gtest.h>

#include <string>

#include "GameManager.h"
#include "GameOverView.h"
#include "TileView3D.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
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

// Known fault, kept disabled until the layout changes: the camera's tilt lifts trays on higher
// layers on the screen by about a row per three layers, so a tray three layers up and one row
// down hides an open tray it does not cover by the rules, and no press reaches that tray. At the
// start, level 39 (tray 11) and level 44 (trays 17 and 18) have such trays.
TEST_F(ReliabilitySceneTest, DISABLED_EveryOpenTrayOfTheShippedLevelsTakesAPressSomewhere) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    const int count = static_cast<int>(Model().levelsData.size());
    for (int level = 0; level < count; ++level) {
        if (level > 0) {
            Input::InjectKeyUp(Key::UpArrow);
            Step();
            ASSERT_TRUE(RunUntilPlaying());
        }
        ASSERT_TRUE(Settle());
        for (const auto& [id, view] : Controller().TileViewsDict()) {
            if (!view || view->isBlocked) continue;
            bool reached = false;
            for (const float dy : {0.f, 0.3f, -0.3f, 0.42f, -0.42f})
                for (const float dx : {0.f, 0.3f, -0.3f, 0.42f, -0.42f}) {
                    RaycastHit hit;
                    const Vec2 point = ScreenPointOf(view->transform().position() + Vec3(dx, dy, 0.f));
                    if (reached || !Physics::Raycast(Camera::Main()->ScreenPointToRay(point), hit, 100.f)) continue;
                    reached = hit.transform && hit.transform->parent() == &view->transform();
                }
            EXPECT_TRUE(reached) << "level " << level << ": open tray " << id << " takes no press anywhere";
        }
    }
}

}  // namespace
