#pragma once
// A player who picks each move uniformly among the legal ones, from its own seeded generator: the
// yardstick for a level's difficulty (the share of such players who win it). Owns nothing beyond
// the call; the caller owns the level.
#include "Data.h"

struct RandomPlayResult {
    bool won = false;
    // Moves played, draws included; the opening draw is the game's, not the player's.
    int moves = 0;
};

// Plays one game until it is won or lost, or until no move is left (a player stuck with no tray
// that fits and no draw button to press would have lost as well).
RandomPlayResult PlayRandom(const LevelData& level, bool withTutorial, int seed);

// The share, 0 to 1, of `players` random players seeded 1, 2, ..., players who win.
double RandomWinShare(const LevelData& level, bool withTutorial, int players);
