// cakedock --autoplay: the solver's lines carried out through the game's own pointer input, one
// result line per level, and what it says when the game, the screen or the solver lets it down.
#include "app/Autoplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Dock3DView.h"
#include "GameManager.h"
#include "TileView3D.h"
#include "app/App.h"
#include "app/LevelFolder.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Settings.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/SceneFixture.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

fs::path MakeTempDir(const char* what) {
    std::string pattern = (fs::temp_directory_path() / (std::string("cakedock-") + what + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// A level file with one dock, the deck's trays drawn in list order, and table trays given as
// {id, layer, x, y, colours}.
struct TrayText {
    int id;
    int layer;
    float x;
    float y;
    std::vector<int> colors;
};

std::string LevelText(const std::vector<TrayText>& table, const std::vector<TrayText>& deck, int numDocks = 1) {
    const auto trays = [](const std::vector<TrayText>& list) {
        std::ostringstream out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const TrayText& t = list[i];
            out << (i ? ", " : "") << R"({"id": )" << t.id << R"(, "level": )" << t.layer << R"(, "position": {"x": )"
                << t.x << R"(, "y": )" << t.y << R"(}, "unitColors": [)";
            for (std::size_t k = 0; k < t.colors.size(); ++k) out << (k ? ", " : "") << t.colors[k];
            out << "]}";
        }
        return out.str();
    };
    return R"({"gridWidth": 5, "gridHeight": 8, "maxStackLevels": 9, "tileUnits": 3, "numDocks": )" + std::to_string(numDocks) +
           R"(, "seed": 7, "tiles": [)" + trays(table) + R"(], "deckTiles": [)" + trays(deck) + "]}";
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

// --- the program ---------------------------------------------------------------------------------

class AutoplayRunTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dataDir = MakeTempDir("autoplay-data");
        ASSERT_FALSE(dataDir.empty());
    }
    void TearDown() override {
        WorldTest::TearDown();
        HeadlessBackend::Reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        if (!levelsDir.empty()) fs::remove_all(levelsDir, ec);
    }

    struct Outcome {
        int status;
        std::string out;
        std::string err;
    };
    Outcome Run(std::vector<std::string> args, bool withDataDir = true) {
        args.insert(args.begin(), "cakedock");
        if (withDataDir) args.insert(args.end(), {"--data-dir", dataDir.string()});
        args.push_back("--mute");
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunCakedock(static_cast<int>(argv.size()), argv.data());
        return {status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    }

    fs::path dataDir;
    fs::path levelsDir;
};

TEST_F(AutoplayRunTest, PlaysTheFirstThreeLevelsAndPrintsTheSolversLinesAsWon) {
    const LevelFolderResult read = ReadLevelFolder(fs::path(CAKEDOCK_SOURCE_DIR) / "levels");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_GE(read.files.size(), 3u);
    // The line each level must print is the solver's own: its moves and draws, carried out to the end.
    std::string expected;
    for (int i = 0; i < 3; ++i) {
        const SolveResult line = Solve(ReadLevelJson(read.files[static_cast<std::size_t>(i)].text), i == 0);
        ASSERT_TRUE(line.Winnable()) << "level " << i;
        expected += "level " + std::to_string(i) + ": won in " + std::to_string(line.moves.size()) + " moves (" +
                    std::to_string(line.draws) + " draws)\n";
    }

    const Outcome o = Run({"--autoplay", "--headless", "--level", "0", "--count", "3"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, expected);
    EXPECT_EQ(o.err, "");
}

// A run that plays by itself is no player's game: without --data-dir it leaves the progress stored
// in the per-user data folder as it was.
TEST_F(AutoplayRunTest, AScriptedRunLeavesThePlayersStoredProgressAlone) {
    const fs::path userData = dataDir / "user";
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", userData.c_str(), 1);
    Settings::Open(userData / "cakedock");
    Settings::SetInt(GameManager::LAST_PLAYED_LEVEL, 20);
    Settings::Close();

    const Outcome o = Run({"--autoplay", "--headless", "--level", "0", "--count", "1"}, false);
    EXPECT_EQ(o.status, 0) << o.err;
    Settings::Open(userData / "cakedock");
    EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), 20) << "the player's progress changed";
    Settings::Close();
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(AutoplayRunTest, ALevelThatCannotBeWonIsPlayedOutReportedAsLostAndLeftForTheNext) {
    levelsDir = MakeTempDir("autoplay-levels");
    ASSERT_FALSE(levelsDir.empty());
    // Level 0: after the opening draw the dock holds [1, 2, 2] and the deck is empty. Tray 1 bursts
    // the 2s and leaves [1, 0, 0], which tray 2 cannot match; tray 2 fits nowhere to begin with. So
    // the one move there is loses. Level 1 is won with a single tap.
    WriteFile(levelsDir / "level_000.json",
              LevelText({{1, 0, 1.f, 3.f, {2, 0, 0}}, {2, 0, 3.f, 3.f, {3, 3, 1}}}, {{101, 0, 0.f, 0.f, {1, 2, 2}}}));
    WriteFile(levelsDir / "level_001.json", LevelText({{1, 0, 2.f, 3.f, {0, 1, 1}}}, {{101, 0, 0.f, 0.f, {0, 0, 1}}}));

    const Outcome o = Run({"--autoplay", "--headless", "--levels", levelsDir.string(), "--level", "0"});
    EXPECT_EQ(o.status, 1) << "a lost level fails the run";
    EXPECT_EQ(o.out,
              "level 0: the solver says unwinnable; playing on greedily\n"
              "level 0: lost after 1 moves\n"
              "level 1: won in 1 moves (0 draws)\n");
}

// By the hints, the same level: the hint proves at once that no line is left, autoplay closes its
// panel, reports the level lost without a move, and plays the next by the hint.
TEST_F(AutoplayRunTest, ByTheHintsALevelWithNoWinningLineIsReportedAsSuchAndLeft) {
    levelsDir = MakeTempDir("autoplay-levels");
    ASSERT_FALSE(levelsDir.empty());
    WriteFile(levelsDir / "level_000.json",
              LevelText({{1, 0, 1.f, 3.f, {2, 0, 0}}, {2, 0, 3.f, 3.f, {3, 3, 1}}}, {{101, 0, 0.f, 0.f, {1, 2, 2}}}));
    WriteFile(levelsDir / "level_001.json", LevelText({{1, 0, 2.f, 3.f, {0, 1, 1}}}, {{101, 0, 0.f, 0.f, {0, 0, 1}}}));

    const Outcome o = Run({"--autoplay", "--hints", "--headless", "--levels", levelsDir.string(), "--level", "0"});
    EXPECT_EQ(o.status, 1) << "a lost level fails the run";
    EXPECT_EQ(o.out,
              "level 0: the hint says no winning line is left\n"
              "level 0: lost after 0 moves\n"
              "level 1: won in 1 moves (0 draws)\n");
}

TEST_F(AutoplayRunTest, ARunCutShortBeforeItsLastLevelFails) {
    const Outcome o = Run({"--autoplay", "--headless", "--level", "0", "--count", "2", "--seconds", "2"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("--autoplay stopped after 0 of 2 levels"), std::string::npos) << o.err;
}

// --- in the scene ------------------------------------------------------------------------------

class AutoplaySceneTest : public SceneTest {
protected:
    // Autoplay on the built scene, printing into `lines` and stopping without quitting.
    Ref<Autoplay> Start(std::optional<int> count) {
        Ref<Autoplay> autoplay = StartAutoplay(scene, count);
        autoplay->print = [this](const std::string& line) { lines.push_back(line); };
        autoplay->finished = [] {};
        return autoplay;
    }
    bool RunUntilFinished(const Ref<Autoplay>& autoplay) {
        return RunUntil([&] { return autoplay && autoplay->Finished(); }, 60 * 60 * 5);
    }
    std::string Lines() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;
    fs::path levelsDir;

    void TearDown() override {
        SceneTest::TearDown();
        std::error_code ec;
        if (!levelsDir.empty()) fs::remove_all(levelsDir, ec);
    }
};

TEST_F(AutoplaySceneTest, AGameThatStraysFromTheModelIsNamedFieldByFieldAndTheLevelCountsAsLost) {
    BuildGame(1);
    const Ref<Autoplay> autoplay = Start(1);
    ASSERT_TRUE(RunUntilPlaying());
    // Behind the model's back, as a fault in the game would: the first table tray's record changes.
    TileData& first = Controller().CurrLevelData().tiles.front();
    const ColorList before = *first.unitColors;
    (*first.unitColors)[0] = before[0] == 0 ? 1 : 0;

    ASSERT_TRUE(RunUntilFinished(autoplay));
    ASSERT_EQ(lines.size(), 2u) << Lines();
    const std::string expectedField = "tray " + std::to_string(first.id) + " colours: game " +
                                      ToString(*first.unitColors) + ", model " + ToString(before);
    EXPECT_EQ(lines[0].rfind("level 1: the game and the solver's model disagree after the opening draw: ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find(expectedField), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "level 1: lost after 0 moves");
    EXPECT_EQ(autoplay->ExitStatus(), 1);
}

// However far off the screen a tray's box lies, the search for a point to tap it ends, empty.
TEST_F(AutoplaySceneTest, ATrayFarOffTheScreenHasNoTapPointAndTheSearchEnds) {
    levelsDir = MakeTempDir("autoplay-levels");
    ASSERT_FALSE(levelsDir.empty());
    WriteFile(levelsDir / "level_000.json", LevelText({{1, 0, 2.f, 5.f, {0, 1, 2}}}, {{101, 0, 0.f, 0.f, {0, 1, 1}}}));
    BuildGame(0, levelsDir);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_NE(Tray(1), nullptr);
    for (const Vec3 far : {Vec3(3e38f, 0.f, 0.f), Vec3(0.f, -1e30f, 0.f), Vec3(1e30f, 1e30f, 0.f), Vec3(-3e38f, 3e38f, 0.f)}) {
        Tray(1)->transform().SetPosition(far);
        EXPECT_FALSE(TapPointOf(*Tray(1)).has_value()) << far.x << ", " << far.y;
    }
}

TEST_F(AutoplaySceneTest, AnOpenTrayWhoseCentreAHigherTrayHidesIsTappedWhereItShows) {
    levelsDir = MakeTempDir("autoplay-levels");
    ASSERT_FALSE(levelsDir.empty());
    // Tray 2 lies four layers up and a row and a half nearer the player: it covers nothing by the
    // rules, yet the camera's tilt draws it over the middle of tray 1.
    WriteFile(levelsDir / "level_000.json",
              LevelText({{1, 0, 2.f, 5.f, {0, 1, 2}}, {2, 4, 2.f, 6.5f, {0, 0, 1}}}, {{101, 0, 0.f, 0.f, {0, 1, 1}}}));
    BuildGame(0, levelsDir);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tray(1) && Tray(2));
    ASSERT_FALSE(Tray(1)->isBlocked) << "tray 1 is open by the rules";

    RaycastHit hit;
    const Vec2 centre = ScreenPointOf(Tray(1)->transform().position());
    ASSERT_TRUE(Physics::Raycast(Camera::Main()->ScreenPointToRay(centre), hit, 100.f));
    ASSERT_EQ(hit.transform->parent(), &Tray(2)->transform()) << "the screen shows tray 2 over tray 1's centre";

    const std::optional<Vec2> point = TapPointOf(*Tray(1));
    ASSERT_TRUE(point) << "a strip of tray 1 still shows";
    Input::InjectTap(*point);
    Step();
    EXPECT_TRUE(Logs().Contains("TileClicked1"));
    EXPECT_FALSE(Logs().Contains("TileClicked2"));
}

TEST_F(AutoplaySceneTest, EachDocksDrawButtonCanBePressedAndDrawsIntoThatDock) {
    // The model lets a player draw into any dock whose button shows; so must the screen.
    BuildGame(8);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Docks().size(), 2u) << "level 8 has two docks";
    const std::vector<TileData>& deck = Model().Level(8).deckTiles;
    ASSERT_GE(deck.size(), 3u);
    // The opening draw took deck entry 0; the next draws take entries 1 and 2, in this order.
    for (const int dockIndex : {1, 0}) {
        SCOPED_TRACE("dock " + std::to_string(dockIndex));
        Dock3DView& dock = *Docks()[static_cast<std::size_t>(dockIndex)];
        ASSERT_TRUE(dock.drawCardButton && dock.drawCardButton->activeSelf());
        const std::optional<Vec2> point = PressPointOf(*dock.drawCardButton->GetComponent<Button>());
        ASSERT_TRUE(point) << "no other canvas object hides the whole button";
        Input::InjectTap(*point);
        Step();
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(dock.docksTileView);
        EXPECT_EQ(dock.docksTileView->tileID, deck.at(dockIndex == 1 ? 1 : 2).id);
    }
}

TEST(AutoplayGreedy, BurstsBeforeFillingAnEmptyDockAndDrawsOnlyWhenNoTrayFits) {
    // Dock 0 starts with [0, 1, 1] from the deck, a second dock empty. Tray 1 [2, 2, 3] fits only an
    // empty dock; tray 2 [1, 3, 3] bursts the 1s in dock 0.
    const struct {
        const char* what;
        int numDocks;
        std::vector<int> trays;
        SolverMove want;
    } cases[] = {
        {"a burst before an empty dock and a draw", 2, {1, 2}, SolverMove::Tap(2)},
        {"an empty dock before a draw", 2, {1}, SolverMove::Tap(1)},
        {"a draw when no tray fits", 1, {1}, SolverMove::Draw(0)},
    };
    const auto tray = [](int id, float x, ColorList colors) {
        TileData t;
        t.id = id;
        t.position = {x, 0.f};
        *t.unitColors = std::move(colors);
        return t;
    };
    for (const auto& c : cases) {
        LevelData level;
        level.tileUnits = 3;
        level.numDocks = c.numDocks;
        for (const int id : c.trays) level.tiles.push_back(id == 1 ? tray(1, 0.f, {2, 2, 3}) : tray(2, 1.f, {1, 3, 3}));
        level.deckTiles.push_back(tray(100, 0.f, {0, 1, 1}));
        level.deckTiles.push_back(tray(101, 0.f, {3, 2, 2}));
        const SolverModel model(level, false);
        EXPECT_EQ(GreedyMove(model), c.want) << c.what;
    }
}

TEST(AutoplayDifferences, NameEachFieldThatDiffersWithBothValues) {
    BoardSnapshot base;
    base.table = {{7, true, true, {0, 1, -1}}};
    base.docks = {{2, 2, 0}};
    base.drawButtons = {true};
    base.pile = {{101, {0, 0, 1}}};
    base.deckListLength = 1;
    const struct {
        void (*change)(BoardSnapshot&);
        const char* want;
    } cases[] = {
        {[](BoardSnapshot& s) { s.table[0].onTable = false; }, "tray 7 on the table: game no, model yes"},
        {[](BoardSnapshot& s) { s.table[0].open = false; }, "tray 7 open: game no, model yes"},
        {[](BoardSnapshot& s) { s.table[0].colors = {0, -1, -1}; }, "tray 7 colours: game [0, -1, -1], model [0, 1, -1]"},
        {[](BoardSnapshot& s) { s.docks[0] = {}; }, "dock 0: game [], model [2, 2, 0]"},
        {[](BoardSnapshot& s) { s.drawButtons[0] = false; }, "dock 0 draw button shown: game no, model yes"},
        {[](BoardSnapshot& s) { s.pile.push_back({1000, {1, 1, -1}}); },
         "deck pile (bottom first): game [101 [0, 0, 1], 1000 [1, 1, -1]], model [101 [0, 0, 1]]"},
        {[](BoardSnapshot& s) { s.deckListLength = 2; }, "deck list length: game 2, model 1"},
        {[](BoardSnapshot& s) { s.comboCounter = 3; }, "combo counter: game 3, model 0"},
        {[](BoardSnapshot& s) { s.platesClearedCounter = 1; }, "plates counter: game 1, model 0"},
        {[](BoardSnapshot& s) { s.addedTilesInLevel = 1; }, "trays added in the level: game 1, model 0"},
        {[](BoardSnapshot& s) { s.won = true; }, "won: game yes, model no"},
        {[](BoardSnapshot& s) { s.lost = true; }, "lost: game yes, model no"},
    };
    EXPECT_TRUE(Differences(base, base).empty());
    for (const auto& c : cases) {
        BoardSnapshot game = base;
        c.change(game);
        EXPECT_EQ(Differences(game, base), std::vector<std::string>{c.want});
    }
}

}  // namespace
