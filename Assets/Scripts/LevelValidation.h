#pragma once
// The rules a level must meet before the game plays it. The game's rules assume them and check
// nothing while playing (two trays of different lengths cannot be matched, a tray view reads one
// colour per slot), so the catalogue and the levelcheck tool refuse a level that breaks one.
//
// Messages are for people: each names the rule and, for a tray, the tray by id and by place,
// "tray 7 (tiles[2]): has 2 colours, must have tileUnits (3)"; level-wide rules name the member,
// "numDocks is 0, must be 1 to 4". An empty list means the level is valid.
#include <string>
#include <string_view>
#include <vector>

#include "Data.h"

// Every dock is built at the same place below the table with its own draw button, so a level gains
// nothing from many; and the count is read straight into the loop that builds dock objects, so a
// slip such as 40000 would build forty thousand of them. Four is more than any level uses.
inline constexpr int MAX_DOCKS = 4;

// The limits of a level the game plays; levelcheck names them in its messages and the README lists
// them. Each keeps a hostile or mistyped file from costing the game without bound: the HUD makes
// one slot per award threshold, the builder one object per tray, the solver's states grow with the
// trays, and a place far off the grid is a tray nobody can see or tap.
//   - gridWidth and gridHeight: 1 to MAX_GRID_SIDE; a table tray lies on the grid, its square
//     inside it: x from 0 to gridWidth - 1, y from 0 to gridHeight - 1;
//   - maxStackLevels: 0 to MAX_STACK_LEVELS; a tray's layer from 0 to maxStackLevels;
//   - numComboForDeckTile and numClearPlatesForDeckTile: 1 to MAX_AWARD_THRESHOLD;
//   - 1 to MAX_TABLE_TRAYS trays on the table (a level without one would have nothing to play)
//     and at most MAX_DECK_TRAYS in the deck;
//   - tray ids 0 to MAX_TRAY_ID: the game gives the trays it adds to the deck the ids 1000 on and a
//     dock's refreshed tray the id -1, and a play's second exchange is keyed by id + 1000.
inline constexpr int MAX_GRID_SIDE = 12;
inline constexpr int MAX_STACK_LEVELS = 9;
inline constexpr int MAX_AWARD_THRESHOLD = 10;
inline constexpr int MAX_TABLE_TRAYS = 200;
inline constexpr int MAX_DECK_TRAYS = 100;
inline constexpr int MAX_TRAY_ID = 999;

// Checks, in this order: tileUnits equals traySlotCount; numDocks in [1, MAX_DOCKS]; the two award
// thresholds; gridWidth, gridHeight and maxStackLevels; the number of trays in each list (a list
// over its limit is not checked tray by tray); then for each tray, table first and deck after, in
// list order: it has exactly tileUnits colours, each -1 or in [0, styleColorCount); its position is
// finite and, on the table, on the grid; its layer is 0 to maxStackLevels; its id is 0 to
// MAX_TRAY_ID and not used by an earlier tray of either list.
std::vector<std::string> ValidateLevel(const LevelData& level, int traySlotCount, int styleColorCount);

// What the game plays but cannot show as a designer may mean it: the level stays valid, and
// levelcheck reports these as warnings. A table tray lying exactly on another of its layer (the
// same place as the block rule reads places) is hidden whole under it: the rules let either be
// played, but the player sees and can tap only one of them until it has left, so a line that plays
// the hidden one first cannot be followed. Call it on a valid level.
std::vector<std::string> LevelWarnings(const LevelData& level);

// Reads a level file's text and validates it; every message starts with the file name:
//   "level_003.json:4:17: syntax error while parsing value - invalid literal; last read: 'tru'"
//   "level_003.json: tray 7 (tiles[2]): \"unitColors\"[1] must be an integer, not a string"
//   "level_003.json: tray 7 (tiles[2]): has 2 colours, must have tileUnits (3)"
// A text that cannot be read gives exactly one message; an empty list means the file is valid.
std::vector<std::string> CheckLevelText(std::string_view fileName, std::string_view text, int traySlotCount,
                                        int styleColorCount);
// The same, keeping what was read: `read` holds the level when the result is empty (and is left as
// it was when the text cannot be read).
std::vector<std::string> CheckLevelText(std::string_view fileName, std::string_view text, int traySlotCount,
                                        int styleColorCount, LevelData& read);
