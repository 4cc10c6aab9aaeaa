#pragma once
// The search over SolverModel: is a level winnable, and by which moves. A depth-first search that
// tries the moves most likely to keep the table shrinking first and visits no state twice within a
// pass. A few cheap passes allow 0, 1, 2, 3 draws in turn, so that the win found uses few draws; a
// last pass without that allowance spends the rest of the state budget and settles the verdict.
// Visited states are kept as 64-bit digests (SolverModel::Hash), not as whole states.
// The caller owns the level; the search builds its own model from it and keeps nothing afterwards.
//
// Every search ends: it stops with Undecided when it has visited limits.maxStates states, when
// limits.maxTime has passed, or when *limits.stop turns true. Memory grows with the states visited
// (one 64-bit digest each) and with the depth of the line being tried (one state per move), never
// with the number of moves open at each step. The search keeps no state of its own between calls
// and shares none with the game, so it may run on a thread of its own: hand it a level (or a model)
// that nothing changes meanwhile, and set `stop` to end it early.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "Data.h"
#include "solver/SolverMove.h"

class SolverModel;

struct SolveLimits {
    // States the search may visit, over all its passes and the start included, before it gives up
    // and reports Undecided; SolveResult::states never exceeds it.
    std::int64_t maxStates = 2'000'000;
    // Time the search may take, on the steady clock, before it gives up and reports Undecided.
    std::chrono::nanoseconds maxTime = std::chrono::seconds(60);
    // When set, read before every state the search makes: true ends the search with Undecided.
    const std::atomic<bool>* stop = nullptr;
};

struct SolveResult {
    // Unknown: the search ran out of budget (states, time, or a stop) before it settled.
    enum class Verdict { Winnable, Unwinnable, Unknown };

    Verdict verdict = Verdict::Unknown;
    // The winning moves from the level's start (after its opening draw); empty unless Winnable.
    std::vector<SolverMove> moves;
    // How many of those moves are draws.
    int draws = 0;
    // States visited over all passes, the start included.
    std::int64_t states = 0;
    double milliseconds = 0.0;

    bool Winnable() const { return verdict == Verdict::Winnable; }
};

// "winnable", "unwinnable" or "undecided".
const char* ToString(SolveResult::Verdict verdict);

// Throws std::invalid_argument for a level the model cannot run (see SolverModel's constructor).
SolveResult Solve(const LevelData& level, bool withTutorial, const SolveLimits& limits = {});
// The same from a state reached in play (a hint): the moves then start from `start`.
SolveResult Solve(const SolverModel& start, const SolveLimits& limits = {});
