// Heap allocations: what the game asks of the allocator once it is running, where an allocation is
// a possible stall (and, on a phone, heat). Counted with a replaced global operator new
// (support/CountingNew.cpp), so every allocation of the process is seen, the standard library's
// included.
//
//   - Per frame in steady play: the app's real scene on the largest shipped level, in play and at
//     rest (the player thinking), and the first level, whose tutorial hints keep blinking.
//   - Per frame of plays with drawing: the same scene drawn and presented every frame by the SDL
//     backend (SDL's offscreen video driver, Mesa llvmpipe; sound on SDL's dummy device), trays
//     played one after the other while the counters, the score and the floating texts change:
//     the whole frame's allocations, and those of the draw phase alone.
//   - Per frame of the tween engine alone, stepping 10,000 running tweens of several kinds.
//   - Per tween started after warm-up (the engine's slots already there), for the kinds of call
//     the game makes: a bare move, one with delay, ease and a small completion, one whose
//     completion carries more than a pointer or two, a path, a sequence of two.
//
// Set CAKEDOCK_BENCH_TRACE_ALLOCATIONS=N to print the call stacks of the first N allocations that
// each measurement counts, which says where they come from.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GameManager.h"
#include "app/SceneLighting.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"
#include "platform/World.h"
#include "support/AllocationCounter.h"
#include "support/Catalogue.h"
#include "support/GameSession.h"

#ifdef CAKEDOCK_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif

namespace {

constexpr float kDt = 1.f / 60.f;

int TraceCount() {
    const char* n = std::getenv("CAKEDOCK_BENCH_TRACE_ALLOCATIONS");
    return n ? std::atoi(n) : 0;
}

// ---- Steady play in the real scene ----------------------------------------------------------------

void SteadyPlay(benchmark::State& state, int level) {
    if (level < 0) {
        state.SkipWithError("the shipped levels cannot be read");
        return;
    }
    constexpr int kFrames = 600;
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        GameSession session(level);
        if (!session.Ok()) {
            state.SkipWithError(session.Error().c_str());
            return;
        }
        if (!session.RunUntilPlaying() || !session.Settle()) {
            state.SkipWithError("the level never came to rest in play");
            return;
        }
        // A second of play first, so that whatever grows on first use has grown.
        for (int i = 0; i < 60; ++i) session.Step();
        AllocationCounter::TraceNext(TraceCount());
        const AllocationScope scope;
        for (int i = 0; i < kFrames; ++i) session.Step();
        allocations += scope.Count();
        AllocationCounter::TraceNext(0);
        frames += kFrames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void SteadyPlayLargestLevel(benchmark::State& state) {
    SteadyPlay(state, Catalogue::LargestLevel());
}
BENCHMARK(SteadyPlayLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

void SteadyPlayFirstLevel(benchmark::State& state) {
    SteadyPlay(state, 0);
}
BENCHMARK(SteadyPlayFirstLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frames of plays on the largest level, from each press until the table is at rest: what a
// play costs in allocations, spread over its frames.
void PlaysLargestLevel(benchmark::State& state) {
    const int level = Catalogue::LargestLevel();
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    int plays = 0;
    for (auto _ : state) {
        GameSession session(level);
        if (!session.Ok() || !session.RunUntilPlaying() || !session.Settle()) {
            state.SkipWithError("the largest level never came to rest in play");
            return;
        }
        AllocationCounter::TraceNext(TraceCount());
        const AllocationScope scope;
        for (; plays < 12 && session.Bursts() < 2; ++plays) {
            const int tray = session.PlayableTray();
            if (tray < 0) break;
            session.PressTray(tray);
            session.Step();
            ++frames;
            for (; !session.Playing() && frames < 36000; ++frames) session.Step();
        }
        for (int i = 0; i < 180; ++i, ++frames) session.Step();
        allocations += scope.Count();
        AllocationCounter::TraceNext(0);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs_per_play"] = plays ? static_cast<double>(allocations) / plays : 0.0;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(PlaysLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Plays with drawing --------------------------------------------------------------------------
//
// The SDL backend on whatever video driver SDL_VIDEODRIVER names (./bench.sh sets "offscreen":
// EGL and Mesa, no display), drawing and presenting every frame as the window does, with a sound
// device (SDL's dummy one). Trays are played one after the other, each as soon as the table is at
// rest again, while the counters, the score and the floating texts change; the first plays are a
// warm-up (label pictures, the stocks' refills, the driver's programs), then every frame of the
// next plays is counted, from each press until the game takes the next one, and a second of rest
// after the last.

#ifdef CAKEDOCK_HAVE_SDL
void DrawnPlays(benchmark::State& state, int level, int warmUpPlays) {
    if (level < 0) {
        state.SkipWithError("the shipped levels cannot be read");
        return;
    }
    constexpr int kCountedPlays = 10;
    std::uint64_t allocations = 0;
    std::uint64_t drawAllocations = 0;
    std::uint64_t frames = 0;
    int plays = 0;
    for (auto _ : state) {
        SdlBackend backend;
        SdlOptions options;
        options.width = 540;
        options.height = 960;
        options.resizable = false;
        options.highDpi = false;
        options.vsync = false;
        if (!backend.Init(options)) {
            state.SkipWithError(("no window: " + backend.LastError()).c_str());
            return;
        }
        GameSession session(level, [&backend] { backend.Reinstall(); });
        UseSceneLight(backend, session.scene.light);
        if (!session.Ok() || !session.RunUntilPlaying()) {
            state.SkipWithError("the level never came into play");
            return;
        }
        // One play: a press, then frames until the game takes the next one. False when no tray
        // can be played. The bench's own search for a tray to play is not the game's: its
        // allocations are left out.
        std::uint64_t benchOwn = 0;
        auto play = [&session, &benchOwn](std::uint64_t& stepped) {
            const int traces = AllocationCounter::TracesLeft();
            AllocationCounter::TraceNext(0);
            const AllocationScope search;
            const int tray = session.PlayableTray();
            benchOwn += search.Count();
            AllocationCounter::TraceNext(traces);
            if (tray < 0) return false;
            session.PressTray(tray);
            session.Step();
            ++stepped;
            for (int i = 0; i < 3600 && !session.Playing(); ++i, ++stepped) session.Step();
            return session.Playing();
        };
        std::uint64_t warmUpFrames = 0;
        for (int i = 0; i < warmUpPlays && play(warmUpFrames); ++i) {
        }
        benchOwn = 0;
        const std::function<void()> draw = World::DrawPhase();
        World::SetDrawPhase([&] {
            const AllocationScope inDraw;
            draw();
            drawAllocations += inDraw.Count();
        });
        AllocationCounter::TraceNext(TraceCount());
        const AllocationScope counted;
        for (; plays < kCountedPlays && play(frames); ++plays) {
        }
        for (int i = 0; i < 60; ++i, ++frames) session.Step();
        allocations += counted.Count() - benchOwn;
        AllocationCounter::TraceNext(0);
        World::SetDrawPhase(draw);
    }
    if (plays == 0) {
        state.SkipWithError("no tray could be played after the warm-up");
        return;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocations) / static_cast<double>(frames);
    state.counters["plays"] = plays;
    state.counters["frames"] = static_cast<double>(frames);
}
#else
void DrawnPlays(benchmark::State& state, int, int) {
    state.SkipWithError("this build has no SDL backend (SDL2, SDL2_mixer, SDL2_ttf or libepoxy missing)");
}
#endif

void DrawnPlaysLargestLevel(benchmark::State& state) {
    DrawnPlays(state, Catalogue::LargestLevel(), 3);
}
BENCHMARK(DrawnPlaysLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

void DrawnPlaysFirstLevel(benchmark::State& state) {
    DrawnPlays(state, 0, 1);
}
BENCHMARK(DrawnPlaysFirstLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The tween engine alone ---------------------------------------------------------------------

void EngineStepping(benchmark::State& state) {
    World::Reset();
    constexpr int kPerKind = 2'500;
    std::vector<float> values(kPerKind, 0.f);
    GameObject* owner = GameObject::Create("values");
    int updates = 0;
    for (int i = 0; i < kPerKind; ++i) {
        Transform& t = GameObject::Create("moved")->transform();
        Tweens::LocalMove(t, {1.f, 2.f, 3.f}, 1.f).SetLoops(-1);
        Tweens::LocalRotate(t, {0.f, 90.f, 0.f}, 0.7f).SetLoops(-1, LoopType::Yoyo);
        Tweens::FloatOf(*owner, &values[static_cast<std::size_t>(i)], 1.f, 0.5f).SetLoops(-1).OnUpdate([&updates] {
            ++updates;
        });
        Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.4f).SetLoops(-1);
    }
    for (int i = 0; i < 60; ++i) World::Step(kDt);
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        AllocationCounter::TraceNext(TraceCount());
        const AllocationScope scope;
        for (int i = 0; i < 600; ++i) World::Step(kDt);
        allocations += scope.Count();
        AllocationCounter::TraceNext(0);
        frames += 600;
    }
    benchmark::DoNotOptimize(updates);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    World::Reset();
}
BENCHMARK(EngineStepping)->Iterations(3)->Unit(benchmark::kMillisecond);

// Starts `kStarts` tweens with `start`, after as many have been started and run to their end, and
// counts the allocations of the starts alone.
template <class Start>
void TweenStarts(benchmark::State& state, Start start) {
    constexpr int kStarts = 1'000;
    World::Reset();
    std::vector<Transform*> targets;
    for (int i = 0; i < kStarts; ++i) targets.push_back(&GameObject::Create("target")->transform());
    // Warm-up: the engine's slots, free list and step order reach their size.
    for (Transform* t : targets) start(*t);
    for (int i = 0; i < 120; ++i) World::Step(kDt);
    std::uint64_t allocations = 0;
    std::uint64_t starts = 0;
    for (auto _ : state) {
        AllocationCounter::TraceNext(TraceCount());
        const AllocationScope scope;
        for (Transform* t : targets) start(*t);
        allocations += scope.Count();
        AllocationCounter::TraceNext(0);
        starts += kStarts;
        state.PauseTiming();
        for (int i = 0; i < 120; ++i) World::Step(kDt);
        state.ResumeTiming();
    }
    state.counters["allocs_per_start"] = static_cast<double>(allocations) / static_cast<double>(starts);
    World::Reset();
}

void StartBareMove(benchmark::State& state) {
    TweenStarts(state, [](Transform& t) { Tweens::LocalMoveZ(t, -5.f, 0.5f); });
}
BENCHMARK(StartBareMove)->Iterations(5);

// The game's usual call site: a delay, an ease and a completion that captures a pointer and an id.
void StartMoveWithSmallCompletion(benchmark::State& state) {
    static int completed = 0;
    TweenStarts(state, [](Transform& t) {
        int* counter = &completed;
        const int id = 7;
        Tweens::LocalMoveZ(t, -5.f, 0.5f).SetDelay(0.1f).SetEase(Ease::OutCirc).OnComplete([counter, id] {
            *counter += id;
        });
    });
}
BENCHMARK(StartMoveWithSmallCompletion)->Iterations(5);

// A completion that carries a callback of its own (as the game's "done" continuations do), which is
// more than std::function keeps without the heap.
void StartMoveWithCallbackCompletion(benchmark::State& state) {
    static int completed = 0;
    TweenStarts(state, [](Transform& t) {
        std::function<void()> done = [] { ++completed; };
        Tweens::LocalMoveZ(t, -5.f, 0.5f).OnComplete([done] { done(); });
    });
}
BENCHMARK(StartMoveWithCallbackCompletion)->Iterations(5);

void StartRotate(benchmark::State& state) {
    TweenStarts(state, [](Transform& t) { Tweens::LocalRotate(t, {-30.f, 0.f, 0.f}, 0.5f); });
}
BENCHMARK(StartRotate)->Iterations(5);

void StartPath(benchmark::State& state) {
    TweenStarts(state, [](Transform& t) { Tweens::LocalPath(t, {{1.f, 0.f, -2.f}, {2.f, 0.f, 0.f}}, 0.5f); });
}
BENCHMARK(StartPath)->Iterations(5);

void StartSequenceOfTwo(benchmark::State& state) {
    TweenStarts(state, [](Transform& t) {
        Tweens::CreateSequence()
            .Append(Tweens::LocalMoveZ(t, -5.f, 0.25f))
            .Append(Tweens::LocalScale(t, 1.2f, 0.25f))
            .Play();
    });
}
BENCHMARK(StartSequenceOfTwo)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
