#include "solver/Solver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <unordered_map>
#include <utility>

#include "solver/SolverModel.h"

namespace {

// A move worth trying from a frame's state, with what the search learnt of the state it leads to.
// The state itself is made again when the search goes down that way, so that a frame costs one
// state however many moves it offers.
struct Child {
    SolverMove move;
    int draws = 0;  // draws on the path from the start to the child
    int score = 0;
};

// Higher first. Taps keep the table shrinking and spend nothing, while a draw spends a deck tray
// and throws away the dock's cakes; among taps, the one that leaves the most taps open next keeps
// the most ways forward.
int Score(const SolverMove& move, const SolverModel& child) {
    int taps = 0;
    for (const auto& next : child.LegalMoves()) taps += next.IsTap() ? 1 : 0;
    return (move.IsTap() ? 1'000'000 : 0) + taps * 64 + child.DeckListLength();
}

struct Frame {
    SolverModel state;
    std::vector<Child> children;
    std::size_t next = 0;
};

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
    const auto started = std::chrono::steady_clock::now();
    SolveResult result;
    auto finish = [&](SolveResult::Verdict verdict) {
        result.verdict = verdict;
        result.draws = static_cast<int>(std::count_if(result.moves.begin(), result.moves.end(),
                                                      [](const SolverMove& m) { return m.IsDraw(); }));
        result.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return result;
    };

    result.states = 1;
    if (start.IsWon()) return finish(SolveResult::Verdict::Winnable);
    if (start.IsLost()) return finish(SolveResult::Verdict::Unwinnable);
    const auto deadline = started + limits.maxTime;
    // Out of time or stopped: nothing more is tried in any pass.
    bool outOfTime = false;
    auto mayGoOn = [&] {
        if (!outOfTime && ((limits.stop && limits.stop->load(std::memory_order_relaxed)) ||
                           std::chrono::steady_clock::now() >= deadline))
            outOfTime = true;
        return !outOfTime;
    };

    // First a few cheap passes that allow 0, 1, 2, ... draws, so that a win found uses few draws: a
    // draw spends a deck tray and throws the dock's cakes away, so fewer is the better line. Then
    // one pass without an allowance and with the rest of the state budget, which settles the verdict.
    constexpr int CHEAP_PASSES = 4;
    const std::int64_t cheapPassStates =
        std::max<std::int64_t>(1, std::min<std::int64_t>(3'000, limits.maxStates / 8));
    for (int pass = 0; pass <= CHEAP_PASSES && result.states < limits.maxStates && !outOfTime; ++pass) {
        const bool last = pass == CHEAP_PASSES;
        const int allowance = last ? std::numeric_limits<int>::max() : pass;
        const std::int64_t passLimit =
            last ? limits.maxStates : std::min(limits.maxStates, result.states + cheapPassStates);
        // State digest -> fewest draws with which this pass reached it.
        std::unordered_map<std::uint64_t, int> visited;
        visited.emplace(start.Hash(), 0);
        bool cutByAllowance = false;
        bool capped = false;

        // Lists the children of a frame's state worth visiting, best first; true when one of them
        // wins, which is then the only child kept. Stops early (capped) when the budget runs out.
        auto expand = [&](Frame& frame, int drawsSoFar) -> bool {
            for (const auto& move : frame.state.LegalMoves()) {
                const int draws = drawsSoFar + (move.IsDraw() ? 1 : 0);
                if (draws > allowance) {
                    cutByAllowance = true;
                    continue;
                }
                if (result.states >= passLimit || !mayGoOn()) {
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
        };

        std::vector<Frame> stack;
        stack.push_back({start, {}, 0});
        bool won = expand(stack.back(), 0);
        while (!won && !capped && !stack.empty()) {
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
            won = expand(stack.back(), draws);
        }
        if (won) {
            // Each frame's last taken child lies on the path; the winning frame holds only the win.
            stack.back().next = 1;
            for (const auto& f : stack) result.moves.push_back(f.children[f.next - 1].move);
            return finish(SolveResult::Verdict::Winnable);
        }
        // A pass that saw everything reachable, with no move refused for want of draws, is a proof.
        if (!capped && !cutByAllowance) return finish(SolveResult::Verdict::Unwinnable);
    }
    return finish(SolveResult::Verdict::Unknown);
}
