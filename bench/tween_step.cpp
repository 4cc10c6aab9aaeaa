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

#include <algorithm>
#include <chrono>
#include <cmath>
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

// ---- Game-like tweens, started over time ----------------------------------------------------------
//
// What the game's frames hold: tweens of 0.25 to 1.5 s (six lengths), of mixed kinds (a float, a
// local position) and eases (OutQuad, InOutSine, OutBack, Linear), started a batch every frame so
// that about 10,000 are running at any time and each ends on its own. The plain loop does the same
// work: it starts its entries, steps them with the same eases and drops the finished ones.

constexpr int kStartsPerFrame = 190;  // 10,000 running at a mean length of 0.875 s

float LengthOf(int n) { return 0.25f * static_cast<float>(1 + n % 6); }
constexpr Ease kEases[] = {Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::Linear};

// The engine's frame: a batch of starts, then the World's step.
class EngineStaggeredRun {
public:
    EngineStaggeredRun() : owner(GameObject::Create("values")), transforms(MakeTransforms()), values(kTweens, 0.f) {}
    void Frame() {
        for (int k = 0; k < kStartsPerFrame; ++k, ++started) {
            const auto slot = static_cast<std::size_t>(started % kTweens);
            const Ease ease = kEases[started % 4];
            if (started % 2 == 0)
                Tweens::FloatOf(*owner, &values[slot], 1.f, LengthOf(started)).SetEase(ease);
            else
                Tweens::LocalMove(*transforms[slot], kMoveTo, LengthOf(started)).SetEase(ease);
        }
        World::Step(kDt);
    }

private:
    GameObject* owner;
    std::vector<Transform*> transforms;
    std::vector<float> values;
    int started = 0;
};

// The eases written out, as a hand-written loop would have them.
inline float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(3.14159265f * t);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + u * u * (2.70158f * u + 1.70158f);
        }
        default: return t;
    }
}

// The plain loop: one array of entries, the finished ones dropped as it goes.
class PlainStaggeredRun {
public:
    PlainStaggeredRun() : transforms(MakeTransforms()), values(kTweens, 0.f) { running.reserve(2 * kTweens); }
    void Frame() {
        for (int k = 0; k < kStartsPerFrame; ++k, ++started) {
            const auto slot = static_cast<std::size_t>(started % kTweens);
            Transform* t = started % 2 == 0 ? nullptr : transforms[slot];
            const Vec3 from = t ? t->localPosition : Vec3(values[slot]);
            running.push_back({t ? nullptr : &values[slot], t, from, t ? kMoveTo : Vec3(1.f), -kDt, LengthOf(started),
                               kEases[started % 4]});
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < running.size(); ++i) {
            Entry& e = running[i];
            e.elapsed += kDt;
            const float t = std::min(e.elapsed / e.duration, 1.f);
            const float k = Eased(e.ease, std::max(t, 0.f));
            if (e.value)
                *e.value = e.from.x + (e.to.x - e.from.x) * k;
            else
                e.transform->localPosition = e.from + (e.to - e.from) * k;
            if (t < 1.f) running[kept++] = e;
        }
        running.resize(kept);
    }

private:
    struct Entry {
        float* value;
        Transform* transform;
        Vec3 from, to;
        float elapsed, duration;
        Ease ease;
    };
    std::vector<Transform*> transforms;
    std::vector<float> values;
    std::vector<Entry> running;
    int started = 0;
};

// The plain loop as a compiler can vectorise it: one array per field, the ease chosen without a
// branch per tween (each ease computed, the right one picked), finished entries compacted after.
class VectorisedStaggeredRun {
public:
    VectorisedStaggeredRun() : transforms(MakeTransforms()), values(kTweens, 0.f) {}
    void Frame() {
        for (int k = 0; k < kStartsPerFrame; ++k, ++started) {
            const auto s = static_cast<std::size_t>(started % kTweens);
            const bool isFloat = started % 2 == 0;
            const Vec3 f = isFloat ? Vec3(values[s]) : transforms[s]->localPosition;
            const Vec3 t = isFloat ? Vec3(1.f) : kMoveTo;
            for (int c = 0; c < 3; ++c) {
                from.push_back(f[c]);
                to.push_back(t[c]);
                out.push_back(f[c]);
            }
            elapsed.push_back(-kDt);
            duration.push_back(LengthOf(started));
            kind.push_back(static_cast<float>(started % 4));
            slot.push_back(isFloat ? -1 - static_cast<int>(s) : static_cast<int>(s));
        }
        const std::size_t n = elapsed.size();
        for (std::size_t i = 0; i < n; ++i) {
            const float e = elapsed[i] + kDt;
            elapsed[i] = e;
            const float t = std::clamp(e / duration[i], 0.f, 1.f);
            const float u = t - 1.f;
            const float quad = t * (2.f - t);
            const float sine = 0.5f - 0.5f * std::cos(3.14159265f * t);
            const float back = 1.f + u * u * (2.70158f * u + 1.70158f);
            const float kd = kind[i];
            const float k = kd == 0.f ? quad : kd == 1.f ? sine : kd == 2.f ? back : t;
            for (std::size_t c = 0; c < 3; ++c) out[3 * i + c] = from[3 * i + c] + (to[3 * i + c] - from[3 * i + c]) * k;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const int s = slot[i];
            if (s < 0)
                values[static_cast<std::size_t>(-1 - s)] = out[3 * i];
            else
                transforms[static_cast<std::size_t>(s)]->localPosition = {out[3 * i], out[3 * i + 1], out[3 * i + 2]};
            if (elapsed[i] >= duration[i]) continue;
            for (std::size_t c = 0; c < 3; ++c) {
                from[3 * kept + c] = from[3 * i + c];
                to[3 * kept + c] = to[3 * i + c];
            }
            elapsed[kept] = elapsed[i];
            duration[kept] = duration[i];
            kind[kept] = kind[i];
            slot[kept] = slot[i];
            ++kept;
        }
        for (auto* v : {&elapsed, &duration, &kind}) v->resize(kept);
        for (auto* v : {&from, &to, &out}) v->resize(3 * kept);
        slot.resize(kept);
    }

private:
    std::vector<Transform*> transforms;
    std::vector<float> values;
    // Every entry animates 3 lanes (a float uses the first); lanes are written back after.
    std::vector<float> from, to, out, elapsed, duration, kind;
    std::vector<int> slot;
    int started = 0;
};

// A second and a half of frames first, so the running count has settled, then the timed frames.
template <class Run>
void RunStaggered(benchmark::State& state) {
    World::Reset();
    {
        Run run;
        for (int f = 0; f < 90; ++f) run.Frame();
        for (auto _ : state) {
            for (int f = 0; f < kFrames; ++f) run.Frame();
            benchmark::ClobberMemory();
        }
    }
    CountSteps(state);
    World::Reset();
}

void EngineStaggered(benchmark::State& state) { RunStaggered<EngineStaggeredRun>(state); }
BENCHMARK(EngineStaggered)->Unit(benchmark::kMillisecond);
void PlainLoopStaggered(benchmark::State& state) { RunStaggered<PlainStaggeredRun>(state); }
BENCHMARK(PlainLoopStaggered)->Unit(benchmark::kMillisecond);
void VectorisedLoopStaggered(benchmark::State& state) { RunStaggered<VectorisedStaggeredRun>(state); }
BENCHMARK(VectorisedLoopStaggered)->Unit(benchmark::kMillisecond);

// The three side by side, in turns of a second (60 frames) each, so that a machine whose load
// changes from one second to the next weighs on all three alike; each one's time is the median of
// its turns, so that a turn in which the thread lost its core to another program does not count.
// (Turns of a few frames would not do: each turn would start with the others' data in the caches.)
void StaggeredSideBySide(benchmark::State& state) {
    World::Reset();
    constexpr int kTurnFrames = 60;
    std::vector<double> engineTurns, plainTurns, vectorisedTurns;
    {
        EngineStaggeredRun engine;
        PlainStaggeredRun plain;
        VectorisedStaggeredRun vectorised;
        for (int f = 0; f < 90; ++f) {
            engine.Frame();
            plain.Frame();
            vectorised.Frame();
        }
        auto timed = [](auto& run, std::vector<double>& turns) {
            const auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < kTurnFrames; ++f) run.Frame();
            benchmark::ClobberMemory();
            turns.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        };
        for (auto _ : state) {
            for (int turn = 0; turn < kFrames / kTurnFrames; ++turn) {
                timed(engine, engineTurns);
                timed(plain, plainTurns);
                timed(vectorised, vectorisedTurns);
            }
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double engine = median(engineTurns);
    const double plain = median(plainTurns);
    const double vectorised = median(vectorisedTurns);
    const double steps = static_cast<double>(kTweens) * kTurnFrames;
    state.counters["engine_vs_plain"] = engine / plain;
    state.counters["engine_vs_vectorised"] = engine / vectorised;
    state.counters["engine_ns_per_step"] = engine * 1e9 / steps;
    state.counters["plain_ns_per_step"] = plain * 1e9 / steps;
    state.counters["vectorised_ns_per_step"] = vectorised * 1e9 / steps;
    World::Reset();
}
BENCHMARK(StaggeredSideBySide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
