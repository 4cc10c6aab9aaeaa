/*
 * Keeps one generator for all callers, replaced whole at each seeding.
 */
#include "LevelRNG.h"

std::optional<Random> LevelRNG::generator;

void LevelRNG::InitLevelRNG(int seed) { generator.emplace(seed); }

Random& LevelRNG::Rng() {
    if (!generator) generator.emplace(Random::FromClock());
    return *generator;
}
