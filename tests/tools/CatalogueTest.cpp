// The shipped catalogue in levels/: what every level must be, the first level's tutorial script,
// and the README that describes the catalogue. (levelcheck_solves_shipped_catalogue proves every
// level winnable.)
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Data.h"
#include "LevelValidation.h"
#include "solver/SolverModel.h"

namespace fs = std::filesystem;

namespace {

const fs::path LEVELS = fs::path(CAKEDOCK_SOURCE_DIR) / "levels";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> LevelFiles() {
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(LEVELS))
        if (item.path().extension() == ".json") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The tray the tutorial's hint points at: the highest layer still on the table, first in file order.
const SolverModel::TableTray* Hinted(const std::vector<SolverModel::TableTray>& trays) {
    const SolverModel::TableTray* chosen = nullptr;
    for (const auto& tray : trays)
        if (tray.onTable && (chosen == nullptr || tray.level > chosen->level)) chosen = &tray;
    return chosen;
}

const SolverModel::TableTray& TrayById(const std::vector<SolverModel::TableTray>& trays, int id) {
    return *std::find_if(trays.begin(), trays.end(), [id](const auto& t) { return t.id == id; });
}

}  // namespace

TEST(Catalogue, HoldsAtLeastFortyLevelsNumberedWithoutGaps) {
    const auto files = LevelFiles();
    ASSERT_GE(files.size(), 40u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        char want[32];
        std::snprintf(want, sizeof want, "level_%03zu.json", i);
        EXPECT_EQ(files[i].filename().string(), want);
    }
}

TEST(Catalogue, EveryLevelFitsTheBoardAndThePalette) {
    for (const auto& file : LevelFiles()) {
        const std::string text = ReadFile(file);
        const std::string name = file.filename().string();
        ASSERT_EQ(CheckLevelText(name, text, 3, 8), std::vector<std::string>{});
        const LevelData level = ReadLevelJson(text);
        EXPECT_EQ(level.tileUnits, 3) << name;
        EXPECT_EQ(level.gridWidth, 5) << name;
        EXPECT_EQ(level.gridHeight, 8) << name;
        // The pile is built one tray per 150 ms while the table flies in; a deck this small is
        // complete before the opening draw takes its top.
        EXPECT_LE(level.deckTiles.size(), 20u) << name;
        std::map<std::pair<int, std::pair<float, float>>, int> places;
        for (const auto& tray : level.tiles) {
            EXPECT_TRUE(tray.position.x >= 0 && tray.position.x <= 4 && tray.position.y >= 0 &&
                        tray.position.y <= 7)
                << name << " tray " << tray.id;
            EXPECT_TRUE(tray.level >= 0 && tray.level <= 4) << name << " tray " << tray.id;
            EXPECT_TRUE(
                std::any_of(tray.unitColors->begin(), tray.unitColors->end(), [](int c) { return c != -1; }))
                << name << " tray " << tray.id << " has no cake";
            EXPECT_LT(tray.id, 1000) << name << ": ids from 1000 are the added trays'";
        }
        // Two trays of one layer never cover each other, so they must not overlap either.
        for (const auto& a : level.tiles) {
            for (const auto& b : level.tiles) {
                if (a.id >= b.id || a.level != b.level) continue;
                EXPECT_FALSE(std::abs(a.position.x - b.position.x) < 1 &&
                             std::abs(a.position.y - b.position.y) < 1)
                    << name << ": trays " << a.id << " and " << b.id << " overlap on layer " << a.level;
            }
        }
    }
}

TEST(Catalogue, GeneratedLevelsUseEveryColourInWholeCakes) {
    const auto files = LevelFiles();
    for (std::size_t i = 1; i < files.size(); ++i) {
        const LevelData level = ReadLevelJson(ReadFile(files[i]));
        std::map<int, int> counts;
        for (const auto* list : {&level.tiles, &level.deckTiles})
            for (const auto& tray : *list)
                for (int c : *tray.unitColors)
                    if (c != -1) ++counts[c];
        for (const auto& [colour, count] : counts)
            EXPECT_EQ(count % 3, 0) << files[i].filename() << ": colour " << colour << " has " << count
                                    << " cakes";
        EXPECT_EQ(static_cast<int>(counts.size()), level.numColors) << files[i].filename();
    }
}

// Level 0 follows the tutorial's script: a player who taps the tray the hint points at, and draws
// when the fourth caption asks for it, sees each caption come true and wins.
TEST(Catalogue, FirstLevelPlaysTheTutorialScript) {
    const LevelData level = ReadLevelJson(ReadFile(LEVELS / "level_000.json"));
    SolverModel m(level, true);
    ASSERT_EQ(m.TutorialIndex(), 1);

    // Step 0, "TAP TRAY TO MATCH 3 BLUE CAKES": the tray's slot 1 and the dock's slots 0 and 2.
    auto trays = m.TableTrays();
    const auto* hinted = Hinted(trays);
    ASSERT_NE(hinted, nullptr);
    EXPECT_TRUE(hinted->open);
    EXPECT_EQ(hinted->colors[1], 0);
    EXPECT_EQ(m.DockLists()[0][0], 0);
    EXPECT_EQ(m.DockLists()[0][2], 0);
    int id = hinted->id;
    ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(id)));
    EXPECT_EQ(m.ComboCounter(), 1) << "the first play completes the blue cake";
    EXPECT_EQ(TrayById(m.TableTrays(), id).colors[1], -1) << "and takes the lit blue slice";

    // Step 1, "TAP TRAY TO MATCH 3 CHERRY CAKES": the tray's slots 1 and 2 and the dock's slot 0.
    trays = m.TableTrays();
    hinted = Hinted(trays);
    ASSERT_NE(hinted, nullptr);
    EXPECT_EQ(hinted->colors[1], 1);
    EXPECT_EQ(hinted->colors[2], 1);
    EXPECT_EQ(m.DockLists()[0][0], 1);
    id = hinted->id;
    ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(id)));
    const auto afterCherry = TrayById(m.TableTrays(), id).colors;
    EXPECT_EQ(afterCherry[1], -1);
    EXPECT_EQ(afterCherry[2], -1);

    // Step 2, "GAME TRAY CLEARED\nPLAY ANY TRAY", lighting trays 29 and 30.
    EXPECT_EQ(m.PlatesClearedCounter(), 1);
    EXPECT_EQ(m.DockLists()[0], (ColorList{-1, -1, -1}));
    EXPECT_TRUE(m.IsOpen(29));
    EXPECT_TRUE(m.IsOpen(30));
    trays = m.TableTrays();
    ASSERT_TRUE(Hinted(trays)->id == 29 || Hinted(trays)->id == 30);
    ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(Hinted(trays)->id)));

    // Step 3, "NO TRAY TO PLAY\nDRAW NEW CAKE": no tap is left, the draw button shows, and the hint
    // rests on tray 29 or 30, whose rewrite of the pile's top tray then fits.
    EXPECT_EQ(m.TutorialIndex(), 4);
    EXPECT_EQ(m.LegalMoves(), std::vector<SolverMove>{SolverMove::Draw(0)});
    trays = m.TableTrays();
    ASSERT_TRUE(Hinted(trays)->id == 29 || Hinted(trays)->id == 30);
    ASSERT_TRUE(m.ApplyMove(SolverMove::Draw(0)));

    // Steps 4 to 7 only encourage; the hint-follower wins without another draw.
    while (!m.IsOver()) {
        trays = m.TableTrays();
        hinted = Hinted(trays);
        ASSERT_NE(hinted, nullptr);
        ASSERT_TRUE(m.DockTaking(hinted->id).has_value())
            << "the hinted tray " << hinted->id << " fits no dock";
        ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(hinted->id)));
    }
    EXPECT_TRUE(m.IsWon());
    EXPECT_EQ(m.TutorialIndex(), 8);
}

TEST(Catalogue, ReadmeTableIsCurrent) {
    const std::string command =
        std::string("'") + LEVELCHECK_PATH + "' --readme '" + LEVELS.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(out, ReadFile(LEVELS / "README.md"))
        << "levels/README.md is stale: regenerate it with the command it gives";
}
