#pragma once
// Generated levels for soak runs: seeded, valid level texts of every size from a handful of trays
// to beyond the largest shipped level, on up to four layers, with one or two docks, decks of any
// length and award thresholds low enough that trays are awarded nearly every move. Cakes come in
// whole sets per colour, as in a designed level, but nothing promises a level can be won.
#include <cstdint>
#include <string>
#include <vector>

#include "ModelManager.h"

// `count` level texts named level_001.json, level_002.json, ... (each a LevelFileText without a
// record read), the same for the same seed. Every level passes the checker with the game's tray
// size and `colours` cake colours.
std::vector<LevelFileText> GenerateLevels(int count, std::uint32_t seed, int colours);
