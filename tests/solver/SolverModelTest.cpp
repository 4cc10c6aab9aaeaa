#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "solver/Solver.h"
#include "solver/SolverFixtures.h"
#include "solver/SolverModel.h"

namespace {

std::vector<int> PileIds(const SolverModel& m) {
    std::vector<int> ids;
    for (const auto& tray : m.Pile()) ids.push_back(tray.id);
    return ids;
}

ColorList RecordOf(const SolverModel& m, int id) {
    for (const auto& tray : m.TableTrays())
        if (tray.id == id) return tray.colors;
    ADD_FAILURE() << "no tray " << id;
    return {};
}

// A tray far from everything else, so that nothing covers it.
TrayDef Lone(int id, ColorList colours, float x = 4.f, float y = 7.f) {
    return {id, 0, x, y, std::move(colours)};
}

}  // namespace

TEST(SolverModel, BlockRuleCoversOnlyWithAPositiveOverlapFromAHigherLayer) {
    const struct {
        TrayDef upper;
        bool lowerOpen;
        const char* what;
    } cases[] = {
        {{1, 1, 0.f, 0.f, {3, 4, 5}}, false, "same place, layer above"},
        {{1, 1, 1.f, 0.f, {3, 4, 5}}, true, "touching along an edge"},
        {{1, 1, 1.f, 1.f, {3, 4, 5}}, true, "touching at a corner"},
        {{1, 1, 0.5f, 0.f, {3, 4, 5}}, false, "half a unit to the side"},
        {{1, 1, 0.5f, 0.5f, {3, 4, 5}}, false, "half a unit off diagonally"},
        {{1, 1, 0.99f, -0.99f, {3, 4, 5}}, false, "a sliver of overlap"},
        {{1, 0, 0.5f, 0.f, {3, 4, 5}}, true, "overlapping on the same layer"},
    };
    for (const auto& c : cases) {
        // No deck: dock 0 holds no tray and takes any open tray whole.
        const LevelData level = MakeLevel({{c.upper, {2, 0, 0.f, 0.f, {0, 1, 2}}}, {}});
        SolverModel m(level, false);
        EXPECT_TRUE(m.IsOpen(1)) << c.what;
        EXPECT_EQ(m.IsOpen(2), c.lowerOpen) << c.what;
        // Once the covering tray has left the table, nothing covers the lower one.
        ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(1))) << c.what;
        EXPECT_TRUE(m.IsOpen(2)) << c.what;
    }
}

TEST(SolverModel, PlayResolvesTrayAgainstDockTray) {
    const struct {
        std::vector<ColorList> deck;  // entry 0 is the dock's first tray
        ColorList tray, wantDock, wantRecord;
        int wantCombo, wantPlates;
        const char* what;
    } cases[] = {
        {{}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0, 0, "a dock without a tray takes the tray whole"},
        {{{-1, -1, -1}}, {3, 4, 5}, {3, 4, 5}, {3, 4, 5}, 0, 0, "an all-empty dock tray takes it whole"},
        {{{0, 2, 2}}, {0, 0, 1}, {1, 2, 2}, {-1, -1, 1}, 1, 0, "two blues of the tray and one of the dock"},
        {{{0, 2, 2}}, {1, 1, 1}, {0, 2, 2}, {-1, -1, -1}, 1, 0, "a whole tray of one colour bursts alone"},
        {{{0, 2, 0}}, {1, 0, 2}, {1, 2, 2}, {1, -1, 2}, 1, 0, "leftovers fill the freed slots in slot order"},
        {{{0, -1, -1}}, {0, 0, -1}, {-1, -1, -1}, {-1, -1, -1}, 1, 1, "nothing left: a cleared plate"},
        {{{1, 2, 2}}, {2, 1, 1}, {-1, -1, -1}, {-1, -1, -1}, 2, 1, "two complete sets in one play"},
    };
    for (const auto& c : cases) {
        // A second tray keeps the level going; it fits nothing here.
        const LevelData level = MakeLevel({{Lone(1, c.tray, 0.f, 0.f), Lone(2, {6, 7, 6})}, c.deck});
        SolverModel m(level, false);
        ASSERT_EQ(m.DockTaking(1), 0) << c.what;
        ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(1))) << c.what;
        EXPECT_EQ(m.DockLists()[0], c.wantDock) << c.what;
        // The record keeps the cakes that moved on into the dock; only matched slots empty.
        EXPECT_EQ(RecordOf(m, 1), c.wantRecord) << c.what;
        EXPECT_EQ(m.ComboCounter(), c.wantCombo) << c.what;
        EXPECT_EQ(m.PlatesClearedCounter(), c.wantPlates) << c.what;
        EXPECT_FALSE(m.IsOnTable(1)) << c.what;
    }
}

TEST(SolverModel, TrayThatNoDockTakesChangesNothingOrGoesToTheNextDock) {
    const LevelDef oneDock{{Lone(1, {0, 1, 2}, 0.f, 0.f), Lone(2, {6, 7, 6})}, {{3, 3, 4}, {5, 5, 6}}};
    SolverModel m(MakeLevel(oneDock), false);
    EXPECT_EQ(m.DockTaking(1), std::nullopt);
    EXPECT_EQ(m.LegalMoves(), std::vector<SolverMove>{SolverMove::Draw(0)});
    const auto before = m.Hash();
    EXPECT_FALSE(m.ApplyMove(SolverMove::Tap(1)));
    EXPECT_EQ(m.Hash(), before);
    EXPECT_TRUE(m.IsOnTable(1));

    LevelDef twoDocks = oneDock;
    twoDocks.docks = 2;
    SolverModel two(MakeLevel(twoDocks), false);
    EXPECT_EQ(two.DockTaking(1), 1);
    ASSERT_TRUE(two.ApplyMove(SolverMove::Tap(1)));
    EXPECT_EQ(two.DockLists()[0], (ColorList{3, 3, 4}));
    EXPECT_EQ(two.DockLists()[1], (ColorList{0, 1, 2}));
}

TEST(SolverModel, DockZeroWinsEvenWhenItIsEmptyAndDockOneOffersAMatch) {
    LevelDef def{{Lone(1, {0, -1, -1}, 0.f, 0.f), Lone(2, {5, 1, 2}, 2.f, 0.f), Lone(3, {7, 7, 6})},
                 {{0, 0, -1}, {5, 5, 6}}};
    def.docks = 2;
    SolverModel m(MakeLevel(def), false);
    ASSERT_TRUE(m.ApplyMove(SolverMove::Draw(1)));
    ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(1)));  // clears dock 0
    ASSERT_EQ(m.DockLists()[0], (ColorList{-1, -1, -1}));
    EXPECT_EQ(m.DockTaking(2), 0);
    ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(2)));
    EXPECT_EQ(m.DockLists()[0], (ColorList{5, 1, 2}));
    EXPECT_EQ(m.DockLists()[1], (ColorList{5, 5, 6}));
    EXPECT_EQ(m.ComboCounter(), 1);
}

TEST(SolverModel, LevelIsLostWhenTheDeckIsEmptyAndNoOpenTrayFits) {
    // The last deck tray gives the dock [3, 3, 4]; the tray fits neither that nor anything else.
    SolverModel stuck(MakeLevel({{Lone(1, {0, 1, 2})}, {{3, 3, 4}}}), false);
    EXPECT_TRUE(stuck.IsLost());
    EXPECT_TRUE(stuck.LegalMoves().empty());
    EXPECT_THROW(stuck.ApplyMove(SolverMove::Tap(1)), std::invalid_argument);

    // With a tray left in the deck the player is expected to draw.
    SolverModel drawing(MakeLevel({{Lone(1, {0, 1, 2})}, {{3, 3, 4}, {0, 1, 1}}}), false);
    EXPECT_FALSE(drawing.IsOver());
    EXPECT_EQ(drawing.LegalMoves(), std::vector<SolverMove>{SolverMove::Draw(0)});
    drawing.ApplyMove(SolverMove::Draw(0));
    EXPECT_EQ(drawing.LegalMoves(), std::vector<SolverMove>{SolverMove::Tap(1)});
}

TEST(SolverModel, ComboAwardLandsBeforeTheEndOfPlayCheck) {
    // Tray 1 matches the last deck tray; afterwards tray 2 fits nothing. The combo award, earned in
    // the middle of the play, refills the deck in time to keep the level going.
    const struct {
        int comboThreshold;
        bool wantLost;
    } cases[] = {{5, true}, {1, false}};
    for (const auto& c : cases) {
        LevelDef def{{Lone(1, {0, 5, 6}, 0.f, 0.f), Lone(2, {7, 7, 6})}, {{0, 0, 1}}};
        def.combo = c.comboThreshold;
        SolverModel m(MakeLevel(def), false);
        ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(1)));
        EXPECT_EQ(m.DockLists()[0], (ColorList{5, 6, 1}));
        EXPECT_EQ(m.IsLost(), c.wantLost) << "combo threshold " << c.comboThreshold;
        EXPECT_EQ(m.DrawButtonShown(0), !c.wantLost) << "combo threshold " << c.comboThreshold;
    }
}

TEST(SolverModel, PlateAwardLandsAfterTheEndOfPlayCheck) {
    // The clearing play that empties the table wins, and its plate's award, landing after the end
    // of the play, finds the level over: an ended level takes no tray.
    LevelDef last{{Lone(1, {0, 0, 1}, 0.f, 0.f), Lone(2, {2, 1, 1})}, {{0, 2, 2}}};
    last.plates = 1;
    SolverModel won(MakeLevel(last), false);
    ASSERT_TRUE(won.ApplyMove(SolverMove::Tap(1)));
    ASSERT_TRUE(won.ApplyMove(SolverMove::Tap(2)));
    EXPECT_TRUE(won.IsWon());
    EXPECT_EQ(won.PlatesClearedCounter(), 1);
    EXPECT_EQ(won.DeckListLength(), 0);
    EXPECT_TRUE(won.Pile().empty());
    EXPECT_EQ(won.AddedTilesInLevel(), 0);
    EXPECT_TRUE(won.LegalMoves().empty());

    // A combo award in the middle of the last play, when every cake of the level has burst, has
    // no colour to draw from: nothing is added.
    LevelDef bare{{Lone(1, {0, 0, -1})}, {{0, -1, -1}}};
    bare.combo = 1;
    SolverModel empty(MakeLevel(bare), false);
    ASSERT_TRUE(empty.ApplyMove(SolverMove::Tap(1)));
    EXPECT_TRUE(empty.IsWon());
    EXPECT_EQ(empty.DeckListLength(), 0);
    EXPECT_TRUE(empty.Pile().empty());

    // With the deck empty at the end of the play no draw button shows; the award then shows dock 0's
    // button alone.
    LevelDef going{{Lone(1, {0, 0, -1}, 0.f, 0.f), Lone(2, {3, 4, 5})}, {{0, -1, -1}}};
    going.plates = 1;
    going.docks = 2;
    SolverModel m(MakeLevel(going), false);
    ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(1)));
    EXPECT_FALSE(m.IsOver());
    EXPECT_EQ(m.DeckListLength(), 1);
    EXPECT_TRUE(m.DrawButtonShown(0));
    EXPECT_FALSE(m.DrawButtonShown(1));

    // Every third plate with the default threshold, never in between.
    LevelDef three{{Lone(1, {0, 0, -1}, 0.f, 0.f), Lone(2, {0, 0, -1}, 2.f, 0.f), Lone(3, {6, 7, 6})},
                   {{0, -1, -1}, {0, -1, -1}, {6, 6, 7}}};
    SolverModel plates(MakeLevel(three), false);
    plates.ApplyMove(SolverMove::Tap(1));
    plates.ApplyMove(SolverMove::Draw(0));
    plates.ApplyMove(SolverMove::Tap(2));
    EXPECT_EQ(plates.PlatesClearedCounter(), 2);
    EXPECT_EQ(plates.AddedTilesInLevel(), 0);
}

TEST(SolverModel, AddedTraysDrawTheirColoursFromTheSeedOverTheRecordsAsTheyStand) {
    // Tray 1 lies under tray 2 until the end, so the level's colours stay 2, 0, 5 in that order
    // for the first two awards; every match earns one (threshold 1).
    LevelDef def{{{1, 0, 0.f, 0.f, {2, 0, 5}}, {2, 1, 0.f, 0.f, {0, 0, 5}}, {3, 1, 2.f, 0.f, {5, 5, 2}}},
                 {{0, 2, 5}}};
    def.combo = 1;
    def.seed = 123;
    SolverModel m(MakeLevel(def), false);
    m.ApplyMove(SolverMove::Tap(2));
    m.ApplyMove(SolverMove::Tap(3));
    ASSERT_TRUE(m.IsOpen(1));
    m.ApplyMove(SolverMove::Tap(1));
    ASSERT_TRUE(m.IsWon());
    // Seed 123 draws 0 1 2, 0 2 1, 0 0 0 from [0, 3). The third award sees tray 1's blue slot
    // matched away: the colours are then 0, 5, 2, and three equal draws leave slot 0 empty.
    const std::vector<SolverModel::DeckTray> want{{1000, {2, 0, 5}}, {1002, {-1, 0, 0}}, {1001, {2, 5, 0}}};
    EXPECT_EQ(m.Pile(), want);
    EXPECT_EQ(m.AddedTilesInLevel(), 3);
    EXPECT_EQ(m.DeckListLength(), 3);
}

TEST(SolverModel, AddedTrayGoesJustAboveTheBottomOfThePile) {
    const struct {
        std::vector<ColorList> deck;
        std::vector<int> wantPile;  // bottom first
    } cases[] = {
        {{{0, 0, 1}}, {1000}},
        {{{0, 0, 1}, {6, 6, 7}}, {102, 1000}},
        {{{0, 0, 1}, {6, 6, 7}, {6, 6, 7}, {6, 6, 7}}, {104, 1000, 103, 102}},
    };
    for (const auto& c : cases) {
        LevelDef def{{Lone(1, {0, 5, 5}, 0.f, 0.f), Lone(2, {6, 7, 6})}, c.deck};
        def.combo = 1;
        SolverModel m(MakeLevel(def), false);
        const int before = m.DeckListLength();
        ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(1)));
        EXPECT_EQ(PileIds(m), c.wantPile) << "pile of " << before;
        EXPECT_EQ(m.DeckListLength(), before + 1);
        EXPECT_TRUE(m.DrawButtonShown(0));
    }
}

TEST(SolverModel, DrawReplacesTheDockTrayAndEndsTheComboChain) {
    SolverModel m(
        MakeLevel({{Lone(1, {0, 5, 5}, 0.f, 0.f), Lone(2, {6, 7, 6})}, {{0, 0, 1}, {3, 3, 4}, {6, 6, 7}}}),
        false);
    EXPECT_EQ(m.DockLists()[0], (ColorList{0, 0, 1}));
    EXPECT_EQ(m.DeckListLength(), 2);
    EXPECT_TRUE(m.DrawButtonShown(0));
    m.ApplyMove(SolverMove::Tap(1));
    ASSERT_EQ(m.ComboCounter(), 1);
    m.ApplyMove(SolverMove::Draw(0));
    EXPECT_EQ(m.ComboCounter(), 0);
    EXPECT_EQ(m.DockLists()[0], (ColorList{3, 3, 4}));  // the old dock cakes are gone
    EXPECT_TRUE(m.DrawButtonShown(0));
    m.ApplyMove(SolverMove::Draw(0));
    EXPECT_EQ(m.DockLists()[0], (ColorList{6, 6, 7}));
    EXPECT_EQ(m.DeckListLength(), 0);
    EXPECT_FALSE(m.DrawButtonShown(0));  // the last tray is drawn
    EXPECT_FALSE(m.IsLost());            // tray 2 [6, 7, 6] fits [6, 6, 7]
}

TEST(SolverModel, LevelWithoutDeckStartsWithAnEmptyDockAndNoButton) {
    SolverModel m(MakeLevel({{Lone(1, {0, 1, 2})}, {}}), false);
    EXPECT_TRUE(m.DockLists()[0].empty());
    EXPECT_FALSE(m.DrawButtonShown(0));
    EXPECT_FALSE(m.IsOver());
    EXPECT_EQ(m.LegalMoves(), std::vector<SolverMove>{SolverMove::Tap(1)});

    // The validator refuses a level without a tray on the table; the rules, as the game's, call
    // it won at once rather than leave it waiting for a move that cannot come.
    const LevelData bare = MakeLevel({{}, {}});
    EXPECT_TRUE(SolverModel(bare, false).IsWon());
    EXPECT_TRUE(Solve(bare, false).Winnable());
}

TEST(SolverModel, TutorialStepThreeRewritesThePileTopForTrays29And30) {
    // The trays on the top layer, in file order: the hint takes the first of them.
    const struct {
        std::vector<int> topIds;
        ColorList wantTop;
    } cases[] = {
        {{29}, {0, 3, 2}}, {{30}, {0, 1, 2}}, {{31}, {6, 6, 7}}, {{30, 29}, {0, 1, 2}}, {{31, 29}, {6, 6, 7}},
    };
    for (const auto& c : cases) {
        // Two docks, so that dock 1's button stays while the tutorial hides dock 0's; each draw
        // into dock 1 asks for the next step. Deck entry 4 is the pile's top at step 3. The top
        // trays fit dock 1 all along, so the tutorial may hide dock 0's button.
        LevelDef def{{Lone(40, {7, 6, 6})},
                     {{0, 1, 2}, {3, 3, 4}, {3, 3, 4}, {3, 3, 4}, {6, 6, 7}, {5, 5, 6}}};
        for (std::size_t i = 0; i < c.topIds.size(); ++i)
            def.table.push_back({c.topIds[i], 2, 2.f * static_cast<float>(i), 0.f, {3, 7, 6}});
        def.docks = 2;
        SolverModel m(MakeLevel(def), true);
        EXPECT_EQ(m.TutorialIndex(), 1);
        EXPECT_FALSE(m.DrawButtonShown(0));
        EXPECT_TRUE(m.DrawButtonShown(1));
        m.ApplyMove(SolverMove::Draw(1));
        m.ApplyMove(SolverMove::Draw(1));
        EXPECT_FALSE(m.DrawButtonShown(0));
        m.ApplyMove(SolverMove::Draw(1));
        EXPECT_EQ(m.TutorialIndex(), 4);
        ASSERT_EQ(m.Pile().back().id, 105);
        EXPECT_EQ(m.Pile().back().colors, c.wantTop) << "tray " << c.topIds.front() << " first on top";
        EXPECT_TRUE(m.DrawButtonShown(0)) << "step 3 asks for a draw";
    }
}

TEST(SolverModel, TutorialHidesDockZerosButtonAndStopsAtItsLastStep) {
    // Tray 31 fits dock 1 after every draw, so the tutorial may hide dock 0's button.
    LevelDef def{{Lone(31, {3, 7, 6})}, std::vector<ColorList>(12, ColorList{3, 3, 4})};
    def.docks = 2;
    SolverModel tutorial(MakeLevel(def), true);
    for (int draw = 0; draw < 10; ++draw) {
        tutorial.ApplyMove(SolverMove::Draw(1));
        EXPECT_EQ(tutorial.DrawButtonShown(0), tutorial.TutorialIndex() == 4) << "after draw " << draw;
    }
    EXPECT_EQ(tutorial.TutorialIndex(), 8);

    SolverModel plain(MakeLevel(def), false);
    EXPECT_TRUE(plain.DrawButtonShown(0));
    EXPECT_EQ(plain.TutorialIndex(), 0);
}

TEST(SolverModel, MovesTheGameRefusesThrow) {
    SolverModel m(MakeLevel({{{1, 1, 0.f, 0.f, {0, 1, 1}}, {2, 0, 0.f, 0.f, {1, 2, 2}}}, {{0, 0, 2}}}),
                  false);
    ASSERT_FALSE(m.DrawButtonShown(0));
    const SolverMove refused[] = {SolverMove::Tap(2), SolverMove::Tap(99), SolverMove::Draw(0),
                                  SolverMove::Draw(5), SolverMove::Draw(-1)};
    for (const auto& move : refused) EXPECT_THROW(m.ApplyMove(move), std::invalid_argument) << ToString(move);
    ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(1)));
    EXPECT_THROW(m.ApplyMove(SolverMove::Tap(1)), std::invalid_argument) << "played already";
    ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(2)));
    ASSERT_TRUE(m.IsWon());
    EXPECT_THROW(m.ApplyMove(SolverMove::Tap(2)), std::invalid_argument) << "level over";
}

TEST(SolverModel, LevelTheRulesCannotRunIsRefused) {
    LevelData noDocks = MakeLevel({{Lone(1, {0, 1, 2})}, {}});
    noDocks.numDocks = 0;
    EXPECT_THROW(SolverModel(noDocks, false), std::invalid_argument);
    LevelData shortTray = MakeLevel({{Lone(1, {0, 1})}, {}});
    EXPECT_THROW(SolverModel(shortTray, false), std::invalid_argument);
}

// A position read off the game plays on as the level's own state would, and one that does not fit
// the level (a misread game) is refused rather than searched.
TEST(SolverModel, AtPositionPlaysOnFromThePositionAndRefusesOneThatDoesNotFit) {
    const LevelData level = MakeLevel({{{1, 1, 0.f, 0.f, {0, 1, 1}}, {2, 0, 0.f, 0.f, {1, 2, 2}}}, {{0, 0, 2}}});
    SolverModel played(level, false);
    ASSERT_TRUE(played.ApplyMove(SolverMove::Tap(1)));
    SolverModel::Position position;
    for (const SolverModel::TableTray& tray : played.TableTrays()) position.table.push_back({tray.id, tray.onTable, tray.colors});
    position.docks = played.DockLists();
    position.drawButtons = {played.DrawButtonShown(0)};
    position.pile = played.Pile();
    position.deckListLength = played.DeckListLength();
    position.comboCounter = played.ComboCounter();
    SolverModel resumed = SolverModel::AtPosition(level, false, position);
    EXPECT_FALSE(resumed.IsOnTable(1));
    EXPECT_TRUE(resumed.IsOpen(2));
    EXPECT_EQ(resumed.DockLists(), played.DockLists());
    EXPECT_EQ(resumed.LegalMoves(), played.LegalMoves());
    ASSERT_TRUE(resumed.ApplyMove(SolverMove::Tap(2)));
    EXPECT_TRUE(resumed.IsWon());

    const struct {
        const char* name;
        void (*spoil)(SolverModel::Position&);
    } misfits[] = {
        {"a tray missing", [](SolverModel::Position& p) { p.table.pop_back(); }},
        {"trays in another order", [](SolverModel::Position& p) { std::swap(p.table[0], p.table[1]); }},
        {"a tray of two slots", [](SolverModel::Position& p) { p.table[1].colors.pop_back(); }},
        {"a second dock", [](SolverModel::Position& p) { p.docks.push_back({}); p.drawButtons.push_back(false); }},
        {"a dock of two slots", [](SolverModel::Position& p) { p.docks[0] = {1, 1}; }},
        {"a deck tray of four slots", [](SolverModel::Position& p) { p.pile.push_back({101, {0, 1, 2, 3}}); }},
        {"a negative counter", [](SolverModel::Position& p) { p.comboCounter = -1; }},
    };
    for (const auto& misfit : misfits) {
        SolverModel::Position spoilt = position;
        misfit.spoil(spoilt);
        EXPECT_THROW(SolverModel::AtPosition(level, false, spoilt), std::invalid_argument) << misfit.name;
    }
}
