#include "support/LimitLevel.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "LevelValidation.h"

namespace LimitLevel {

std::string Text() {
    constexpr int kSide = MAX_GRID_SIDE;
    constexpr int kColours = 6;
    constexpr int kUnits = 3;
    // Colour slots are dealt in turn, so each colour fills as many slots as the next (200 + 100
    // trays of 3 slots: 150 of each colour, 50 cakes).
    int slot = 0;
    auto tray = [&](int id, int layer, double x, double y) {
        std::string t = "{\"id\": " + std::to_string(id) + ", \"level\": " + std::to_string(layer) +
                        ", \"position\": {\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
                        "}, \"rotation\": {\"x\": 0, \"y\": 0, \"z\": 0, \"w\": 1}, \"unitColors\": [";
        for (int u = 0; u < kUnits; ++u, ++slot) t += (u ? ", " : "") + std::to_string(slot % kColours);
        return t + "]}";
    };
    std::string text = "{\n  \"gridWidth\": " + std::to_string(kSide) + ",\n  \"gridHeight\": " + std::to_string(kSide) +
                       ",\n  \"tileUnits\": " + std::to_string(kUnits) + ",\n  \"numColors\": " + std::to_string(kColours) +
                       ",\n  \"maxStackLevels\": " + std::to_string(MAX_STACK_LEVELS) + ",\n  \"tiles\": [\n";
    // Every layer the limits allow holds its share of the trays: the bottom one most, from the
    // grid's corner row by row; each layer above is set half a square in and one square smaller a
    // side (down to the room its share needs), so trays cover trays all the way up.
    constexpr int kLayers = MAX_STACK_LEVELS + 1;
    int id = 0;
    for (int layer = 0; layer < kLayers; ++layer) {
        const int share = MAX_TABLE_TRAYS / kLayers + (layer == 0 ? MAX_TABLE_TRAYS % kLayers : 0);
        // Wide enough for the layer's share, so that no tray lies exactly on another of its layer.
        int fit = 1;
        while (fit * fit < share) ++fit;
        const int side = std::max(fit, kSide - layer);
        const double inset = 0.5 * (kSide - side);
        for (int k = 0; k < share; ++k, ++id) {
            const double px = std::min(kSide - 1.0, k % side + inset);
            const double py = std::min(kSide - 1.0, k / side % side + inset);
            text += (id ? ",\n    " : "    ") + tray(id, layer, px, py);
        }
    }
    text += "\n  ],\n  \"deckTiles\": [\n";
    for (int d = 0; d < MAX_DECK_TRAYS; ++d) text += (d ? ",\n    " : "    ") + tray(MAX_TABLE_TRAYS + d, 0, 0.0, 0.0);
    text += "\n  ],\n  \"numDocks\": " + std::to_string(MAX_DOCKS) +
            ",\n  \"multiDockEnabled\": true,\n  \"numComboForDeckTile\": 5,\n  \"numClearPlatesForDeckTile\": 3,\n"
            "  \"seed\": 123,\n";
    // A member the game does not read, nested as deep as the reader allows (the object around it
    // is the first level), then spaces up to the largest file the game reads.
    constexpr int kNested = MAX_LEVEL_JSON_DEPTH - 1;
    text += "  \"notes\": " + std::string(kNested, '[') + std::string(kNested, ']') + "\n}";
    if (text.size() + 1 < MAX_LEVEL_FILE_BYTES) text.append(MAX_LEVEL_FILE_BYTES - 1 - text.size(), ' ');
    text += '\n';
    return text;
}

bool WriteFolder(const std::filesystem::path& folder, std::string& error) {
    static_assert(kIndex == 1, "the folder holds the tutorial's stand-in, then the level at the limits");
    // The stand-in for the tutorial: one tray, a whole cake of one colour.
    const std::string first =
        "{\"gridWidth\": 1, \"gridHeight\": 1, \"tileUnits\": 3, \"numColors\": 1, \"maxStackLevels\": 0,\n"
        " \"tiles\": [{\"id\": 0, \"level\": 0, \"position\": {\"x\": 0, \"y\": 0}, \"rotation\": {\"x\": 0, \"y\": 0, "
        "\"z\": 0, \"w\": 1}, \"unitColors\": [0, 0, 0]}],\n \"deckTiles\": [], \"numDocks\": 1}\n";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& [name, text] : {std::pair<const char*, std::string>{"level_000.json", first}, {"level_001.json", Text()}}) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            error = "cannot write " + (folder / name).string();
            return false;
        }
    }
    return true;
}

}  // namespace LimitLevel
