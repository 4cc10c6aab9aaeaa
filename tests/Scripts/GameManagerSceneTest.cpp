// The controller in the app's real scene, with the shipped levels.
#include <gtest/gtest.h>

#include "GameManager.h"
#include "GameOverView.h"
#include "ModelManager.h"
#include "TileView3D.h"
#include "TutorialView.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Settings.h"
#include "support/SceneFixture.h"

TEST_F(SceneTest, TheStoredProgressLoopsOverTheShippedCatalogue) {
    const struct {
        int stored;
        int want;
    } cases[] = {{-1, 0}, {4, 5}, {29, 30}};
    for (const auto& c : cases) {
        World::Reset();
        HeadlessBackend::Reset();
        HeadlessBackend::Install(540, 960);
        Settings::SetInt(GameManager::LAST_PLAYED_LEVEL, c.stored);
        BuildGame(-1);
        ASSERT_TRUE(RunUntilPlaying());
        EXPECT_EQ(Controller().levelIndex, c.want) << c.stored;
        EXPECT_EQ(Controller().showingTutorial, c.want == 0);
    }
    // Past the last level the game resumes in the loop of the first LOOPSIZE levels.
    const int levels = Model().LevelCount();
    World::Reset();
    HeadlessBackend::Reset();
    HeadlessBackend::Install(540, 960);
    Settings::SetInt(GameManager::LAST_PLAYED_LEVEL, levels - 1);
    BuildGame(-1);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Controller().levelIndex, levels % GameManager::LOOPSIZE);
}

TEST_F(SceneTest, ThePortraitScreenLogsItsAspect) {
    BuildGame(3);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_TRUE(Logs().Contains("Aspect: 0.5625"));
}

// Key G ends the level as a win in the middle of play; the end screen's button then stores the
// progress and builds the next level.
TEST_F(SceneTest, AForcedWinContinuesThroughTheEndScreen) {
    BuildGame(3);
    ASSERT_TRUE(RunUntilPlaying());
    Input::InjectKeyUp(Key::G);
    Step();
    ASSERT_EQ(Controller().currentState(), GameState::GameOver);
    GameOverView& endScreen = *scene.hud.gameOver;
    ASSERT_TRUE(endScreen.gameObject().activeInHierarchy());

    // The button works once the screen has faded in.
    ASSERT_TRUE(RunUntil([&] { return endScreen.endGameButton->IsInteractable(); }));
    ClickButton(*endScreen.endGameButton);
    EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), 3);
    EXPECT_EQ(Controller().levelIndex, 4);
    EXPECT_EQ(Controller().currentState(), GameState::Building);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_FALSE(endScreen.gameObject().activeInHierarchy());
}

// On the first level every finished play shows the tutorial's next step; no other level shows one.
TEST_F(SceneTest, TheFirstLevelsTutorialAdvancesWithEveryPlay) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    TutorialView& tutorial = *scene.hud.tutorial;
    EXPECT_EQ(tutorial.tutorialIndex, 1) << "the opening draw showed step 0";

    ASSERT_NE(Tray(27), nullptr);
    TapTray(27);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(tutorial.tutorialIndex, 2);

    Controller().LevelUpDownRestart(true, false);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_FALSE(Controller().showingTutorial);
    EXPECT_EQ(tutorial.tutorialIndex, 2);
}
