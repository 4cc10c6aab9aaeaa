#include "solver/Solver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <unordered_map>
#include <utility>

#include "solver/SolverModel.h"

namespace {

struct Child {
    SolverMove move;
    SolverModel state;
    int draws = 0;  // draws on the path from the start to this state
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
            return "unknown";
    }
    return "unknown";
}

SolveResult Solve(const LevelData& level, bool withTutorial, const SolveLimits& limits) {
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

    const SolverModel start(level, withTutorial);
    result.states = 1;
    if (start.IsWon()) return finish(SolveResult::Verdict::Winnable);
    if (start.IsLost()) return finish(SolveResult::Verdict::Unwinnable);

    // First a few cheap passes that allow 0, 1, 2, ... draws, so that a win found uses few draws: a
    // draw spends a deck tray and throws the dock's cakes away, so fewer is the better line. Then
    // one pass without an allowance and with the rest of the state budget, which settles the verdict.
    constexpr int CHEAP_PASSES = 4;
    const std::int64_t cheapPassStates =
        std::max<std::int64_t>(1, std::min<std::int64_t>(3'000, limits.maxStates / 8));
    for (int pass = 0; pass <= CHEAP_PASSES && result.states < limits.maxStates; ++pass) {
        const bool last = pass == CHEAP_PASSES;
        const int allowance = last ? std::numeric_limits<int>::max() : pass;
        const std::int64_t passLimit =
            last ? limits.maxStates : std::min(limits.maxStates, result.states + cheapPassStates);
        // State digest -> fewest draws with which this pass reached it.
        std::unordered_map<std::uint64_t, int> visited;
        visited.emplace(start.Hash(), 0);
        bool cutByAllowance = false;

        // Expands a state into its children worth visiting, best first; true when one of them
        // wins, which is then the only child kept.
        auto expand = [&](const SolverModel& state, int drawsSoFar, Frame& frame) -> bool {
            for (const auto& move : state.LegalMoves()) {
                const int draws = drawsSoFar + (move.IsDraw() ? 1 : 0);
                if (draws > allowance) {
                    cutByAllowance = true;
                    continue;
                }
                SolverModel child = state;
                child.ApplyMove(move);
                const auto [seen, fresh] = visited.emplace(child.Hash(), draws);
                if (!fresh) {
                    if (seen->second <= draws) continue;
                    seen->second = draws;
                }
                ++result.states;
                if (child.IsWon()) {
                    frame.children.clear();
                    frame.children.push_back({move, std::move(child), draws, 0});
                    return true;
                }
                if (child.IsLost()) continue;
                const int score = Score(move, child);
                frame.children.push_back({move, std::move(child), draws, score});
            }
            std::stable_sort(frame.children.begin(), frame.children.end(),
                             [](const Child& a, const Child& b) { return a.score > b.score; });
            return false;
        };

        std::vector<Frame> stack(1);
        bool won = expand(start, 0, stack.back());
        bool capped = false;
        while (!won && !stack.empty()) {
            if (result.states >= passLimit) {
                capped = true;
                break;
            }
            Frame& frame = stack.back();
            if (frame.next == frame.children.size()) {
                stack.pop_back();
                continue;
            }
            const Child& chosen = frame.children[frame.next++];
            Frame deeper;
            won = expand(chosen.state, chosen.draws, deeper);
            stack.push_back(std::move(deeper));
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
