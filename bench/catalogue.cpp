// The catalogue and the rules, off the frame: what start-up pays to read and check every shipped
// level, what the matching analysis costs (the controller runs it after every play), and how long
// the solver takes on each shipped level (levelcheck --solve runs it on all of them, and a level
// that takes the search more than a second is one we cannot keep checking on every change).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "Data.h"
#include "LevelValidation.h"
#include "MatchingHelper.h"
#include "app/LevelFolder.h"
#include "app/Palette.h"
#include "app/TrayTemplate.h"
#include "solver/Solver.h"
#include "support/Catalogue.h"

namespace {

// Every level text through the game's checks and into a record, as the desktop app does at
// start-up (the page reads only the level it shows, and the others later).
void CatalogueCheckAndRead(benchmark::State& state) {
    const std::vector<LevelFileText>& files = Catalogue::Files();
    if (files.empty()) {
        state.SkipWithError("the shipped levels cannot be read");
        return;
    }
    for (auto _ : state) {
        for (const LevelFileText& file : files) {
            // One reading, as the app's: the check keeps the record it read.
            LevelData level;
            std::vector<std::string> problems =
                CheckLevelText(file.fileName, file.text, TrayTemplate::kSlotCount, Palette::Count(), level);
            benchmark::DoNotOptimize(problems);
            benchmark::DoNotOptimize(level);
        }
    }
    state.counters["levels"] = static_cast<double>(files.size());
    state.counters["levels_per_s"] =
        benchmark::Counter(static_cast<double>(files.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(CatalogueCheckAndRead)->Unit(benchmark::kMillisecond);

// The same with the folder read from disk first (the page cache is warm after the first run).
void CatalogueFromDisk(benchmark::State& state) {
    for (auto _ : state) {
        LevelFolderResult read = ReadLevelFolder(std::filesystem::path(CAKEDOCK_LEVELS_DIR));
        if (!read.ok()) {
            state.SkipWithError(read.error.c_str());
            return;
        }
        for (const LevelFileText& file : read.files) {
            // One reading, as the app's: the check keeps the record it read.
            LevelData level;
            std::vector<std::string> problems =
                CheckLevelText(file.fileName, file.text, TrayTemplate::kSlotCount, Palette::Count(), level);
            benchmark::DoNotOptimize(problems);
            benchmark::DoNotOptimize(level);
        }
    }
}
BENCHMARK(CatalogueFromDisk)->Unit(benchmark::kMillisecond);

std::vector<LevelData> ReadAll() {
    std::vector<LevelData> levels;
    for (const LevelFileText& file : Catalogue::Files()) levels.push_back(ReadLevelJson(file.text));
    return levels;
}

// The analysis on every shipped level's opening table: each table tray against each deck tray
// standing in a dock (which slots would make a set), and the stuck-game test with every tray
// open against the deck's trays as docks.
void MatchingAnalysis(benchmark::State& state) {
    const std::vector<LevelData> levels = ReadAll();
    if (levels.empty()) {
        state.SkipWithError("the shipped levels cannot be read");
        return;
    }
    struct Table {
        std::vector<ColorList> docks;
        std::vector<MatchingHelper::TrayState> trays;
    };
    std::vector<Table> tables;
    for (const LevelData& level : levels) {
        Table table;
        for (const TileData& deck : level.deckTiles) table.docks.push_back(*deck.unitColors);
        for (const TileData& tray : level.tiles) table.trays.push_back({false, tray.unitColors.get()});
        tables.push_back(std::move(table));
    }
    std::size_t pairs = 0;
    for (auto _ : state) {
        pairs = 0;
        for (std::size_t l = 0; l < levels.size(); ++l) {
            for (const TileData& tray : levels[l].tiles) {
                for (const ColorList& dock : tables[l].docks) {
                    auto match = MatchingHelper::FindMatchingIndices(*tray.unitColors, dock);
                    benchmark::DoNotOptimize(match);
                    ++pairs;
                }
            }
            bool playable = MatchingHelper::CanAnyTileBePlayed(&tables[l].docks, &tables[l].trays);
            benchmark::DoNotOptimize(playable);
        }
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["pairs_per_s"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MatchingAnalysis)->Unit(benchmark::kMicrosecond);

// The search on every shipped level, the first with its tutorial, as levelcheck --solve runs it.
void SolverEveryLevel(benchmark::State& state) {
    const std::vector<LevelData> levels = ReadAll();
    if (levels.empty()) {
        state.SkipWithError("the shipped levels cannot be read");
        return;
    }
    double maxMs = 0.0;
    double totalMs = 0.0;
    int slowest = -1;
    int winnable = 0;
    double maxStates = 0.0;
    for (auto _ : state) {
        maxMs = 0.0;
        totalMs = 0.0;
        winnable = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            const SolveResult result = Solve(levels[i], i == 0);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            totalMs += ms;
            if (ms > maxMs) {
                maxMs = ms;
                slowest = static_cast<int>(i);
            }
            maxStates = std::max(maxStates, static_cast<double>(result.states));
            if (result.Winnable()) ++winnable;
        }
    }
    state.counters["max_ms"] = maxMs;
    state.counters["total_ms"] = totalMs;
    state.counters["slowest_level"] = slowest;
    state.counters["max_states"] = maxStates;
    state.counters["winnable"] = winnable;
    state.counters["levels"] = static_cast<double>(levels.size());
}
BENCHMARK(SolverEveryLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
