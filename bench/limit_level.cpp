// The largest level the game accepts (support/LimitLevel: 200 table trays on a 12 x 12 grid in all
// ten layers, 100 deck trays, four docks), read through the game's own folder reader, which checks
// it against every limit: a level beyond them is refused at start-up with the rule named, and this
// is the most a level within them can ask of a frame.
//
// LimitLevelFirstFrame: the app's real scene on the headless backend, that level the second of a
// catalogue of two (the first is the tutorial's place), fixed 1/60 s frames, each timed on its own: the loading before the build (the file
// read and checked, the stocks filled), the frame that builds the level, the worst frame of its
// fly-in until play, and the worst frame of the plays after it (a tray played whenever the game
// takes one, for five seconds). The start-up in a window is bench_startup's
// StartupWindowShown/limit_level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Data.h"
#include "GameManager.h"
#include "app/LevelFolder.h"
#include "support/GameSession.h"
#include "support/LimitLevel.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

double TimedStep(const GameSession& session) {
    const auto start = std::chrono::steady_clock::now();
    session.Step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void LimitLevelFirstFrame(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("cakedock-bench-limit-" + std::to_string(::getpid()));
    std::string error;
    if (!LimitLevel::WriteFolder(folder, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const LevelFolderResult read = ReadLevelFolder(folder);
    std::error_code ec;
    const auto bytes = static_cast<double>(fs::file_size(folder / "level_001.json", ec));
    fs::remove_all(folder, ec);
    if (!read.ok() || read.files.size() != LimitLevel::kIndex + 1) {
        state.SkipWithError(("the game refuses the level at its limits: " + read.error).c_str());
        return;
    }
    double loading = 0.0;
    double build = 0.0;
    double flyIn = 0.0;
    double play = 0.0;
    int plays = 0;
    for (auto _ : state) {
        loading = build = flyIn = play = 0.0;
        plays = 0;
        GameSession session(LimitLevel::kIndex, {}, read.files);
        if (!session.Ok()) {
            state.SkipWithError(session.Error().c_str());
            return;
        }
        for (int i = 0; i < 600; ++i) {
            const double ms = TimedStep(session);
            if (session.Controller().BuildCount() > 0) {
                build = ms;
                break;
            }
            loading += ms;
        }
        if (session.Controller().BuildCount() == 0) {
            state.SkipWithError("the level was never built");
            return;
        }
        for (int i = 0; i < 3600 && !session.Playing(); ++i) flyIn = std::max(flyIn, TimedStep(session));
        if (!session.Playing()) {
            state.SkipWithError("the level never came into play");
            return;
        }
        for (int i = 0; i < 300; ++i) {
            if (session.Playing()) {
                const int tray = session.PlayableTray();
                if (tray >= 0) {
                    session.PressTray(tray);
                    ++plays;
                }
            }
            play = std::max(play, TimedStep(session));
        }
    }
    state.counters["loading_ms"] = loading;
    state.counters["first_frame_ms"] = build;
    state.counters["first_frame_share_of_60hz"] = build / kFrameBudgetMs;
    state.counters["worst_fly_in_ms"] = flyIn;
    state.counters["worst_play_ms"] = play;
    state.counters["plays"] = plays;
    state.counters["file_bytes"] = bytes;
    const LevelData level = ReadLevelJson(read.files.back().text);
    state.counters["table_trays"] = static_cast<double>(level.tiles.size());
    state.counters["deck_trays"] = static_cast<double>(level.deckTiles.size());
}
BENCHMARK(LimitLevelFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
