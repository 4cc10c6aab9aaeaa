/*
 * Turns one level text into a nearby one by parsing it, applying a few random edits to the parsed
 * level and serialising the result into the same buffer. Every random choice made here comes from
 * one generator seeded by the caller, so the same input and seed lead to the same edits. Edits mix
 * ordinary values with extreme ones, so results range from plausible levels to ones the checker
 * should refuse. Whenever parsing, writing or the size limit gets in the way, the untouched input
 * goes to the byte mutator.
 */
#include "tests/fuzz/LevelMutator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "Assets/Scripts/Data.h"

// Supplied by the libFuzzer runtime, so a binary using this code has to link with it; C linkage is
// needed for the name to match.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using Rng = std::minstd_rand;

// Both ends are inclusive, which is why callers pass size - 1 and must rule out an empty list
// first: lo may not exceed hi.
int Pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Values at the edges of what the reader takes, and the ids the game hands out itself.
int EdgeInt(Rng& rng) {
    static constexpr int kEdges[] = {0, 1, -1, 2, 3, 4, 5, 999, 1000, 1001, 65535, 100000,
                                     std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    return kEdges[Pick(rng, 0, static_cast<int>(std::size(kEdges)) - 1)];
}

float Coordinate(Rng& rng) {
    switch (Pick(rng, 0, 5)) {
        case 0: return static_cast<float>(Pick(rng, -2, 14));
        case 1: return static_cast<float>(Pick(rng, -20, 140)) / 10.f;  // tenths, where touching edges meet
        case 2: return static_cast<float>(Pick(rng, 0, 24)) / 2.f;
        // Powers of two of either sign, from 2^-30 up to 2^127. The exponent stops at 127 because
        // 2^128 would no longer be a finite float.
        case 3: return std::ldexp(1.f, Pick(rng, -30, 127)) * (Pick(rng, 0, 1) ? 1.f : -1.f);
        // The nearest float above or below a whole number, such as the one just under 3, which
        // catches comparisons that expect exact grid positions.
        case 4: return std::nextafter(static_cast<float>(Pick(rng, 0, 12)), Pick(rng, 0, 1) ? 100.f : -100.f);
        default: return static_cast<float>(Pick(rng, 0, 12)) + 0.999f;
    }
}

TileData NewTray(Rng& rng, const LevelData& level) {
    TileData t;
    t.id = Pick(rng, 0, 3) == 0 ? EdgeInt(rng) : Pick(rng, 1, 400);
    t.level = Pick(rng, 0, 3);
    t.position = {Coordinate(rng), Coordinate(rng)};
    // The slot count follows the level's own tileUnits only from 1 to 8. A huge value read from
    // the input would otherwise make the loop below allocate without limit, so it falls back to 3.
    const int slots = level.tileUnits > 0 && level.tileUnits <= 8 ? level.tileUnits : 3;
    for (int i = 0; i < slots; ++i) t.unitColors->push_back(Pick(rng, -1, 7));
    return t;
}

// Two picks in three go to the table, one to the deck.
std::vector<TileData>& SomeList(Rng& rng, LevelData& level) { return Pick(rng, 0, 2) ? level.tiles : level.deckTiles; }

// Makes one edit, or none when the chosen case lacks what it needs, such as a tray in an empty
// list. The tray pointer refers into the list, so the cases that add or erase elements must not
// use it afterwards.
void Edit(Rng& rng, LevelData& level) {
    auto& list = SomeList(rng, level);
    TileData* tray = list.empty() ? nullptr : &list[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(list.size()) - 1))];
    switch (Pick(rng, 0, 15)) {
        case 0:
            if (tray) tray->id = EdgeInt(rng);
            break;
        case 1:  // an id another tray already has
            // The pick can land on the tray itself, which leaves its id as it was.
            if (tray && list.size() > 1) tray->id = list[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(list.size()) - 1))].id;
            break;
        case 2:
            if (tray) tray->level = Pick(rng, 0, 5) == 0 ? EdgeInt(rng) : Pick(rng, 0, 4);
            break;
        case 3:
            if (tray) tray->position.x = Coordinate(rng);
            break;
        case 4:
            if (tray) tray->position.y = Coordinate(rng);
            break;
        case 5:  // onto another tray's place: covered wholly, or on the same layer
            if (tray && !level.tiles.empty()) {
                const TileData& other = level.tiles[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(level.tiles.size()) - 1))];
                tray->position = other.position;
                if (Pick(rng, 0, 1)) tray->level = other.level + Pick(rng, 0, 1);
            }
            break;
        // Two case numbers share this body, so a colour change comes up twice as often as most
        // other edits.
        case 6:
        case 7:
            if (tray && !tray->unitColors->empty()) {
                auto& colours = *tray->unitColors;
                colours[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(colours.size()) - 1))] =
                    Pick(rng, 0, 9) == 0 ? EdgeInt(rng) : Pick(rng, -1, 7);
            }
            break;
        case 8:
            if (tray) {
                if (Pick(rng, 0, 1) && !tray->unitColors->empty()) tray->unitColors->pop_back();
                else tray->unitColors->push_back(Pick(rng, -1, 7));
            }
            break;
        case 9:
            // The cap keeps levels from growing without end, since an output can come back as the
            // input of a later mutation.
            if (list.size() < 300) list.push_back(NewTray(rng, level));
            break;
        case 10:
            if (!list.empty()) list.erase(list.begin() + Pick(rng, 0, static_cast<int>(list.size()) - 1));
            break;
        case 11:  // a deck of another length: emptied, or a copy of a table tray added
            if (Pick(rng, 0, 2) == 0) level.deckTiles.clear();
            else if (!level.tiles.empty() && level.deckTiles.size() < 100) {
                TileData copy = level.tiles[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(level.tiles.size()) - 1))].DeepCopy();
                // Table ids are drawn from 1 to 400, so this range overlaps them and a duplicate
                // id remains possible.
                copy.id = Pick(rng, 100, 400);
                level.deckTiles.push_back(std::move(copy));
            }
            break;
        case 12:
            level.numDocks = Pick(rng, 0, 4) == 0 ? EdgeInt(rng) : Pick(rng, 1, 2);
            // More than one dock forces the flag on; otherwise it is a coin toss, so a single dock
            // is tried with the flag both ways.
            level.multiDockEnabled = level.numDocks > 1 || Pick(rng, 0, 1);
            break;
        case 13:
            if (Pick(rng, 0, 1)) level.numComboForDeckTile = Pick(rng, 0, 3) == 0 ? EdgeInt(rng) : Pick(rng, 1, 6);
            else level.numClearPlatesForDeckTile = Pick(rng, 0, 3) == 0 ? EdgeInt(rng) : Pick(rng, 1, 4);
            break;
        case 14:
            level.seed = Pick(rng, 0, 1) ? EdgeInt(rng) : Pick(rng, 0, 100000);
            break;
        default:
            if (Pick(rng, 0, 1)) level.gridWidth = Pick(rng, 0, 3) == 0 ? EdgeInt(rng) : Pick(rng, 1, 12);
            else level.gridHeight = Pick(rng, 0, 3) == 0 ? EdgeInt(rng) : Pick(rng, 1, 12);
            break;
    }
}

}  // namespace

std::size_t MutateLevelText(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed) {
    Rng rng(seed);
    // Now and then bytes, so that the reader's refusals stay covered and a broken text can heal.
    if (Pick(rng, 0, 15) == 0) return LLVMFuzzerMutate(data, size, maxSize);
    LevelData level;
    try {
        level = ReadLevelJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const int edits = Pick(rng, 1, 4);
    // The edits build on each other: a tray added by the first can be moved or recoloured by the
    // second.
    for (int i = 0; i < edits; ++i) Edit(rng, level);
    std::string text;
    try {
        text = WriteLevelJson(level);
    } catch (const std::exception&) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    // The buffer holds maxSize bytes, so a longer text cannot be copied, and cutting it would
    // leave broken JSON. Nothing has been written to data yet, so the byte mutator still gets the
    // original input.
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
