// The tween phase steps a running tween without an OnUpdate the short way while it stays in one pass.
// These tests hold it to the long way: each pairs a tween with a twin that has an (empty) OnUpdate,
// which is always stepped the long way, and asks for the same values, frame by frame, and the same
// frames for every callback, through loops, delays, odd frame lengths, a clock that goes back and
// settings changed while running. And TweenCallback keeps a closure as std::function would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/TweenCallback.h"
#include "platform/Tweens.h"
#include "support/WorldFixture.h"

namespace {
using TweenSteppingTest = WorldTest;

std::int64_t Frame() {
    return Time::frameCount();
}

// A tween and its twin on two values, and the frames their callbacks ran in.
struct Pair {
    float plain = 0.f;
    float twin = 0.f;
    std::vector<std::int64_t> plainEvents;
    std::vector<std::int64_t> twinEvents;
    Tween plainTween;
    Tween twinTween;
};

// Makes the pair on `owner` with the same settings; `twin` also gets an empty OnUpdate.
void Start(Pair& p, const Object& owner, float to, float duration, float delay, Ease ease, int loops,
           LoopType type) {
    for (const bool twin : {false, true}) {
        float* value = twin ? &p.twin : &p.plain;
        std::vector<std::int64_t>* events = twin ? &p.twinEvents : &p.plainEvents;
        Tween t = Tweens::FloatOf(owner, value, to, duration)
                      .SetDelay(delay)
                      .SetEase(ease)
                      .SetLoops(loops, type)
                      .OnStart([events] { events->push_back(Frame()); })
                      .OnComplete([events] { events->push_back(-Frame()); });
        if (twin) t.OnUpdate([] {});
        (twin ? p.twinTween : p.plainTween) = t;
    }
}

void ExpectAlike(const Pair& p, const std::string& where) {
    // Equal but for a rounding step: the short way works out the fraction in fewer operations.
    EXPECT_FLOAT_EQ(p.plain, p.twin) << where;
    EXPECT_EQ(p.plainEvents, p.twinEvents) << where;
    EXPECT_EQ(p.plainTween.IsActive(), p.twinTween.IsActive()) << where;
    EXPECT_EQ(p.plainTween.IsComplete(), p.twinTween.IsComplete()) << where;
}
}  // namespace

TEST_F(TweenSteppingTest, EveryEaseAndLoopKindStepsAsTheLongWayDoes) {
    GameObject* owner = GameObject::Create("values");
    constexpr int kEases = static_cast<int>(Ease::InOutBounce) + 1;
    std::vector<std::unique_ptr<Pair>> pairs;
    for (int e = 0; e < kEases; ++e) {
        for (const int loops : {1, 3, -1}) {
            for (const LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
                auto p = std::make_unique<Pair>();
                const float duration = 0.2f + 0.013f * static_cast<float>(e);
                const float delay = e % 3 == 0 ? 0.f : 0.05f * static_cast<float>(e % 4);
                const float to = 2.f - 0.1f * static_cast<float>(e);
                Start(*p, *owner, to, duration, delay, static_cast<Ease>(e), loops, type);
                pairs.push_back(std::move(p));
            }
        }
    }
    // Frames of every length the game meets, some of them landing on pass ends exactly.
    const float steps[] = {1.f / 60.f, 1.f / 30.f, 0.25f, 0.001f, 0.f, 1.f / 60.f, 0.2f, 0.7f};
    for (int f = 0; f < 600; ++f) {
        World::Step(steps[f % 8 == 7 ? (f / 8) % 8 : 0]);
        for (std::size_t i = 0; i < pairs.size(); ++i)
            ExpectAlike(*pairs[i], "frame " + std::to_string(f) + " pair " + std::to_string(i));
    }
}

TEST_F(TweenSteppingTest, AClockThatGoesBackIsFollowedBack) {
    GameObject* owner = GameObject::Create("values");
    Pair p;
    Start(p, *owner, 1.f, 0.5f, 0.f, Ease::Linear, -1, LoopType::Yoyo);
    const float steps[] = {0.1f, 0.1f, 0.1f, -0.25f, 0.1f, 0.3f, -0.6f, 0.1f};
    for (int f = 0; f < 80; ++f) {
        World::Step(steps[f % 8]);
        ExpectAlike(p, "frame " + std::to_string(f));
    }
}

TEST_F(TweenSteppingTest, SettingsChangedWhileRunningTakeEffectAtOnce) {
    GameObject* owner = GameObject::Create("values");
    Pair p;
    Start(p, *owner, 1.f, 0.4f, 0.f, Ease::OutQuad, -1, LoopType::Restart);
    for (int f = 0; f < 200; ++f) {
        if (f == 20) {
            p.plainTween.SetEase(Ease::InOutBack);
            p.twinTween.SetEase(Ease::InOutBack);
        }
        if (f == 50) {
            p.plainTween.SetLoops(5, LoopType::Yoyo);
            p.twinTween.SetLoops(5, LoopType::Yoyo);
        }
        if (f == 70) {
            // An OnUpdate given to a running tween runs from its next step.
            int updates = 0;
            p.plainTween.OnUpdate([&updates] { ++updates; });
            World::Step(1.f / 60.f);
            EXPECT_EQ(updates, 1);
            p.plainTween.OnUpdate(nullptr);
            ExpectAlike(p, "the step with an OnUpdate");
            continue;
        }
        World::Step(1.f / 60.f);
        ExpectAlike(p, "frame " + std::to_string(f));
    }
    EXPECT_TRUE(p.plainTween.IsComplete());
}

TEST_F(TweenSteppingTest, ATargetDestroyedMidPassEndsTheTweenAtItsNextStep) {
    GameObject* owner = GameObject::Create("values");
    float value = 0.f;
    bool completed = false;
    const Tween t =
        Tweens::FloatOf(*owner, &value, 1.f, 1.f).SetLoops(-1).OnComplete([&] { completed = true; });
    Frames(20);
    const float before = value;
    DestroyImmediate(owner);
    EXPECT_TRUE(t.IsActive()) << "it ends at its next step";
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(value, before);
}

TEST(TweenCallbackTest, KeepsAClosureThatCarriesACallbackAndDestroysItOnce) {
    auto alive = std::make_shared<int>(0);
    int runs = 0;
    std::function<void()> done = [&runs] { ++runs; };
    {
        TweenCallback fn = [done, alive] { done(); };
        EXPECT_EQ(alive.use_count(), 2);
        TweenCallback moved = std::move(fn);
        EXPECT_FALSE(fn);
        ASSERT_TRUE(moved);
        moved();
        moved();
        EXPECT_EQ(alive.use_count(), 2);
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(alive.use_count(), 1);
}

TEST(TweenCallbackTest, AnEmptyFunctionOrNullGivesAnEmptyCallbackAndALargeClosureStillRuns) {
    EXPECT_FALSE(TweenCallback(std::function<void()>{}));
    EXPECT_FALSE(TweenCallback(nullptr));
    void (*none)() = nullptr;
    EXPECT_FALSE(TweenCallback(none));
    struct Big {
        double values[12] = {};
    } big;
    big.values[11] = 3.0;
    double seen = 0.0;
    TweenCallback fn = [big, &seen] { seen = big.values[11]; };
    TweenCallback other;
    other = std::move(fn);
    other();
    EXPECT_EQ(seen, 3.0);
}
