/*
 * Tests the model that holds the tray dictionary, the level catalogue and the cake styles, on a
 * real scene object with three styles. Tray tests go through Install, which hands the model
 * pointers into records the fixture keeps, and then ask CanPlayTile or call TilePlayed. Catalogue
 * tests fill levelsFromFiles first and then call BuildLevelsData, which reads the files at once
 * or, with readLevelsOnDemand set, leaves each to its first lookup. Problems come back as returned
 * messages or as captured warnings, so a LogCapture has to exist before the call it watches.
 */
#include "ModelManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Sprite.h"
#include "support/WorldFixture.h"

namespace {

// The colours are the same for all trays, because these tests turn only on place, layer and id.
TileData Tray(int id, int layer, glm::vec2 position) {
    TileData tray;
    tray.id = id;
    tray.level = layer;
    tray.position = position;
    *tray.unitColors = {0, 1, 2};
    return tray;
}

// A model on its own scene object, with `colours` cake styles and one entry per style in every list.
class ModelManagerTest : public WorldTest {
protected:
    ModelManager* model = nullptr;
    // The records the tile dictionary points into, as the controller's level copy would hold them.
    std::vector<TileData> trays;

    void SetUp() override {
        WorldTest::SetUp();
        // Adding the component is enough to make it the instance, and the scene object owns it.
        // The pointer must not be used once a test has destroyed that object.
        model = GameObject::Create("Model")->AddComponent<ModelManager>();
        // Three styles make 0 to 2 the valid colours, the range quoted in the expected messages
        // below. Each style gets its own shade, so a lookup that returns the wrong entry shows up.
        for (int c = 0; c < 3; ++c) {
            // Captures `c` by value because the template is called after the loop variable is
            // gone.
            model->contentsTemplates.push_back([c](Transform* parent) {
                return GameObject::Create("Cake_" + std::to_string(c), parent);
            });
            model->comboColors.push_back(Color{0.1f * static_cast<float>(c + 1), 0.f, 0.f, 1.f});
            model->effectsColors.push_back(Gradient::Constant(Color{0.f, 0.2f * static_cast<float>(c + 1), 0.f, 1.f}));
        }
    }

    // The records must be in `trays` before their addresses are taken, and `trays` must not grow
    // afterwards, or the dictionary would point at freed memory. On a second call the model's old
    // dictionary is stale from the first line until SetTileDict, so the model must not be asked
    // anything in between.
    void Install(std::vector<TileData> records) {
        trays = std::move(records);
        OrderedMap<int, TileData*> dict;
        for (TileData& t : trays) dict.Set(t.id, &t);
        model->SetTileDict(std::move(dict));
    }

    static LevelFileText Level(std::string name, std::string text) { return {std::move(name), std::move(text)}; }
};

}  // namespace

TEST_F(ModelManagerTest, WakingUpMakesItTheInstance) {
    EXPECT_EQ(ModelManager::Instance(), model);
    DestroyImmediate(&model->gameObject());
    EXPECT_EQ(ModelManager::Instance(), nullptr);
}

// The block rule: an upper layer covers a lower tray only when their unit squares overlap with a
// positive area.
TEST_F(ModelManagerTest, BlockRuleCoversOnlyOverlapsFromAHigherLayer) {
    struct Place {
        int id;
        float x, y;
        int layer;
    };
    // Trays are one unit wide and placed by x and y, so two overlap when both differences are
    // below 1. The sliver case overlaps by 0.01 in height, while a difference of exactly 1 only
    // touches and leaves the tray free.
    const struct {
        const char* what;
        std::vector<Place> trays;
        int asked;
        bool free;
    } cases[] = {
        {"same place, lower layer", {{1, 0.f, 0.f, 0}, {2, 0.f, 0.f, 1}}, 1, false},
        {"same place, upper layer", {{1, 0.f, 0.f, 0}, {2, 0.f, 0.f, 1}}, 2, true},
        {"edge touch", {{1, 0.f, 0.f, 0}, {2, 1.f, 0.f, 1}}, 1, true},
        {"half overlap", {{1, 0.f, 0.f, 0}, {2, 0.5f, 0.f, 1}}, 1, false},
        {"vertical sliver", {{1, 0.f, 0.f, 0}, {2, 0.f, -0.99f, 1}}, 1, false},
        {"corner touch", {{1, 0.f, 0.f, 0}, {2, 1.f, 1.f, 1}}, 1, true},
        {"overlap from a lower layer", {{1, 0.f, 0.f, 1}, {2, 0.5f, 0.5f, 0}}, 1, true},
        {"same layer overlap, first", {{1, 0.f, 0.f, 0}, {2, 0.5f, 0.f, 0}}, 1, true},
        {"same layer overlap, second", {{1, 0.f, 0.f, 0}, {2, 0.5f, 0.f, 0}}, 2, true},
        {"covered from two layers up", {{1, 3.f, 2.f, 0}, {2, 9.f, 9.f, 1}, {3, 3.2f, 2.9f, 2}}, 1, false},
    };
    for (const auto& c : cases) {
        std::vector<TileData> records;
        for (const Place& p : c.trays) records.push_back(Tray(p.id, p.layer, {p.x, p.y}));
        // Replaces the trays of the case before, so the ids can start from 1 again.
        Install(std::move(records));
        EXPECT_EQ(model->CanPlayTile(c.asked), c.free) << c.what;
    }
}

TEST_F(ModelManagerTest, ATrayIsFreedWhenItsCoverIsPlayed) {
    std::vector<TileData> records;
    records.push_back(Tray(1, 0, {0.f, 0.f}));
    // Both upper trays cover tray 1, each by half its area, so it takes the removal of both to
    // free it.
    records.push_back(Tray(2, 1, {0.5f, 0.f}));
    records.push_back(Tray(3, 2, {0.f, 0.5f}));
    Install(std::move(records));
    EXPECT_FALSE(model->CanPlayTile(1));

    LogCapture log;
    model->TilePlayed(3);
    EXPECT_TRUE(log.Contains("Tile 3 has been played and removed from the model."));
    EXPECT_FALSE(model->CanPlayTile(1)) << "tray 2 still covers it";
    model->TilePlayed(2);
    EXPECT_TRUE(model->CanPlayTile(1));
    // Played trays leave the dictionary, and that is what lifts their cover: there is no separate
    // blocked mark to update here.
    EXPECT_EQ(model->TileDict().Size(), 1u);
}

TEST_F(ModelManagerTest, AnUnknownTrayIsReportedAndChangesNothing) {
    std::vector<TileData> records;
    records.push_back(Tray(1, 0, {0.f, 0.f}));
    Install(std::move(records));
    LogCapture log;
    // An unknown id counts as not playable and is reported instead of throwing. TilePlayed gives
    // the same warning and removes nothing.
    EXPECT_FALSE(model->CanPlayTile(-1));
    model->TilePlayed(99);
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"Tile ID not found: -1", "Tile ID not found: 99"}));
    EXPECT_FALSE(log.Contains("has been played"));
    EXPECT_EQ(model->TileDict().Size(), 1u);
}

TEST_F(ModelManagerTest, BuildLevelsDataReadsTheCatalogueInOrderAndTheUnlockList) {
    model->levelsFromFiles = {
        Level("a.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "seed": 7, "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})"),
        Level("b.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "seed": 8, "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})"),
    };
    EXPECT_EQ(model->BuildLevelsData(), std::vector<std::string>{});
    ASSERT_EQ(model->LevelCount(), 2);
    EXPECT_EQ(model->Level(0).seed, 7);
    EXPECT_EQ(model->Level(1).seed, 8);
    // With two levels the valid indexes are 0 and 1. FindLevel answers null on either side of that
    // range, so callers can probe with it.
    EXPECT_EQ(model->FindLevel(2), nullptr);
    EXPECT_EQ(model->FindLevel(-1), nullptr);
    // The list reaches 29 although there are only two levels, so it does not depend on the size of
    // the catalogue.
    EXPECT_EQ(model->UnlocksIndexList(), (std::vector<int>{4, 12, 21, 29}));
    // Without readLevelsOnDemand the build has read every file, so nothing is left for a quiet
    // moment.
    EXPECT_FALSE(model->ReadNextLevel()) << "every level was read";
}

// A bad file stops the catalogue where it stands: the levels before it stay, nothing after it is
// read, and the unlock list stays empty.
TEST_F(ModelManagerTest, ABadFileStopsTheCatalogueWithItsPlace) {
    model->levelsFromFiles = {
        Level("good.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})"),
        Level("broken.json", "{\n  \"tileUnits\": 3,\n  \"tiles\": [}\n"),
        Level("later.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})"),
    };
    const std::vector<std::string> errors = model->BuildLevelsData();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(std::regex_search(errors[0], std::regex(R"(^broken\.json:3:[0-9]+: )"))) << errors[0];
    EXPECT_NE(model->FindLevel(0), nullptr);
    // The message that the build returned is also kept under the index of the level that failed.
    EXPECT_EQ(model->LevelError(1), errors[0]);
    EXPECT_TRUE(model->UnlocksIndexList().empty());
}

// Read on demand, the catalogue knows its size at once and reads a file at its first lookup (or in
// a quiet moment, ReadNextLevel, in level order); a file that cannot be played is logged once, gives
// no record and leaves the other levels playable.
TEST_F(ModelManagerTest, OnDemandTheCatalogueReadsEachFileAtItsFirstLookup) {
    // Must be set before BuildLevelsData, which decides there whether to read the files. The
    // second text is broken JSON, and the third parses but uses colour 7 with only three styles.
    model->readLevelsOnDemand = true;
    model->levelsFromFiles = {
        Level("a.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "seed": 7, "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})"),
        Level("broken.json", "{\n  \"tileUnits\": 3,\n  \"tiles\": [}\n"),
        Level("c.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "seed": 9, "tiles": [{"id": 1, "unitColors": [0, 1, 7]}]})"),
        Level("d.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "seed": 10, "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})"),
    };
    LogCapture log;
    // No errors are returned although two files are bad: they come to light only when those files
    // are read. The unlock list is filled all the same, unlike after a build that stopped at a bad
    // file.
    EXPECT_EQ(model->BuildLevelsData(), std::vector<std::string>{});
    EXPECT_EQ(model->LevelCount(), 4);
    EXPECT_EQ(model->UnlocksIndexList(), (std::vector<int>{4, 12, 21, 29}));
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << "nothing is read yet";

    // Asking for the last level first reads that file alone; the ones before it stay unread.
    ASSERT_NE(model->FindLevel(3), nullptr);
    EXPECT_EQ(model->Level(3).seed, 10);
    EXPECT_TRUE(model->ReadNextLevel());  // a.json
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    // True means that a file was read, not that it can be played: the broken one counts as well.
    EXPECT_TRUE(model->ReadNextLevel());  // broken.json
    EXPECT_TRUE(model->ReadNextLevel());  // c.json; d.json was read
    // Level 3 was read by the lookup above, so the walk skips it and is done after three calls.
    EXPECT_FALSE(model->ReadNextLevel());
    EXPECT_EQ(model->FindLevel(1), nullptr);
    EXPECT_EQ(model->FindLevel(2), nullptr);
    EXPECT_EQ(model->LevelError(2), "c.json: tray 1 (tiles[0]): colour in slot 2 is 7, must be -1 (empty) or 0 to 2");
    EXPECT_TRUE(std::regex_search(model->LevelError(1), std::regex(R"(^broken\.json:3:[0-9]+: )"))) << model->LevelError(1);
    // Exactly two warnings, one per bad file. The lookups of levels 1 and 2 above came after the
    // files had been read and added none.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"cannot play level 1: " + model->LevelError(1), "cannot play level 2: " + model->LevelError(2)}));
    EXPECT_EQ(model->Level(0).seed, 7);
    EXPECT_EQ(model->LevelError(0), "");
}

TEST_F(ModelManagerTest, ALevelBreakingARuleNamesTheTrayAndTheStyles) {
    // Both files are bad, but the first build returns only the message of the first, since it
    // stops there.
    model->levelsFromFiles = {
        Level("colours.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "tiles": [{"id": 5, "unitColors": [0, 3, -1]}]})"),
        Level("slots.json", R"({"tileUnits": 2, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "tiles": [{"id": 1, "unitColors": [0, 1]}]})"),
    };
    // Three cake styles: colour 3 has none.
    EXPECT_EQ(model->BuildLevelsData(),
              std::vector<std::string>{"colours.json: tray 5 (tiles[0]): colour in slot 1 is 3, must be -1 (empty) or 0 to 2"});
    EXPECT_EQ(model->FindLevel(0), nullptr);

    // Moves the second file to the front so that a new build reaches it. The build starts afresh,
    // and the earlier message is not repeated.
    model->levelsFromFiles.erase(model->levelsFromFiles.begin());
    EXPECT_EQ(model->BuildLevelsData(),
              std::vector<std::string>{"slots.json: tileUnits is 2, must be 3 (the slots of a tray)"});
}

// A record read ahead of the catalogue is taken as it stands (its text is not read again), and
// held to the game's rules unless it was checked against the scene's styles.
TEST_F(ModelManagerTest, ARecordReadAheadIsTakenAndStillChecked) {
    // This text is not JSON, so an attempt to parse it would show up as an error.
    LevelFileText ahead = Level("ahead.json", "not read again");
    auto record = std::make_shared<LevelData>(ReadLevelJson(R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "seed": 11,
        "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})"));
    ahead.read = record;
    model->levelsFromFiles = {ahead, Level("b.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "seed": 12, "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})")};
    ASSERT_EQ(model->BuildLevelsData(), std::vector<std::string>{});
    ASSERT_EQ(model->LevelCount(), 2);
    // The same address, not merely equal contents: the catalogue keeps the record it was given. A
    // level without such a record can stand beside it and is read from its text.
    EXPECT_EQ(model->FindLevel(0), record.get());
    EXPECT_EQ(model->Level(1).seed, 12);

    // Colour 7 breaks the rule for three styles but would pass for eight, and the steps below rely
    // on that difference.
    auto breaksARule = std::make_shared<LevelData>(ReadLevelJson(R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2,
        "tiles": [{"id": 4, "unitColors": [0, 7, 1]}]})"));
    LevelFileText bad = Level("bad.json", "not read either");
    bad.read = breaksARule;
    model->levelsFromFiles = {bad};
    EXPECT_EQ(model->BuildLevelsData(),
              std::vector<std::string>{"bad.json: tray 4 (tiles[0]): colour in slot 1 is 7, must be -1 (empty) or 0 to 2"});
    EXPECT_EQ(model->FindLevel(0), nullptr);
    // Checked against other styles (eight): checked again. Checked against these three: taken.
    model->levelsFromFiles[0].checkedColours = 8;
    // Colour 7 fits eight styles, but the scene has three, so the earlier check does not count and
    // the error returns.
    EXPECT_EQ(model->BuildLevelsData().size(), 1u);
    model->levelsFromFiles[0].checkedColours = 3;
    // The count now equals the scene's, so the record is taken without a new check. Colour 7 gets
    // through, which proves that the check was skipped.
    EXPECT_EQ(model->BuildLevelsData(), std::vector<std::string>{});
    EXPECT_EQ(model->FindLevel(0), breaksARule.get());
}

TEST_F(ModelManagerTest, GetLevelDataHandsOutIndependentCopies) {
    model->levelsFromFiles = {Level("a.json", R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "maxStackLevels": 2, "numDocks": 2,
        "tiles": [{"id": 1, "level": 1, "position": {"x": 0.5, "y": 2}, "unitColors": [0, 1, 2]}],
        "deckTiles": [{"id": 2, "unitColors": [2, 2, -1]}]})")};
    ASSERT_EQ(model->BuildLevelsData(), std::vector<std::string>{});

    LevelData first = model->GetLevelData(0);
    const LevelData second = model->GetLevelData(0);
    EXPECT_TRUE(first.SameAs(second));
    // Compares the handles, not the lists behind them, whose contents are equal. Were the handle
    // shared, the writes through `first` below would change the catalogue's own level.
    EXPECT_NE(first.tiles[0].unitColors, model->Level(0).tiles[0].unitColors);

    (*first.tiles[0].unitColors)[0] = -1;
    (*first.deckTiles[0].unitColors)[1] = 0;
    first.tiles[0].position.x = 9.f;
    first.deckTiles.clear();
    first.numDocks = 1;
    // After edits to colours, a position, the deck and numDocks, neither the other copy nor the
    // stored level has changed.
    EXPECT_TRUE(second.SameAs(model->Level(0)));
    EXPECT_EQ(*model->Level(0).tiles[0].unitColors, (ColorList{0, 1, 2}));
    EXPECT_EQ(model->Level(0).deckTiles.size(), 1u);
}

TEST_F(ModelManagerTest, StyleLookupsTakeMinusOneAsNoCakeOrColourZero) {
    EXPECT_EQ(model->StyleColorCount(), 3);
    // -1 stands for an empty slot: it gives no cake, while the combo colour and the gradient fall
    // back to entry 0.
    EXPECT_EQ(model->GetContentItemForIndex(-1), nullptr);
    // Returns the address of the entry in the model's own list, so the pointer is good only while
    // that list is not resized.
    EXPECT_EQ(model->GetContentItemForIndex(2), &model->contentsTemplates[2]);
    EXPECT_EQ(model->GetComboColor(-1), model->comboColors[0]);
    EXPECT_EQ(model->GetComboColor(1), model->comboColors[1]);
    EXPECT_EQ(model->GetEffectGradiant(-1).Evaluate(0.5f), model->effectsColors[0].Evaluate(0.5f));
    EXPECT_EQ(model->GetEffectGradiant(2).Evaluate(0.5f), model->effectsColors[2].Evaluate(0.5f));
    EXPECT_EQ(model->GetImageForIndex(0), nullptr);
}

// A scene with fewer styles than a lookup asks for is a setup fault: it is reported, and the
// lookup gives a plain default instead of reading past the end of a list.
TEST_F(ModelManagerTest, LookupsPastTheScenesListsWarnAndGiveDefaults) {
    model->unlockImages = {std::make_shared<Sprite>(1, 1), std::make_shared<Sprite>(1, 1)};
    EXPECT_EQ(model->GetImageByColorIndex(1), model->unlockImages[1]);

    LogCapture log;
    EXPECT_EQ(model->GetContentItemForIndex(3), nullptr);
    EXPECT_EQ(model->GetComboColor(7), Colors::White);
    // Gradients are compared by their value at one point, here against a default gradient.
    EXPECT_EQ(model->GetEffectGradiant(3).Evaluate(0.f), Gradient{}.Evaluate(0.f));
    EXPECT_EQ(model->GetImageByColorIndex(2), nullptr);
    // Unlike the style lookups, this one gives no meaning to -1 and treats it as out of range.
    EXPECT_EQ(model->GetImageByColorIndex(-1), nullptr);
    // One warning for each of the five lookups. The valid lookup above ran before the capture
    // began.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 5u);
}
