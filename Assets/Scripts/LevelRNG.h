#pragma once
// The level's seeded random source. The controller reseeds it from the level's seed at every build,
// so a replayed level draws the same added deck trays in the same order.
#include <optional>

#include "platform/Random.h"

class LevelRNG {
public:
    // Replaces the generator by a new one seeded with `seed`.
    static void InitLevelRNG(int seed);
    // The generator; read before any InitLevelRNG it is created from the clock and kept.
    static Random& Rng();

private:
    static std::optional<Random> generator;
};
