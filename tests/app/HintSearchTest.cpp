// The hint's search on its own thread: the verdict comes through Poll without the caller waiting,
// a cancelled or replaced search never answers, and no thread is left running, however the owner
// ends (after a verdict, after a cancel, or destroyed in the middle of a search).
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

TEST(HintSearch, AnswersThroughPollOnceAndJoinsItsThread) {
    HintSearch search;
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

TEST(HintSearch, ACancelledOrReplacedSearchNeverAnswers) {
    HintSearch search;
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

TEST(HintSearch, ASpentBudgetAnswersUndecided) {
    HintSearch search;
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
    EXPECT_EQ(search.Threads(), 2u);
}

}  // namespace
