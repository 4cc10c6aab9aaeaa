// The real scene on the headless backend, played through the pointer as a player would.
#include <gtest/gtest.h>

#include <algorithm>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "FPCCounter2.h"
#include "GameManager.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "app/LevelFolder.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/SceneFixture.h"

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The first open tray on the table that dock 0 would take, or -1.
int PlayableTray(GameManager& controller) {
    for (const auto& [id, view] : controller.TileViewsDict())
        if (view && !view->isBlocked && controller.CheckTileMatchesDock(id, 0)) return id;
    return -1;
}

TEST_F(SceneTest, TheFirstLevelBuildsAndATapPlaysAnOpenTrayIntoTheDock) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying()) << ToString(Controller().currentState());
    EXPECT_TRUE(Logs().Contains("Game is now in Playing state."));
    // The opening draw has put the deck's top tray into dock 0.
    ASSERT_EQ(Docks().size(), 1u);
    ASSERT_TRUE(Docks()[0] && Docks()[0]->docksTileView);
    ASSERT_FALSE(Model().Level(0).deckTiles.empty());
    EXPECT_EQ(Docks()[0]->docksTileView->tileID, Model().Level(0).deckTiles[0].id);

    const int id = PlayableTray(Controller());
    ASSERT_NE(id, -1) << "the first level starts with a tray to play";
    TapTray(id);
    EXPECT_TRUE(Logs().Contains("TileClicked" + std::to_string(id))) << "the pick went through the camera to the tray";
    EXPECT_EQ(Controller().currentState(), GameState::ResolvingDock);

    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Tray(id), nullptr) << "the played tray left the table";
    EXPECT_FALSE(Model().TileDict().Contains(id));
    // The dock held a tray, so it took this one for a set of three, which burst.
    EXPECT_TRUE(Contains(PlayedSounds(), "matchComplete"));
    EXPECT_NE(std::find(Taps().begin(), Taps().end(), HapticTap::Medium), Taps().end()) << "and was felt";
    EXPECT_TRUE(Logs().Contains("Tile " + std::to_string(id) + " played. Returning to Playing state."));
    EXPECT_TRUE(Settle());
}

TEST_F(SceneTest, ATapOnACoveredTrayPlaysNothing) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    int covered = -1;
    for (const auto& [id, view] : Controller().TileViewsDict())
        if (view && view->isBlocked) covered = id;
    ASSERT_NE(covered, -1) << "the first level stacks trays";
    // A press where the camera sees the covered tray's centre hits its lid or the tray above it.
    TapTray(covered);
    EXPECT_FALSE(Logs().Contains("TileClicked" + std::to_string(covered)));
    EXPECT_NE(Tray(covered), nullptr);
    EXPECT_NE(Controller().currentState(), GameState::ResolvingDock);
}

TEST_F(SceneTest, EveryTableTrayCanBeTappedWhereTheCameraShowsIt) {
    // The pick of every open tray of the level reaches that very tray, not a neighbour.
    BuildGame(0, Fixture("level_folders/small"));
    ASSERT_TRUE(RunUntilPlaying());
    for (int id : {1, 2, 3}) {
        ASSERT_NE(Tray(id), nullptr);
        EXPECT_FALSE(Tray(id)->isBlocked) << id;
    }
    // Tray 3 and dock [0, 1, 2] make no set of three, and the dock is full: nothing plays, but the
    // press still reaches the tray.
    TapTray(3);
    EXPECT_TRUE(Logs().Contains("TileClicked3"));
    TapTray(2);
    EXPECT_TRUE(Logs().Contains("TileClicked2"));
}

TEST_F(SceneTest, TheHudButtonsChangeTheLevelThroughTheCanvas) {
    BuildGame(0, Fixture("level_folders/small"));
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(scene.hud.nextButton && scene.hud.previousButton && scene.hud.restartButton);

    ClickButton(*scene.hud.nextButton);
    EXPECT_EQ(Controller().levelIndex, 1);
    EXPECT_EQ(Controller().currentState(), GameState::Building);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(scene.hud.ui->levelCaption->text, "LEVEL\n<size=90>2");

    ClickButton(*scene.hud.restartButton);
    EXPECT_EQ(Controller().levelIndex, 1);
    EXPECT_EQ(Controller().currentState(), GameState::Building);
    ASSERT_TRUE(RunUntilPlaying());

    ClickButton(*scene.hud.previousButton);
    EXPECT_EQ(Controller().levelIndex, 0);
    ASSERT_TRUE(RunUntilPlaying());
    // The progress is kept only when a level is won.
    EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), -1);
}

TEST_F(SceneTest, TheDrawButtonIsWholeOnTheScreenAndDrawsTheNextTray) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    const auto& deck = Model().Level(0).deckTiles;
    ASSERT_GE(deck.size(), 2u) << "the first level's deck holds a tray after the opening draw";
    // The tutorial hides the button until its draw step; show it as that step does.
    Controller().ShowHideDrawCardButton(true);
    Dock3DView& dock = *Docks()[0];
    ASSERT_TRUE(dock.drawCardButton && dock.drawCardButton->activeInHierarchy());
    const Button* button = dock.drawCardButton->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    for (const Image* face : dock.drawCardButton->GetComponentsInChildren<Image>()) {
        const Rect r = RectTransformUtility::ScreenRect(*face->gameObject().rectTransform());
        EXPECT_GE(r.min.x, 0.f) << face->gameObject().name;
        EXPECT_GE(r.min.y, 0.f) << face->gameObject().name;
        EXPECT_LE(r.max.x, static_cast<float>(Screen::Width())) << face->gameObject().name;
        EXPECT_LE(r.max.y, static_cast<float>(Screen::Height())) << face->gameObject().name;
    }

    ClickButton(*button);
    EXPECT_EQ(Controller().currentState(), GameState::CardMovingFromDeckToDock);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(dock.docksTileView->tileID, deck[1].id);
}

TEST_F(SceneTest, ResumesAtTheLevelAfterTheLastOneWon) {
    Settings::SetInt(GameManager::LAST_PLAYED_LEVEL, 0);
    BuildGame(-1, Fixture("level_folders/small"));
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Controller().levelIndex, 1);
}

TEST_F(SceneTest, MutedScenePlaysItsSoundsSilently) {
    SceneOptions options;
    options.levels = ReadLevelFolder(Fixture("level_folders/small")).files;
    options.levelIndex = 0;
    options.mute = true;
    BuildGame(std::move(options));
    ASSERT_TRUE(RunUntilPlaying());
    const auto& played = Sounds().Played();
    ASSERT_FALSE(played.empty()) << "the fly-in lands and the draw flies";
    for (const PlayedSound& sound : played) EXPECT_TRUE(sound.mute) << sound.clip;
}

TEST_F(SceneTest, TheFrameCounterIsThereOnlyWhenAskedFor) {
    BuildGame(0, Fixture("level_folders/small"));
    EXPECT_FALSE(scene.hud.fpsCounter);
    World::Reset();
    HeadlessBackend::Install(540, 960);

    SceneOptions options;
    options.levels = ReadLevelFolder(Fixture("level_folders/small")).files;
    options.showFps = true;
    BuildGame(std::move(options));
    ASSERT_TRUE(scene.hud.fpsCounter && scene.hud.fpsCounter->fpsText);
    // The average of a steady 60 frames a second has settled by then.
    Frames(120);
    EXPECT_EQ(scene.hud.fpsCounter->fpsText->text, "60.00");
}

}  // namespace
