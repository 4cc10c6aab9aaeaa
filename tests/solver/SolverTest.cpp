#include <gtest/gtest.h>

#include <atomic>

#include "platform/Random.h"
#include "solver/RandomPlayer.h"
#include "solver/Solver.h"
#include "solver/SolverFixtures.h"
#include "solver/SolverModel.h"

namespace {

// Replays a solution from the start; every move must be legal and the last must win.
void ExpectReplayWins(const LevelData& level, bool withTutorial, const SolveResult& result) {
    SolverModel m(level, withTutorial);
    int draws = 0;
    for (const auto& move : result.moves) {
        const auto legal = m.LegalMoves();
        ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
            << ToString(move) << " is not legal";
        m.ApplyMove(move);
        draws += move.IsDraw() ? 1 : 0;
    }
    EXPECT_TRUE(m.IsWon());
    EXPECT_EQ(result.draws, draws);
}

// Three trays stacked in one column and one beside them: only one order wins. Tray 4 is open from
// the start and fits the opening dock, but played first it takes away the 2 that tray 1 needs.
LevelData Layered() {
    return MakeLevel({{{1, 2, 0.f, 0.f, {2, 2, 5}},
                       {2, 1, 0.f, 0.f, {5, 5, 3}},
                       {3, 0, 0.f, 0.f, {3, 3, 2}},
                       {4, 0, 3.f, 0.f, {2, 2, 6}}},
                      {{1, 2, 4}}});
}

// A large random level: `count` trays over five layers of the 5 x 8 grid at half-unit places, eight
// colours, a deck of `deck`; far more states than any budget below allows.
LevelData Hostile(int count, int deck, int seed) {
    Random rng(seed);
    LevelDef def;
    def.docks = 2;
    for (int i = 0; i < count; ++i) {
        ColorList colours(3);
        for (int& c : colours) c = rng.Next(0, 8);
        def.table.push_back({i + 1, rng.Next(0, 5), 0.5f * static_cast<float>(rng.Next(0, 9)),
                             0.5f * static_cast<float>(rng.Next(0, 15)), colours});
    }
    for (int i = 0; i < deck; ++i) def.deck.push_back({rng.Next(0, 8), rng.Next(0, 8), rng.Next(0, 8)});
    def.combo = 1;
    def.plates = 1;
    return MakeLevel(def);
}

}  // namespace

TEST(Solve, FindsAWinThatReplaysMoveByMove) {
    const LevelData level = Layered();
    const SolveResult result = Solve(level, false);
    ASSERT_EQ(result.verdict, SolveResult::Verdict::Winnable);
    const std::vector<SolverMove> want{SolverMove::Tap(1), SolverMove::Tap(2), SolverMove::Tap(3),
                                       SolverMove::Tap(4)};
    EXPECT_EQ(result.moves, want);
    EXPECT_GT(result.states, 1);
    ExpectReplayWins(level, false, result);
}

TEST(Solve, FindsTheDrawAWinNeeds) {
    // Nothing on the table fits the opening tray; the second deck tray opens the way.
    const LevelData level =
        MakeLevel({{{1, 0, 0.f, 0.f, {0, 0, 1}}, {2, 0, 2.f, 0.f, {1, 1, 6}}}, {{3, 4, 5}, {0, 1, 6}}});
    const SolveResult result = Solve(level, false);
    ASSERT_TRUE(result.Winnable());
    EXPECT_EQ(result.draws, 1);
    EXPECT_EQ(result.moves.front(), SolverMove::Draw(0));
    ExpectReplayWins(level, false, result);
}

TEST(Solve, ReportsAnUnwinnableLevelAsSuch) {
    const struct {
        LevelDef def;
        const char* what;
    } cases[] = {
        {{{{1, 0, 0.f, 0.f, {0, 1, 2}}}, {{3, 3, 4}}}, "lost as soon as it starts"},
        {{{{1, 0, 0.f, 0.f, {0, 1, 2}}, {2, 0, 2.f, 0.f, {5, 6, 7}}}, {{3, 3, 4}, {0, 0, 1}}},
         "one tray fits after a draw, the other never does"},
    };
    for (const auto& c : cases) {
        const SolveResult result = Solve(MakeLevel(c.def), false);
        EXPECT_EQ(result.verdict, SolveResult::Verdict::Unwinnable) << c.what;
        EXPECT_TRUE(result.moves.empty()) << c.what;
    }
}

TEST(Solve, GivesUpUndecidedAtTheStateLimitAndNeverVisitsMore) {
    for (const std::int64_t limit : {1, 2, 3, 100, 1'000}) {
        SolveLimits limits;
        limits.maxStates = limit;
        const SolveResult result = Solve(limit <= 3 ? Layered() : Hostile(200, 20, 7), false, limits);
        EXPECT_EQ(result.verdict, SolveResult::Verdict::Unknown) << "limit " << limit;
        EXPECT_STREQ(ToString(result.verdict), "undecided");
        EXPECT_TRUE(result.moves.empty()) << "limit " << limit;
        EXPECT_LE(result.states, limit);
        EXPECT_GE(result.states, limit / 2) << "the budget is spent, not left unused";
    }
}

TEST(Solve, AStopOrASpentTimeBudgetEndsTheSearchUndecided) {
    const LevelData level = Hostile(200, 20, 3);
    std::atomic<bool> stop{true};
    SolveLimits stopped;
    stopped.stop = &stop;
    const SolveResult a = Solve(level, false, stopped);
    EXPECT_EQ(a.verdict, SolveResult::Verdict::Unknown);
    EXPECT_EQ(a.states, 1);

    SolveLimits noTime;
    noTime.maxTime = std::chrono::nanoseconds(0);
    const SolveResult b = Solve(level, false, noTime);
    EXPECT_EQ(b.verdict, SolveResult::Verdict::Unknown);
    EXPECT_EQ(b.states, 1);

    // A stop that is not set lets the search run to its verdict.
    stop = false;
    EXPECT_TRUE(Solve(Layered(), false, stopped).Winnable());
}

TEST(Solve, FromAStateReachedInPlayGivesTheMovesOnFromThere) {
    const LevelData level = Layered();
    SolverModel state(level, false);
    ASSERT_TRUE(state.ApplyMove(SolverMove::Tap(1)));
    const SolveResult result = Solve(state);
    ASSERT_TRUE(result.Winnable());
    for (const auto& move : result.moves) ASSERT_NO_THROW(state.ApplyMove(move)) << ToString(move);
    EXPECT_TRUE(state.IsWon());
    // Played into a dead end, the verdict says so.
    SolverModel lost(level, false);
    ASSERT_TRUE(lost.ApplyMove(SolverMove::Tap(4)));
    EXPECT_NE(Solve(lost).verdict, SolveResult::Verdict::Winnable);
}

TEST(Solve, TheTutorialLeavesTheDrawToAPlayerWhomNoTrayFits) {
    // The only way on is a draw: on the first level the tutorial hides dock 0's button after the
    // opening draw, but not from a player whom no tray fits.
    const LevelData level = MakeLevel({{{1, 0, 0.f, 0.f, {0, 0, 1}}}, {{3, 4, 5}, {0, 1, 6}}});
    EXPECT_TRUE(Solve(level, false).Winnable());
    EXPECT_TRUE(Solve(level, true).Winnable());
}

TEST(PlayRandom, IsFixedBySeedAndGoesOnWhereTheTutorialHidesTheDraw) {
    const LevelData level = Layered();
    for (int seed = 1; seed <= 20; ++seed) {
        const auto a = PlayRandom(level, false, seed);
        const auto b = PlayRandom(level, false, seed);
        EXPECT_EQ(a.won, b.won) << "seed " << seed;
        EXPECT_EQ(a.moves, b.moves) << "seed " << seed;
    }
    // Half the random players take tray 4 first and lose; the others are then led to the win.
    const double share = RandomWinShare(level, false, 200);
    EXPECT_GT(share, 0.35);
    EXPECT_LT(share, 0.65);

    // Only a draw leads on; the tutorial keeps the button for a player whom no tray fits.
    const LevelData drawFirst = MakeLevel({{{1, 0, 0.f, 0.f, {0, 0, 1}}}, {{3, 4, 5}, {0, 1, 6}}});
    EXPECT_EQ(RandomWinShare(drawFirst, true, 20), 1.0);
    EXPECT_EQ(RandomWinShare(drawFirst, false, 20), 1.0);
}
