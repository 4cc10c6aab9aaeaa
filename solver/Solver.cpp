#include "solver/Solver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <unordered_map>
#include <utility>

#include "solver/SolverModel.h"

namespace {

// Higher first. Taps keep the table shrinking and spend nothing, while a draw spends a deck tray
// and throws away the dock's cakes; among taps, the one that leaves the most taps open next keeps
// the most ways forward.
int Score(const SolverMove& move, const SolverModel& child) {
    int taps = 0;
    for (const auto& next : child.LegalMoves()) taps += next.IsTap() ? 1 : 0;
    return (move.IsTap() ? 1'000'000 : 0) + taps * 64 + child.DeckListLength();
}

// First a few cheap passes that allow 0, 1, 2, ... draws, so that a win found uses few draws: a
// draw spends a deck tray and throws the dock's cakes away, so fewer is the better line. Then one
// pass without an allowance and with the rest of the state budget, which settles the verdict.
constexpr int CHEAP_PASSES = 4;

}  // namespace

const char* ToString(SolveResult::Verdict verdict) {
    switch (verdict) {
        case SolveResult::Verdict::Winnable:
            return "winnable";
        case SolveResult::Verdict::Unwinnable:
            return "unwinnable";
        case SolveResult::Verdict::Unknown:
            return "undecided";
    }
    return "undecided";
}

SolveResult Solve(const LevelData& level, bool withTutorial, const SolveLimits& limits) {
    const auto started = std::chrono::steady_clock::now();
    SolveResult result = Solve(SolverModel(level, withTutorial), limits);
    // The model's own making counts too: for a large level it is part of the wait.
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

SolveResult Solve(const SolverModel& start, const SolveLimits& limits) {
    SolveSearch search(start, limits);
    while (!search.Step(std::chrono::nanoseconds::max())) {
    }
    return search.Result();
}

SolveSearch::SolveSearch(SolverModel from, SolveLimits budget)
    : start(std::move(from)), limits(budget), started(std::chrono::steady_clock::now()) {
    // Far past any clock: a time limit that cannot be reached.
    deadline = limits.maxTime >= std::chrono::steady_clock::time_point::max() - started
                   ? std::chrono::steady_clock::time_point::max()
                   : started + limits.maxTime;
    result.states = 1;
    if (start.IsWon()) Finish(SolveResult::Verdict::Winnable);
    else if (start.IsLost()) Finish(SolveResult::Verdict::Unwinnable);
}

bool SolveSearch::MayGoOn() {
    if (outOfTime) return false;
    if (limits.stop && limits.stop->load(std::memory_order_relaxed)) {
        outOfTime = true;
        return false;
    }
    if (untilClock-- == 0) {
        untilClock = kClockPeriod - 1;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) outOfTime = true;
        if (now >= sliceEnd) sliceSpent = true;
    }
    return !outOfTime;
}

// Lists the children of a frame's state worth visiting, best first; true when one of them wins,
// which is then the only child kept. Stops early (capped) when the budget runs out.
bool SolveSearch::Expand(Frame& frame, int drawsSoFar) {
    for (const auto& move : frame.state.LegalMoves()) {
        const int draws = drawsSoFar + (move.IsDraw() ? 1 : 0);
        if (draws > allowance) {
            cutByAllowance = true;
            continue;
        }
        if (result.states >= passLimit || !MayGoOn()) {
            capped = true;
            return false;
        }
        SolverModel child = frame.state;
        child.ApplyMove(move);
        const auto [seen, fresh] = visited.emplace(child.Hash(), draws);
        if (!fresh) {
            if (seen->second <= draws) continue;
            seen->second = draws;
        }
        ++result.states;
        if (child.IsWon()) {
            frame.children.assign(1, {move, draws, 0});
            return true;
        }
        if (child.IsLost()) continue;
        frame.children.push_back({move, draws, Score(move, child)});
    }
    std::stable_sort(frame.children.begin(), frame.children.end(),
                     [](const Child& a, const Child& b) { return a.score > b.score; });
    return false;
}

void SolveSearch::OpenPass() {
    const std::int64_t cheapPassStates =
        std::max<std::int64_t>(1, std::min<std::int64_t>(3'000, limits.maxStates / 8));
    const bool last = pass == CHEAP_PASSES;
    allowance = last ? std::numeric_limits<int>::max() : pass;
    passLimit = last ? limits.maxStates : std::min(limits.maxStates, result.states + cheapPassStates);
    visited.clear();
    visited.emplace(start.Hash(), 0);
    cutByAllowance = false;
    capped = false;
    stack.clear();
    stack.push_back({start, {}, 0});
    passOpen = true;
    won = Expand(stack.back(), 0);
}

void SolveSearch::ClosePass() {
    passOpen = false;
    if (won) {
        // Each frame's last taken child lies on the path; the winning frame holds only the win.
        stack.back().next = 1;
        for (const auto& f : stack) result.moves.push_back(f.children[f.next - 1].move);
        Finish(SolveResult::Verdict::Winnable);
        return;
    }
    // A pass that saw everything reachable, with no move refused for want of draws, is a proof.
    if (!capped && !cutByAllowance) {
        Finish(SolveResult::Verdict::Unwinnable);
        return;
    }
    ++pass;
}

bool SolveSearch::Step(std::chrono::nanoseconds slice) {
    if (ended) return true;
    const auto now = std::chrono::steady_clock::now();
    sliceEnd = slice >= std::chrono::steady_clock::time_point::max() - now ? std::chrono::steady_clock::time_point::max()
                                                                           : now + slice;
    sliceSpent = slice <= std::chrono::nanoseconds::zero();
    bool worked = false;
    while (!ended) {
        if (!passOpen) {
            if (pass > CHEAP_PASSES || result.states >= limits.maxStates || outOfTime) {
                Finish(SolveResult::Verdict::Unknown);
                break;
            }
            // Only between frames: the step ends with the pass's first frame made, and the
            // next goes on from it.
            if (worked && sliceSpent) return false;
            OpenPass();
            worked = true;
            continue;
        }
        if (won || capped || stack.empty()) {
            ClosePass();
            continue;
        }
        if (worked && sliceSpent) return false;
        Frame& frame = stack.back();
        if (frame.next == frame.children.size()) {
            stack.pop_back();
            continue;
        }
        const Child& chosen = frame.children[frame.next++];
        Frame deeper{frame.state, {}, 0};
        deeper.state.ApplyMove(chosen.move);
        const int draws = chosen.draws;
        stack.push_back(std::move(deeper));
        won = Expand(stack.back(), draws);
        worked = true;
    }
    return true;
}

void SolveSearch::Finish(SolveResult::Verdict verdict) {
    ended = true;
    result.verdict = verdict;
    result.draws = static_cast<int>(std::count_if(result.moves.begin(), result.moves.end(),
                                                  [](const SolverMove& m) { return m.IsDraw(); }));
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // The search keeps only its verdict.
    std::vector<Frame>().swap(stack);
    std::unordered_map<std::uint64_t, int>().swap(visited);
}
