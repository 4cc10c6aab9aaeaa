#pragma once
// Level records: one LevelData per level file, holding the table's trays and the deck's trays as
// TileData records. Records are plain data with the defaults their constructors set.
//
// Ownership: a colour list (`unitColors`) is a shared list object, because the game hands the very
// list of a record to the tray view that shows it; a write through either is seen by both. Records
// are therefore move-only: DeepCopy makes a record that shares nothing with its source.
//
// Level files: ReadLevelJson turns a level text into a record, WriteLevelJson a record into a text
// that reads back SameAs the record. A text that cannot become a record throws LevelFormatError.
#include <cstddef>
#include <glm/vec2.hpp>
#include <memory>
#include <stdexcept>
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
    // A record that holds `colours` itself (a list made ready beforehand), not a copy of it.
    static TileData Holding(SharedColorList colours) { return TileData(std::move(colours)); }
    // Equal values, colour lists compared by content; a NaN equals a NaN, so that a record is
    // always SameAs itself and its copies.
    bool SameAs(const TileData& other) const;

private:
    // A record that holds `colours` from the start, without an empty list made and dropped first.
    explicit TileData(SharedColorList colours) : unitColors(std::move(colours)) {}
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
    // Every field equal, trays compared in order with TileData::SameAs.
    bool SameAs(const LevelData& other) const;
};

// Why a level text could not become a record.
//   - A JSON syntax error (also a number too large for any float, and nesting deeper than
//     MAX_LEVEL_JSON_DEPTH) has a place: Line() and Column() are 1-based, the column counted in
//     bytes, and what() reads "line:column: message".
//   - A member of the wrong type has no place (Line() and Column() are 0): what() names the member
//     and, inside a tray, the tray's list, index and id, e.g.
//     "tray 7 (tiles[2]): \"unitColors\"[1] must be an integer, not a string".
class LevelFormatError : public std::runtime_error {
public:
    explicit LevelFormatError(const std::string& message, int line = 0, int column = 0);

    int Line() const { return line; }
    int Column() const { return column; }
    bool HasPlace() const { return line > 0; }

private:
    int line;
    int column;
};

// A level file needs four levels of nesting (level, tray list, tray, position); unknown members may
// nest a little deeper, but a text nested beyond this is refused before it can exhaust the stack of
// anything that walks it.
inline constexpr int MAX_LEVEL_JSON_DEPTH = 64;

// The largest level file the game and levelcheck read: the largest shipped level is about 6 KB, so
// 4 MiB leaves room for levels hundreds of times larger and still refuses a runaway file (or the
// zero device behind a symbolic link) before it is read into memory.
inline constexpr std::size_t MAX_LEVEL_FILE_BYTES = 4u * 1024u * 1024u;

// Reads one level text. Every member is optional (a missing one keeps the constructor's value) and
// members of other names are ignored, at the level and inside trays, "position" and "rotation".
// Names are matched exactly, letter case included; a repeated member takes its last value.
// Types are strict, and a wrong one throws LevelFormatError rather than being guessed at:
//   - integer members and colours must be JSON integers within 32 bits: 3.0, 1e2, "3", true and
//     2147483648 are all refused;
//   - "position" and "rotation" must be objects of numbers that fit a float;
//   - "multiDockEnabled" must be true or false;
//   - "tiles" and "deckTiles" must be arrays of objects, "unitColors" an array;
//   - null is a wrong type everywhere, not a missing member;
//   - a text longer than MAX_LEVEL_FILE_BYTES is refused unread.
// Nothing here checks the level's rules (colour counts, unique ids...): see LevelValidation.h.
LevelData ReadLevelJson(std::string_view text);

// Writes every field, in declaration order, so that ReadLevelJson gives a record SameAs `level`.
// Floats are written in their shortest exact form (0.1f as 0.1). A position or rotation that is
// not finite has no JSON form: it throws LevelFormatError naming the tray instead of writing null.
std::string WriteLevelJson(const LevelData& level);
