/*
 * Checks how a level record is read from JSON text, written back, copied and compared. FullLevel
 * is the shared reference: reading a handwritten text must produce it, a round trip must return
 * it, and the copy tests change copies of it and compare. Refusals arrive as LevelFormatError in
 * two forms, with a line and column when the text itself cannot be parsed, and without a place
 * when a value, the size or a number to be written is at fault. Each test builds its own records,
 * so they can run in any order.
 */
#include "Data.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode hands the bytes over unchanged, line ends included, which matters for texts that are
// deliberately malformed. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Colours are assigned through the pointer, so this relies on a default TileData already owning a
// list. The rotation keeps its default.
TileData Tray(int id, int level, glm::vec2 position, ColorList colors) {
    TileData tray;
    tray.id = id;
    tray.level = level;
    tray.position = position;
    *tray.unitColors = std::move(colors);
    return tray;
}

// A level in which no field holds its default, so a forgotten field shows in any comparison.
LevelData FullLevel() {
    // The floats and the seed sit at the edges of their types, where a lossy round trip would
    // show: 1e-45 is the smallest positive float, FLT_MAX the largest, 16777216 is 2^24, and
    // INT_MIN is the lowest seed a 32-bit integer holds.
    LevelData level;
    level.gridWidth = 6;
    level.gridHeight = 8;
    level.tileUnits = 3;
    level.numColors = 4;
    level.maxStackLevels = 2;
    level.tiles.push_back(Tray(1, 0, {0.5f, 7.f}, {0, 1, -1}));
    level.tiles.push_back(Tray(2, 1, {0.1f, 1e-45f}, {2, 2, 2}));
    level.tiles.back().rotation = {0.25f, -0.5f, FLT_MAX, -0.f};
    level.deckTiles.push_back(Tray(3, 0, {-3.f, 16777216.f}, {3, 3, 0}));
    level.numDocks = 2;
    level.multiDockEnabled = true;
    level.numComboForDeckTile = 7;
    level.numClearPlatesForDeckTile = 9;
    level.seed = INT_MIN;
    return level;
}

}  // namespace

TEST(LevelJson, EmptyObjectGivesTheConstructorDefaults) {
    const LevelData level = ReadLevelJson("{}");
    EXPECT_EQ(level.numDocks, 1);
    EXPECT_TRUE(level.tiles.empty());
    EXPECT_TRUE(level.deckTiles.empty());
    EXPECT_EQ(level.numComboForDeckTile, 5);
    EXPECT_EQ(level.numClearPlatesForDeckTile, 3);
    EXPECT_EQ(level.seed, 123);
    EXPECT_EQ(level.tileUnits, 0);
    EXPECT_FALSE(level.multiDockEnabled);
    // Covers the fields not listed above: reading an empty object must leave the record just as
    // its constructor made it.
    EXPECT_TRUE(level.SameAs(LevelData{}));
}

TEST(LevelJson, TrayWithOnlyIdAndPositionKeepsItsOtherDefaults) {
    // The y is written as 3, without a fraction: a float member takes a JSON integer, whereas an
    // integer member refuses 3.0.
    const LevelData level = ReadLevelJson(R"({"tiles": [{"id": 4, "position": {"x": 2.5, "y": 3}}]})");
    ASSERT_EQ(level.tiles.size(), 1u);
    const TileData& tray = level.tiles[0];
    EXPECT_EQ(tray.id, 4);
    EXPECT_EQ(tray.level, 0);
    EXPECT_EQ(tray.position, glm::vec2(2.5f, 3.f));
    EXPECT_EQ(tray.rotation, (TileRotation{0.f, 0.f, 0.f, 0.f}));
    ASSERT_NE(tray.unitColors, nullptr);
    EXPECT_TRUE(tray.unitColors->empty());
}

TEST(LevelJson, ReadsEveryMemberAndSkipsUnknownOnesAtEveryLevel) {
    // Unknown members hold types that a known one would refuse, such as a string for the
    // position's z or an array for the rotation's v, so they must be skipped without a type check.
    // The deck tray leaves out its level and the first tray its rotation, which then match the
    // defaults in FullLevel.
    const LevelData level = ReadLevelJson(R"({
        "editor": {"author": "me", "tags": [1, [2, {"x": null}]]},
        "gridWidth": 6, "gridHeight": 8, "tileUnits": 3, "numColors": 4, "maxStackLevels": 2,
        "NumDocks": 9, "numdocks": 9,
        "tiles": [{"id": 1, "level": 0, "position": {"x": 0.5, "y": 7, "z": "ignored"},
                   "unitColors": [0, 1, -1], "comment": "left"},
                  {"id": 2, "level": 1, "position": {"x": 0.1, "y": 1e-45},
                   "rotation": {"x": 0.25, "y": -0.5, "z": 3.4028234663852886e38, "w": -0.0, "v": []},
                   "unitColors": [2, 2, 2]}],
        "deckTiles": [{"id": 3, "position": {"x": -3, "y": 16777216}, "unitColors": [3, 3, 0]}],
        "numDocks": 2, "multiDockEnabled": true, "numComboForDeckTile": 7,
        "numClearPlatesForDeckTile": 9, "seed": -2147483648
    })");
    EXPECT_TRUE(level.SameAs(FullLevel())) << WriteLevelJson(level);
}

TEST(LevelJson, DeckEntryZeroIsTheFirstInTheFileAndAnEmptyDeckReadsEmpty) {
    // The ids run upwards in the file, so finding 8 at index 0 shows that reading keeps the order
    // and does not turn the deck round.
    const LevelData level = ReadLevelJson(R"({"deckTiles": [{"id": 8}, {"id": 9}]})");
    ASSERT_EQ(level.deckTiles.size(), 2u);
    EXPECT_EQ(level.deckTiles[0].id, 8);
    EXPECT_TRUE(ReadLevelJson(R"({"deckTiles": []})").deckTiles.empty());
}

TEST(LevelJson, RepeatedMemberTakesItsLastValue) {
    EXPECT_EQ(ReadLevelJson(R"({"seed": 1, "seed": 2})").seed, 2);
}

TEST(LevelJson, WrongTypesThrowNamingTheMemberAndTheTray) {
    // Integers are judged by how they are written: 3.0 is refused though whole, and 1e2 is read as
    // a float and reported as 100.0. The range cases lie one step outside 32 bits on both sides,
    // and 4294967295 would become -1 if it were merely cast. A tray is named by its id when that
    // can be read, even if the id stands after the faulty member, as with level 1.5 and id 3; with
    // a bad id only the list index is left.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"tileUnits": "x"})", R"("tileUnits" must be an integer, not a string)"},
        {R"({"tileUnits": 3.0})", R"("tileUnits" must be an integer, not 3.0)"},
        {R"({"seed": 1e2})", R"("seed" must be an integer, not 100.0)"},
        {R"({"seed": true})", R"("seed" must be an integer, not true)"},
        {R"({"seed": null})", R"("seed" must be an integer, not null)"},
        {R"({"seed": 2147483648})", R"("seed" is 2147483648, outside the 32-bit integer range)"},
        {R"({"seed": -2147483649})", R"("seed" is -2147483649, outside the 32-bit integer range)"},
        {R"({"seed": 18446744073709551615})",
         R"("seed" is 18446744073709551615, outside the 32-bit integer range)"},
        {R"({"multiDockEnabled": 1})", R"("multiDockEnabled" must be true or false, not 1)"},
        {R"({"tiles": {}})", R"("tiles" must be an array of trays, not an object)"},
        {R"({"deckTiles": null})", R"("deckTiles" must be an array of trays, not null)"},
        {R"({"tiles": [{"id": 1}, null]})", "tiles[1] must be a tray object, not null"},
        {R"({"deckTiles": [[1, 2, 3]]})", "deckTiles[0] must be a tray object, not an array"},
        {R"({"tiles": [{"id": 1}, {"id": 7, "unitColors": [0, "1", 2]}]})",
         R"(tray 7 (tiles[1]): "unitColors"[1] must be an integer, not a string)"},
        {R"({"tiles": [{"id": 7, "unitColors": "x"}]})",
         R"(tray 7 (tiles[0]): "unitColors" must be an array of integers, not a string)"},
        {R"({"tiles": [{"id": 7, "unitColors": [0, 0, 4294967295]}]})",
         R"(tray 7 (tiles[0]): "unitColors"[2] is 4294967295, outside the 32-bit integer range)"},
        {R"({"tiles": [{"id": 7, "unitColors": [null]}]})",
         R"(tray 7 (tiles[0]): "unitColors"[0] must be an integer, not null)"},
        {R"({"deckTiles": [{"id": "7"}]})", R"(deckTiles[0]: "id" must be an integer, not a string)"},
        {R"({"tiles": [{"level": 1.5, "id": 3}]})", R"(tray 3 (tiles[0]): "level" must be an integer, not 1.5)"},
        {R"({"tiles": [{"id": 3, "position": [1, 2]}]})",
         R"(tray 3 (tiles[0]): "position" must be an object with "x" and "y", not an array)"},
        {R"({"tiles": [{"id": 3, "position": {"x": "1"}}]})",
         R"(tray 3 (tiles[0]): "position"."x" must be a number, not a string)"},
        {R"({"tiles": [{"id": 3, "position": {"y": 1e300}}]})",
         R"(tray 3 (tiles[0]): "position"."y" is 1e+300, outside the float range)"},
        {R"({"tiles": [{"id": 3, "rotation": 0}]})",
         R"(tray 3 (tiles[0]): "rotation" must be an object with "x", "y", "z" and "w", not 0)"},
        {"[]", "a level must be a JSON object, not an array"},
        {"3", "a level must be a JSON object, not 3"},
        {"null", "a level must be a JSON object, not null"},
    };
    for (const auto& c : cases) {
        try {
            // Reaching the next line means nothing was thrown. ADD_FAILURE records that and lets
            // the remaining cases run.
            ReadLevelJson(c.text);
            ADD_FAILURE() << "read without error: " << c.text;
        } catch (const LevelFormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
            // These texts parse as JSON and fail only on their meaning, so no line or column is
            // given.
            EXPECT_FALSE(e.HasPlace()) << c.text;
        }
    }
}

TEST(LevelJson, SyntaxErrorsGiveLineAndColumnOfTheFault) {
    using namespace std::string_literals;
    // The text is a std::string because some cases contain a NUL, which the s suffix keeps and a
    // plain C string would end at. Columns count from 1 and point at the byte that breaks the
    // syntax: after "tru" in columns 11 to 13 that is the line break at 14, and for a lone brace
    // it is column 2, one past the end. When a text has both an earlier syntax error and a later
    // NUL, the earlier one is reported.
    const struct {
        std::string text;
        int line, column;
        const char* messageStart;
    } cases[] = {
        {"{\n  \"seed\": tru\n}", 2, 14, "2:14: syntax error while parsing value - invalid literal"},
        {"{\"seed\" 1}", 1, 9, "1:9: syntax error while parsing object separator"},
        {"{", 1, 2, "1:2: syntax error while parsing object key - unexpected end of input"},
        {"", 1, 1, "1:1: syntax error while parsing value - unexpected end of input"},
        {"{}\n{}", 2, 1, "2:1: syntax error while parsing value - unexpected '{'"},
        // The byte the reader quotes is shown, not passed on raw.
        {"{\"a\": \"\xff\"}", 1, 8,
         "1:8: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"<0xFF>'"},
        // The reader would stop at a NUL as at the end of the text.
        {"{\"seed\": 5}\0{"s, 1, 12, "1:12: a NUL byte cannot appear in JSON"},
        {"{\"seed\": \0}"s, 1, 10, "1:10: a NUL byte cannot appear in JSON"},
        {"{\"seed\" 5, \0}"s, 1, 9, "1:9: syntax error while parsing object separator"},
        // A number beyond any double points at its first digit.
        {"{\n \"tiles\": [{\"position\": {\"x\": 1e400}}]}", 2, 31, "2:31: number overflow parsing '1e400'"},
    };
    for (const auto& c : cases) {
        try {
            ReadLevelJson(c.text);
            ADD_FAILURE() << "read without error: " << c.text;
        } catch (const LevelFormatError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_EQ(e.Column(), c.column) << c.text;
            // Only the start of the message is compared, which leaves the wording after it free to
            // change.
            EXPECT_TRUE(std::string(e.what()).starts_with(c.messageStart)) << c.text << "\n -> " << e.what();
        }
    }
}

TEST(LevelJson, DeepNestingIsAClearErrorNotAStackOverflow) {
    // None of these brackets is closed, yet the error must be about depth and not about the end of
    // the text, so the limit has to act while reading is still under way.
    const std::string open(100000, '[');
    const std::string closed = std::string(100000, '[') + std::string(100000, ']');
    const std::string inMember = "{\"x\":\n" + std::string(100000, '[') + "}";
    const struct {
        std::string text;
        int line, column;
    } cases[] = {
        {open, 1, MAX_LEVEL_JSON_DEPTH + 1},
        {closed, 1, MAX_LEVEL_JSON_DEPTH + 1},
        // The first brace opens the level itself, so the member's nesting gives out one sooner.
        {inMember, 2, MAX_LEVEL_JSON_DEPTH},
    };
    for (const auto& c : cases) {
        try {
            ReadLevelJson(c.text);
            ADD_FAILURE() << "read without error";
        } catch (const LevelFormatError& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Column(), c.column);
            // The number is spelled out here while the columns use the constant, so changing the
            // limit means changing this text too.
            EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos) << e.what();
        }
    }
    // Brackets inside a string are no nesting, either for the reader or for finding the place.
    const std::string inString = "{\"x\": \"" + std::string(200, '[') + "\\\"\", \"seed\": 5}";
    EXPECT_EQ(ReadLevelJson(inString).seed, 5);
    // One brace and 63 brackets reach the limit of 64 exactly. The nested member is unknown and
    // skipped, so the seed keeps its default of 123.
    std::string justDeepEnough = "{\"x\":" + std::string(MAX_LEVEL_JSON_DEPTH - 1, '[') +
                                 std::string(MAX_LEVEL_JSON_DEPTH - 1, ']') + "}";
    EXPECT_EQ(ReadLevelJson(justDeepEnough).seed, 123);
}

// A text is measured before it is parsed: one byte over the limit is refused with the limit named,
// the limit itself is read.
TEST(LevelJson, ATextOverTheFileSizeLimitIsRefusedUnread) {
    const std::string body = "{\"seed\": 5}";
    // Spaces after the closing brace are legal JSON, so the padding changes the size and nothing
    // else. The limit is 4 x 1024 x 1024 = 4194304 bytes, and the one extra space makes 4194305.
    const std::string atLimit = body + std::string(MAX_LEVEL_FILE_BYTES - body.size(), ' ');
    EXPECT_EQ(ReadLevelJson(atLimit).seed, 5);
    try {
        ReadLevelJson(atLimit + " ");
        ADD_FAILURE() << "read without error";
    } catch (const LevelFormatError& e) {
        EXPECT_FALSE(e.HasPlace());
        EXPECT_EQ(std::string(e.what()),
                  "the text is 4194305 bytes, more than the 4194304 (4 MiB) a level file may hold");
    }
}

TEST(LevelJson, WrittenLevelReadsBackTheSame) {
    const LevelData level = FullLevel();
    const std::string text = WriteLevelJson(level);
    const LevelData back = ReadLevelJson(text);
    EXPECT_TRUE(back.SameAs(level)) << text;
    // Writing the record that was read back must give the identical text, so the output depends
    // only on the record's contents.
    EXPECT_EQ(WriteLevelJson(back), text);
    // Floats in their shortest form, not the double nearest to them.
    EXPECT_NE(text.find("\"x\": 0.1,"), std::string::npos) << text;
    // A default record has empty lists and zero sizes, which must survive the round trip as well.
    EXPECT_TRUE(ReadLevelJson(WriteLevelJson(LevelData{})).SameAs(LevelData{}));
}

TEST(LevelJson, WritingANonFinitePositionThrowsInsteadOfWritingNull) {
    LevelData level;
    // This tray is valid, so the error has to pass over it and name the deck tray, its list and
    // its index.
    level.tiles.push_back(Tray(5, 0, {0.f, 0.f}, {}));
    level.deckTiles.push_back(Tray(6, 0, {0.f, NAN}, {}));
    try {
        WriteLevelJson(level);
        ADD_FAILURE() << "wrote a NaN";
    } catch (const LevelFormatError& e) {
        EXPECT_EQ(std::string(e.what()), R"(tray 6 (deckTiles[0]): "position"."y" is NaN, which has no JSON form)");
    }
    // The NaN is removed first, so that the infinity in the other list is the only reason left to
    // throw.
    level.deckTiles[0].position.y = 0.f;
    level.tiles[0].rotation.w = -INFINITY;
    EXPECT_THROW(WriteLevelJson(level), LevelFormatError);
}

TEST(LevelData, DeepCopySharesNothingWithItsSource) {
    const LevelData source = FullLevel();
    LevelData copy = source.DeepCopy();
    // A second copy shows that copies share nothing with each other either, not just with the
    // source.
    const LevelData other = source.DeepCopy();
    // These stop the test when a copy is wrong from the start, since the index accesses below need
    // its trays and colours to be there.
    ASSERT_TRUE(copy.SameAs(source));
    ASSERT_TRUE(other.SameAs(copy));
    // Colour lists are held by pointer, so equal contents prove nothing about sharing; the
    // addresses have to differ.
    for (std::size_t i = 0; i < source.tiles.size(); ++i)
        EXPECT_NE(copy.tiles[i].unitColors.get(), source.tiles[i].unitColors.get());

    (*copy.tiles[0].unitColors)[0] = 3;
    copy.tiles[1].unitColors->push_back(1);
    copy.deckTiles[0].unitColors->clear();
    copy.tiles[0].position.x = 4.f;
    copy.tiles.pop_back();
    copy.deckTiles.push_back(Tray(99, 0, {}, {}));
    copy.seed = 1;
    // Compared with a newly built record, since anything copied from the source earlier could
    // itself have been changed along with it.
    EXPECT_TRUE(source.SameAs(FullLevel()));
    EXPECT_TRUE(other.SameAs(FullLevel()));
}

// SameAs and DeepCopy must both see every field: a change to any one makes the copy differ.
TEST(LevelData, SameAsSeesEveryField) {
    // Each entry alters one thing and must really alter it. That is why rotation.z is set to 0: it
    // holds FLT_MAX, and adding 1 to that gives FLT_MAX again. The seed goes up because it starts
    // at INT_MIN and could not go down without overflow. A field added to LevelData or TileData
    // needs a value in FullLevel and an entry here.
    const std::vector<std::pair<const char*, std::function<void(LevelData&)>>> changes = {
        {"gridWidth", [](LevelData& l) { l.gridWidth++; }},
        {"gridHeight", [](LevelData& l) { l.gridHeight++; }},
        {"tileUnits", [](LevelData& l) { l.tileUnits++; }},
        {"numColors", [](LevelData& l) { l.numColors++; }},
        {"maxStackLevels", [](LevelData& l) { l.maxStackLevels++; }},
        {"tiles length", [](LevelData& l) { l.tiles.pop_back(); }},
        {"tiles order", [](LevelData& l) { std::swap(l.tiles[0], l.tiles[1]); }},
        {"deckTiles", [](LevelData& l) { l.deckTiles.clear(); }},
        {"numDocks", [](LevelData& l) { l.numDocks++; }},
        {"multiDockEnabled", [](LevelData& l) { l.multiDockEnabled = !l.multiDockEnabled; }},
        {"numComboForDeckTile", [](LevelData& l) { l.numComboForDeckTile++; }},
        {"numClearPlatesForDeckTile", [](LevelData& l) { l.numClearPlatesForDeckTile++; }},
        {"seed", [](LevelData& l) { l.seed++; }},
        {"tray id", [](LevelData& l) { l.tiles[0].id++; }},
        {"tray level", [](LevelData& l) { l.deckTiles[0].level++; }},
        {"position.x", [](LevelData& l) { l.tiles[0].position.x += 1.f; }},
        {"position.y", [](LevelData& l) { l.tiles[0].position.y += 1.f; }},
        {"rotation.x", [](LevelData& l) { l.tiles[1].rotation.x += 1.f; }},
        {"rotation.y", [](LevelData& l) { l.tiles[1].rotation.y += 1.f; }},
        {"rotation.z", [](LevelData& l) { l.tiles[1].rotation.z = 0.f; }},
        {"rotation.w", [](LevelData& l) { l.tiles[1].rotation.w += 1.f; }},
        {"colour", [](LevelData& l) { (*l.deckTiles[0].unitColors)[2] = -1; }},
        {"colour count", [](LevelData& l) { l.deckTiles[0].unitColors->push_back(0); }},
    };
    const LevelData source = FullLevel();
    for (const auto& [name, change] : changes) {
        LevelData copy = source.DeepCopy();
        change(copy);
        // Asked both ways round because a comparison that walks only its own trays would miss a
        // difference in length from one side: after pop_back the copy has one tray and the source
        // two.
        EXPECT_FALSE(copy.SameAs(source)) << name;
        EXPECT_FALSE(source.SameAs(copy)) << name;
        // Copying the changed record checks DeepCopy on the same field: if the copy lost the new
        // value, it would no longer match.
        EXPECT_TRUE(copy.DeepCopy().SameAs(copy)) << name;
    }
}

TEST(LevelData, ARecordWithANaNIsSameAsItsCopy) {
    // NaN is unequal to itself under ==, so a plain float comparison would call a record different
    // from its own copy.
    LevelData level;
    level.tiles.push_back(Tray(1, 0, {NAN, 0.f}, {0}));
    EXPECT_TRUE(level.DeepCopy().SameAs(level));
}

// Every text of a JSON conformance suite, read as a level file: a level or a LevelFormatError,
// never another exception or a crash. Texts that are not JSON must all be refused, and valid JSON
// must never be taken for a syntax error.
TEST(LevelJson, ConformanceSuiteTextsEndInALevelOrAFormatError) {
    // In this suite the file name gives the verdict: y_ texts are valid JSON, n_ texts are not,
    // and i_ texts may be taken either way, so the last group is held only to the general rule.
    const std::filesystem::path folder = std::filesystem::path(CAKEDOCK_TESTDATA_DIR) / "JSONTestSuite" / "test_parsing";
    // Stops here when the folder is missing, because the directory iterator would otherwise throw.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int files = 0;
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string text = ReadFile(entry.path());
        ++files;
        try {
            const LevelData level = ReadLevelJson(text);
            ++levels;
            EXPECT_FALSE(name.starts_with("n_")) << name << " is not JSON but was read as a level";
            // Whatever was accepted must also be writable and come back the same.
            EXPECT_TRUE(ReadLevelJson(WriteLevelJson(level)).SameAs(level)) << name;
        } catch (const LevelFormatError& e) {
            if (name.starts_with("y_")) {
                // A valid text may still be refused for not being a level, for example when it is
                // an array, but that refusal carries no line or column.
                EXPECT_FALSE(e.HasPlace()) << name << " is valid JSON but gave a syntax error: " << e.what();
            }
            EXPECT_NE(std::string(e.what()), "") << name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": unexpected exception " << e.what();
        }
    }
    // The loop would pass without checking anything in an empty folder, so the counts make sure
    // that the suite was there and that some texts took the successful path.
    EXPECT_GT(files, 300);
    EXPECT_GT(levels, 0);  // a few of them are objects, which read as levels
}
