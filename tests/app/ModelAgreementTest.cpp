// The solver's pure model and the real game agree move by move: seeded random sequences of moves,
// each applied to the model and carried out in the real scene on the headless backend through real
// pointer presses, with every animation left to end before the two are compared on everything a
// waiting player could see: the table, the docks, the deck, the award counters, the draw buttons
// and the end of the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "app/Autoplay.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "solver/SolverModel.h"
#include "support/SceneFixture.h"

namespace {

std::string Text(const ColorList& colors) { return ToString(colors); }

// Level 0 of the catalogues made around a probe level: plain, so that the probe (level 1) runs
// without the tutorial.
constexpr const char* kPlainFirstLevel =
    R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})";

// Trays one unit apart at places whose floats lie a hair nearer or farther than 1 (0.3 / 1.3,
// 0.8 / 1.8, 1.1 / 2.1): they touch, so every lower one starts open.
constexpr const char* kTouchingTrays = R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 1,
  "seed": 5, "tiles": [
    {"id": 1, "level": 1, "position": {"x": 1.3, "y": 0}, "unitColors": [0, 1, 2]},
    {"id": 2, "level": 0, "position": {"x": 0.3, "y": 0}, "unitColors": [2, 1, 0]},
    {"id": 3, "level": 1, "position": {"x": 0.8, "y": 2}, "unitColors": [0, 0, 1]},
    {"id": 4, "level": 0, "position": {"x": 1.8, "y": 2}, "unitColors": [1, 2, 2]},
    {"id": 5, "level": 1, "position": {"x": 2.1, "y": 4}, "unitColors": [2, 0, 1]},
    {"id": 6, "level": 0, "position": {"x": 1.1, "y": 4}, "unitColors": [1, 0, 2]},
    {"id": 7, "level": 0, "position": {"x": 0.8, "y": 5.5}, "unitColors": [0, 2, 1]},
    {"id": 8, "level": 1, "position": {"x": 0.8, "y": 6.5}, "unitColors": [2, 1, 0]}],
  "deckTiles": [{"id": 20, "unitColors": [0, 1, 2]}, {"id": 21, "unitColors": [1, 2, 0]}, {"id": 22, "unitColors": [2, 0, 1]}]})";

// Two colours and awards at every plate and every combo: plates are cleared and earn trays, and an
// added tray drawn all of one colour (a chance in four) keeps slot 0 empty.
constexpr const char* kAwardsEveryPlate = R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 1,
  "numComboForDeckTile": 2, "numClearPlatesForDeckTile": 1, "seed": 9, "tiles": [
    {"id": 1, "position": {"x": 0, "y": 2}, "unitColors": [0, 0, -1]},
    {"id": 2, "position": {"x": 1, "y": 2}, "unitColors": [1, 1, -1]},
    {"id": 3, "position": {"x": 2, "y": 2}, "unitColors": [0, 1, -1]},
    {"id": 4, "position": {"x": 3, "y": 2}, "unitColors": [1, 0, -1]},
    {"id": 5, "position": {"x": 4, "y": 2}, "unitColors": [0, 1, 0]},
    {"id": 6, "position": {"x": 0, "y": 4}, "unitColors": [1, 0, 1]},
    {"id": 7, "position": {"x": 1, "y": 4}, "unitColors": [0, 0, 1]},
    {"id": 8, "position": {"x": 2, "y": 4}, "unitColors": [1, 1, 0]},
    {"id": 9, "position": {"x": 3, "y": 4}, "unitColors": [0, -1, 1]},
    {"id": 10, "level": 1, "position": {"x": 0, "y": 4}, "unitColors": [1, 0, -1]},
    {"id": 11, "level": 1, "position": {"x": 3, "y": 4}, "unitColors": [0, 1, 1]}],
  "deckTiles": [{"id": 20, "unitColors": [0, -1, -1]}, {"id": 21, "unitColors": [1, 1, 0]}]})";

// Two table trays and a deck of five: the pile is still being made when the level is handed over.
constexpr const char* kLongDeck = R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "seed": 3, "tiles": [
    {"id": 1, "position": {"x": 1, "y": 3}, "unitColors": [0, 2, 1]},
    {"id": 2, "position": {"x": 3, "y": 3}, "unitColors": [1, 1, 3]}],
  "deckTiles": [{"id": 20, "unitColors": [0, 2, 2]}, {"id": 21, "unitColors": [1, 3, 3]},
    {"id": 22, "unitColors": [2, 0, 1]}, {"id": 23, "unitColors": [3, 3, 0]}, {"id": 24, "unitColors": [3, 3, 4]}]})";

// A plate earns a tray while the next move comes before it lands: with the deck empty the next tap
// would lose (the issue's level), and with one tray left the award goes on top of it.
constexpr const char* kAwardOnTheWayEmptyDeck = R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8,
  "numClearPlatesForDeckTile": 1, "tiles": [
    {"id": 1, "position": {"x": 0, "y": 3}, "unitColors": [0, 0, -1]},
    {"id": 2, "position": {"x": 2, "y": 3}, "unitColors": [1, 2, 3]},
    {"id": 3, "position": {"x": 4, "y": 3}, "unitColors": [4, 4, 1]}],
  "deckTiles": [{"id": 20, "unitColors": [0, -1, -1]}]})";
constexpr const char* kAwardOnTheWayOneLeft = R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8,
  "numClearPlatesForDeckTile": 1, "tiles": [
    {"id": 1, "position": {"x": 0, "y": 3}, "unitColors": [0, 0, -1]},
    {"id": 2, "position": {"x": 2, "y": 3}, "unitColors": [5, 6, 6]},
    {"id": 3, "position": {"x": 4, "y": 3}, "unitColors": [5, 5, 6]}],
  "deckTiles": [{"id": 20, "unitColors": [0, -1, -1]}, {"id": 21, "unitColors": [7, 7, 3]}]})";

class ModelAgreementTest : public SceneTest {
protected:
    // Everything the game shows, compared with the model; each differing field is a test failure
    // naming the move and the field. True when all agree (and nothing failed before).
    bool Agrees(const SolverModel& model, const std::string& after) {
        const std::string where = "after " + after + ": ";
        GameManager& game = Controller();
        const LevelData& level = game.CurrLevelData();

        const std::vector<SolverModel::TableTray> trays = model.TableTrays();
        EXPECT_EQ(level.tiles.size(), trays.size()) << where << "the number of table trays";
        for (std::size_t i = 0; i < std::min(level.tiles.size(), trays.size()); ++i) {
            const TileData& record = level.tiles[i];
            const SolverModel::TableTray& tray = trays[i];
            const std::string name = where + "tray " + std::to_string(record.id);
            EXPECT_EQ(record.id, tray.id) << where << "table tray " << i;
            const bool onTable = Model().TileDict().Contains(record.id);
            EXPECT_EQ(onTable, tray.onTable) << name << ": on the table";
            EXPECT_EQ(onTable, Tray(record.id) != nullptr) << name << ": the view and the board model";
            const Tile3DView* view = Tray(record.id);
            EXPECT_EQ(view != nullptr && !view->isBlocked, tray.open) << name << ": open";
            EXPECT_EQ(Text(*record.unitColors), Text(tray.colors)) << name << ": the record's colours";
        }

        const std::vector<Ref<Dock3DView>>& docks = Docks();
        EXPECT_EQ(static_cast<int>(docks.size()), model.NumDocks()) << where << "the number of docks";
        for (std::size_t k = 0; k < std::min(docks.size(), model.DockLists().size()); ++k) {
            const Tile3DView* held = docks[k] ? docks[k]->docksTileView.Get() : nullptr;
            const ColorList colors = held && held->tileData ? *held->tileData : ColorList{};
            EXPECT_EQ(Text(colors), Text(model.DockLists()[k])) << where << "dock " << k << "'s colours";
            const bool shown = docks[k] && docks[k]->drawCardButton && docks[k]->drawCardButton->activeSelf();
            EXPECT_EQ(shown, model.DrawButtonShown(static_cast<int>(k))) << where << "dock " << k << "'s draw button";
        }

        std::ostringstream gamePile;
        for (const Transform* child : Deck().transform().Children()) {
            if (child->gameObject().IsMarkedForDestroy()) continue;
            const Tile3DView* view = child->gameObject().GetComponent<Tile3DView>();
            gamePile << (view ? view->tileID : -1) << " " << (view && view->tileData ? Text(*view->tileData) : "?") << "; ";
        }
        std::ostringstream modelPile;
        for (const SolverModel::DeckTray& tray : model.Pile()) modelPile << tray.id << " " << Text(tray.colors) << "; ";
        EXPECT_EQ(gamePile.str(), modelPile.str()) << where << "the deck's pile, bottom first";
        EXPECT_EQ(static_cast<int>(level.deckTiles.size()), model.DeckListLength()) << where << "the deck list's length";

        EXPECT_EQ(Ui().comboCounter, model.ComboCounter()) << where << "the combo counter";
        EXPECT_EQ(Ui().platesClearedCounter, model.PlatesClearedCounter()) << where << "the plates counter";
        EXPECT_EQ(game.addedTilesInLevel, model.AddedTilesInLevel()) << where << "trays added to the deck";

        const bool over = game.currentState() == GameState::GameOver;
        EXPECT_EQ(over && Model().TileDict().Empty(), model.IsWon()) << where << "won";
        EXPECT_EQ(over && !Model().TileDict().Empty(), model.IsLost()) << where << "lost";
        if (!over) {
            EXPECT_EQ(game.currentState(), GameState::Playing) << where << "the state of a quiet game";
        }
        // A model built from the live game, as a hint builds it, stands exactly where the model
        // kept in step does: the digest covers the generator and the tutorial's step as well.
        const SolverModel live = ModelOfGame(game);
        EXPECT_EQ(live.Hash(), model.Hash()) << where << "the model built from the game";
        EXPECT_EQ(Differences(SnapshotOfGame(game), SnapshotOfModel(live)), std::vector<std::string>{})
            << where << "the model built from the game";
        return !HasFailure();
    }

    // A move as a player makes it: a press where the tray shows on the screen, or on the dock's
    // draw button, then every animation it started left to end.
    void CarryOut(const SolverMove& move) {
        if (move.IsTap()) {
            const Tile3DView* tray = Tray(move.value);
            ASSERT_NE(tray, nullptr) << ToString(move) << ": the tray is not on the table";
            const std::optional<Vec2> point = TapPointOf(*tray);
            ASSERT_TRUE(point) << ToString(move) << ": no point of the tray on the screen reaches it";
            Input::InjectTap(*point);
        } else {
            const Dock3DView* dock = Docks().at(static_cast<std::size_t>(move.value)).Get();
            ASSERT_TRUE(dock && dock->drawCardButton);
            const Button* button = dock->drawCardButton->GetComponent<Button>();
            ASSERT_NE(button, nullptr);
            const std::optional<Vec2> point = PressPointOf(*button);
            ASSERT_TRUE(point) << ToString(move) << ": the draw button cannot be pressed";
            Input::InjectTap(*point);
        }
        Step();
        ASSERT_TRUE(Settle()) << ToString(move) << ": the game did not settle";
    }

    // Presses a move's point as soon as the game takes input again, without waiting for the
    // animations of the move before to end.
    void CarryOutAtOnce(const SolverMove& move) {
        ASSERT_TRUE(RunUntilPlaying()) << ToString(move) << ": the game never took input again";
        if (move.IsTap()) {
            const Tile3DView* tray = Tray(move.value);
            ASSERT_NE(tray, nullptr) << ToString(move);
            const std::optional<Vec2> point = TapPointOf(*tray);
            ASSERT_TRUE(point) << ToString(move);
            Input::InjectTap(*point);
        } else {
            const Dock3DView* dock = Docks().at(static_cast<std::size_t>(move.value)).Get();
            ASSERT_TRUE(dock && dock->drawCardButton && dock->drawCardButton->activeSelf()) << ToString(move);
            const std::optional<Vec2> point = PressPointOf(*dock->drawCardButton->GetComponent<Button>());
            ASSERT_TRUE(point) << ToString(move);
            Input::InjectTap(*point);
        }
        Step();
    }

    // Starts a catalogue of a plain first level and `text`, at `text`.
    void BuildProbe(const std::string& text) {
        SceneOptions options;
        options.levels = {{"level_000.json", kPlainFirstLevel}, {"level_001.json", text}};
        options.levelIndex = 1;
        BuildGame(std::move(options));
    }

    struct Played {
        int moves = 0;
        bool awarded = false;
        // A plate's award was compared: the plate counter reached its threshold.
        bool plateAwarded = false;
        // An added tray drawn all of one colour, its slot 0 left empty, was compared.
        bool oneColourAward = false;
        bool over = false;
    };

    // One seeded random game of level `index` (or of the probe level `text`, when given), compared
    // after every move; stops at the first move after which the two disagree, since everything
    // after it would differ too.
    Played PlayRandomly(int index, int seed, int maxMoves, const char* text = nullptr) {
        Played played;
        if (text != nullptr) {
            BuildProbe(text);
            index = 1;
        } else {
            BuildGame(index);
        }
        EXPECT_TRUE(RunUntilPlaying()) << "level " << index << " did not start";
        EXPECT_TRUE(Settle());
        SolverModel model(Model().Level(index), Controller().showingTutorial);
        const std::string game = "level " + std::to_string(index) + " seed " + std::to_string(seed) + ", ";
        if (!Agrees(model, game + "the opening draw")) return played;
        Random rng(seed);
        while (!model.IsOver() && played.moves < maxMoves) {
            const std::vector<SolverMove> moves = model.LegalMoves();
            if (moves.empty()) break;
            const SolverMove move = moves[static_cast<std::size_t>(rng.Next(0, static_cast<int>(moves.size())))];
            model.ApplyMove(move);
            ++played.moves;
            SCOPED_TRACE(game + "move " + std::to_string(played.moves));
            CarryOut(move);
            if (testing::Test::HasFatalFailure()) return played;
            if (!Agrees(model, game + "move " + std::to_string(played.moves) + " (" + ToString(move) + ")"))
                return played;
            played.awarded = played.awarded || model.AddedTilesInLevel() > 0;
            played.plateAwarded = played.plateAwarded ||
                                  model.PlatesClearedCounter() >= Controller().CurrLevelData().numClearPlatesForDeckTile;
            for (const SolverModel::DeckTray& tray : model.Pile())
                played.oneColourAward = played.oneColourAward || (tray.id >= 1000 && tray.colors.at(0) == -1);
        }
        played.over = model.IsOver();
        return played;
    }
};

struct RandomGame {
    const char* name;
    int level;
    int seed;
    // The game gets a tray added to the deck by a combo or a cleared plate, so awards are compared.
    bool awards;
    // A probe level's text instead of a shipped level.
    const char* text = nullptr;
};

class RandomGames : public ModelAgreementTest, public testing::WithParamInterface<RandomGame> {};

TEST_P(RandomGames, AgreeMoveByMove) {
    const RandomGame& c = GetParam();
    const Played played = PlayRandomly(c.level, c.seed, 120, c.text);
    if (HasFailure()) return;
    EXPECT_TRUE(played.over) << "the game ran out of moves after " << played.moves << " before it ended";
    if (c.awards) {
        EXPECT_TRUE(played.awarded) << "no award came, so none was compared";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, RandomGames,
                         testing::Values(RandomGame{"FirstLevelWithTutorial1", 0, 1, false},
                                         RandomGame{"FirstLevelWithTutorial2", 0, 2, false},
                                         RandomGame{"TwoDocks", 8, 1, false},
                                         RandomGame{"TwoDocksTwoLayers", 13, 4, false},
                                         RandomGame{"Awards1", 25, 1, true},
                                         RandomGame{"Awards2", 25, 2, true},
                                         RandomGame{"TwoDocksDeepStack", 33, 1, false},
                                         RandomGame{"TouchingTrays1", 1, 1, false, kTouchingTrays},
                                         RandomGame{"TouchingTrays2", 1, 2, false, kTouchingTrays},
                                         RandomGame{"LongDeck", 1, 1, false, kLongDeck}),
                         [](const testing::TestParamInfo<RandomGame>& game) { return std::string(game.param.name); });

// Games that clear plates and earn trays by them, among them trays drawn all of one colour: a game
// that gave no plate award, or kept an all-one-colour tray whole, would part from the model.
TEST_F(ModelAgreementTest, PlateAwardsAndTraysOfOneColourAgree) {
    bool plateAwarded = false;
    bool oneColourAward = false;
    for (const int seed : {1, 3, 4}) {
        if (HasFailure()) break;
        const Played played = PlayRandomly(1, seed, 60, kAwardsEveryPlate);
        plateAwarded = plateAwarded || played.plateAwarded;
        oneColourAward = oneColourAward || played.oneColourAward;
    }
    EXPECT_TRUE(plateAwarded) << "no plate award was compared";
    EXPECT_TRUE(oneColourAward) << "no tray of one colour was added and compared";
}

// The opening draw takes the deck's first tray and the pile keeps the file's order, however long
// the deck is made after the hand-over.
TEST_F(ModelAgreementTest, TheOpeningDrawTakesTheFirstDeckTrayOfALongDeck) {
    BuildProbe(kLongDeck);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Text(DockColours(0)), Text({0, 2, 2}));
    const SolverModel model(Model().Level(1), false);
    EXPECT_TRUE(Agrees(model, "the opening draw"));
}

// A player who moves as soon as the game takes input, while a plate's award still flies to the
// deck, meets the game a waiting player meets: no loss while the award is coming, and a draw pressed
// meanwhile takes the tray a waiting player would draw.
TEST_F(ModelAgreementTest, AMoveMadeWhileAnAwardIsOnItsWayMeetsTheWaitingPlayersGame) {
    const struct {
        const char* name;
        const char* text;
        std::vector<SolverMove> moves;
    } cases[] = {
        {"a tap that would lose if the award were not coming", kAwardOnTheWayEmptyDeck,
         {SolverMove::Tap(1), SolverMove::Tap(2)}},
        {"a draw from a pile of one, which the award tops", kAwardOnTheWayOneLeft,
         {SolverMove::Tap(1), SolverMove::Draw(0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildProbe(c.text);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());
        SolverModel model(Model().Level(1), false);
        for (const SolverMove& move : c.moves) {
            model.ApplyMove(move);
            CarryOutAtOnce(move);
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(model.IsLost());
        EXPECT_TRUE(Agrees(model, std::string(c.name)));
        World::Reset();
        HeadlessBackend::Install(540, 960);
    }
}

// A dock's tray can be tapped, and it may carry a table tray's id (a refreshed dock tray is -1, an
// awarded one 1000 on): the tap plays nothing.
TEST_F(ModelAgreementTest, ATapOnADocksTrayNeverPlaysATableTray) {
    BuildProbe(kLongDeck);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    Tile3DView* docked = Dock(0).docksTileView.Get();
    ASSERT_NE(docked, nullptr);
    docked->tileID = 1;
    const std::optional<Vec2> point = TapPointOf(*docked);
    ASSERT_TRUE(point) << "the dock's tray can be pressed";
    Input::InjectTap(*point);
    Step();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Model().TileDict().Contains(1)) << "table tray 1 was played by a tap on the dock";
    EXPECT_NE(Tray(1), nullptr);
}

// The tutorial's scripted draw rewrites the deck's top tray and shows the draw button after a play
// that hides it: the solver plays the first level as the tutorial lets it, and so must the game.
TEST_F(ModelAgreementTest, TheSolversWinningLineOfTheFirstLevelPlaysOutTheSameInTheGame) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    const LevelData& level = Model().Level(0);
    const SolveResult result = Solve(level, true);
    ASSERT_TRUE(result.Winnable());
    SolverModel model(level, true);
    ASSERT_TRUE(Agrees(model, "the opening draw"));
    int number = 0;
    for (const SolverMove& move : result.moves) {
        model.ApplyMove(move);
        CarryOut(move);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Agrees(model, "move " + std::to_string(++number) + " (" + ToString(move) + ")"));
    }
    EXPECT_TRUE(model.IsWon());
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
}

}  // namespace
