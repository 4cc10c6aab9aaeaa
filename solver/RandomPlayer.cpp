/*
 * Plays seeded random games on the solver's model, so the same level and seeds give the same share
 * again.
 */
#include "solver/RandomPlayer.h"

#include "platform/Random.h"
#include "solver/SolverModel.h"

namespace {

// The model comes by value: the moves change this copy, and RandomWinShare's start stays fresh for
// the next seed.
RandomPlayResult Play(SolverModel game, int seed) {
    Random chooser(seed);
    RandomPlayResult result;
    while (!game.IsOver()) {
        const auto moves = game.LegalMoves();
        if (moves.empty()) break;
        game.ApplyMove(moves[static_cast<std::size_t>(chooser.Next(0, static_cast<int>(moves.size())))]);
        ++result.moves;
    }
    result.won = game.IsWon();
    return result;
}

}  // namespace

RandomPlayResult PlayRandom(const LevelData& level, bool withTutorial, int seed) {
    return Play(SolverModel(level, withTutorial), seed);
}

double RandomWinShare(const LevelData& level, bool withTutorial, int players) {
    if (players <= 0) return 0.0;
    // Every player starts from a copy of one model: the layout is worked out once.
    const SolverModel start(level, withTutorial);
    int wins = 0;
    for (int seed = 1; seed <= players; ++seed) wins += Play(start, seed).won ? 1 : 0;
    // The cast keeps the fraction: 3 wins of 8 give 0.375, where integer division would give 0.
    return static_cast<double>(wins) / players;
}
