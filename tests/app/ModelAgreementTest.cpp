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

    struct Played {
        int moves = 0;
        bool awarded = false;
        bool over = false;
    };

    // One seeded random game of level `index`, compared after every move; stops at the first move
    // after which the two disagree, since everything after it would differ too.
    Played PlayRandomly(int index, int seed, int maxMoves) {
        Played played;
        BuildGame(index);
        EXPECT_TRUE(RunUntilPlaying()) << "level " << index << " did not start";
        EXPECT_TRUE(Settle());
        SolverModel model(Model().levelsData.at(static_cast<std::size_t>(index)), Controller().showingTutorial);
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
};

class RandomGames : public ModelAgreementTest, public testing::WithParamInterface<RandomGame> {};

TEST_P(RandomGames, AgreeMoveByMove) {
    const RandomGame& c = GetParam();
    const Played played = PlayRandomly(c.level, c.seed, 120);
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
                                         RandomGame{"TwoDocksDeepStack", 33, 1, false}),
                         [](const testing::TestParamInfo<RandomGame>& game) { return std::string(game.param.name); });

// The tutorial's scripted draw rewrites the deck's top tray and shows the draw button after a play
// that hides it: the solver plays the first level as the tutorial lets it, and so must the game.
TEST_F(ModelAgreementTest, TheSolversWinningLineOfTheFirstLevelPlaysOutTheSameInTheGame) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    const LevelData& level = Model().levelsData.at(0);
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
