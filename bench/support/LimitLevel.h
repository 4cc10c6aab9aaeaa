#pragma once
// LimitLevel: the largest level the game accepts, written by the measuring programs themselves so
// that it follows the limits (LevelValidation.h) wherever they move: MAX_TABLE_TRAYS trays on a
// grid of MAX_GRID_SIDE x MAX_GRID_SIDE, in layers up to MAX_STACK_LEVELS, MAX_DECK_TRAYS trays in
// the deck, MAX_DOCKS docks, every tray full, each colour's slots a whole number of cakes; and a
// member the game does not read nested MAX_LEVEL_JSON_DEPTH deep, the file padded with spaces to
// exactly MAX_LEVEL_FILE_BYTES.
#include <filesystem>
#include <string>

namespace LimitLevel {
// The level file's text.
std::string Text();
// Where WriteFolder puts it: the first level of a catalogue is its tutorial, so the level at the
// limits comes second, after a level of one tray.
inline constexpr int kIndex = 1;
// Writes the two levels as level_000.json and level_001.json into `folder` (made if missing);
// false with `error` set when it cannot.
bool WriteFolder(const std::filesystem::path& folder, std::string& error);
}  // namespace LimitLevel
