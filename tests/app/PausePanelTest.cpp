// The game paused: by a focus loss (the clock stops mid-play and the play ends as it would have) and
// by the HUD's pause button (resume, restart, settings), with no press reaching the table meanwhile.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "GameManager.h"
#include "TileView3D.h"
#include "app/PausePanel.h"
#include "app/SettingsPanel.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Time.h"
#include "support/SceneFixture.h"

namespace {

class PausePanelTest : public SceneTest {
protected:
    // Level 3 of the shipped catalogue, built and quiet.
    void Start() {
        BuildGame(3);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());
    }
    // An open tray that a dock takes now.
    int PlayableTray() {
        for (const auto& [id, view] : Controller().TileViewsDict()) {
            if (!view || view->isBlocked) continue;
            for (std::size_t d = 0; d < Docks().size(); ++d)
                if (Controller().CheckTileMatchesDock(id, static_cast<int>(d))) return id;
        }
        ADD_FAILURE() << "no playable tray";
        return -1;
    }
};

TEST_F(PausePanelTest, AFocusLossStopsThePlayWhereItIsAndItEndsOnReturn) {
    Start();
    const int id = PlayableTray();
    TapTray(id);
    StepFor(0.1f);
    ASSERT_EQ(Controller().currentState(), GameState::ResolvingDock);
    Tile3DView* tray = Tray(id);
    ASSERT_NE(tray, nullptr);
    const Vec3 where = tray->transform().position();
    const double clock = Time::time();
    const std::size_t sounds = PlayedSounds().size();

    Application::SetPaused(PauseReason::Background, true);
    // Five seconds of frames: the clock stands still through them.
    StepFor(5.f);
    EXPECT_EQ(Time::time(), clock);
    EXPECT_EQ(Controller().currentState(), GameState::ResolvingDock);
    ASSERT_NE(Tray(id), nullptr);
    EXPECT_EQ(Tray(id)->transform().position(), where);
    EXPECT_EQ(PlayedSounds().size(), sounds);
    // Nothing shows: coming back from the background goes straight on.
    EXPECT_FALSE(scene.hud.pausePanel->IsOpen());

    Application::SetPaused(PauseReason::Background, false);
    EXPECT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Tray(id), nullptr) << "the play did not end after the return";
}

TEST_F(PausePanelTest, ThePauseButtonHoldsTheGameAndNoTapReachesTheTable) {
    Start();
    ClickButton(*scene.hud.pauseButton);
    ASSERT_TRUE(scene.hud.pausePanel->IsOpen());
    EXPECT_TRUE(Application::IsPausedBy(PauseReason::Player));
    const int id = PlayableTray();
    TapTray(id);
    Frames(60);
    EXPECT_EQ(Controller().currentState(), GameState::Playing);
    EXPECT_NE(Tray(id), nullptr);
    // A return from the background does not lift the player's pause.
    Application::SetPaused(PauseReason::Background, true);
    Application::SetPaused(PauseReason::Background, false);
    EXPECT_TRUE(Application::IsPaused());

    ClickButton(*scene.hud.pausePanel->resumeButton);
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_FALSE(scene.hud.pausePanel->IsOpen());
    TapTray(id);
    StepFor(0.1f);
    EXPECT_EQ(Controller().currentState(), GameState::ResolvingDock);
}

TEST_F(PausePanelTest, RestartBuildsTheLevelAgainAndSettingsComeBackToThePanel) {
    Start();
    const int builds = Controller().BuildCount();
    ClickButton(*scene.hud.pauseButton);
    ClickButton(*scene.hud.pausePanel->settingsButton);
    EXPECT_TRUE(scene.hud.settingsPanel->IsOpen());
    EXPECT_FALSE(scene.hud.pausePanel->IsOpen());
    ClickButton(*scene.hud.settingsPanel->doneButton);
    EXPECT_TRUE(scene.hud.pausePanel->IsOpen());
    EXPECT_TRUE(Application::IsPaused());

    ClickButton(*scene.hud.pausePanel->restartButton);
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_EQ(Controller().BuildCount(), builds + 1);
    EXPECT_EQ(Controller().levelIndex, 3);
    EXPECT_TRUE(RunUntilPlaying());
}

TEST_F(PausePanelTest, AWaitForTheClockFailsInsteadOfHangingWhileTheGameIsPaused) {
    Start();
    Application::SetPaused(PauseReason::Player, true);
    const double clock = Time::time();
    EXPECT_NONFATAL_FAILURE(StepToTime(clock + 1.), "the game is paused");
    EXPECT_EQ(Time::time(), clock);
    Application::SetPaused(PauseReason::Player, false);
    StepToTime(clock + 1.);
    EXPECT_GE(Time::time(), clock + 1. - 1e-6);
}

}  // namespace
