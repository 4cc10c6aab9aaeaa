// libFuzzer target: a level file, edited by the structure-aware mutator, through the checker and
// then the solver with a small budget. A hostile level must end in a verdict or "unknown" within
// the budget, never a hang, a blow-up of memory or a crash; a win the search reports must replay
// to a win in a fresh model, move by move.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Assets/Scripts/Data.h"
#include "Assets/Scripts/LevelValidation.h"
#include "solver/Solver.h"
#include "solver/SolverModel.h"
#include "tests/fuzz/LevelMutator.h"

namespace {
constexpr int kTraySlots = 3;
constexpr int kStyleColors = 8;
constexpr std::int64_t kStateBudget = 4000;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "level solver fuzz: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    return MutateLevelText(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelData level;
    if (!CheckLevelText("fuzz.json", text, kTraySlots, kStyleColors, level).empty()) return 0;
    for (const bool tutorial : {false, true}) {
        SolveLimits limits;
        limits.maxStates = kStateBudget;
        const SolveResult result = Solve(level, tutorial, limits);
        if (result.states > limits.maxStates) Fail("the search visited more states than its budget");
        if (!result.Winnable()) {
            if (!result.moves.empty()) Fail("moves reported for a level that is not winnable");
            continue;
        }
        SolverModel replay(level, tutorial);
        for (const SolverMove& move : result.moves) {
            if (replay.IsOver()) Fail("the winning line goes on after the level is over");
            replay.ApplyMove(move);
        }
        if (!replay.IsWon()) Fail("the winning line does not win when played again");
    }
    return 0;
}
