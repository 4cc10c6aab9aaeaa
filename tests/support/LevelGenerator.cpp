/*
 * Makes random levels and keeps those the level checker accepts. GenerateLevels draws from one
 * seeded generator; for each file it has Generate build a level, writes it as JSON and checks that
 * text, trying again on errors. Within Generate the cakes are dealt first and the trays placed
 * afterwards, table before deck, both taking cakes from the same shuffled list. Since every draw
 * advances the shared generator, adding or reordering a draw changes all later levels for a given
 * seed.
 */
#include "support/LevelGenerator.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <utility>

#include "Data.h"
#include "LevelValidation.h"
#include "platform/Random.h"

namespace {

constexpr int kSlots = 3;
constexpr int kLargestTable = 64;
constexpr int kAttempts = 20;

// The upper bound of rng.Next is exclusive, so numColors runs from 2 to colours, and colours must
// be at least 2.
LevelData Generate(Random& rng, int colours) {
    LevelData level;
    level.tileUnits = kSlots;
    level.gridWidth = rng.Next(4, 8);
    level.gridHeight = rng.Next(6, 11);
    level.maxStackLevels = rng.Next(0, 4);
    level.numDocks = rng.Next(0, 3) == 0 ? 2 : 1;
    level.multiDockEnabled = level.numDocks > 1;
    level.numComboForDeckTile = rng.Next(1, 4);
    level.numClearPlatesForDeckTile = rng.Next(1, 3);
    level.seed = rng.Next(0, 100000);
    level.numColors = rng.Next(2, colours + 1);

    // Sizes spread from a few trays to beyond the catalogue's largest, small ones more often.
    const int tableTrays = std::min(kLargestTable, 3 + rng.Next(0, rng.Next(1, kLargestTable)));
    const int deckTrays = rng.Next(0, 9);

    // Whole sets per colour, a few empty slots, dealt into trays.
    std::vector<int> cakes;
    const int slots = (tableTrays + deckTrays) * kSlots;
    const int empties = rng.Next(0, 1 + slots / 8);
    // Adds a set only if it fits whole, then pads with -1. With 9 slots and 1 empty asked for, two
    // sets fit, giving 6 cakes and 3 empty slots.
    while (static_cast<int>(cakes.size()) + kSlots <= slots - empties) {
        const int colour = rng.Next(0, level.numColors);
        for (int i = 0; i < kSlots; ++i) cakes.push_back(colour);
    }
    while (static_cast<int>(cakes.size()) < slots) cakes.push_back(-1);
    for (std::size_t i = cakes.size(); i > 1; --i)
        std::swap(cakes[i - 1], cakes[static_cast<std::size_t>(rng.Next(0, static_cast<int>(i)))]);

    // Places: whole or half units within the grid; a layer never holds two trays that overlap.
    std::set<std::pair<int, std::pair<int, int>>> taken;  // layer, x and y in half units
    // A tray is two half units wide, so positions closer than 2 on both axes collide. A tray at
    // (4, 4) blocks (5, 3) but not (6, 4).
    auto overlapsOnLayer = [&](int layer, int hx, int hy) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (taken.count({layer, {hx + dx, hy + dy}})) return true;
        return false;
    };
    std::size_t next = 0;
    int id = rng.Next(1, 50);
    for (int t = 0; t < tableTrays; ++t) {
        TileData tray;
        for (int tries = 0; tries < 50; ++tries) {
            const int layer = rng.Next(0, 4);
            // Layer 0 uses whole units only; higher layers may also use half units. For width 5
            // and step 2, hx is one of 0, 2, 4, 6, 8, which is 0 to 4 units.
            const int step = layer == 0 ? 2 : rng.Next(1, 3);
            const int hx = rng.Next(0, (level.gridWidth - 1) * 2 / step + 1) * step;
            const int hy = rng.Next(0, (level.gridHeight - 1) * 2 / step + 1) * step;
            if (overlapsOnLayer(layer, hx, hy)) continue;
            taken.insert({layer, {hx, hy}});
            tray.level = layer;
            tray.position = {static_cast<float>(hx) / 2.f, static_cast<float>(hy) / 2.f};
            break;
        }
        // A placed tray makes the set one larger than t, so an unchanged size means all tries
        // failed.
        if (taken.size() <= static_cast<std::size_t>(t)) break;  // the grid is full
        tray.id = id;
        id += rng.Next(1, 3);
        for (int i = 0; i < kSlots; ++i) tray.unitColors->push_back(cakes[next++]);
        level.tiles.push_back(std::move(tray));
    }
    for (int t = 0; t < deckTrays; ++t) {
        TileData tray;
        // By now id is past the last table tray's, so deck ids cannot clash with table ids.
        tray.id = 100 + id + t;
        for (int i = 0; i < kSlots; ++i) tray.unitColors->push_back(next < cakes.size() ? cakes[next++] : -1);
        level.deckTiles.push_back(std::move(tray));
    }
    level.maxStackLevels = 0;
    for (const TileData& tray : level.tiles) level.maxStackLevels = std::max(level.maxStackLevels, tray.level);
    return level;
}

}  // namespace

std::vector<LevelFileText> GenerateLevels(int count, std::uint32_t seed, int colours) {
    Random rng(static_cast<int>(seed & 0x7fffffff));
    std::vector<LevelFileText> files;
    for (int n = 1; n <= count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%03d.json", n);
        std::string text;
        std::vector<std::string> errors;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            text = WriteLevelJson(Generate(rng, colours));
            errors = CheckLevelText(name, text, kSlots, colours);
            if (errors.empty()) break;
        }
        // Errors left here are those of the last attempt, so no rejected level is ever returned.
        if (!errors.empty()) throw std::logic_error("the level generator made no valid level: " + errors.front());
        files.push_back({name, std::move(text), nullptr});
    }
    return files;
}
