// Heap allocations: what the game asks of the allocator once it is running, where an allocation is
// a possible stall (and, on a phone, heat). Counted with a replaced global operator new
// (support/CountingNew.cpp), so every allocation of the process is seen, the standard library's
// included.
//
//   - Per frame in steady play: the app's real scene on the largest shipped level, in play and at
//     rest (the player thinking), and the first level, whose tutorial hints keep blinking.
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
#include <string>
#include <vector>

#include "GameManager.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"
#include "platform/World.h"
#include "support/AllocationCounter.h"
#include "support/Catalogue.h"
#include "support/GameSession.h"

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
