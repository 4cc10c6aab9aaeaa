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
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CakeUnlocks.h"
#include "Data.h"
#include "LevelValidation.h"
#include "TutorialView.h"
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

// The player starts with the base cakes and meets each other cake at its unlock level, where the
// end screen has just shown it unlocking: no level shows a cake before its unlock, each unlock level
// is where its cake first appears, and the levels before the first unlock show every base cake.
TEST(Catalogue, EveryCakeIsABaseCakeOrComesAtItsUnlock) {
    const auto files = LevelFiles();
    std::map<int, int> firstSeen;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int index = static_cast<int>(i);
        const LevelData level = ReadLevelJson(ReadFile(files[i]));
        for (const auto* list : {&level.tiles, &level.deckTiles})
            for (const auto& tray : *list)
                for (int c : *tray.unitColors) {
                    if (c == -1) continue;
                    firstSeen.emplace(c, index);
                    EXPECT_TRUE(CakeUnlocks::IsUnlocked(c, index))
                        << files[i].filename() << ": tray " << tray.id << " holds colour " << c
                        << ", which unlocks at level " << CakeUnlocks::UnlockLevel(c);
                }
    }
    for (int c = 0; c < CakeUnlocks::BASE_COLOURS; ++c) {
        ASSERT_TRUE(firstSeen.count(c)) << "base colour " << c << " is on no level";
        EXPECT_LT(firstSeen[c], CakeUnlocks::LEVELS.front()) << "base colour " << c << " first shows after an unlock";
    }
    for (std::size_t u = 0; u < CakeUnlocks::LEVELS.size(); ++u) {
        const int colour = CakeUnlocks::COLOURS[u];
        ASSERT_TRUE(firstSeen.count(colour)) << "colour " << colour << " never shows";
        EXPECT_EQ(firstSeen[colour], CakeUnlocks::LEVELS[u]) << "colour " << colour << " first shows elsewhere";
    }
}

// The first level while its tutorial runs, walked along every line of play the game allows: each
// legal tap, and a draw wherever the draw button shows (the tutorial hides it after every move but
// the one its fourth caption asks for, while some tray fits a dock). Wherever a caption shows, what it says must hold, and every
// line must end in a win: a line that stalls would leave a new player with a hidden draw button.
class FirstLevelWalk {
public:
    explicit FirstLevelWalk(const LevelData& firstLevel) : level(firstLevel) {}

    void Run() {
        const SolverModel start(level, true);
        std::vector<SolverMove> line;
        if (start.TutorialIndex() != 1) Fault(line, "the opening draw did not show the first caption");
        CheckCaption(start, start, 0, line);
        Walk(start, line);
    }

    int lines = 0;
    std::set<int> stepsShown;
    std::set<int> pointedAtDrawStep;
    std::vector<std::string> faults;

private:
    void Fault(const std::vector<SolverMove>& line, const std::string& what) {
        if (faults.size() >= 10) return;
        std::string text = "after";
        for (const SolverMove& move : line) text += " " + ToString(move) + ",";
        faults.push_back(text + (line.empty() ? " the opening draw: " : " ") + what);
    }

    void Walk(const SolverModel& m, std::vector<SolverMove>& line) {
        if (m.IsOver()) {
            ++lines;
            if (!m.IsWon()) Fault(line, "the level is lost");
            return;
        }
        const std::vector<SolverMove> moves = m.LegalMoves();
        if (moves.empty()) {
            ++lines;
            Fault(line, "no move is left and the level goes on");
            return;
        }
        for (const SolverMove& move : moves) {
            SolverModel next = m;
            next.ApplyMove(move);
            line.push_back(move);
            if (next.TutorialIndex() > m.TutorialIndex()) CheckCaption(m, next, m.TutorialIndex(), line);
            if (faults.size() < 10) Walk(next, line);
            line.pop_back();
        }
    }

    // The tray the hint points at: the highest layer still on the table, first in file order.
    static std::optional<SolverModel::TableTray> Hinted(const SolverModel& m) {
        std::optional<SolverModel::TableTray> chosen;
        for (const auto& tray : m.TableTrays())
            if (tray.onTable && (!chosen || tray.level > chosen->level)) chosen = tray;
        return chosen;
    }

    static std::vector<SolverMove> Taps(const SolverModel& m) {
        std::vector<SolverMove> taps;
        for (const SolverMove& move : m.LegalMoves())
            if (move.IsTap()) taps.push_back(move);
        return taps;
    }

    // Caption `step` has just shown in state `m`, reached from `before`.
    void CheckCaption(const SolverModel& before, const SolverModel& m, int step, const std::vector<SolverMove>& line) {
        stepsShown.insert(step);
        const auto hinted = Hinted(m);
        if (!hinted) return Fault(line, "a caption shows with no tray to point at");
        const ColorList& dock = m.DockLists().at(0);
        const std::string caption = "caption " + std::to_string(step) + ": ";
        if (step == 0 || step == 1) {
            // "TAP TRAY TO MATCH 3 BLUE CAKES" lights the tray's slot 1 and the dock's slots 0 and 2;
            // "TAP TRAY TO MATCH 3 CHERRY CAKES" the tray's slots 1 and 2 and the dock's slot 0. The lit
            // tray is the only one that can be played, and playing it bursts the lit cakes.
            const int colour = step == 0 ? 0 : 1;
            const std::vector<std::size_t> traySlots = step == 0 ? std::vector<std::size_t>{1} : std::vector<std::size_t>{1, 2};
            const std::vector<std::size_t> dockSlots = step == 0 ? std::vector<std::size_t>{0, 2} : std::vector<std::size_t>{0};
            for (std::size_t s : traySlots)
                if (hinted->colors.at(s) != colour) Fault(line, caption + "a lit cake of the tray has another colour");
            for (std::size_t s : dockSlots)
                if (dock.size() != 3 || dock.at(s) != colour) Fault(line, caption + "a lit cake of the dock has another colour");
            if (m.LegalMoves() != std::vector<SolverMove>{SolverMove::Tap(hinted->id)})
                return Fault(line, caption + "another move than the lit tray is open to the player");
            SolverModel played = m;
            played.ApplyMove(SolverMove::Tap(hinted->id));
            const ColorList left = TrayById(played.TableTrays(), hinted->id).colors;
            for (std::size_t s : traySlots)
                if (left.at(s) != -1) Fault(line, caption + "the lit cakes of the tray do not burst");
            const ColorList& dockAfter = played.DockLists().at(0);
            if (std::count(dockAfter.begin(), dockAfter.end(), colour) != 0)
                Fault(line, caption + "the lit cakes of the dock do not burst");
            // "GAME TRAY CLEARED" comes next.
            if (step == 1 && dockAfter != ColorList{-1, -1, -1}) Fault(line, caption + "the dock is not cleared");
        } else if (step == 2) {
            // "GAME TRAY CLEARED\nPLAY ANY TRAY" lights trays 29 and 30.
            if (dock != ColorList{-1, -1, -1}) Fault(line, caption + "the dock is not cleared");
            if (m.PlatesClearedCounter() != before.PlatesClearedCounter() + 1) Fault(line, caption + "no plate was cleared");
            for (int id : {TutorialView::SCRIPT_TRAY_A, TutorialView::SCRIPT_TRAY_B})
                if (!m.IsOpen(id)) Fault(line, caption + "tray " + std::to_string(id) + " cannot be played");
        } else if (step == 3) {
            // "NO TRAY TO PLAY\nDRAW NEW CAKE": the draw is the only move, and the tray it draws, as the
            // game's script rewrites it, holds only cakes of colours still on the table.
            if (m.LegalMoves() != std::vector<SolverMove>{SolverMove::Draw(0)})
                Fault(line, caption + "the draw is not the only move");
            pointedAtDrawStep.insert(hinted->id);
            if (m.Pile().empty()) return Fault(line, caption + "the deck is empty");
            const SolverModel::DeckTray& top = m.Pile().back();
            const auto file = std::find_if(level.deckTiles.begin(), level.deckTiles.end(),
                                           [&](const TileData& tray) { return tray.id == top.id; });
            if (file == level.deckTiles.end()) return Fault(line, caption + "the deck's top tray is not the file's");
            ColorList rewritten = *file->unitColors;
            TutorialView::SetDrawStepColours(hinted->id, rewritten);
            if (top.colors != rewritten) Fault(line, caption + "the solver's rewrite differs from the game's");
            std::set<int> onTable;
            for (const auto& tray : m.TableTrays())
                if (tray.onTable)
                    for (int c : tray.colors)
                        if (c != -1) onTable.insert(c);
            for (int c : top.colors)
                if (c != -1 && onTable.count(c) == 0)
                    Fault(line, caption + "the drawn tray holds colour " + std::to_string(c) + ", which the table has not");
        } else if (step == 4) {
            // "GREAT\nMATCH 3 CAKES": every tray that can be played now makes a match.
            const std::vector<SolverMove> taps = Taps(m);
            if (taps.empty()) Fault(line, caption + "no tray can be played");
            for (const SolverMove& tap : taps) {
                SolverModel played = m;
                played.ApplyMove(tap);
                if (played.ComboCounter() <= m.ComboCounter()) Fault(line, caption + ToString(tap) + " matches nothing");
            }
        } else if (Taps(m).empty()) {
            // "NICE\nKEEP GOING", "CLEAR THE TABLE\nTO COMPLETE THE LEVEL".
            Fault(line, caption + "no tray can be played");
        }
    }

    const LevelData& level;
};

TEST(Catalogue, EveryLineOfTheFirstLevelKeepsTheTutorialsWord) {
    const LevelData level = ReadLevelJson(ReadFile(LEVELS / "level_000.json"));
    FirstLevelWalk walk(level);
    walk.Run();
    for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
    // Captions 6 and 7 say the same; the first level is short enough to end after caption 6.
    for (int step = 0; step <= 6; ++step) EXPECT_EQ(walk.stepsShown.count(step), 1u) << "caption " << step << " never shows";
    // Tray 29's rewrite would deal a cake of colour 3, which the first level does not have.
    EXPECT_EQ(walk.pointedAtDrawStep.count(TutorialView::SCRIPT_TRAY_A), 0u);
    std::cout << "[          ] " << walk.lines << " lines of play, the draw step pointing at";
    for (int id : walk.pointedAtDrawStep) std::cout << " " << id;
    std::cout << "\n";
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
