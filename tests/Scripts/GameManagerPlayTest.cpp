// The controller playing levels end to end on a small hand-built scene: the real builder, trays,
// docks, deck, HUD, end screen and tutorial, on the test templates. Taps go through the camera and
// the ray pick, as a player's would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "GameOverView.h"
#include "LevelVisualizer.h"
#include "ModelManager.h"
#include "TileItem3DView.h"
#include "TileView3D.h"
#include "TutorialView.h"
#include "UIManager.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "support/HeadlessFixture.h"
#include "support/HudTemplates.h"
#include "support/TestTemplates.h"

namespace {

// A tray lying on the table. A tray on a higher layer blocks one it overlaps below, and -1 among
// the colours is an empty slot.
struct TableTray {
    int id;
    float x, y;
    int layer;
    std::vector<int> colours;
};

// The parts of a level that the tests vary. The deck lists its top tray first, so deck[0] is what
// the opening draw puts into dock 0.
struct LevelPlan {
    std::vector<TableTray> table;
    std::vector<std::vector<int>> deck;
    int numDocks = 1;
    // With these defaults a single cleared dock or a single combo earns no extra deck tray. Tests
    // about the award set plates to 1.
    int plates = 3;
    int combos = 5;
};

std::string Join(const std::vector<int>& values) {
    std::ostringstream out;
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
    return out.str();
}

// Writes the plan as the JSON text of a level file, so the levels pass through the game's own
// loading. The fixed seed makes added trays repeatable. Deck trays get the ids 100, 101 and so on,
// apart from the small ids the tests give to table trays.
std::string LevelText(const LevelPlan& plan) {
    std::ostringstream out;
    out << R"({"tileUnits": 3, "gridWidth": 12, "gridHeight": 4, "maxStackLevels": 9, "numDocks": )" << plan.numDocks
        << R"(, "numClearPlatesForDeckTile": )" << plan.plates << R"(, "numComboForDeckTile": )" << plan.combos
        << R"(, "seed": 42, "tiles": [)";
    for (std::size_t i = 0; i < plan.table.size(); ++i) {
        const TableTray& t = plan.table[i];
        out << (i ? ", " : "") << R"({"id": )" << t.id << R"(, "level": )" << t.layer << R"(, "position": {"x": )"
            << t.x << R"(, "y": )" << t.y << R"(}, "unitColors": [)" << Join(t.colours) << "]}";
    }
    out << R"(], "deckTiles": [)";
    for (std::size_t i = 0; i < plan.deck.size(); ++i)
        out << (i ? ", " : "") << R"({"id": )" << 100 + i << R"(, "unitColors": [)" << Join(plan.deck[i]) << "]}";
    out << "]}";
    return out.str();
}

// The pointers stay null until Play has built the scene, so a test calls Play before using a
// helper. The helpers then read the game from three sides: its data, its views and its log.
class GameManagerPlayTest : public HeadlessTest {
protected:
    LogCapture log;
    RectTransform* canvas = nullptr;
    ModelManager* model = nullptr;
    UIManager* hud = nullptr;
    GameOverView* endScreen = nullptr;
    TutorialView* tutorial = nullptr;
    LevelVisualizer* builder = nullptr;
    GameManager* game = nullptr;

    void SetUp() override {
        HeadlessTest::SetUp();
        // Settings are closed before a test as well as after it, because the progress checks read
        // LAST_PLAYED_LEVEL and one of them expects it to be missing, read as -1, after a loss.
        Settings::Close();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        Settings::Close();
    }

    // A catalogue of the given levels (every other level of `count` a copy of the first), started at
    // `startLevel`, built and in play once the opening draw has ended.
    void Play(const std::vector<LevelPlan>& levels, int startLevel = 1, int count = 3) {
        canvas = &HudTemplates::MakeCanvas();
        // Six colours, so the plans can use the numbers 0 to 5.
        model = &TestTemplates::MakeModel(6);
        for (int i = 0; i < count; ++i) {
            // Levels beyond the given ones fall back to the first plan, so `levels` must not be
            // empty. Play({level}) yields three equal levels, which lets a test move up without
            // describing more.
            const LevelPlan& plan = static_cast<std::size_t>(i) < levels.size() ? levels[static_cast<std::size_t>(i)]
                                                                                 : levels.front();
            model->levelsFromFiles.push_back({"level_" + std::to_string(i) + ".json", LevelText(plan)});
        }
        TestTemplates::MakeSounds();
        hud = &HudTemplates::MakeHud(*canvas);
        endScreen = &HudTemplates::MakeEndScreen(*canvas);
        tutorial = &HudTemplates::MakeTutorial(*canvas);

        builder = GameObject::Create("LevelVisualizer")->AddComponent<LevelVisualizer>();
        builder->levelRoot = &GameObject::Create("LevelRoot")->transform();
        builder->uiCavnasRoot = canvas;
        builder->tileTemplate = TestTemplates::TrayTemplate();
        builder->deckTileTemplate = TestTemplates::TrayTemplate();
        builder->dockTemplate = TestTemplates::DockTemplate();
        builder->drawButtonTemplate = [](Transform* parent) {
            GameObject* button = GameObject::CreateUI("DrawButton", parent);
            button->AddComponent<Button>();
            return button;
        };
        builder->clearIndicationTemplate = [](Transform* parent) { return GameObject::CreateUI("Cleared", parent); };
        GameObject* deck = GameObject::Create("Deck");
        deck->AddComponent<Deck3DView>();
        builder->deckHolder = &deck->transform();
        builder->docksHolder = &GameObject::Create("Docks")->transform();
        builder->animTime = 1.f;

        // The references below must be set before UntilPlaying runs the first frame, since the
        // controller builds the level through them.
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->modelManager = model;
        game->visualizer = builder;
        game->gameOverView = endScreen;
        game->uiManager = hud;
        game->canvasRect = canvas;
        game->tutorialView = tutorial;
        game->levelIndex = startLevel;
        UntilPlaying();
    }

    // Frames until a level has been handed over and its opening draw has ended (in play, or lost
    // at once when nothing fits).
    void UntilPlaying() {
        // Gives up after 1800 frames, 30 seconds of game time, so a level that never starts fails
        // the test instead of hanging it.
        for (int frame = 0; frame < 60 * 30; ++frame) {
            Frames(1);
            const GameState state = game->currentState();
            // Both conditions are needed. The log line shows that a level was handed over, while
            // the state shows that the draw has ended, since it is CardMovingFromDeckToDock during
            // one. The state alone would also accept the GameOver of the level before.
            if (log.Contains("Game is now in Playing state.") &&
                (state == GameState::Playing || state == GameState::GameOver))
                return;
        }
        // FAIL leaves this function only; the calling test goes on with its own checks.
        FAIL() << "the level never came into play";
    }
    // Right after a rebuild was asked for: what the log holds afterwards came after the request.
    void UntilRebuiltAndPlaying() {
        // Without clearing, the line logged for the previous level would satisfy UntilPlaying on
        // its first frame.
        log.Clear();
        UntilPlaying();
    }

    // Gives null for an id that is not registered, so tests can also use it to check that a tray
    // has left the table.
    Tile3DView* TrayView(int id) {
        const Ref<Tile3DView>* view = game->TileViewsDict().Find(id);
        return view ? view->Get() : nullptr;
    }
    Dock3DView& Dock(int index) { return *game->CurrDockViews().at(static_cast<std::size_t>(index)); }
    // Reads the data of the dock's tray. An empty list means the dock has no tray, while {-1, -1,
    // -1} means it has one with free slots.
    ColorList DockColours(int index) {
        Tile3DView* tray = Dock(index).docksTileView.Get();
        return tray && tray->tileData ? *tray->tileData : ColorList{};
    }
    // What the dock's tray shows, slot by slot.
    ColorList DockSlots(int index) {
        // Reads the slots on screen, which lag behind DockColours while a tray is flying in. A
        // slot that is gone is recorded as -2, so it cannot pass for an empty one, which is -1.
        ColorList shown;
        if (Tile3DView* tray = Dock(index).docksTileView.Get())
            for (const Ref<TileItem3DView>& slot : tray->tilesContents) shown.push_back(slot ? slot->tileValue : -2);
        return shown;
    }
    // Top of the deck first. Every deck tray must have its colour list set, as the ones written by
    // LevelText do.
    std::vector<ColorList> DeckColours() {
        std::vector<ColorList> colours;
        for (const TileData& t : game->CurrLevelData().deckTiles) colours.push_back(*t.unitColors);
        return colours;
    }

    void Tap(int trayID) {
        Tile3DView* tray = TrayView(trayID);
        ASSERT_NE(tray, nullptr) << "tray " << trayID << " is not on the table";
        // Aims at the tray's place in the world rather than at the tray itself, so whatever the
        // ray meets there takes the tap. The frame after it lets the game handle the input.
        TapWorldPoint(tray->transform().position());
        Frames(1);
    }
    void KeyUp(Key key) {
        Input::InjectKeyUp(key);
        Frames(1);
    }
    // Counts the finish events in the log, so a test can tell one ending from two.
    int Finished() const {
        return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLine& line) {
            return line.text.find("\"game_finished\"") != std::string::npos;
        }));
    }
};

// A tray with three free slots. In a deck it is still a tray that can be drawn, unlike a deck list
// with no entries.
const std::vector<int> kEmpty{-1, -1, -1};

}  // namespace

TEST_F(GameManagerPlayTest, ALevelStartsByDrawingTheDeckTopIntoDock0) {
    Play({{{{5, 0.f, 0.f, 0, {0, 1, 2}}}, {{3, 3, 4}, {4, 4, 5}, {5, 5, 3}}}});
    EXPECT_EQ(DockColours(0), (ColorList{3, 3, 4}));
    // The opening draw took {3, 3, 4}, and the other two keep their order.
    EXPECT_EQ(DeckColours(), (std::vector<ColorList>{{4, 4, 5}, {5, 5, 3}}));
    EXPECT_TRUE(Dock(0).drawCardButton->activeSelf());
    EXPECT_EQ(game->currentState(), GameState::Playing);
    EXPECT_EQ(model->TileDict().Size(), 1u);
    // Tray {0, 1, 2} shares no colour with the dock's {3, 3, 4}, which has no free slot either.
    // The level goes on because a draw could still change that.
    EXPECT_TRUE(log.Contains("No More Moves")) << "nothing fits, yet the deck still holds trays";
    EXPECT_TRUE(log.Contains(R"(analytics {"event":"game_started","level":1})"));
}

TEST_F(GameManagerPlayTest, AMatchBurstsOneCompleteTrayAndMovesTheRestIntoTheDock) {
    Play({{{{5, 0.f, 0.f, 0, {0, 0, 1}}, {6, 3.f, 0.f, 0, {3, 4, 5}}}, {{0, 2, 2}, {1, 1, 2}}}});
    Tap(5);
    // The match is decided on the tap itself, and the state stays ResolvingDock until the
    // animation is over.
    EXPECT_EQ(game->currentState(), GameState::ResolvingDock);
    World::Advance(1.f);

    // The tray's two 0 cakes and the dock's one make three and burst. The left-over 1 takes slot
    // 0, which the dock's 0 has freed, giving {1, 2, 2}.
    EXPECT_EQ(DockColours(0), (ColorList{1, 2, 2}));
    EXPECT_EQ(DockSlots(0), (ColorList{1, 2, 2}));
    EXPECT_EQ(hud->comboCounter, 1);
    EXPECT_EQ(game->currentState(), GameState::Playing);
    EXPECT_TRUE(log.Contains("Tile 5 played. Returning to Playing state."));
    // A played tray has to leave both the model's dictionary and the controller's dictionary of
    // views.
    EXPECT_FALSE(model->TileDict().Contains(5));
    EXPECT_EQ(TrayView(5), nullptr);
}

TEST_F(GameManagerPlayTest, ATrayFliesWholeIntoAnEmptyDockAndNothingElseUsesTheDockMeanwhile) {
    Play({{{{5, 0.f, 0.f, 0, {0, 0, 1}}, {6, 3.f, 0.f, 0, {1, 1, 2}}}, {kEmpty, {3, 4, 5}}}});
    Ref<Tile3DView> played = TrayView(5);
    Tap(5);
    EXPECT_EQ(DockColours(0), (ColorList{0, 0, 1})) << "the dock's model takes the tray's cakes at once";
    // The state is already Playing during the flight, so it cannot be what holds back the next tap
    // and draw; the checks below cover that separate block.
    EXPECT_EQ(game->currentState(), GameState::Playing);

    // While the tray is in the air the dock's slots do not show its cakes yet.
    Tap(6);
    EXPECT_TRUE(log.Contains("A tray is still flying into a dock."));
    Dock(0).drawCardButton->GetComponent<Button>()->Click();
    Frames(1);
    EXPECT_EQ(game->CurrLevelData().deckTiles.size(), 1u) << "no draw while the tray is in the air";

    World::Advance(0.6f);
    // The dock keeps its own tray and takes over the colours, so the tray that flew there is
    // destroyed on landing.
    EXPECT_FALSE(played) << "the flown tray is gone once it has landed";
    EXPECT_EQ(DockSlots(0), (ColorList{0, 0, 1}));
    EXPECT_EQ(hud->comboCounter, 0);
    EXPECT_TRUE(TrayView(6));

    // The two 1 cakes and the dock's 1 burst; the 2 takes the freed slot.
    Tap(6);
    World::Advance(1.f);
    EXPECT_EQ(DockColours(0), (ColorList{0, 0, 2}));
    EXPECT_EQ(hud->comboCounter, 1);
}

TEST_F(GameManagerPlayTest, TheLowestDockWinsEvenWhenEmpty) {
    LevelPlan level{{{5, 0.f, 0.f, 0, {0, 0, 1}}, {6, 3.f, 0.f, 0, {3, 4, 5}}}, {kEmpty, {0, 2, 2}, {1, 2, 2}}, 2};
    Play({level});
    ASSERT_EQ(DockColours(0), kEmpty);
    // The opening draw serves dock 0 alone, so dock 1 has no tray until its own button is pressed.
    ASSERT_EQ(Dock(1).docksTileView.Get(), nullptr);
    Dock(1).drawCardButton->GetComponent<Button>()->Click();
    World::Advance(0.6f);
    ASSERT_EQ(DockColours(1), (ColorList{0, 2, 2}));

    Tap(5);
    World::Advance(1.f);
    // Dock 1 holds a 0, so {0, 0, 1} would have burst there. The empty dock 0 comes first all the
    // same, and no combo is counted.
    EXPECT_EQ(DockColours(0), (ColorList{0, 0, 1}));
    EXPECT_EQ(DockColours(1), (ColorList{0, 2, 2}));
    EXPECT_EQ(hud->comboCounter, 0);
}

// A level with an empty deck: dock 0 never gets a tray from a draw, so the first played tray
// becomes its tray and the level can still be played out.
TEST_F(GameManagerPlayTest, ADockWithoutATrayTakesTheFirstPlayedTrayAsItsOwn) {
    Play({{{{5, 0.f, 0.f, 0, {0, 0, 1}}, {6, 3.f, 0.f, 0, {0, 2, 2}}}, {}}});
    EXPECT_TRUE(log.Contains("No more cards in the deck to draw."));
    ASSERT_EQ(Dock(0).docksTileView.Get(), nullptr);
    EXPECT_EQ(game->currentState(), GameState::Playing) << "an empty dock takes any tray: the level is not lost";

    Ref<Tile3DView> first = TrayView(5);
    Tap(5);
    // The same object becomes the dock's tray. When the dock already has an empty tray, the
    // colours are copied across and the flown tray is destroyed instead.
    EXPECT_EQ(Dock(0).docksTileView, first);
    World::Advance(0.6f);
    ASSERT_TRUE(first);
    // After landing the tray hangs under the dock's holder at its origin, so it will follow the
    // dock.
    EXPECT_EQ(first->transform().parent(), Dock(0).tileHolder.Get());
    EXPECT_EQ(first->transform().localPosition, Vec3(0.f));
    EXPECT_EQ(DockSlots(0), (ColorList{0, 0, 1}));

    Tap(6);
    World::Advance(1.f);
    // Three 0 cakes burst out of {0, 0, 1} and {0, 2, 2}. The two 2 cakes fill slots 0 and 1, and
    // the 1 stays in slot 2.
    EXPECT_EQ(DockColours(0), (ColorList{2, 2, 1}));
    // Table and deck are now both empty. Cakes left in the dock do not stand in the way of a win.
    EXPECT_EQ(game->currentState(), GameState::GameOver);
    EXPECT_TRUE(log.Contains("Game Over! Won"));
    EXPECT_EQ(endScreen->titleText->text, "TABLE CLEARED\nLEVEL 2 COMPLETE");
}

TEST_F(GameManagerPlayTest, AClearedDockFliesAPlateAndItsAwardAddsADeckTray) {
    // {0, 0, -1} played onto {0, -1, -1} bursts three 0 cakes and leaves nothing behind, which
    // clears the dock. With plates set to 1, that single clear earns an award.
    LevelPlan level{{{5, 0.f, 0.f, 0, {0, 0, -1}}, {6, 3.f, 0.f, 0, {3, 4, 5}}}, {{0, -1, -1}, {1, 1, 2}}};
    level.plates = 1;
    Play({level});
    Tap(5);
    // Long enough for the burst to end and too short for the plate to arrive, so the two stages
    // can be checked apart.
    World::Advance(0.8f);
    EXPECT_EQ(DockColours(0), kEmpty);
    EXPECT_TRUE(Dock(0).dockClearedIndication->activeSelf());
    EXPECT_FALSE(log.Contains("dock complete")) << "the plate is still flying";

    World::Advance(1.5f);
    EXPECT_TRUE(log.Contains("dock complete"));
    // The deck held {1, 1, 2} alone; the award makes it two and is inserted in front. Ids of added
    // trays start at 1000.
    ASSERT_EQ(game->CurrLevelData().deckTiles.size(), 2u);
    EXPECT_EQ(game->CurrLevelData().deckTiles[0].id, 1000) << "a deck of one: the award goes on top";
    EXPECT_EQ(game->addedTilesInLevel, 1);
}

TEST_F(GameManagerPlayTest, ALossRetriesTheLevelAndAWinMovesOnAndStoresTheProgress) {
    // Nothing in {0, 1, 2} fits onto {3, 3, 4}, and the draw has emptied the deck, so `lose` ends
    // at once. In `win` the tray goes into an empty dock tray and clears the table.
    const LevelPlan lose{{{5, 0.f, 0.f, 0, {0, 1, 2}}}, {{3, 3, 4}}};
    const LevelPlan win{{{5, 0.f, 0.f, 0, {0, 0, 1}}}, {kEmpty}};
    Play({lose, lose, win}, 1);
    // The only deck tray was drawn and nothing fits: lost at once.
    EXPECT_EQ(game->currentState(), GameState::GameOver);
    EXPECT_TRUE(Dock(0).drawCardButton && !Dock(0).drawCardButton->activeSelf());
    EXPECT_EQ(endScreen->titleText->text, "LEVEL 2 FAILED");
    // The event carries the level index 1, while the title counts from one and says LEVEL 2.
    EXPECT_TRUE(log.Contains(R"(analytics {"event":"game_finished","won":false,"score":0.0,"level":1})"));
    const std::vector<std::string> sounds = Sounds().PlayedNames();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "levelFail"), sounds.end());
    endScreen->EndGameButtonClicked();
    UntilRebuiltAndPlaying();
    // After a loss the end button builds the same level again, and no progress is stored.
    EXPECT_EQ(game->levelIndex, 1);
    EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), -1);

    // Winning the last level of the catalogue stores it and goes round to level 0.
    game->LevelUpDownRestart(true, false);
    UntilRebuiltAndPlaying();
    ASSERT_EQ(game->levelIndex, 2);
    Tap(5);
    World::Advance(1.f);
    ASSERT_EQ(game->currentState(), GameState::GameOver);
    EXPECT_TRUE(log.Contains("Game Over! Won"));
    EXPECT_TRUE(log.Contains(R"(analytics {"event":"game_finished","won":true,"score":0.0,"level":2})"));
    endScreen->EndGameButtonClicked();
    // No frame runs after the click, so storing the level and changing the index must both happen
    // within it.
    EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), 2);
    EXPECT_EQ(game->levelIndex, 0);
}

// Once a level has ended, a play finishing later neither returns to Playing nor opens a second end
// screen; only the forced win of key G shows it again.
TEST_F(GameManagerPlayTest, TheEndOfALevelComesOnce) {
    Play({{{{5, 0.f, 0.f, 0, {0, 0, 1}}, {6, 3.f, 0.f, 0, {3, 4, 5}}}, {{0, 2, 2}, {1, 1, 2}}}});
    Tap(5);
    // A tenth of a second is well inside the resolve, so the forced win of key G arrives while a
    // play is still open.
    World::Advance(0.1f);
    KeyUp(Key::G);
    EXPECT_EQ(game->currentState(), GameState::GameOver);
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(endScreen->titleText->text, "TABLE CLEARED\nLEVEL 2 COMPLETE");

    // Gives the open play the time it needs to finish, the same second that the match test above
    // waits for its return to Playing.
    World::Advance(1.f);
    EXPECT_EQ(game->currentState(), GameState::GameOver);
    EXPECT_EQ(Finished(), 1);
    EXPECT_FALSE(log.Contains("Returning to Playing state."));

    Dock(0).drawCardButton->GetComponent<Button>()->Click();
    World::Advance(1.f);
    // The deck still holds its second tray, so an empty deck cannot be the reason that nothing was
    // drawn.
    EXPECT_EQ(game->CurrLevelData().deckTiles.size(), 1u) << "no draw after the end";
    KeyUp(Key::G);
    EXPECT_EQ(Finished(), 2);

    // The forced win counts as a win.
    endScreen->EndGameButtonClicked();
    // The stored number is the index of the level just won, which is 1.
    EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), 1);
}

// Nothing but a rebuild destroys a tray in play; should anything else, the play still ends.
TEST_F(GameManagerPlayTest, APlayWhoseTrayIsDestroyedStillEnds) {
    Play({{{{5, 0.f, 0.f, 0, {0, 0, 1}}, {6, 3.f, 0.f, 0, {3, 4, 5}}}, {{0, 2, 2}, {1, 1, 2}}}});
    Tap(5);
    ASSERT_EQ(game->currentState(), GameState::ResolvingDock);
    // Destroys the tray in the middle of its resolve. The play must still reach its end, or the
    // state would stay ResolvingDock and block the level.
    DestroyImmediate(&TrayView(5)->gameObject());
    World::Advance(1.f);
    EXPECT_EQ(game->currentState(), GameState::Playing);
    EXPECT_FALSE(model->TileDict().Contains(5));
}

TEST_F(GameManagerPlayTest, ALevelEndedWhileBuildingStaysEnded) {
    Play({{{{5, 0.f, 0.f, 0, {0, 1, 2}}}, {{3, 3, 4}, {4, 4, 5}}}});
    // R starts a rebuild and G ends the level before that rebuild is done, so the builder finishes
    // under the end screen.
    KeyUp(Key::R);
    KeyUp(Key::G);
    ASSERT_EQ(game->currentState(), GameState::GameOver);
    World::Advance(3.f);
    EXPECT_EQ(game->currentState(), GameState::GameOver);
    // An opening draw would have left one tray in the deck. Both are still there three seconds
    // later.
    EXPECT_EQ(game->CurrLevelData().deckTiles.size(), 2u) << "no opening draw under the end screen";
    endScreen->EndGameButtonClicked();
    UntilRebuiltAndPlaying();
    // The forced win counted for level 1, so the end button leads on to level 2, which is built
    // and drawn as usual.
    EXPECT_EQ(game->levelIndex, 2);
    EXPECT_EQ(game->currentState(), GameState::Playing);
}

// A rebuild leaves nothing of the previous level running: its resolve, its plate in flight, its draws.
TEST_F(GameManagerPlayTest, ARebuildStopsWhatThePreviousLevelLeftRunning) {
    LevelPlan level{{{5, 0.f, 0.f, 0, {0, 0, -1}}, {6, 3.f, 0.f, 0, {3, 4, 5}}}, {{0, -1, -1}, {1, 1, 2}}};
    level.plates = 1;
    Play({level});

    Tap(5);
    // The resolve of tray 5 is still running when R asks for the rebuild.
    World::Advance(0.1f);
    KeyUp(Key::R);
    EXPECT_EQ(game->currentState(), GameState::Building);
    UntilRebuiltAndPlaying();
    World::Advance(1.f);
    // The log was cleared when the rebuild began, so this line could come only from the resolve of
    // the old level.
    EXPECT_FALSE(log.Contains("Tile 5 played. Returning to Playing state."));

    // Now the plate of a cleared dock is in the air when the level is rebuilt.
    Tap(5);
    World::Advance(0.8f);
    ASSERT_TRUE(Dock(0).dockClearedIndication->activeSelf());
    game->LevelUpDownRestart(false, true);
    UntilRebuiltAndPlaying();
    // The plate would have landed long before this wait is over. Had it lived on, it would have
    // logged its arrival and added a deck tray.
    World::Advance(2.f);
    EXPECT_FALSE(log.Contains("dock complete"));
    EXPECT_EQ(game->addedTilesInLevel, 0);
    // The deck as it stands after the new level's own opening draw: {0, -1, -1} is in the dock and
    // no award was added.
    EXPECT_EQ(DeckColours(), (std::vector<ColorList>{{1, 1, 2}}));

    // A draw started just before a rebuild never lands in the new level.
    Dock(0).drawCardButton->GetComponent<Button>()->Click();
    Frames(1);
    ASSERT_EQ(game->currentState(), GameState::CardMovingFromDeckToDock);
    KeyUp(Key::R);
    // Waits longer than the 0.6 s that are enough for a draw elsewhere in these tests, so the old
    // draw would have ended by now had it survived.
    World::Advance(0.7f);
    EXPECT_EQ(game->currentState(), GameState::Building) << "the old draw hands back no state";
    UntilRebuiltAndPlaying();
    EXPECT_EQ(DockColours(0), (ColorList{0, -1, -1}));
    EXPECT_EQ(DeckColours(), (std::vector<ColorList>{{1, 1, 2}}));
}

TEST_F(GameManagerPlayTest, AddedDeckTraysDrawTheLevelsColoursFromItsSeed) {
    // Colours first seen in the order 2, 0, 5.
    LevelPlan level{{{5, 0.f, 0.f, 0, {2, 0, 2}}, {6, 3.f, 0.f, 0, {5, 5, 0}}}, {{1, 1, 3}, {3, 3, 4}, {4, 4, 1}}};
    Play({level});
    ASSERT_EQ(game->CurrLevelData().deckTiles.size(), 2u);

    std::vector<ColorList> added;
    for (int i = 0; i < 3; ++i) {
        KeyUp(Key::A);
        // With two or more trays in the deck, an added one goes just above the bottom (the deck
        // list holds the top first).
        const std::vector<TileData>& deck = game->CurrLevelData().deckTiles;
        // The last entry is the bottom tray and the one before it was just added. On the first
        // pass the deck grows from two to three, and the added tray is entry 1.
        const TileData& tray = deck[deck.size() - 2];
        EXPECT_EQ(tray.id, 1000 + i);
        added.push_back(*tray.unitColors);
        // The choice comes from the table's colours 2, 0 and 5, plus -1 for an empty slot. The
        // deck's own 1, 3 and 4 must not turn up.
        for (const int c : *tray.unitColors) EXPECT_TRUE(c == 2 || c == 0 || c == 5 || c == -1) << c;
        // Three equal values are ruled out, which also rules out a tray that is empty throughout.
        EXPECT_FALSE(std::all_of(tray.unitColors->begin(), tray.unitColors->end(),
                                 [&](int c) { return c == tray.unitColors->front(); }));
    }
    EXPECT_EQ(hud->comboCounter, 0);
    EXPECT_TRUE(Dock(0).drawCardButton->activeSelf());

    // The random source restarts with the level: a rebuilt level adds the same trays.
    KeyUp(Key::R);
    UntilRebuiltAndPlaying();
    std::vector<ColorList> again;
    for (int i = 0; i < 3; ++i) {
        KeyUp(Key::A);
        const std::vector<TileData>& deck = game->CurrLevelData().deckTiles;
        // The colours are copied because the next key press changes the deck list.
        again.push_back(*deck[deck.size() - 2].unitColors);
    }
    EXPECT_EQ(again, added);
}

TEST_F(GameManagerPlayTest, AnAddedTrayOfOneColourLeavesSlot0EmptyAndGoesOnTopOfASmallDeck) {
    // The table knows colour 3 alone, and the opening draw takes the only deck tray. The 3 in the
    // dock still matches, so the level is not lost and trays can be added.
    Play({{{{5, 0.f, 0.f, 0, {3, 3, -1}}}, {{3, -1, 4}}}});
    ASSERT_TRUE(game->CurrLevelData().deckTiles.empty());
    KeyUp(Key::A);
    ASSERT_EQ(game->CurrLevelData().deckTiles.size(), 1u);
    // With one colour to choose from, a full tray would be three of a kind, so slot 0 is left
    // empty.
    EXPECT_EQ(*game->CurrLevelData().deckTiles[0].unitColors, (ColorList{-1, 3, 3}));
    KeyUp(Key::A);
    ASSERT_EQ(game->CurrLevelData().deckTiles.size(), 2u);
    // Tray 1000 is the single entry when 1001 arrives, so the new one goes in front of it. From
    // two trays on, an added one goes above the bottom instead.
    EXPECT_EQ(game->CurrLevelData().deckTiles[0].id, 1001) << "a deck of one: the added tray goes on top";
}

TEST_F(GameManagerPlayTest, ALevelWithoutColoursAddsNoTray) {
    // The one table tray is empty. The 1 and 2 of the deck trays do not count as colours of the
    // level, so there is nothing to build a tray from.
    Play({{{{5, 0.f, 0.f, 0, kEmpty}}, {{1, 1, 2}, {1, 2, 2}}}});
    // Cleared so that the count below covers just the warning caused by the key.
    log.Clear();
    KeyUp(Key::A);
    EXPECT_EQ(game->CurrLevelData().deckTiles.size(), 1u);
    EXPECT_EQ(game->addedTilesInLevel, 0);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(GameManagerPlayTest, PlayingTheCoverOpensTheTrayBelow) {
    // Tray 6 lies half a unit aside and one layer above tray 5, and so covers it. Tray 7 keeps the
    // table from being cleared when 6 is played.
    LevelPlan level{{{5, 0.f, 0.f, 0, {0, 1, 2}}, {6, 0.5f, 0.f, 1, {0, 0, 1}}, {7, 3.f, 0.f, 0, {3, 4, 5}}},
                    {kEmpty, {4, 4, 5}}};
    Play({level});
    ASSERT_TRUE(TrayView(5)->isBlocked);
    Tap(5);
    EXPECT_FALSE(log.Contains("TileClicked5")) << "a covered tray ignores the tap";
    // The controller asks the model too: a tray it does not hold (here the dock's) is not played.
    game->TryPlayTile(100);
    EXPECT_TRUE(log.Contains("Tile ID not found: 100"));
    EXPECT_TRUE(log.Contains("Tile 100 is blocked and cannot be played."));
    // Called directly, past the view that ignored the tap, to show that the controller refuses a
    // covered tray by itself.
    game->TryPlayTile(5);
    EXPECT_TRUE(log.Contains("Tile 5 is blocked and cannot be played."));
    EXPECT_EQ(game->currentState(), GameState::Playing);

    Tap(6);
    World::Advance(1.f);
    // The view and the model each keep their own account of what is blocked, so both have to be
    // checked once the cover is gone.
    EXPECT_FALSE(TrayView(5)->isBlocked);
    EXPECT_TRUE(model->CanPlayTile(5));
}

TEST_F(GameManagerPlayTest, TheTutorialPointsAtTheHighestTrayOnLevel0Only) {
    LevelPlan level{{{29, 0.f, 0.f, 0, {0, 1, 2}}, {30, 0.5f, 0.f, 1, {0, 0, 1}}, {31, 3.f, 0.f, 1, {1, 1, 2}}},
                    {{0, 2, 0}, {4, 4, 5}}};
    Play({level}, 0);
    EXPECT_TRUE(game->showingTutorial);
    EXPECT_EQ(tutorial->tutorialIndex, 1) << "the opening draw showed step 0";
    // Trays 30 and 31 share the highest layer: the first registered is chosen.
    const Vec2 point = game->WorldToRect(TrayView(30)->transform().position());
    EXPECT_EQ(tutorial->tutorialHand->localPosition, Vec3(point.x, point.y, 0.f));
    EXPECT_TRUE(TrayView(30)->plateHighlight->activeSelf());

    game->HighLightTraysTutorial(true);
    // Tray 29 lies under tray 30 and is lit as well, so the highlight does not depend on whether a
    // tray can be played.
    EXPECT_TRUE(TrayView(29)->plateHighlight->activeSelf());
    game->HighLightTraysTutorial(false);
    EXPECT_FALSE(TrayView(29)->plateHighlight->activeSelf());
    // Switching off also clears the highlight that the tutorial step itself had put on tray 30.
    EXPECT_FALSE(TrayView(30)->plateHighlight->activeSelf());

    game->LevelUpDownRestart(true, false);
    UntilRebuiltAndPlaying();
    EXPECT_FALSE(game->showingTutorial);
    // The index keeps the value it had on level 0, which shows that the opening draw of level 1
    // did not advance the tutorial.
    EXPECT_EQ(tutorial->tutorialIndex, 1) << "no step on another level";
}
