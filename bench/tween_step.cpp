// Stepping tweens: what the tween engine costs per tween per frame, against the same easing in a
// plain hand-written loop over an array (the practical limit: no handles, no callbacks, no checks)
// and against the tweeny library (the peer we would otherwise have used).
//
// Each case keeps 10,000 tweens running, 0 to 1 over 1 s with OutQuad, and one iteration is 600
// frames of 1/60 s (ten seconds of play). The tweens restart every second (an endless loop in the
// engine, a wrap in the plain loop, a seek back to the start in tweeny), so every frame steps all
// 10,000 of them and nothing is created or destroyed while the clock runs: this is stepping alone.
//
// The transform cases do the same with local-position tweens on 10,000 scene objects, against a
// plain loop that writes the same positions through the same Transform pointers.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "platform/Ease.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"
#include "platform/World.h"

#ifdef CAKEDOCK_HAVE_TWEENY
// tweeny's headers use fixed-width integers without including <cstdint> themselves.
#include <cstdint>
#include <tweeny/tweeny.h>
#endif

namespace {

constexpr int kTweens = 10'000;
constexpr int kFrames = 600;
constexpr float kDt = 1.f / 60.f;
constexpr float kDuration = 1.f;

// OutQuad written out, as a hand-written loop would have it.
inline float OutQuad(float t) {
    return t * (2.f - t);
}

void CountSteps(benchmark::State& state) {
    state.counters["tween_steps_per_s"] = benchmark::Counter(static_cast<double>(kTweens) * kFrames,
                                                             benchmark::Counter::kIsIterationInvariantRate);
}

// ---- Float tweens ------------------------------------------------------------------------------

void EngineFloat(benchmark::State& state) {
    World::Reset();
    // One owner for every field: the tweens check it on every step, as they would a scene object.
    GameObject* owner = GameObject::Create("values");
    std::vector<float> values(kTweens, 0.f);
    for (float& v : values) Tweens::FloatOf(*owner, &v, 1.f, kDuration).SetEase(Ease::OutQuad).SetLoops(-1);
    World::Step(kDt);  // the creation frame; the tweens step from the next one on
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) World::Step(kDt);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    CountSteps(state);
    World::Reset();
}
BENCHMARK(EngineFloat)->Unit(benchmark::kMillisecond);

// The practical limit: parallel arrays, a per-tween clock that wraps, the ease inlined.
void PlainLoopFloat(benchmark::State& state) {
    std::vector<float> from(kTweens, 0.f), to(kTweens, 1.f), duration(kTweens, kDuration);
    std::vector<float> elapsed(kTweens, 0.f), values(kTweens, 0.f);
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            for (std::size_t i = 0; i < kTweens; ++i) {
                float e = elapsed[i] + kDt;
                if (e >= duration[i]) e -= duration[i];
                elapsed[i] = e;
                values[i] = from[i] + (to[i] - from[i]) * OutQuad(e / duration[i]);
            }
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(values.data());
    }
    CountSteps(state);
}
BENCHMARK(PlainLoopFloat)->Unit(benchmark::kMillisecond);

// The same plain loop when, like the engine's, each tween writes to a value that lives elsewhere.
void PlainLoopFloatThroughPointers(benchmark::State& state) {
    struct PlainTween {
        float* target;
        float from, to, elapsed, duration;
    };
    std::vector<float> values(kTweens, 0.f);
    std::vector<PlainTween> tweens;
    tweens.reserve(kTweens);
    for (float& v : values) tweens.push_back({&v, 0.f, 1.f, 0.f, kDuration});
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            for (PlainTween& t : tweens) {
                t.elapsed += kDt;
                if (t.elapsed >= t.duration) t.elapsed -= t.duration;
                *t.target = t.from + (t.to - t.from) * OutQuad(t.elapsed / t.duration);
            }
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(values.data());
    }
    CountSteps(state);
}
BENCHMARK(PlainLoopFloatThroughPointers)->Unit(benchmark::kMillisecond);

#ifdef CAKEDOCK_HAVE_TWEENY
void TweenyFloat(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        // Durations in milliseconds; a frame is stepped as its share of the whole tween.
        tweens.push_back(tweeny::from(0.f).to(1.f).during(1000).via(tweeny::easing::quadraticOut));
    }
    std::vector<float> values(kTweens, 0.f);
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            for (std::size_t i = 0; i < kTweens; ++i) {
                tweeny::tween<float>& t = tweens[i];
                if (t.progress() >= 1.f) t.seek(0.f, true);
                values[i] = t.step(kDt / kDuration, true);
            }
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(values.data());
    }
    CountSteps(state);
}
BENCHMARK(TweenyFloat)->Unit(benchmark::kMillisecond);
#endif

// ---- Transform local-position tweens -------------------------------------------------------------

std::vector<Transform*> MakeTransforms() {
    std::vector<Transform*> transforms;
    transforms.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) transforms.push_back(&GameObject::Create("moved")->transform());
    return transforms;
}

const Vec3 kMoveTo{1.f, 2.f, 3.f};

void EngineTransform(benchmark::State& state) {
    World::Reset();
    const std::vector<Transform*> transforms = MakeTransforms();
    for (Transform* t : transforms) Tweens::LocalMove(*t, kMoveTo, kDuration).SetEase(Ease::OutQuad).SetLoops(-1);
    World::Step(kDt);
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) World::Step(kDt);
        benchmark::ClobberMemory();
    }
    CountSteps(state);
    World::Reset();
}
BENCHMARK(EngineTransform)->Unit(benchmark::kMillisecond);

void PlainLoopTransform(benchmark::State& state) {
    World::Reset();
    struct PlainMove {
        Transform* target;
        Vec3 from, to;
        float elapsed, duration;
    };
    std::vector<PlainMove> moves;
    moves.reserve(kTweens);
    for (Transform* t : MakeTransforms()) moves.push_back({t, t->localPosition, kMoveTo, 0.f, kDuration});
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            for (PlainMove& m : moves) {
                m.elapsed += kDt;
                if (m.elapsed >= m.duration) m.elapsed -= m.duration;
                m.target->localPosition = m.from + (m.to - m.from) * OutQuad(m.elapsed / m.duration);
            }
            benchmark::ClobberMemory();
        }
    }
    CountSteps(state);
    World::Reset();
}
BENCHMARK(PlainLoopTransform)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
