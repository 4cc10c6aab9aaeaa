#pragma once
// Small levels built in code for the solver's tests: a tray is (id, layer, x, y, colours); deck
// trays get the ids 101, 102, ... in deck order (entry 0 is drawn first).
#include <vector>

#include "Data.h"

struct TrayDef {
    int id = 0;
    int level = 0;
    float x = 0.f;
    float y = 0.f;
    ColorList colours;
};

struct LevelDef {
    std::vector<TrayDef> table;
    std::vector<ColorList> deck;
    int docks = 1;
    int combo = 5;   // numComboForDeckTile
    int plates = 3;  // numClearPlatesForDeckTile
    int seed = 123;
};

inline TileData MakeTray(int id, int level, float x, float y, const ColorList& colours) {
    TileData tray;
    tray.id = id;
    tray.level = level;
    tray.position = {x, y};
    *tray.unitColors = colours;
    return tray;
}

inline LevelData MakeLevel(const LevelDef& def) {
    LevelData level;
    level.gridWidth = 5;
    level.gridHeight = 8;
    level.tileUnits = 3;
    level.numColors = 8;
    level.numDocks = def.docks;
    level.numComboForDeckTile = def.combo;
    level.numClearPlatesForDeckTile = def.plates;
    level.seed = def.seed;
    for (const auto& t : def.table) level.tiles.push_back(MakeTray(t.id, t.level, t.x, t.y, t.colours));
    for (std::size_t i = 0; i < def.deck.size(); ++i)
        level.deckTiles.push_back(MakeTray(101 + static_cast<int>(i), 0, 0.f, 0.f, def.deck[i]));
    return level;
}
