#pragma once
// Which cakes a player has met by a level. Four come with the first levels; each unlock level then
// brings one more, the one whose picture the end screen has been filling up towards it. The model's
// unlock list holds the same levels; the level generator colours the catalogue by this plan and a
// test holds every level file to it.
#include <array>
#include <cstddef>

namespace CakeUnlocks {

// Colours 0 to 3 (blueberry, cherry, lemon, mint) are there from the start: the tutorial shows the
// first three and the levels before the first unlock show all four.
inline constexpr int BASE_COLOURS = 4;
// Level indices at which a cake unlocks, in increasing order.
inline constexpr std::array<int, 4> LEVELS = {4, 12, 21, 29};
// The cake that unlock i brings and shows in its picture: chocolate, strawberry, orange, grape.
inline constexpr std::array<int, 4> COLOURS = {4, 5, 6, 7};

// Whether a level index lies at or after the unlock of `colour`; base colours always do.
constexpr bool IsUnlocked(int colour, int levelIndex) {
    if (colour >= 0 && colour < BASE_COLOURS) return true;
    for (std::size_t i = 0; i < COLOURS.size(); ++i)
        if (COLOURS[i] == colour) return levelIndex >= LEVELS[i];
    return false;
}

// The level index at which `colour` unlocks, or -1 for a base colour or one that never unlocks.
constexpr int UnlockLevel(int colour) {
    for (std::size_t i = 0; i < COLOURS.size(); ++i)
        if (COLOURS[i] == colour) return LEVELS[i];
    return -1;
}

}  // namespace CakeUnlocks
