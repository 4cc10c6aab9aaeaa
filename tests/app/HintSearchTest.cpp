// The hint's search, on its own thread or worked a slice at each Poll: the verdict comes through
// Poll without the caller waiting, a cancelled or replaced search never answers, and no thread is
// left running, however the owner ends (after a verdict, after a cancel, or destroyed in the middle
// of a search). A sliced search answers what the solver does, after as many polls as it needs.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "app/HintSearch.h"
#include "platform/Random.h"
#include "solver/SolverFixtures.h"

namespace {

using namespace std::chrono_literals;

// Four trays in three layers that one line clears.
LevelData Small() {
    return MakeLevel({{{1, 2, 0.f, 0.f, {2, 2, 5}}, {2, 1, 0.f, 0.f, {5, 5, 3}}, {3, 0, 0.f, 0.f, {3, 3, 2}},
                       {4, 0, 3.f, 0.f, {2, 2, 6}}},
                      {{1, 2, 4}}});
}

// Far more states than any search here is allowed: it ends only by its stop or its budget.
LevelData Huge() {
    Random rng(3);
    LevelDef def;
    def.docks = 2;
    for (int i = 0; i < 200; ++i) {
        ColorList colours(3);
        for (int& c : colours) c = rng.Next(0, 8);
        def.table.push_back({i + 1, rng.Next(0, 5), 0.5f * static_cast<float>(rng.Next(0, 9)),
                             0.5f * static_cast<float>(rng.Next(0, 15)), colours});
    }
    for (int i = 0; i < 20; ++i) def.deck.push_back({rng.Next(0, 8), rng.Next(0, 8), rng.Next(0, 8)});
    def.combo = 1;
    def.plates = 1;
    return MakeLevel(def);
}

SolveLimits Endless() {
    SolveLimits limits;
    limits.maxStates = 1'000'000'000;
    limits.maxTime = 600s;
    return limits;
}

// Polls as a frame loop would, for at most `cap` of wall time.
std::optional<SolveResult> PollUntilAnswered(HintSearch& search, std::chrono::milliseconds cap = 10s) {
    const auto until = std::chrono::steady_clock::now() + cap;
    while (std::chrono::steady_clock::now() < until) {
        if (std::optional<SolveResult> result = search.Poll()) return result;
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

bool AllThreadsJoined(HintSearch& search) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (search.Threads() > 0 && std::chrono::steady_clock::now() < until) {
        search.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return search.Threads() == 0;
}

using Mode = HintSearch::Mode;

class BothWays : public testing::TestWithParam<Mode> {};

TEST_P(BothWays, AnswersThroughPollOnceAndJoinsItsThread) {
    HintSearch search(GetParam());
    search.Start(SolverModel(Small(), false), {});
    EXPECT_TRUE(search.Searching());
    const std::optional<SolveResult> result = PollUntilAnswered(search);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Winnable());
    EXPECT_FALSE(result->moves.empty());
    EXPECT_FALSE(search.Searching());
    EXPECT_EQ(search.Threads(), 0u);
    EXPECT_FALSE(search.Poll()) << "a verdict is handed out once";
}

TEST_P(BothWays, ACancelledOrReplacedSearchNeverAnswers) {
    HintSearch search(GetParam());
    search.Start(SolverModel(Huge(), false), Endless());
    search.Cancel();
    EXPECT_FALSE(search.Searching());
    EXPECT_TRUE(AllThreadsJoined(search)) << "a stopped search ends";
    EXPECT_FALSE(search.Poll());

    // The huge search is replaced by a small one: the only verdict is the small one's.
    search.Start(SolverModel(Huge(), false), Endless());
    search.Start(SolverModel(Small(), false), {});
    const std::optional<SolveResult> result = PollUntilAnswered(search);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Winnable());
    EXPECT_TRUE(AllThreadsJoined(search));
}

TEST_P(BothWays, ASpentBudgetAnswersUndecided) {
    HintSearch search(GetParam());
    SolveLimits limits;
    limits.maxStates = 1000;
    search.Start(SolverModel(Huge(), false), limits);
    const std::optional<SolveResult> result = PollUntilAnswered(search);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->verdict, SolveResult::Verdict::Unknown);
}

TEST(HintSearch, AnOwnerDestroyedInTheMiddleOfSearchesStopsAndJoinsThem) {
    // Searches that would run for minutes: the test ends only because the destructor stops them.
    HintSearch search;
    search.Start(SolverModel(Huge(), false), Endless());
    search.Start(SolverModel(Huge(), false), Endless());
    // The second search runs on; the first, told to stop, may already have ended and been joined
    // by the second Start (a busy machine can pause this thread between the stop and the join).
    EXPECT_GE(search.Threads(), 1u);
    EXPECT_LE(search.Threads(), 2u);
}

INSTANTIATE_TEST_SUITE_P(HintSearch, BothWays, testing::Values(Mode::Threaded, Mode::Sliced),
                         [](const testing::TestParamInfo<Mode>& mode) {
                             return mode.param == Mode::Threaded ? "Threaded" : "Sliced";
                         });

// A frame's worth at a time (a slice of zero), a level's search takes many polls; its answer is
// the solver's, states and all, and no thread is made for it.
TEST(HintSearch, ASlicedSearchAnswersTheSolversVerdictAfterManyPolls) {
    HintSearch search(Mode::Sliced, std::chrono::nanoseconds(0));
    const SolverModel start(Huge(), false);
    SolveLimits limits;
    limits.maxStates = 400;
    search.Start(start, limits);
    int polls = 1;
    std::optional<SolveResult> result;
    while (!(result = search.Poll()) && polls < 100'000) {
        ++polls;
        EXPECT_TRUE(search.Searching());
        EXPECT_EQ(search.Threads(), 0u);
    }
    ASSERT_TRUE(result);
    EXPECT_GT(polls, 10);
    const SolveResult once = Solve(start, limits);
    EXPECT_EQ(result->verdict, once.verdict);
    EXPECT_EQ(result->states, once.states);
    EXPECT_FALSE(search.Searching());
    EXPECT_FALSE(search.Poll());
}

// The time budget runs over the frames between polls, as it does on a thread: a search with far
// more states than it may visit ends undecided once its time is up, although no poll worked long.
TEST(HintSearch, ASlicedSearchSpendsItsTimeOverManyPolls) {
    HintSearch search(Mode::Sliced, std::chrono::nanoseconds(0));
    SolveLimits limits = Endless();
    limits.maxTime = 40ms;
    search.Start(SolverModel(Huge(), false), limits);
    std::optional<SolveResult> result;
    for (int polls = 0; polls < 2'000 && !result; ++polls) {
        result = search.Poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(result) << "the time between polls was not counted";
    EXPECT_EQ(result->verdict, SolveResult::Verdict::Unknown);
    EXPECT_GE(result->milliseconds, 40.0);
}

// A cancel, a new start or another way of searching drops a sliced search at once; a held one is
// not worked until it is let go.
TEST(HintSearch, ASlicedSearchIsDroppedByACancelAndWaitsWhileHeld) {
    HintSearch search(Mode::Sliced);
    search.Start(SolverModel(Huge(), false), Endless());
    EXPECT_FALSE(search.Poll());
    search.Cancel();
    EXPECT_FALSE(search.Searching());
    EXPECT_FALSE(search.Poll());

    search.Start(SolverModel(Huge(), false), Endless());
    search.Use(Mode::Sliced);
    EXPECT_FALSE(search.Searching());

    search.Hold(true);
    search.Start(SolverModel(Small(), false), {});
    for (int polls = 0; polls < 20; ++polls) EXPECT_FALSE(search.Poll()) << "a held search answered";
    search.Hold(false);
    const std::optional<SolveResult> result = search.Poll();
    ASSERT_TRUE(result) << "the small search ends within one slice";
    EXPECT_TRUE(result->Winnable());
}

}  // namespace
