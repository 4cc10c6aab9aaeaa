#pragma once
// The search over SolverModel: is a level winnable, and by which moves. A depth-first search that
// tries the moves most likely to keep the table shrinking first and visits no state twice within a
// pass. A few cheap passes allow 0, 1, 2, 3 draws in turn, so that the win found uses few draws; a
// last pass without that allowance spends the rest of the state budget and settles the verdict.
// Visited states are kept as 64-bit digests (SolverModel::Hash), not as whole states.
// The caller owns the level; the search builds its own model from it and keeps nothing afterwards.
#include <cstdint>
#include <vector>

#include "Data.h"
#include "solver/SolverMove.h"

struct SolveLimits {
    // States the search may visit, over all its passes, before it gives up and reports Unknown.
    std::int64_t maxStates = 2'000'000;
};

struct SolveResult {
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

// "winnable", "unwinnable" or "unknown".
const char* ToString(SolveResult::Verdict verdict);

// Throws std::invalid_argument for a level the model cannot run (see SolverModel's constructor).
SolveResult Solve(const LevelData& level, bool withTutorial, const SolveLimits& limits = {});
