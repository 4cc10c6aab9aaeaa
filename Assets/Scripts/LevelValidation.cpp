/*
 * Gathers broken rules as messages instead of stopping at the first, so a designer can mend
 * several in one go. CheckLevelText parses the text and passes the level to ValidateLevel, which
 * checks the level-wide numbers first and then runs one Checker over the table list and the deck
 * list. The Checker carries the messages, the ids seen so far and two flags telling whether the
 * grid and layer limits can be used to judge trays. LevelWarnings is separate: it compares table
 * trays in pairs and does not affect validity.
 */
#include "LevelValidation.h"

#include "MatchingHelper.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace {

// Gives the shortest text that reads back as the same float, whatever the locale. to_chars writes
// no terminating zero, so the string ends at the returned pointer; infinities and NaN come out as
// words, which the "must be finite" message relies on.
std::string FloatText(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// The place is given beside the id because the id itself may be the duplicated or out-of-range
// value.
std::string TrayName(const TileData& tray, const char* listName, std::size_t index) {
    return "tray " + std::to_string(tray.id) + " (" + listName + "[" + std::to_string(index) + "])";
}

// "numDocks is 0, must be 1 to 4" when `value` lies outside [low, high].
void CheckRange(std::vector<std::string>& errors, const char* name, int value, int low, int high,
                const std::string& why = "") {
    if (value >= low && value <= high) return;
    errors.push_back(std::string(name) + " is " + std::to_string(value) + ", must be " + std::to_string(low) + " to " +
                     std::to_string(high) + why);
}

// State shared by both CheckTrays calls: since seenIds outlives the first list, a deck tray that
// reuses a table tray's id is caught. The level is held by reference and must outlive the checker.
struct Checker {
    const LevelData& level;
    int styleColorCount;
    std::vector<std::string> errors;
    // id -> where it was first seen, e.g. "tiles[2]"
    std::unordered_map<int, std::string> seenIds;
    // Both flags start false and are set by ValidateLevel before any tray is checked. While one is
    // false, trays are not measured against that limit, so a single bad gridWidth does not bring a
    // message for each tray.
    bool gridValid = false;
    bool layersValid = false;

    void CheckTrays(const std::vector<TileData>& trays, const char* listName, bool onTable, std::size_t limit) {
        // An oversized list gives this one message. Its ids are not recorded either, so clashes
        // with them go unreported until the list is shortened.
        if (trays.size() > limit) {
            errors.push_back(std::string(listName) + " holds " + std::to_string(trays.size()) + " trays, at most " +
                             std::to_string(limit) + " are allowed");
            return;
        }
        for (std::size_t i = 0; i < trays.size(); ++i) {
            const TileData& tray = trays[i];
            const std::string prefix = TrayName(tray, listName, i) + ": ";
            const ColorList none;
            // A tray without a colour list is treated as having 0 colours, so it fails the count
            // check below instead of being dereferenced.
            const ColorList& colors = tray.unitColors ? *tray.unitColors : none;
            // Compared as signed numbers: a negative tileUnits would otherwise turn into a huge
            // unsigned value.
            if (static_cast<long long>(colors.size()) != level.tileUnits)
                errors.push_back(prefix + "has " + std::to_string(colors.size()) + " colours, must have tileUnits (" +
                                 std::to_string(level.tileUnits) + ")");
            for (std::size_t slot = 0; slot < colors.size(); ++slot) {
                const int color = colors[slot];
                // With styleColorCount 0 only -1 passes, and the message then leaves out the
                // colour range.
                if (color == -1 || (color >= 0 && color < styleColorCount)) continue;
                errors.push_back(prefix + "colour in slot " + std::to_string(slot) + " is " + std::to_string(color) +
                                 ", must be -1 (empty)" +
                                 (styleColorCount > 0 ? " or 0 to " + std::to_string(styleColorCount - 1) : ""));
            }
            const std::string position = "(" + FloatText(tray.position.x) + ", " + FloatText(tray.position.y) + ")";
            if (!std::isfinite(tray.position.x) || !std::isfinite(tray.position.y)) {
                errors.push_back(prefix + "position is " + position + ", must be finite");
            } else if (onTable && gridValid) {
                // The square lies inside the grid; the builder places nothing else on the table.
                const float right = static_cast<float>(level.gridWidth - 1);
                const float bottom = static_cast<float>(level.gridHeight - 1);
                // Both edges are included and fractions are allowed: with gridWidth 6, x may be 0,
                // 4.5 or 5, but not 5.5.
                if (!(tray.position.x >= 0.f && tray.position.x <= right && tray.position.y >= 0.f &&
                      tray.position.y <= bottom))
                    errors.push_back(prefix + "position is " + position + ", off the table: x must be 0 to " +
                                     FloatText(right) + " and y 0 to " + FloatText(bottom) + " (gridWidth " +
                                     std::to_string(level.gridWidth) + ", gridHeight " +
                                     std::to_string(level.gridHeight) + ")");
            }
            // A negative layer is wrong whatever the limit, so it is reported even when
            // maxStackLevels is itself invalid.
            if (tray.level < 0 || (layersValid && tray.level > level.maxStackLevels))
                errors.push_back(prefix + "level is " + std::to_string(tray.level) + ", must be 0 to " +
                                 (layersValid ? "maxStackLevels (" + std::to_string(level.maxStackLevels) + ")"
                                              : std::string("maxStackLevels")));
            if (tray.id < 0 || tray.id > MAX_TRAY_ID)
                errors.push_back(prefix + "id must be 0 to " + std::to_string(MAX_TRAY_ID) +
                                 " (the game numbers the trays it adds from 1000)");
            const std::string place = std::string(listName) + "[" + std::to_string(i) + "]";
            // emplace leaves an existing entry alone, so a third tray with the same id is also
            // told about the first place, not the second.
            const auto [first, inserted] = seenIds.emplace(tray.id, place);
            if (!inserted) errors.push_back(prefix + "id is also used by " + first->second);
        }
    }
};

}  // namespace

std::vector<std::string> ValidateLevel(const LevelData& level, int traySlotCount, int styleColorCount) {
    assert(traySlotCount >= 1 && "ValidateLevel: pass the slot count of the tray model, at least 1");
    assert(styleColorCount >= 0 && "ValidateLevel: pass the number of colours the style defines");
    // The braces fill the members in declaration order, so reordering Checker's fields means
    // changing this line too.
    Checker checker{level, styleColorCount, {}, {}};
    auto& errors = checker.errors;
    if (level.tileUnits != traySlotCount)
        errors.push_back("tileUnits is " + std::to_string(level.tileUnits) + ", must be " +
                         std::to_string(traySlotCount) + " (the slots of a tray)");
    CheckRange(errors, "numDocks", level.numDocks, 1, MAX_DOCKS);
    CheckRange(errors, "numComboForDeckTile", level.numComboForDeckTile, 1, MAX_AWARD_THRESHOLD);
    CheckRange(errors, "numClearPlatesForDeckTile", level.numClearPlatesForDeckTile, 1, MAX_AWARD_THRESHOLD);
    // Only messages added by the next two checks count against the grid; an earlier error such as
    // a bad numDocks does not.
    const std::size_t before = errors.size();
    CheckRange(errors, "gridWidth", level.gridWidth, 1, MAX_GRID_SIDE);
    CheckRange(errors, "gridHeight", level.gridHeight, 1, MAX_GRID_SIDE);
    checker.gridValid = errors.size() == before;
    CheckRange(errors, "maxStackLevels", level.maxStackLevels, 0, MAX_STACK_LEVELS, " (the highest layer)");
    checker.layersValid = level.maxStackLevels >= 0 && level.maxStackLevels <= MAX_STACK_LEVELS;
    if (level.tiles.empty()) errors.push_back("tiles is empty: a level needs at least one tray on the table");
    // The table goes first, so an id shared between the lists is reported on the deck tray.
    checker.CheckTrays(level.tiles, "tiles", true, MAX_TABLE_TRAYS);
    checker.CheckTrays(level.deckTiles, "deckTiles", false, MAX_DECK_TRAYS);
    // The move is written out because returning a member of a local object would copy it.
    return std::move(checker.errors);
}

std::vector<std::string> LevelWarnings(const LevelData& level) {
    std::vector<std::string> warnings;
    const std::vector<TileData>& tiles = level.tiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Looks only at earlier trays and stops at the first match, so a tray gets at most one
        // warning: of three trays on one spot, the second and the third each name the first. A
        // valid level has at most 200 table trays, which keeps the pairs under 20,000.
        for (std::size_t j = 0; j < i; ++j) {
            if (tiles[j].level != tiles[i].level || !MatchingHelper::SamePlace(tiles[j].position, tiles[i].position))
                continue;
            warnings.push_back(TrayName(tiles[i], "tiles", i) + ": lies exactly on " + TrayName(tiles[j], "tiles", j) +
                               " on layer " + std::to_string(tiles[i].level) +
                               ": one hides the other whole, and only one of them can be seen and tapped until it "
                               "has left the table");
            break;
        }
    }
    return warnings;
}

std::vector<std::string> CheckLevelText(std::string_view fileName, std::string_view text, int traySlotCount,
                                        int styleColorCount) {
    LevelData level;
    return CheckLevelText(fileName, text, traySlotCount, styleColorCount, level);
}

std::vector<std::string> CheckLevelText(std::string_view fileName, std::string_view text, int traySlotCount,
                                        int styleColorCount, LevelData& read) {
    const std::string name(fileName);
    try {
        // When reading throws, the assignment never happens and `read` keeps its old value. Only
        // LevelFormatError becomes a message; other exceptions reach the caller.
        read = ReadLevelJson(text);
    } catch (const LevelFormatError& e) {
        // A syntax error already reads "line:column: ..."; glue it to the name as compilers do.
        return {name + (e.HasPlace() ? ":" : ": ") + e.what()};
    }
    std::vector<std::string> errors = ValidateLevel(read, traySlotCount, styleColorCount);
    for (std::string& error : errors) error = name + ": " + error;
    return errors;
}
