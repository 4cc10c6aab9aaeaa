// The end of a level and what keeps plays, draws, forced ends and rebuilds apart, on the real
// scene through the pointer and the development keys, on a fixed clock. Scenarios are the levels
// of tests/fixtures/play/<name>/ at index 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "GameOverView.h"
#include "ResolveEffectView.h"
#include "TileItem3DView.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "platform/Button.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "support/SceneFixture.h"

namespace {

class PlayLevelEndTest : public SceneTest {
protected:


    GameOverView& EndScreen() { return *scene.hud.gameOver; }
    bool EndScreenShown() { return EndScreen().gameObject().activeInHierarchy(); }
    std::string EndTitle() { return EndScreen().titleText->text; }
    // The end screen's one button, pressed through the pointer once its opening fade allows it.
    void PressEndButton() {
        Button& button = *EndScreen().endGameButton;
        ASSERT_TRUE(RunUntil([&] { return button.IsInteractable(); })) << "the end screen's button never came alive";
        ClickButton(button);
    }

    int CountSounds(const std::string& name) {
        const std::vector<std::string> played = PlayedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
    // The analytics events of finished games, as the local service logs them.
    std::vector<std::string> FinishedGames() const {
        std::vector<std::string> events;
        for (const std::string& line : Logs().Texts(LogLevel::Debug))
            if (line.starts_with("analytics {\"event\":\"game_finished\"")) events.push_back(line);
        return events;
    }
    // What the settings file holds, read afresh from the disk.
    static int StoredLastPlayedLevel() {
        const std::filesystem::path folder = Settings::FilePath().parent_path();
        Settings::Close();
        Settings::Open(folder);
        return Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1);
    }

    std::vector<int> PileIds() {
        std::vector<int> ids;
        for (const Transform* child : Deck().transform().Children())
            if (!child->gameObject().IsMarkedForDestroy())
                if (const auto* view = child->gameObject().GetComponent<Tile3DView>()) ids.push_back(view->tileID);
        return ids;
    }
};

// ---------------------------------------------------------------------------------------------
// End of level

TEST_F(PlayLevelEndTest, AWonLevelStoresItsIndexWhenThePlayerContinues) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("win"));
    TapTray(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
    EXPECT_TRUE(Logs().Contains("Game Over! Won"));
    EXPECT_EQ(CountSounds("levelComplete"), 1);
    EXPECT_TRUE(EndScreenShown());
    EXPECT_EQ(EndTitle(), "TABLE CLEARED\nLEVEL 2 COMPLETE");
    EXPECT_FALSE(EndScreen().reasonText->gameObject().activeSelf()) << "a win has no reason to show";
    EXPECT_EQ(FinishedGames(), std::vector<std::string>{R"(analytics {"event":"game_finished","won":true,"score":0.0,"level":1})"});
    EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), -1) << "stored only when the player continues";

    ASSERT_NO_FATAL_FAILURE(PressEndButton());
    EXPECT_FALSE(EndScreenShown());
    EXPECT_EQ(Controller().currentState(), GameState::Building);
    EXPECT_EQ(Controller().levelIndex, 2);
    EXPECT_EQ(StoredLastPlayedLevel(), 1);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_NE(Tray(1), nullptr) << "the next level is on the table";
}

TEST_F(PlayLevelEndTest, ALostLevelIsPlayedAgainAndStoresNothing) {
    // The deck's only tray is in the dock; after tray 1 the dock holds [1, 2, 2] and tray 2
    // [3, 3, 4] fits it no more.
    ASSERT_NO_FATAL_FAILURE(StartScenario("loss"));
    TapTray(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
    EXPECT_TRUE(Logs().Contains("Game Over! Lost"));
    EXPECT_EQ(CountSounds("levelFail"), 1);
    EXPECT_EQ(CountSounds("levelComplete"), 0);
    EXPECT_EQ(EndTitle(), "LEVEL 2 FAILED");
    // Why, in words, under the title.
    ASSERT_TRUE(EndScreen().reasonText);
    EXPECT_TRUE(EndScreen().reasonText->gameObject().activeInHierarchy());
    EXPECT_EQ(EndScreen().reasonText->text, "NO TRAY FITS A DOCK\nAND THE DECK IS EMPTY");
    EXPECT_EQ(FinishedGames(), std::vector<std::string>{R"(analytics {"event":"game_finished","won":false,"score":0.0,"level":1})"});

    ASSERT_NO_FATAL_FAILURE(PressEndButton());
    EXPECT_EQ(Controller().levelIndex, 1);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_NE(Tray(1), nullptr);
    EXPECT_EQ(*Tray(1)->tileData, (ColorList{0, 0, 1})) << "the level starts again from its file";
    EXPECT_EQ(StoredLastPlayedLevel(), -1);
}

TEST_F(PlayLevelEndTest, KeyGForcesAWinThatCountsAsOneOnContinue) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("one_set"));
    PressKey(Key::G);
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
    EXPECT_EQ(CountSounds("levelComplete"), 1);
    EXPECT_EQ(EndTitle(), "TABLE CLEARED\nLEVEL 2 COMPLETE");
    // Taps on trays play nothing once the level has ended.
    TapTray(1);
    EXPECT_TRUE(Logs().Contains("TileClicked1"));
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
    EXPECT_NE(Tray(1), nullptr);

    ASSERT_NO_FATAL_FAILURE(PressEndButton());
    EXPECT_EQ(StoredLastPlayedLevel(), 1);
    EXPECT_EQ(Controller().levelIndex, 0) << "level 1 is the catalogue's last: the game goes round to level 0";
}

TEST_F(PlayLevelEndTest, KeyAOnAnEndedLevelAddsNoTrayAndTheEndStands) {
    const struct {
        const char* scenario;
        bool forceWin;
        const char* title;
    } cases[] = {
        {"loss", false, "LEVEL 2 FAILED"},
        {"win", false, "TABLE CLEARED\nLEVEL 2 COMPLETE"},
        {"one_set", true, "TABLE CLEARED\nLEVEL 2 COMPLETE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        World::Reset();
        HeadlessBackend::Install(540, 960);
        ASSERT_NO_FATAL_FAILURE(StartScenario(c.scenario));
        if (c.forceWin)
            PressKey(Key::G);
        else
            TapTray(1);
        ASSERT_TRUE(Settle());
        ASSERT_EQ(Controller().currentState(), GameState::GameOver);
        const std::vector<int> pile = PileIds();
        const std::size_t deckList = Controller().CurrLevelData().deckTiles.size();
        std::vector<bool> buttons;
        for (const Ref<Dock3DView>& dock : Docks()) buttons.push_back(dock && dock->drawCardButton->activeSelf());

        PressKey(Key::A);
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(Logs().Contains("The level is over: no tray is added to its deck."));
        EXPECT_EQ(Controller().addedTilesInLevel, 0);
        EXPECT_EQ(PileIds(), pile);
        EXPECT_EQ(Controller().CurrLevelData().deckTiles.size(), deckList);
        EXPECT_EQ(Controller().currentState(), GameState::GameOver);
        EXPECT_TRUE(EndScreenShown());
        EXPECT_EQ(EndTitle(), c.title);
        std::vector<bool> buttonsAfter;
        for (const Ref<Dock3DView>& dock : Docks()) buttonsAfter.push_back(dock && dock->drawCardButton->activeSelf());
        EXPECT_EQ(buttonsAfter, buttons) << "the draw buttons";
    }
}

// A tap where a dock's draw button stood, while the end screen shows (in its opening fade and once
// its button works), on an upright window and on a phone on its side, whose deck and docks stand
// in the left bar: the ended level draws nothing, and no draw button shows over its table.
TEST_F(PlayLevelEndTest, ATapOnADrawButtonBehindTheEndScreenDrawsNothing) {
    const struct {
        const char* scenario;
        bool forceWin;
        int framesIntoEndScreen;
        int width, height;
        float pixelRatio;
        bool buttonsShown;
    } cases[] = {
        {"one_set", true, 1, 540, 960, 1.f, true},
        {"one_set", true, 90, 540, 960, 1.f, true},
        {"one_set", true, 90, 2532, 1170, 3.f, true},
        {"two_docks", true, 1, 2532, 1170, 3.f, true},
        {"two_docks", true, 90, 1170, 2532, 3.f, true},
        // The deck is empty at a loss: its buttons were hidden already.
        {"loss", false, 90, 540, 960, 1.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                     ", frame " + std::to_string(c.framesIntoEndScreen));
        World::Reset();
        HeadlessBackend::Install(c.width, c.height);
        Screen::SetPixelRatio(c.pixelRatio);
        ASSERT_NO_FATAL_FAILURE(StartScenario(c.scenario));
        // Where each dock's draw button takes presses while the level is in play (an empty deck's
        // are hidden, but stand in their places).
        std::vector<Vec2> points;
        for (int dock = 0; dock < static_cast<int>(Docks().size()); ++dock) {
            EXPECT_EQ(ButtonShown(dock), c.buttonsShown) << "dock " << dock;
            const RectTransform* rect = Dock(dock).drawCardButton->rectTransform();
            ASSERT_NE(rect, nullptr);
            points.push_back(RectTransformUtility::ScreenRect(*rect).center());
        }
        if (c.forceWin) {
            PressKey(Key::G);
        } else {
            TapTray(1);
            ASSERT_TRUE(RunUntil([&] { return Controller().currentState() == GameState::GameOver; }));
            ASSERT_EQ(EndTitle(), "LEVEL 2 FAILED");
        }
        ASSERT_TRUE(EndScreenShown());
        for (int i = 1; i < c.framesIntoEndScreen; ++i) Step();
        const std::vector<int> pile = PileIds();
        const std::size_t deckList = Controller().CurrLevelData().deckTiles.size();
        std::vector<Ref<Tile3DView>> dockTrays;
        for (int dock = 0; dock < static_cast<int>(Docks().size()); ++dock) dockTrays.push_back(Dock(dock).docksTileView);
        const int flyUps = CountSounds("tileFlyUpShort");

        for (int dock = 0; dock < static_cast<int>(Docks().size()); ++dock) {
            EXPECT_FALSE(ButtonShown(dock)) << "dock " << dock << "'s draw button shows over the ended level";
            // The end screen takes the press, whatever stands under it.
            const GameObject* topmost = EventSystem::RaycastCanvas(points[static_cast<std::size_t>(dock)]);
            EXPECT_TRUE(topmost && topmost->transform().IsChildOf(EndScreen().transform()))
                << (topmost ? topmost->name : "nothing") << " takes the press";
            Input::InjectTap(points[static_cast<std::size_t>(dock)]);
            Step();
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Controller().currentState(), GameState::GameOver);
        EXPECT_TRUE(EndScreenShown());
        EXPECT_EQ(PileIds(), pile) << "the pile keeps its trays";
        EXPECT_EQ(Controller().CurrLevelData().deckTiles.size(), deckList);
        for (int dock = 0; dock < static_cast<int>(Docks().size()); ++dock)
            EXPECT_TRUE(Dock(dock).docksTileView == dockTrays[static_cast<std::size_t>(dock)]) << "dock " << dock << " keeps its tray";
        EXPECT_EQ(CountSounds("tileFlyUpShort"), flyUps) << "no draw started";
    }
}

TEST_F(PlayLevelEndTest, AnAwardWithNoCakeLeftOnTheTableAddsNoTray) {
    // Tray 1 [1, 1, 1] bursts whole and earns the combo award, when no tray of the level holds a
    // colour any more.
    ASSERT_NO_FATAL_FAILURE(StartScenario("last_set_award"));
    TapTray(1);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Controller().currentState(), GameState::GameOver);
    EXPECT_TRUE(Logs().Contains("AwardComboPlateIfNeeded - Deck Tile Added"));
    const std::vector<std::string> warnings = Logs().Texts(LogLevel::Warning);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         "AddTileToDeck: the level has no cake colour left to make a tray from; no tray added"),
              1);
    EXPECT_TRUE(Controller().CurrLevelData().deckTiles.empty());
    EXPECT_EQ(Deck().PileCount(), 0);
    EXPECT_EQ(Controller().addedTilesInLevel, 0);
}

// ---------------------------------------------------------------------------------------------
// Plays, draws, forced ends and rebuilds keep apart

TEST_F(PlayLevelEndTest, AnAwardTakesOnePlaceInTheDeckListAndInThePile) {
    // The deck list holds the pile top first. Awards go into an empty pile, on top of a pile of
    // one, then just above the bottom tray.
    ASSERT_NO_FATAL_FAILURE(StartScenario("draws"));
    for (int draws = 0; draws < 2; ++draws) {
        ASSERT_NO_FATAL_FAILURE(PressDraw(0));
        ASSERT_TRUE(Settle());
    }
    ASSERT_EQ(Deck().PileCount(), 0);
    const std::vector<std::vector<int>> piles = {
        {1000}, {1000, 1001}, {1000, 1002, 1001}, {1000, 1003, 1002, 1001}};
    for (const std::vector<int>& want : piles) {
        PressKey(Key::A);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(PileIds(), want) << "the pile, bottom first";
        std::vector<int> list;
        for (const TileData& tray : Controller().CurrLevelData().deckTiles) list.insert(list.begin(), tray.id);
        EXPECT_EQ(list, want) << "the deck list, bottom first";
    }
    // The next draw takes the top of both.
    ASSERT_NO_FATAL_FAILURE(PressDraw(0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Dock(0).docksTileView->tileID, 1001);
    EXPECT_EQ(Controller().CurrLevelData().deckTiles.front().id, 1002);
}

TEST_F(PlayLevelEndTest, ADrawPressWhileATrayResolvesDrawsNothing) {
    const struct {
        const char* scenario;
        ColorList dockAfter;
    } cases[] = {
        // The press comes while the set's cakes fly to the burst.
        {"one_set", {1, 2, 2}},
        // The play is over at once, but the tray is still flying into the empty dock.
        {"whole_tray", {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        World::Reset();
        HeadlessBackend::Install(540, 960);
        ASSERT_NO_FATAL_FAILURE(StartScenario(c.scenario));
        ASSERT_TRUE(ButtonShown(0));
        const Ref<Tile3DView> dockTray = Dock(0).docksTileView;
        TapTray(1);
        ASSERT_NO_FATAL_FAILURE(PressDraw(0));
        EXPECT_NE(Controller().currentState(), GameState::CardMovingFromDeckToDock);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Controller().currentState(), GameState::Playing);
        EXPECT_EQ(Deck().PileCount(), 1) << "the pile keeps its tray";
        EXPECT_EQ(Controller().CurrLevelData().deckTiles.size(), 1u);
        EXPECT_TRUE(Dock(0).docksTileView == dockTray) << "the dock keeps its tray";
        EXPECT_EQ(DockColours(0), c.dockAfter);
        EXPECT_TRUE(ButtonShown(0));
    }
}

TEST_F(PlayLevelEndTest, AWinForcedWhileATrayResolvesIsTheOnlyEnd) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("one_set"));
    TapTray(1);
    Step();
    PressKey(Key::G);
    ASSERT_EQ(Controller().currentState(), GameState::GameOver);
    ASSERT_TRUE(Settle());
    // The play has finished by now, and has not taken the level back into play.
    EXPECT_EQ(DockColours(0), (ColorList{1, 2, 2}));
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
    EXPECT_FALSE(Logs().Contains("Tile 1 played. Returning to Playing state."));
    EXPECT_EQ(FinishedGames().size(), 1u) << "one end, one report";
    EXPECT_EQ(CountSounds("levelComplete"), 1);
    EXPECT_EQ(CountSounds("levelFail"), 0);
    EXPECT_TRUE(EndScreenShown());
    EXPECT_EQ(EndTitle(), "TABLE CLEARED\nLEVEL 2 COMPLETE");

    ASSERT_NO_FATAL_FAILURE(PressEndButton());
    EXPECT_EQ(StoredLastPlayedLevel(), 1);
}

TEST_F(PlayLevelEndTest, ARebuildInTheMiddleOfAPlayLeavesTheNewLevelAlone) {
    const struct {
        const char* scenario;
        float pressAfter;
        const char* moment;
        ColorList dockAfterReplay;
    } cases[] = {
        {"two_sets", 0.2f, "the first set's cakes fly to the burst", {-1, -1, -1}},
        {"two_sets", 0.7f, "between the two bursts", {-1, -1, -1}},
        {"one_set", 0.45f, "the leftover cake moves into the dock", {1, 2, 2}},
        // The plate lands 1.85 s after the tap and would earn a deck tray (threshold 1).
        {"cleared_plate", 0.9f, "the cleared plate flies to the HUD", {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + ": " + c.moment);
        World::Reset();
        HeadlessBackend::Install(540, 960);
        ASSERT_NO_FATAL_FAILURE(StartScenario(c.scenario));
        const ColorList dockFromFile = DockColours(0);
        const ColorList trayFromFile = *Tray(1)->tileData;
        const int dockCompletes = Logs().Count("dock complete");
        TapTray(1);
        StepFor(c.pressAfter);
        PressKey(Key::R);
        ASSERT_EQ(Controller().currentState(), GameState::Building);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());

        EXPECT_EQ(Controller().currentState(), GameState::Playing);
        ASSERT_EQ(Docks().size(), 1u);
        EXPECT_EQ(Dock(0).docksTileView->tileID, 10) << "the new level's opening draw";
        EXPECT_EQ(DockColours(0), dockFromFile);
        EXPECT_EQ(Dock(0).docksTileView->tilesContents[0]->tileValue, dockFromFile[0]);
        EXPECT_FALSE(Dock(0).dockClearedIndication->activeSelf());
        for (const Ref<ResolveEffectView>& effect : Dock(0).resolveEffects)
            EXPECT_EQ(effect->resolvedTileID, -1) << "no burst of the old level claims the new dock's effects";
        EXPECT_EQ(Ui().comboCounter, 0);
        EXPECT_EQ(Ui().platesClearedCounter, 0);
        EXPECT_EQ(Logs().Count("dock complete"), dockCompletes) << "the old plate earns nothing";
        EXPECT_EQ(Controller().addedTilesInLevel, 0);
        EXPECT_EQ(PileIds(), std::vector<int>{11});
        EXPECT_EQ(Controller().CurrLevelData().deckTiles.size(), 1u);
        ASSERT_NE(Tray(1), nullptr);
        EXPECT_EQ(*Tray(1)->tileData, trayFromFile);
        EXPECT_FALSE(Tray(1)->resolved);
        // And the new level plays as its file says.
        TapTray(1);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(DockColours(0), c.dockAfterReplay);
    }
}

TEST_F(PlayLevelEndTest, ARebuildDuringADrawOrABuildLeavesTheNewPileAlone) {
    const struct {
        const char* moment;
        const char* scenario;
        bool duringDraw;
        std::vector<int> pile;
    } cases[] = {
        {"the tray is on its way into the dock", "draws", true, {12, 11}},
        // Four deck trays take 0.45 s to make, one every 150 ms: longer than half a build of this
        // level, so the new pile is begun while the old one is still being made.
        {"the deck is being made", "slow_deck", false, {13, 12, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        World::Reset();
        HeadlessBackend::Install(540, 960);
        BuildGame(1, Fixture(std::string("play/") + c.scenario));
        if (c.duringDraw) {
            ASSERT_TRUE(RunUntilPlaying());
            ASSERT_TRUE(Settle());
            ASSERT_NO_FATAL_FAILURE(PressDraw(0));
            ASSERT_EQ(Controller().currentState(), GameState::CardMovingFromDeckToDock);
            StepFor(0.2f);
        } else {
            ASSERT_TRUE(RunUntil([&] { return Deck().transform().childCount() > 0; }));
        }
        PressKey(Key::R);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());

        EXPECT_EQ(Controller().currentState(), GameState::Playing);
        EXPECT_EQ(Dock(0).docksTileView->tileID, 10) << "the opening draw takes the file's first deck tray";
        EXPECT_EQ(PileIds(), c.pile) << "the file's deck less the opening draw, bottom first";
        EXPECT_EQ(Controller().CurrLevelData().deckTiles.size(), c.pile.size());
        EXPECT_TRUE(ButtonShown(0));
    }
}

// A restart while the first level is still being built, once its deck and docks stand but before
// the hand-over, takes them away with the table at once: nothing of the stopped build stands over
// the empty table until the new build makes its own.
TEST_F(PlayLevelEndTest, ARestartBeforeTheFirstHandOverTakesTheHalfBuiltDeckAndDocksAway) {
    const auto liveDocks = [&] {
        int n = 0;
        for (const Transform* child : scene.docksHolder->Children()) n += child->gameObject().IsMarkedForDestroy() ? 0 : 1;
        return n;
    };
    BuildGame(1, Fixture("play/slow_deck"));
    ASSERT_TRUE(RunUntil([&] { return liveDocks() > 0 && !PileIds().empty(); }));
    ASSERT_EQ(Controller().currentState(), GameState::Building);
    PressKey(Key::R);
    EXPECT_EQ(Controller().currentState(), GameState::Building);
    EXPECT_EQ(liveDocks(), 0);
    EXPECT_TRUE(PileIds().empty());

    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(liveDocks(), Controller().CurrLevelData().numDocks);
    EXPECT_EQ(PileIds(), (std::vector<int>{13, 12, 11}));
}

TEST_F(PlayLevelEndTest, ADockWithoutATrayTakesThePlayedTrayWhole) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("empty_deck"));
    EXPECT_TRUE(Logs().Contains("No more cards in the deck to draw."));
    EXPECT_FALSE(Dock(0).docksTileView);
    EXPECT_FALSE(ButtonShown(0));

    Tile3DView* first = Tray(1);
    TapTray(1);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Dock(0).docksTileView);
    EXPECT_EQ(Dock(0).docksTileView.Get(), first) << "the played tray became the dock's tray";
    EXPECT_EQ(DockColours(0), (ColorList{0, 0, 1}));
    EXPECT_EQ(first->transform().parent(), Dock(0).tileHolder.Get());
    EXPECT_LT(glm::length(first->transform().localPosition), 1e-4f) << "it rests where a drawn tray would";
    EXPECT_TRUE(first->tileFloorBG->activeSelf());
    EXPECT_EQ(Tray(1), nullptr);

    // [0, 1, 1] against the adopted [0, 0, 1]: a set of 1s, then a set of 0s, and the dock is clear.
    TapTray(2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Ui().comboCounter, 2);
    EXPECT_EQ(DockColours(0), (ColorList{-1, -1, -1}));
    EXPECT_TRUE(Dock(0).dockClearedIndication->activeSelf());
    EXPECT_EQ(Controller().currentState(), GameState::Playing) << "an empty dock still takes any tray";

    TapTray(3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(DockColours(0), (ColorList{2, 2, 4}));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Dock(0).docksTileView->tilesContents[i]->tileValue, DockColours(0)[i]);
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
    EXPECT_TRUE(Logs().Contains("Game Over! Won"));
}

}  // namespace
