#include "LevelValidation.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace {

std::string FloatText(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

std::string TrayName(const TileData& tray, const char* listName, std::size_t index) {
    return "tray " + std::to_string(tray.id) + " (" + listName + "[" + std::to_string(index) + "])";
}

struct Checker {
    const LevelData& level;
    int styleColorCount;
    std::vector<std::string> errors;
    // id -> where it was first seen, e.g. "tiles[2]"
    std::unordered_map<int, std::string> seenIds;

    void CheckTrays(const std::vector<TileData>& trays, const char* listName) {
        for (std::size_t i = 0; i < trays.size(); ++i) {
            const TileData& tray = trays[i];
            const std::string prefix = TrayName(tray, listName, i) + ": ";
            const ColorList none;
            const ColorList& colors = tray.unitColors ? *tray.unitColors : none;
            if (static_cast<long long>(colors.size()) != level.tileUnits)
                errors.push_back(prefix + "has " + std::to_string(colors.size()) + " colours, must have tileUnits (" +
                                 std::to_string(level.tileUnits) + ")");
            for (std::size_t slot = 0; slot < colors.size(); ++slot) {
                const int color = colors[slot];
                if (color == -1 || (color >= 0 && color < styleColorCount)) continue;
                errors.push_back(prefix + "colour in slot " + std::to_string(slot) + " is " + std::to_string(color) +
                                 ", must be -1 (empty)" +
                                 (styleColorCount > 0 ? " or 0 to " + std::to_string(styleColorCount - 1) : ""));
            }
            if (!std::isfinite(tray.position.x) || !std::isfinite(tray.position.y))
                errors.push_back(prefix + "position is (" + FloatText(tray.position.x) + ", " +
                                 FloatText(tray.position.y) + "), must be finite");
            if (tray.level < 0)
                errors.push_back(prefix + "level is " + std::to_string(tray.level) + ", must be 0 or more");
            const std::string place = std::string(listName) + "[" + std::to_string(i) + "]";
            const auto [first, inserted] = seenIds.emplace(tray.id, place);
            if (!inserted) errors.push_back(prefix + "id is also used by " + first->second);
        }
    }
};

}  // namespace

std::vector<std::string> ValidateLevel(const LevelData& level, int traySlotCount, int styleColorCount) {
    assert(traySlotCount >= 1 && "ValidateLevel: pass the slot count of the tray model, at least 1");
    assert(styleColorCount >= 0 && "ValidateLevel: pass the number of colours the style defines");
    Checker checker{level, styleColorCount, {}, {}};
    auto& errors = checker.errors;
    if (level.tileUnits != traySlotCount)
        errors.push_back("tileUnits is " + std::to_string(level.tileUnits) + ", must be " +
                         std::to_string(traySlotCount) + " (the slots of a tray)");
    if (level.numDocks < 1 || level.numDocks > MAX_DOCKS)
        errors.push_back("numDocks is " + std::to_string(level.numDocks) + ", must be 1 to " +
                         std::to_string(MAX_DOCKS));
    if (level.numComboForDeckTile < 1)
        errors.push_back("numComboForDeckTile is " + std::to_string(level.numComboForDeckTile) +
                         ", must be at least 1");
    if (level.numClearPlatesForDeckTile < 1)
        errors.push_back("numClearPlatesForDeckTile is " + std::to_string(level.numClearPlatesForDeckTile) +
                         ", must be at least 1");
    checker.CheckTrays(level.tiles, "tiles");
    checker.CheckTrays(level.deckTiles, "deckTiles");
    return std::move(checker.errors);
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
        read = ReadLevelJson(text);
    } catch (const LevelFormatError& e) {
        // A syntax error already reads "line:column: ..."; glue it to the name as compilers do.
        return {name + (e.HasPlace() ? ":" : ": ") + e.what()};
    }
    std::vector<std::string> errors = ValidateLevel(read, traySlotCount, styleColorCount);
    for (std::string& error : errors) error = name + ": " + error;
    return errors;
}
