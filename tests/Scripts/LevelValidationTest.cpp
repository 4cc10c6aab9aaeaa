/*
 * Holds the level checker to its exact wording: each test builds a level in memory or takes JSON
 * text, runs it through ValidateLevel, CheckLevelText or LevelWarnings, and compares the returned
 * messages with a written list. An empty list means the level passed. Most in-memory tests start
 * from ValidLevel and change it, so a message can be traced to the change that caused it. Whole
 * lists are compared, so the order and number of the messages are part of what is fixed here, not
 * just their text.
 */
#include "LevelValidation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Each tray has three slots, and with five colours the valid entries are 0 to 4, plus -1 for an
// empty slot. The expected messages spell these numbers out, so changing either constant means
// changing the messages and the fixture files too.
constexpr int SLOTS = 3;
constexpr int COLOURS = 5;

// Binary mode keeps the bytes as they are on disk, so line ends are not translated before the
// parser counts lines and columns for a message such as "syntax_error.json:5:3".
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The list is written through unitColors without being created first, so this relies on a fresh
// TileData already owning a list. The colours are not checked here, which lets a test build a tray
// with too few of them.
TileData Tray(int id, glm::vec2 position, ColorList colors, int layer = 0) {
    TileData tray;
    tray.id = id;
    tray.level = layer;
    tray.position = position;
    *tray.unitColors = std::move(colors);
    return tray;
}

// The base that other tests alter: ids 1 to 3 are distinct and every field left unset must have a
// default within its range. Several tests refer to its trays by index, so adding or reordering
// trays here changes their expected messages.
LevelData ValidLevel() {
    LevelData level;
    level.tileUnits = SLOTS;
    level.gridWidth = 5;
    level.gridHeight = 8;
    level.maxStackLevels = 1;
    level.tiles.push_back(Tray(1, {0.f, 0.f}, {0, 1, 2}));
    // Sits on two limits at once: layer 1 equals maxStackLevels, and colour 4 is the highest of
    // five. The style test below depends on these two 4s.
    level.tiles.push_back(Tray(2, {0.5f, 0.f}, {-1, 4, 4}, 1));
    level.deckTiles.push_back(Tray(3, {0.f, 0.f}, {-1, -1, -1}));
    return level;
}

}  // namespace

TEST(LevelValidation, AValidLevelHasNoErrors) {
    EXPECT_EQ(ValidateLevel(ValidLevel(), SLOTS, COLOURS), std::vector<std::string>{});
    // More values on their limits: with gridWidth 1 the only x allowed is 0, y 7 is gridHeight -
    // 1, layer 2 equals maxStackLevels, and the deck tray gives neither a level nor a position.
    const char* text = R"({"tileUnits": 3, "numDocks": 4, "gridWidth": 1, "gridHeight": 8, "maxStackLevels": 2,
        "tiles": [{"id": 1, "level": 2, "position": {"x": 0, "y": 7}, "unitColors": [0, -1, 4]}],
        "deckTiles": [{"id": 2, "unitColors": [1, 1, 1]}]})";
    EXPECT_EQ(CheckLevelText("good.json", text, SLOTS, COLOURS), std::vector<std::string>{});

    // The reading kept: the very record the text reads as; a text that cannot be read leaves it be.
    LevelData read;
    EXPECT_EQ(CheckLevelText("good.json", text, SLOTS, COLOURS, read), std::vector<std::string>{});
    EXPECT_TRUE(read.SameAs(ReadLevelJson(text)));
    EXPECT_EQ(CheckLevelText("broken.json", "{", SLOTS, COLOURS, read).size(), 1u);
    EXPECT_EQ(read.numDocks, 4);
}

// One fixture file per broken rule, read and checked the way the catalogue and levelcheck do.
TEST(LevelValidation, EachBadFixtureBreaksItsRule) {
    // Keyed by file name because a directory listing comes in no fixed order. Each value lists all
    // the messages for that file in the order they are reported, so a fixture that breaks a second
    // rule by accident fails as well.
    const std::map<std::string, std::vector<std::string>> want = {
        {"wrong_colour_count.json",
         {"wrong_colour_count.json: tray 2 (tiles[1]): has 2 colours, must have tileUnits (3)",
          "wrong_colour_count.json: tray 3 (deckTiles[0]): has 4 colours, must have tileUnits (3)"}},
        {"tile_units_not_slot_count.json",
         {"tile_units_not_slot_count.json: tileUnits is 2, must be 3 (the slots of a tray)"}},
        {"duplicate_id.json", {"duplicate_id.json: tray 4 (deckTiles[0]): id is also used by tiles[0]"}},
        {"no_combo_award.json", {"no_combo_award.json: numComboForDeckTile is 0, must be 1 to 10"}},
        {"no_plate_award.json", {"no_plate_award.json: numClearPlatesForDeckTile is -1, must be 1 to 10"}},
        {"no_docks.json", {"no_docks.json: numDocks is 0, must be 1 to 4"}},
        {"too_many_docks.json", {"too_many_docks.json: numDocks is 40000, must be 1 to 4"}},
        {"colour_out_of_style.json",
         {"colour_out_of_style.json: tray 1 (tiles[0]): colour in slot 0 is 5, must be -1 (empty) or 0 to 4",
          "colour_out_of_style.json: tray 1 (tiles[0]): colour in slot 2 is -2, must be -1 (empty) or 0 to 4"}},
        {"negative_layer.json",
         {"negative_layer.json: tray 1 (tiles[0]): level is -1, must be 0 to maxStackLevels (4)"}},
        {"off_the_table.json",
         {"off_the_table.json: tray 1 (tiles[0]): position is (1e+30, 0), off the table: x must be 0 to 4 and y 0 "
          "to 7 (gridWidth 5, gridHeight 8)",
          "off_the_table.json: tray 2 (tiles[1]): position is (4.5, 7), off the table: x must be 0 to 4 and y 0 to "
          "7 (gridWidth 5, gridHeight 8)",
          "off_the_table.json: tray 3 (tiles[2]): position is (0, -0.5), off the table: x must be 0 to 4 and y 0 "
          "to 7 (gridWidth 5, gridHeight 8)",
          "off_the_table.json: tray 4 (tiles[3]): level is 2147483647, must be 0 to maxStackLevels (1)"}},
        {"level_limits.json",
         {"level_limits.json: numComboForDeckTile is 2147483647, must be 1 to 10",
          "level_limits.json: numClearPlatesForDeckTile is 11, must be 1 to 10",
          "level_limits.json: gridWidth is 13, must be 1 to 12",
          "level_limits.json: gridHeight is -2147483648, must be 1 to 12",
          "level_limits.json: maxStackLevels is 2147483647, must be 0 to 9 (the highest layer)",
          "level_limits.json: tray 1000 (tiles[0]): id must be 0 to 999 (the game numbers the trays it adds from "
          "1000)",
          "level_limits.json: tray -1 (tiles[1]): id must be 0 to 999 (the game numbers the trays it adds from "
          "1000)"}},
        {"empty_table.json", {"empty_table.json: tiles is empty: a level needs at least one tray on the table"}},
        {"position_overflow.json",
         {R"(position_overflow.json: tray 1 (tiles[0]): "position"."y" is 1e+39, outside the float range)"}},
        {"syntax_error.json",
         {"syntax_error.json:5:3: syntax error while parsing value - unexpected ']'; expected '[', '{', or a "
          "literal"}},
        {"wrong_type.json",
         {R"(wrong_type.json: tray 1 (tiles[0]): "unitColors"[1] must be an integer, not 1.5)"}},
    };
    const std::filesystem::path folder = std::filesystem::path(CAKEDOCK_FIXTURES_DIR) / "bad_levels";
    // Counts the files that had an entry. Together with the failure for a file without an entry,
    // it makes the table and the folder match in both directions.
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const auto expected = want.find(name);
        if (expected == want.end()) {
            ADD_FAILURE() << "fixture without expected errors: " << name;
            // Skips the comparison, since there is no expected list to read, but goes on with the
            // other files.
            continue;
        }
        ++seen;
        EXPECT_EQ(CheckLevelText(name, ReadFile(entry.path()), SLOTS, COLOURS), expected->second) << name;
    }
    EXPECT_EQ(seen, want.size()) << "a fixture named in the table is missing from " << folder;
}

// Faults JSON cannot hold, or several at once: all are listed, level-wide rules first.
TEST(LevelValidation, ListsEveryFaultOfALevel) {
    LevelData level = ValidLevel();
    level.numDocks = 5;
    // A position that is not finite gets one message only: the off-the-table rule does not add a
    // second one for the same tray.
    level.tiles[0].position.x = NAN;
    level.tiles[1].position.y = INFINITY;
    // Clashes with the deck tray that already has id 3. The later tray is the one reported, and
    // its message names the earlier one, so the fault appears under deckTiles[0] and points to
    // tiles[1].
    level.tiles[1].id = 3;
    level.deckTiles[0].level = -2;
    level.deckTiles.push_back(Tray(1, {0.f, 0.f}, {0, 0, 0}));
    // After the level-wide rule come the table trays and then the deck trays. Within one tray the
    // layer is reported before the repeated id, as the two messages for deckTiles[0] show.
    const std::vector<std::string> want = {
        "numDocks is 5, must be 1 to 4",
        "tray 1 (tiles[0]): position is (nan, 0), must be finite",
        "tray 3 (tiles[1]): position is (0.5, inf), must be finite",
        "tray 3 (deckTiles[0]): level is -2, must be 0 to maxStackLevels (1)",
        "tray 3 (deckTiles[0]): id is also used by tiles[1]",
        "tray 1 (deckTiles[1]): id is also used by tiles[0]",
    };
    EXPECT_EQ(ValidateLevel(level, SLOTS, COLOURS), want);
}

TEST(LevelValidation, ColourRangeFollowsTheStyle) {
    LevelData level = ValidLevel();
    EXPECT_EQ(ValidateLevel(level, SLOTS, 5), std::vector<std::string>{});
    // With four colours the range shrinks to 0 to 3, so both 4s of tray 2 fail, one message per
    // slot. The same level passed with five.
    EXPECT_EQ(ValidateLevel(level, SLOTS, 4),
              (std::vector<std::string>{"tray 2 (tiles[1]): colour in slot 1 is 4, must be -1 (empty) or 0 to 3",
                                        "tray 2 (tiles[1]): colour in slot 2 is 4, must be -1 (empty) or 0 to 3"}));
    // A style without colours leaves only empty slots.
    for (TileData& tray : level.tiles) *tray.unitColors = {-1, -1, -1};
    // The deck tray of ValidLevel is already all empty, so only the table trays had to be cleared.
    EXPECT_EQ(ValidateLevel(level, SLOTS, 0), std::vector<std::string>{});
}

TEST(LevelValidation, TheDefaultLevelNeedsItsSlotCount) {
    // "{}" has tileUnits 0: valid JSON, but no tray of ours has no slots.
    EXPECT_EQ(CheckLevelText("empty.json", "{}", SLOTS, COLOURS),
              (std::vector<std::string>{"empty.json: tileUnits is 0, must be 3 (the slots of a tray)",
                                        "empty.json: gridWidth is 0, must be 1 to 12",
                                        "empty.json: gridHeight is 0, must be 1 to 12",
                                        "empty.json: tiles is empty: a level needs at least one tray on the table"}));
}

// The sizes a level may not pass: a list over its limit is one message, not one per tray; the
// limits themselves are allowed.
TEST(LevelValidation, TrayCountsAndPlacesStopAtTheStatedLimits) {
    LevelData level = ValidLevel();
    level.gridWidth = MAX_GRID_SIDE;
    level.gridHeight = MAX_GRID_SIDE;
    level.maxStackLevels = MAX_STACK_LEVELS;
    level.numComboForDeckTile = MAX_AWARD_THRESHOLD;
    level.numClearPlatesForDeckTile = MAX_AWARD_THRESHOLD;
    level.tiles.clear();
    level.deckTiles.clear();
    // Going by the limits in the messages, x runs 0 to 11 and the layer 0 to 9, so trays 0 and 60
    // share both place and layer. That is no error, so the level must still pass.
    for (int i = 0; i < MAX_TABLE_TRAYS; ++i)
        level.tiles.push_back(Tray(i, {static_cast<float>(i % MAX_GRID_SIDE), static_cast<float>(MAX_GRID_SIDE - 1)},
                                   {0, 1, 2}, i % (MAX_STACK_LEVELS + 1)));
    // Deck ids count down from the highest allowed, 999 to 900, and so stay clear of the table's 0
    // to 199.
    for (int i = 0; i < MAX_DECK_TRAYS; ++i) level.deckTiles.push_back(Tray(MAX_TRAY_ID - i, {0.f, 0.f}, {0, 1, 2}));
    EXPECT_EQ(ValidateLevel(level, SLOTS, COLOURS), std::vector<std::string>{});

    // Both extra trays also have two colours instead of three. No message mentions that, which
    // shows that the trays of an overfull list are not checked one by one.
    level.tiles.push_back(Tray(500, {0.f, 0.f}, {0, 1}));
    level.deckTiles.push_back(Tray(501, {0.f, 0.f}, {0, 1}));
    EXPECT_EQ(ValidateLevel(level, SLOTS, COLOURS),
              (std::vector<std::string>{"tiles holds 201 trays, at most 200 are allowed",
                                        "deckTiles holds 101 trays, at most 100 are allowed"}));
}

// A table tray exactly on another of its layer is hidden whole: a warning naming both, the level
// still valid; trays of one layer that only overlap, or that lie on different layers, are not.
TEST(LevelValidation, ATrayHiddenWholeUnderOneOfItsLayerIsAWarning) {
    LevelData level = ValidLevel();
    EXPECT_EQ(LevelWarnings(level), std::vector<std::string>{});
    // Same place and layer as tray 2, so this pair gives the warning. The later tray is named
    // first.
    level.tiles.push_back(Tray(7, {0.5f, 0.f}, {0, 1, 2}, 1));
    // Only 0.4 away from tray 1 on layer 0: a large overlap, but not the same place, so no
    // warning.
    level.tiles.push_back(Tray(8, {0.f, 0.4f}, {0, 1, 2}));
    EXPECT_EQ(ValidateLevel(level, SLOTS, COLOURS), std::vector<std::string>{});
    EXPECT_EQ(LevelWarnings(level),
              std::vector<std::string>{"tray 7 (tiles[2]): lies exactly on tray 2 (tiles[1]) on layer 1: one hides the "
                                       "other whole, and only one of them can be seen and tapped until it has left the "
                                       "table"});
}
