#pragma once
// Level records: one LevelData per level file, holding the table's trays and the deck's trays as
// TileData records. Records are plain data with the defaults their constructors set.
//
// Ownership: a colour list (`unitColors`) is a shared list object, because the game hands the very
// list of a record to the tray view that shows it; a write through either is seen by both. Records
// are therefore move-only: DeepCopy makes a record that shares nothing with its source.
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A tray's colour list: one colour index per slot, slot 0 first; -1 is an empty slot.
using ColorList = std::vector<int>;
using SharedColorList = std::shared_ptr<ColorList>;

// Carried by the file and by every copy; no rule reads it. Zero in all four components by default.
struct TileRotation {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 0.f;
    bool operator==(const TileRotation&) const = default;
};

struct TileData {
    int id = 0;
    int level = 0;
    // Grid units: x counts columns to the right, y rows downwards (row 0 is the top row).
    glm::vec2 position{0.f, 0.f};
    TileRotation rotation;
    SharedColorList unitColors = std::make_shared<ColorList>();

    TileData() = default;
    TileData(TileData&&) = default;
    TileData& operator=(TileData&&) = default;
    TileData(const TileData&) = delete;
    TileData& operator=(const TileData&) = delete;

    // A new record with the same values and a colour list of its own.
    TileData DeepCopy() const;
    // Equal values, colour lists compared by content.
    bool SameAs(const TileData& other) const;
};

struct LevelData {
    int gridWidth = 0;
    int gridHeight = 0;
    int tileUnits = 0;
    int numColors = 0;
    int maxStackLevels = 0;
    std::vector<TileData> tiles;
    // Entry 0 is the top of the deck and is drawn first.
    std::vector<TileData> deckTiles;
    int numDocks = 1;
    bool multiDockEnabled = false;
    int numComboForDeckTile = 5;
    int numClearPlatesForDeckTile = 3;
    int seed = 123;

    LevelData() = default;
    LevelData(LevelData&&) = default;
    LevelData& operator=(LevelData&&) = default;
    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;

    // A new record equal in every field, with new lists of new trays, each with its own colour list.
    LevelData DeepCopy() const;
    bool SameAs(const LevelData& other) const;
};
