#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

namespace {

LevelData ShippedLevel(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level_%03d.json", index);
    std::ifstream file(std::string(CAKEDOCK_SOURCE_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return ReadLevelJson(text.str());
}

// Steps a search to its end in slices of `slice`, checking that it claims nothing on the way and
// stays in its budget; the steps it took.
int StepToEnd(SolveSearch& search, std::chrono::nanoseconds slice, const SolveLimits& limits) {
    int steps = 1;
    std::int64_t states = search.Result().states;
    while (!search.Step(slice)) {
        ++steps;
        const SolveResult& sofar = search.Result();
        EXPECT_EQ(sofar.verdict, SolveResult::Verdict::Unknown) << "a verdict before the end";
        EXPECT_TRUE(sofar.moves.empty());
        EXPECT_GE(sofar.states, states);
        EXPECT_LE(sofar.states, limits.maxStates);
        states = sofar.states;
    }
    return steps;
}

}  // namespace

// A search stepped a frame at a time, or in slices of a microsecond, stops and goes on at every
// kind of place (inside a pass, between passes, at the last pass's budget) and must end exactly
// where the search in one go ends.
TEST(SolveSearch, SteppedInTinySlicesEndsAsSolveDoes) {
    const struct {
        const char* name;
        LevelData level;
        bool tutorial = false;
        std::int64_t maxStates = SolveLimits{}.maxStates;
        SolveResult::Verdict want;
    } cases[] = {
        {"layered", Layered(), false, SolveLimits{}.maxStates, SolveResult::Verdict::Winnable},
        {"unwinnable after a draw",
         MakeLevel({{{1, 0, 0.f, 0.f, {0, 1, 2}}, {2, 0, 2.f, 0.f, {5, 6, 7}}}, {{3, 3, 4}, {0, 0, 1}}}), false,
         SolveLimits{}.maxStates, SolveResult::Verdict::Unwinnable},
        {"lost at the start", MakeLevel({{{1, 0, 0.f, 0.f, {0, 1, 2}}}, {{3, 3, 4}}}), false, SolveLimits{}.maxStates,
         SolveResult::Verdict::Unwinnable},
        {"hostile, out of states", Hostile(200, 20, 7), false, 600, SolveResult::Verdict::Unknown},
        {"level 0", ShippedLevel(0), true, SolveLimits{}.maxStates, SolveResult::Verdict::Winnable},
        {"level 25 (a draw)", ShippedLevel(25), false, SolveLimits{}.maxStates, SolveResult::Verdict::Winnable},
        {"level 33, out of states in its last pass", ShippedLevel(33), false, 500, SolveResult::Verdict::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SolveLimits limits;
        limits.maxStates = c.maxStates;
        const SolveResult once = Solve(c.level, c.tutorial, limits);
        ASSERT_EQ(once.verdict, c.want);
        for (const std::chrono::nanoseconds slice : {std::chrono::nanoseconds(0), std::chrono::nanoseconds(1'000)}) {
            SolveSearch search(SolverModel(c.level, c.tutorial), limits);
            const int steps = StepToEnd(search, slice, limits);
            const SolveResult& sliced = search.Result();
            EXPECT_EQ(sliced.verdict, once.verdict);
            EXPECT_EQ(sliced.moves, once.moves);
            EXPECT_EQ(sliced.draws, once.draws);
            EXPECT_EQ(sliced.states, once.states);
            if (slice == std::chrono::nanoseconds(0) && once.states > 10) {
                EXPECT_GT(steps, 3) << "a slice of zero makes a frame at a time";
            }
            EXPECT_TRUE(search.Step(slice)) << "an ended search stays ended";
            EXPECT_EQ(search.Result().states, once.states);
        }
    }
}

// The time limit runs from the search's start, across the time between its slices; a stop set
// between two slices ends it at the next.
TEST(SolveSearch, TheTimeBetweenSlicesCountsAndAStopEndsItBetweenThem) {
    using namespace std::chrono_literals;
    const LevelData level = Hostile(200, 20, 3);
    SolveLimits limits;
    limits.maxStates = 1'000'000'000;
    limits.maxTime = 30ms;
    SolveSearch timed(SolverModel(level, false), limits);
    int steps = 0;
    while (!timed.Step(0ns) && steps < 2'000) {
        ++steps;
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(timed.Ended()) << "the time between slices was not counted";
    EXPECT_EQ(timed.Result().verdict, SolveResult::Verdict::Unknown);
    EXPECT_GE(timed.Result().milliseconds, 30.0);

    std::atomic<bool> stop{false};
    limits.maxTime = 600s;
    limits.stop = &stop;
    SolveSearch stopped(SolverModel(level, false), limits);
    EXPECT_FALSE(stopped.Step(0ns));
    EXPECT_FALSE(stopped.Step(0ns));
    stop = true;
    EXPECT_TRUE(stopped.Step(10s));
    EXPECT_EQ(stopped.Result().verdict, SolveResult::Verdict::Unknown);
    EXPECT_LT(stopped.Result().milliseconds, 5'000.0);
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
