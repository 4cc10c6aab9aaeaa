// The busiest frame: what one frame of the real game costs at its busiest moments, so that we know
// how much of a 60 Hz frame the game's own work leaves to drawing. The largest shipped level is
// built in the app's scene on the headless backend (no drawing: that is draw_frame's), its trays fly
// in, and then a player makes plays through the pointer until two sets of three have burst and the
// table is at rest again. Every frame is timed on its own.
//
// Reported per run: the worst and the mean frame over the fly-in (from the frame that builds the
// level) and the play, as shares of a 60 Hz frame (1/60 s), and apart from them the start-up frames
// before the build (the catalogue read, the analytics service), which the player sees as loading.
//
// To see where a frame's time goes: CAKEDOCK_BENCH_PROFILE_FRAME=N (counted from each run's first
// frame, start-up included: the fly-in's frame i is startup_frames + i) under
//   valgrind --tool=callgrind --instr-atstart=no bench_busiest_frame --benchmark_filter=FirstBuild
// collects that frame alone (the filter picks the run). CAKEDOCK_BENCH_DUMP_EACH_FRAME=1 under
//   valgrind --tool=callgrind --dump-line=no --separate-threads=yes
//     bench_busiest_frame --benchmark_filter=AfterFirstShown
// writes one profile per frame instead (callgrind.out.PID.N-01 holds frame N - 1 counted from 1,
// the first what came before the first frame; -01 is the main thread, the settings being written
// on a thread of their own): their totals are each frame's instructions, which a busy machine does
// not change. The shown frame i (worst_frame) is profile i + 2 + the loading frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameManager.h"
#include "GameOverView.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/RectTransformUtility.h"
#include "support/Catalogue.h"
#include "support/GameSession.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CAKEDOCK_PROFILE_ON() CALLGRIND_START_INSTRUMENTATION
#define CAKEDOCK_PROFILE_OFF() CALLGRIND_STOP_INSTRUMENTATION
#define CAKEDOCK_PROFILE_DUMP() CALLGRIND_DUMP_STATS
#else
#define CAKEDOCK_PROFILE_ON()
#define CAKEDOCK_PROFILE_OFF()
#define CAKEDOCK_PROFILE_DUMP()
#endif

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kBursts = 2;
constexpr int kMaxPlays = 12;

struct FrameTimes {
    std::vector<double> ms;
    double Worst() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
    // Which frame, counted from 0.
    double WorstIndex() const {
        return ms.empty() ? -1.0 : static_cast<double>(std::max_element(ms.begin(), ms.end()) - ms.begin());
    }
    double Mean() const {
        double sum = 0.0;
        for (double t : ms) sum += t;
        return ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
    }
};

// The frame to hand to callgrind, or -1.
const long kProfiledFrame = [] {
    const char* n = std::getenv("CAKEDOCK_BENCH_PROFILE_FRAME");
    return n ? std::atol(n) : -1L;
}();
long measuredFrames = 0;
const bool kDumpEachFrame = std::getenv("CAKEDOCK_BENCH_DUMP_EACH_FRAME") != nullptr;

double TimedStep(const GameSession& session) {
    const bool profiled = measuredFrames++ == kProfiledFrame;
    if (kDumpEachFrame) CAKEDOCK_PROFILE_DUMP();
    if (profiled) CAKEDOCK_PROFILE_ON();
    const auto start = std::chrono::steady_clock::now();
    session.Step();
    const auto end = std::chrono::steady_clock::now();
    if (profiled) CAKEDOCK_PROFILE_OFF();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Plays through the pointer until kBursts sets have burst (or no tray can be played), each until
// the game is back in play; every frame timed into `out`.
void PlayUntilBursts(const GameSession& session, FrameTimes& out) {
    for (int plays = 0; plays < kMaxPlays && session.Bursts() < kBursts; ++plays) {
        const int tray = session.PlayableTray();
        if (tray < 0) break;
        session.PressTray(tray);
        out.ms.push_back(TimedStep(session));
        while (!session.Playing() && out.ms.size() < 36000) out.ms.push_back(TimedStep(session));
    }
}

void PlayLargestLevel(benchmark::State& state) {
    const int level = Catalogue::LargestLevel();
    if (level < 0) {
        state.SkipWithError("the shipped levels cannot be read");
        return;
    }
    FrameTimes startup, flyIn, play;
    int bursts = 0;
    for (auto _ : state) {
        startup = {};
        flyIn = {};
        play = {};
        measuredFrames = 0;
        GameSession session(level);
        if (!session.Ok()) {
            state.SkipWithError(session.Error().c_str());
            return;
        }
        // Start-up: the frames that end with the controller still waiting to build the level. The
        // frame that builds it is the fly-in's first: a level built after a win costs the same.
        while (startup.ms.size() < 600) {
            const double ms = TimedStep(session);
            if (session.Controller().currentState() != GameState::Initing) {
                flyIn.ms.push_back(ms);
                break;
            }
            startup.ms.push_back(ms);
        }
        // The fly-in and the opening draw, until the level is in play.
        while (!session.Playing() && flyIn.ms.size() < 3600) flyIn.ms.push_back(TimedStep(session));
        if (!session.Playing()) {
            state.SkipWithError("the largest level never came into play");
            return;
        }
        // Plays until two sets have burst, then until the table is at rest.
        PlayUntilBursts(session, play);
        bursts = session.Bursts();
        for (int quiet = 0; quiet < 180 && play.ms.size() < 36000; ++quiet) play.ms.push_back(TimedStep(session));
    }
    if (bursts < kBursts) {
        state.SkipWithError(("the plays made only " + std::to_string(bursts) + " bursts").c_str());
        return;
    }
    FrameTimes measured;
    measured.ms = flyIn.ms;
    measured.ms.insert(measured.ms.end(), play.ms.begin(), play.ms.end());
    state.counters["worst_share_of_60hz"] = measured.Worst() / kFrameBudgetMs;
    state.counters["mean_share_of_60hz"] = measured.Mean() / kFrameBudgetMs;
    state.counters["worst_fly_in_ms"] = flyIn.Worst();
    state.counters["worst_fly_in_frame"] = flyIn.WorstIndex();
    state.counters["worst_play_ms"] = play.Worst();
    state.counters["worst_play_frame"] = play.WorstIndex();
    state.counters["mean_ms"] = measured.Mean();
    state.counters["worst_ms"] = measured.Worst();
    state.counters["fly_in_frames"] = static_cast<double>(flyIn.ms.size());
    state.counters["play_frames"] = static_cast<double>(play.ms.size());
    state.counters["startup_frames"] = static_cast<double>(startup.ms.size());
    state.counters["worst_startup_ms"] = startup.Worst();
    state.counters["bursts"] = bursts;
    state.counters["trays"] = Catalogue::TableTrays(level);
}
// The first level built in the process also paints the pictures that the scene's templates keep
// once made (icons, glows), so it is the player's first level of a session; it runs once, first.
void BusiestFrameFirstBuild(benchmark::State& state) {
    PlayLargestLevel(state);
}
BENCHMARK(BusiestFrameFirstBuild)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// Every later build (a level after a win, a restart): repeated, for a steadier figure.
void BusiestFrameLargestLevel(benchmark::State& state) {
    PlayLargestLevel(state);
}
BENCHMARK(BusiestFrameLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

// A press on `button` where the player would put a finger: its centre on the screen, seen by the
// next frame's input phase, so that whatever the click starts (a build, a teardown) runs inside
// that frame as it does in a window. False when the button is not on the canvas.
bool TapButton(const Button* button) {
    const RectTransform* rect = button ? button->gameObject().rectTransform() : nullptr;
    if (rect == nullptr) return false;
    Input::InjectTap(RectTransformUtility::ScreenRect(*rect).center());
    return true;
}

// From the first frame that shows the largest level on: its fly-in and plays until two bursts; a
// press on the top bar's restart (the played table torn down and the same level built again in the
// frame of the press, as a lost level's "try again" does); then two forced wins (key G), each with
// the end screen's frames, the press on its button (the won table's teardown and the next level's
// build in one frame) and the next level's fly-in. After each build the stocks' refill frames too.
// The worst of all those frames; the loading before the first shown frame (catalogue, analytics,
// the stocks filled) is reported on its own, as its total and its worst frame.
void BusiestAfterFirstShown(benchmark::State& state) {
    const int level = Catalogue::LargestLevel();
    if (level < 0) {
        state.SkipWithError("the shipped levels cannot be read");
        return;
    }
    FrameTimes loading, shown;
    // The frames of the presses that start a build (each tears the last table down too).
    FrameTimes presses;
    int builds = 0;
    for (auto _ : state) {
        loading = {};
        shown = {};
        presses = {};
        measuredFrames = 0;
        GameSession session(level);
        if (!session.Ok()) {
            state.SkipWithError(session.Error().c_str());
            return;
        }
        while (loading.ms.size() < 600) {
            const double ms = TimedStep(session);
            if (session.Controller().BuildCount() > 0) {
                shown.ms.push_back(ms);
                break;
            }
            loading.ms.push_back(ms);
        }
        while (!session.Playing() && shown.ms.size() < 3600) shown.ms.push_back(TimedStep(session));
        PlayUntilBursts(session, shown);
        // The press, its frame, then the frames until the new level is in play and the stocks'
        // refills after it. False when the press built nothing.
        const auto pressAndBuild = [&](const Button* button) {
            const int before = session.Controller().BuildCount();
            if (!TapButton(button)) return false;
            const double ms = TimedStep(session);
            shown.ms.push_back(ms);
            presses.ms.push_back(ms);
            if (session.Controller().BuildCount() == before) return false;
            for (int i = 0; i < 3600 && !session.Playing(); ++i) shown.ms.push_back(TimedStep(session));
            if (!session.Playing()) return false;
            // The stocks refill one tray a frame after a build: those frames too.
            for (int i = 0; i < 120; ++i) shown.ms.push_back(TimedStep(session));
            return true;
        };
        if (!pressAndBuild(session.scene.hud.restartButton.Get())) {
            state.SkipWithError("the restart built no level that came into play");
            return;
        }
        for (int win = 0; win < 2; ++win) {
            Input::InjectKeyUp(Key::G);
            shown.ms.push_back(TimedStep(session));
            const GameOverView* endScreen = session.scene.hud.gameOver.Get();
            const Button* next = endScreen ? endScreen->endGameButton.Get() : nullptr;
            if (session.Controller().currentState() != GameState::GameOver || next == nullptr) {
                state.SkipWithError("the forced win opened no end screen");
                return;
            }
            // The end screen's fade, until its button takes a press.
            for (int i = 0; i < 1200 && !next->IsInteractable(); ++i) shown.ms.push_back(TimedStep(session));
            if (!next->IsInteractable()) {
                state.SkipWithError("the end screen's button never came alive");
                return;
            }
            if (!pressAndBuild(next)) {
                state.SkipWithError("the end screen's button built no level that came into play");
                return;
            }
        }
        builds = session.Controller().BuildCount();
    }
    double loadingTotal = 0.0;
    for (double ms : loading.ms) loadingTotal += ms;
    state.counters["worst_share_of_60hz"] = shown.Worst() / kFrameBudgetMs;
    state.counters["worst_ms"] = shown.Worst();
    state.counters["worst_frame"] = shown.WorstIndex();
    state.counters["worst_press_ms"] = presses.Worst();
    state.counters["frames"] = static_cast<double>(shown.ms.size());
    state.counters["builds"] = builds;
    state.counters["loading_ms"] = loadingTotal;
    state.counters["worst_loading_frame_ms"] = loading.Worst();
}
BENCHMARK(BusiestAfterFirstShown)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
