#include <gtest/gtest.h>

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

TEST(Solve, GivesUpWithUnknownAtTheStateLimit) {
    SolveLimits limits;
    limits.maxStates = 2;
    const SolveResult result = Solve(Layered(), false, limits);
    EXPECT_EQ(result.verdict, SolveResult::Verdict::Unknown);
    EXPECT_TRUE(result.moves.empty());
    EXPECT_LE(result.states, 3);
}

TEST(Solve, TutorialThatHidesTheDrawButtonCanMakeALevelUnwinnable) {
    // The only way on is a draw, and on the first level the tutorial hides dock 0's button after
    // the opening draw.
    const LevelData level = MakeLevel({{{1, 0, 0.f, 0.f, {0, 0, 1}}}, {{3, 4, 5}, {0, 1, 6}}});
    EXPECT_TRUE(Solve(level, false).Winnable());
    EXPECT_EQ(Solve(level, true).verdict, SolveResult::Verdict::Unwinnable);
}

TEST(PlayRandom, IsFixedBySeedAndCountsAStuckPlayerAsLost) {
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

    const LevelData stuck = MakeLevel({{{1, 0, 0.f, 0.f, {0, 0, 1}}}, {{3, 4, 5}, {0, 1, 6}}});
    EXPECT_EQ(RandomWinShare(stuck, true, 20), 0.0);
    EXPECT_EQ(RandomWinShare(stuck, false, 20), 1.0);
}
