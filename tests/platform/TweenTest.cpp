/*
 * Steps a small world frame by frame and checks what running tweens write, when their callbacks
 * fire and what their handles report. A test makes an object, starts tweens through Tweens,
 * advances time with Frames or World::Step, then compares values and frame numbers. Frames
 * advances by a sixtieth of a second, so 0.25 s is 15 frames, and a tween made in frame n takes
 * its first step in frame n + 1. Callbacks capture the test's locals by reference, so those locals
 * must outlive the stepping. Table tests that call World::Reset start again from frame 0 and must
 * fetch their objects anew afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Invoke.h"
#include "platform/Time.h"
#include "platform/TweenManager.h"
#include "platform/Tweens.h"
#include "support/WorldFixture.h"

namespace {
// A component that owns values for the field tweens, as images and texts will.
struct Tint : Behaviour {
    // Four different channel values, so a tween that writes the wrong channel, or touches the
    // colour when only alpha should move, shows up in the comparison.
    Color color{0.2f, 0.4f, 0.6f, 1.f};
    float amount = 0.f;
};

// What a material is to the tweens: a value held by shared pointer, outside the scene.
struct SharedTint {
    // Reached only through a shared_ptr, so no GameObject's destruction can end a tween on it; the
    // tween's own hold on the pointer decides how long it lives.
    Color color{1.f, 1.f, 1.f, 1.f};
};

std::int64_t Frame() {
    return Time::frameCount();
}

// Signed change from angle a to angle b in degrees, the short way.
float AngleStep(float a, float b) {
    // fmod keeps the sign of b - a and leaves a result strictly between -360 and 360, so one
    // correction is enough. From 350 to 15 the difference is -335, which becomes 25; from 10 to
    // 350 it is 340, which becomes -20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}
}  // namespace

using TweenTest = WorldTest;

// Expected frames are the creation frame plus the time in sixtieths: made in frame 10 with a delay
// of 0.25 s and a duration of 0.5 s, the tween starts in 10 + 15 = 25 and completes in 25 + 30 =
// 55.
TEST_F(TweenTest, StartsAfterItsDelayAndEndsInTheFirstFrameItsTimeHasPassed) {
    const struct {
        int framesBefore;
        float delay, duration;
        std::int64_t wantStart, wantComplete;
    } cases[] = {
        {0, 0.f, 0.5f, 1, 30},      // first stepped in the frame after the one it was made in
        {10, 0.25f, 0.5f, 25, 55},  // counted from the clock of the frame it was made in
        {0, 0.f, 0.f, 1, 1},        // zero length: jumps to its end, still never in its own frame
        {3, 0.1f, 0.f, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.framesBefore) + " " + std::to_string(c.delay) + " " +
                     std::to_string(c.duration));
        // The table holds absolute frame numbers, so each case needs the clock back at zero. The
        // reset comes before Create, as the previous case's transform doesn't survive it.
        World::Reset();
        Transform& t = GameObject::Create("mover")->transform();
        Frames(c.framesBefore);
        std::int64_t started = -1, completed = -1;
        Tweens::LocalMoveX(t, 5.f, c.duration)
            .SetDelay(c.delay)
            .OnStart([&] { started = Frame(); })
            .OnComplete([&] { completed = Frame(); });
        // Stops one frame short of the expected start. For the second case this is 25 - 10 - 1 =
        // 14 frames, ending in frame 24; for the first it is 0, so the check below looks at the
        // value before any step.
        Frames(static_cast<int>(c.wantStart) - c.framesBefore - 1);
        EXPECT_EQ(t.localPosition.x, 0.f) << "nothing is written before the delay has elapsed";
        // Stops one frame short of completion, counted from the current frame. When start and
        // completion share a frame, as in 9 and 9, this runs 0 frames and the single step below
        // has to do both.
        Frames(static_cast<int>(c.wantComplete) - static_cast<int>(Frame()) - 1);
        EXPECT_EQ(completed, -1);
        Frames(1);
        EXPECT_EQ(started, c.wantStart);
        EXPECT_EQ(completed, c.wantComplete);
        EXPECT_EQ(t.localPosition.x, 5.f);
        EXPECT_EQ(TweenManager::ActiveCount(), 0u);
    }
}

// Guards the tolerance in the end and delay comparisons. After three steps the summed time is
// slightly below 0.3f, so an exact comparison would finish the first tween and start the second in
// frame 4 instead of 3.
TEST_F(TweenTest, StepSumsThatFallAHairShortStillEndOnTime) {
    // 3 * 0.1f in double is 0.300000004, 0.3f is 0.300000012.
    Transform& t = GameObject::Create("mover")->transform();
    std::int64_t started = -1, completed = -1;
    Tweens::LocalMoveX(t, 1.f, 0.3f).OnComplete([&] { completed = Frame(); });
    Tweens::LocalMoveY(t, 1.f, 0.1f).SetDelay(0.3f).OnStart([&] { started = Frame(); });
    // Steps by hand with 0.1 s because the rounding error under test comes from this step size,
    // not from sixtieths.
    for (int i = 0; i < 3; ++i) World::Step(0.1f);
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(started, 3);
}

// A tween never steps in the frame that made it, whether it was made before the tween phase or
// inside it. Both expected ends count from the creation frame: 6 + 30 = 36 for the invoked tween
// and 15 + 15 = 30 for the chained one, so chaining loses no time.
TEST_F(TweenTest, TweenMadeInALaterPhaseOrByATweenCallbackStartsInTheNextFrame) {
    Transform& t = GameObject::Create("mover")->transform();
    // Made by a delayed call in frame 6, before the tween phase of that frame.
    std::int64_t invokedStart = -1, invokedEnd = -1;
    Invoke(t.gameObject(), 0.1f, [&] {
        Tweens::LocalMoveY(t, 1.f, 0.5f).OnStart([&] { invokedStart = Frame(); }).OnComplete([&] {
            invokedEnd = Frame();
        });
    });
    // Made by a completion, inside the tween phase of frame 15.
    std::int64_t chainedStart = -1, chainedEnd = -1;
    float xInFrame15 = -1.f;
    Tweens::LocalMoveX(t, 1.f, 0.25f).OnComplete([&] {
        Tweens::LocalMoveX(t, 2.f, 0.25f).OnStart([&] { chainedStart = Frame(); }).OnComplete([&] {
            chainedEnd = Frame();
        });
    });
    Frames(15);
    // Read between the two runs, because the chained tween overwrites x from frame 16 on. Had it
    // stepped in frame 15 as well, x would already be above 1.
    xInFrame15 = t.localPosition.x;
    Frames(30);
    EXPECT_EQ(invokedStart, 7);
    EXPECT_EQ(invokedEnd, 36);
    EXPECT_EQ(xInFrame15, 1.f) << "the chained tween does not step in the frame it was made in";
    EXPECT_EQ(chainedStart, 16);
    EXPECT_EQ(chainedEnd, 30);
}

// Halfway through a 1 s move from 0 to 10, the value is ten times the ease at 0.5. OutBack
// overshoots, so its halfway value is already above the target: 1 - 2.70158 * 0.125 + 1.70158 *
// 0.25 = 1.0876975.
TEST_F(TweenTest, ValueFollowsItsEaseAndQuadOutByDefault) {
    const struct {
        bool setEase;
        Ease ease;
        float wantHalfway;
    } cases[] = {
        {false, Ease::Linear, 7.5f},  // QuadOut: 1 - (1 - 0.5)^2
        {true, Ease::Linear, 5.f},
        {true, Ease::InQuad, 2.5f},
        {true, Ease::OutBack, 10.876975f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wantHalfway);
        World::Reset();
        Transform& t = GameObject::Create("mover")->transform();
        Tween tween = Tweens::LocalMoveX(t, 10.f, 1.f);
        // When setEase is false the table's ease is ignored and the tween keeps its default, which
        // is what the first row measures.
        if (c.setEase) tween.SetEase(c.ease);
        Frames(30);
        EXPECT_NEAR(t.localPosition.x, c.wantHalfway, 1e-4f);
    }
}

// The start value is read when the delay ends, not when the tween is made. Had the second tween
// captured 0 at creation, six frames into it x would be 3 * 6 / 15 = 1.2; starting from 1 it is 1
// + 2 * 6 / 15 = 1.8.
TEST_F(TweenTest, WaitingTweenRunsFromWhereTheEarlierOneLeftTheValue) {
    Transform& t = GameObject::Create("tray")->transform();
    float startSeen = -1.f;
    Tweens::LocalMoveX(t, 1.f, 0.25f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(t, 3.f, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear).OnStart([&] {
        startSeen = t.localPosition.x;
    });
    // Nine of fifteen linear frames give 9 / 15 = 0.6, which also shows that the waiting tween
    // doesn't hold x at its own start value.
    Frames(9);
    EXPECT_NEAR(t.localPosition.x, 0.6f, 1e-5f) << "the waiting tween writes nothing";
    Frames(6);  // 0.25 s: the first ends and the second starts in the same frame, in that order
    EXPECT_EQ(startSeen, 1.f);
    Frames(6);
    EXPECT_NEAR(t.localPosition.x, 1.8f, 1e-5f);
    Frames(9);
    EXPECT_EQ(t.localPosition.x, 3.f);
}

// A kill leaves the value where the last step put it: no jump to the end, no completion callback,
// and IsComplete stays false. An ended or empty handle accepts further calls without effect.
TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletion) {
    Transform& t = GameObject::Create("mover")->transform();
    int completions = 0;
    Tween tween = Tweens::LocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(30);
    tween.Kill();
    const float stoppedAt = t.localPosition.x;
    EXPECT_NEAR(stoppedAt, 5.f, 1e-4f);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill();                                  // harmless twice
    tween.OnComplete([&] { completions += 10; });  // ignored on an ended tween
    Tween().Kill();                                // and on a handle that names nothing
    // Runs past the frame in which the tween would have finished, so a kill that merely paused it
    // or left its callback armed would be noticed.
    Frames(60);
    EXPECT_EQ(t.localPosition.x, stoppedAt);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);

    // Killing itself from its own update.
    Tween self;
    // The handle is declared before the chain so the callback can capture it, and assigned once
    // the chain returns. That is early enough, since no callback runs before the next frame. The
    // kill then happens while this very tween is being stepped.
    self = Tweens::LocalMoveY(t, 10.f, 1.f)
               .SetEase(Ease::Linear)
               .OnUpdate([&] {
                   if (t.localPosition.y >= 5.f) self.Kill();
               })
               .OnComplete([&] { ++completions; });
    Frames(90);
    EXPECT_NEAR(t.localPosition.y, 5.f, 1e-4f);
    EXPECT_EQ(completions, 0);
}

// The delay is spent once, ahead of the first pass, and each pass takes 0.4 s or 24 frames. Two
// passes complete in frame 15 + 48 = 63 and three in 15 + 72 = 87; a delay repeated per pass would
// add 15 frames each time.
TEST_F(TweenTest, LoopsRunTheirPassesAfterOneDelayAndYoyoEndsWhereItStarted) {
    const struct {
        int loops;
        LoopType type;
        float wantAfterOneAndAQuarterPasses, wantEnd;
        std::int64_t wantComplete;
    } cases[] = {
        {2, LoopType::Restart, 1.f, 4.f, 63},
        {3, LoopType::Restart, 1.f, 4.f, 87},
        {2, LoopType::Yoyo, 3.f, 0.f, 63},  // the second pass runs backwards
        {3, LoopType::Yoyo, 3.f, 4.f, 87},
    };
    for (const auto& c : cases) {
        // Joins the loop count and the type into one number that differs for each row, so a
        // failure names its case.
        SCOPED_TRACE(c.loops * 10 + static_cast<int>(c.type));
        World::Reset();
        Transform& t = GameObject::Create("mover")->transform();
        int starts = 0, completions = 0;
        std::int64_t completedAt = -1;
        // Delay 0.25 s, passes of 0.4 s.
        Tweens::LocalMoveX(t, 4.f, 0.4f)
            .SetDelay(0.25f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStart([&] { ++starts; })
            .OnComplete([&] {
                ++completions;
                completedAt = Frame();
            });
        // 45 frames less the 15 of delay leave 30, which is one pass and a quarter of the next.
        // Restart is then a quarter of the way up, at 1; Yoyo is a quarter of the way back down
        // from 4, at 3.
        Frames(45);  // 0.25 + 1.25 * 0.4 s
        EXPECT_NEAR(t.localPosition.x, c.wantAfterOneAndAQuarterPasses, 1e-4f);
        Frames(60);
        EXPECT_EQ(t.localPosition.x, c.wantEnd);
        EXPECT_EQ(completedAt, c.wantComplete);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(completions, 1);
    }
}

// A loop count of -1 has no last pass. 600 frames are 10 s, or a hundred passes of 0.1 s, with no
// completion; killing it is what ends it, again without OnComplete.
TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilKilled) {
    Transform& t = GameObject::Create("mover")->transform();
    int completions = 0;
    Tween tween =
        Tweens::LocalMoveX(t, 1.f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Frames(600);
    EXPECT_TRUE(tween.IsActive());
    tween.Kill();
    Frames(1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

// Start and the first update fall in the same frame, and the last update falls in the completing
// frame. The span from 6 to 36 therefore holds 31 updates, one more than the 30 frames of
// duration.
TEST_F(TweenTest, CallbacksRunStartOnceUpdateEveryStepAndCompleteAfterTheFinalValue) {
    Transform& t = GameObject::Create("mover")->transform();
    std::vector<std::string> events;
    float valueAtComplete = -1.f;
    Tweens::LocalMoveX(t, 2.f, 0.5f)
        .SetDelay(0.1f)
        .OnStart([&] { events.push_back("start@" + std::to_string(Frame())); })
        .OnUpdate([&] { events.push_back("update"); })
        .OnComplete([&] {
            events.push_back("complete@" + std::to_string(Frame()));
            valueAtComplete = t.localPosition.x;
        });
    Frames(60);
    // Asserted rather than expected, because front and back below are undefined on an empty
    // vector.
    ASSERT_EQ(events.size(), 1u + 31u + 1u);  // updates in frames 6 to 36
    EXPECT_EQ(events.front(), "start@6");
    EXPECT_EQ(events.back(), "complete@36");
    EXPECT_EQ(std::count(events.begin(), events.end(), "update"), 31);
    EXPECT_EQ(valueAtComplete, 2.f);
}

// One table checks every tween kind at its start, middle and end with a linear ease, so the middle
// must be the plain average. The parent stands at x = 10 to tell world moves from local ones:
// MoveX to 4 passes 7 in world space, whereas LocalMoveX to 3 passes 1.5 in local space.
TEST_F(TweenTest, EveryKindMovesItsOwnValueAndLandsOnItsEnd) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().localPosition = {10.f, 0.f, 0.f};
    Transform& t = GameObject::Create("child", &parent->transform())->transform();
    RectTransform& rect = *GameObject::CreateUI("rect")->rectTransform();
    Tint& tint = *GameObject::Create("tint")->AddComponent<Tint>();
    auto shared = std::make_shared<SharedTint>();
    float lastValue = 0.f;
    // Readers return four components whatever the kind, so a single loop compares them all.
    // Components a tween doesn't own have equal start and end values and must stay still.
    const auto worldPos = [&] { return Vec4(t.position(), 0.f); };
    const auto localPos = [&] { return Vec4(t.localPosition, 0.f); };
    const struct {
        const char* name;
        std::function<Tween()> make;
        std::function<Vec4()> read;
        Vec4 start, end;
    } cases[] = {
        // clang-format off
        {"Move", [&] { return Tweens::Move(t, {0.f, 5.f, 2.f}, 1.f); }, worldPos,
         {10.f, 0.f, 0.f, 0.f}, {0.f, 5.f, 2.f, 0.f}},
        {"MoveX", [&] { return Tweens::MoveX(t, 4.f, 1.f); }, worldPos,
         {10.f, 0.f, 0.f, 0.f}, {4.f, 0.f, 0.f, 0.f}},
        {"MoveY", [&] { return Tweens::MoveY(t, 4.f, 1.f); }, worldPos,
         {10.f, 0.f, 0.f, 0.f}, {10.f, 4.f, 0.f, 0.f}},
        {"MoveZ", [&] { return Tweens::MoveZ(t, -6.5f, 1.f); }, worldPos,
         {10.f, 0.f, 0.f, 0.f}, {10.f, 0.f, -6.5f, 0.f}},
        {"LocalMove", [&] { return Tweens::LocalMove(t, {1.f, 2.f, 3.f}, 1.f); }, localPos,
         {}, {1.f, 2.f, 3.f, 0.f}},
        {"LocalMoveX", [&] { return Tweens::LocalMoveX(t, 3.f, 1.f); }, localPos,
         {}, {3.f, 0.f, 0.f, 0.f}},
        {"LocalMoveY", [&] { return Tweens::LocalMoveY(t, 3.f, 1.f); }, localPos,
         {}, {0.f, 3.f, 0.f, 0.f}},
        {"LocalMoveZ", [&] { return Tweens::LocalMoveZ(t, -5.f, 1.f); }, localPos,
         {}, {0.f, 0.f, -5.f, 0.f}},
        {"LocalScale", [&] { return Tweens::LocalScale(t, Vec3{1.96f, 2.31f, 1.96f}, 1.f); },
         [&] { return Vec4(t.localScale, 0.f); },
         {1.f, 1.f, 1.f, 0.f}, {1.96f, 2.31f, 1.96f, 0.f}},
        {"LocalScale uniform", [&] { return Tweens::LocalScale(t, 2.25f, 1.f); },
         [&] { return Vec4(t.localScale, 0.f); },
         {1.f, 1.f, 1.f, 0.f}, {2.25f, 2.25f, 2.25f, 0.f}},
        {"AnchorPos", [&] { return Tweens::AnchorPos(rect, {0.f, 450.f}, 1.f); },
         [&] { return Vec4(rect.anchoredPosition(), rect.localPosition.z, 0.f); },
         {}, {0.f, 450.f, 0.f, 0.f}},
        {"ColorOf", [&] { return Tweens::ColorOf(tint, &tint.color, {1.f, 0.92156863f, 0.015686275f, 1.f}, 1.f); },
         [&] { return tint.color; },
         {0.2f, 0.4f, 0.6f, 1.f}, {1.f, 0.92156863f, 0.015686275f, 1.f}},
        {"AlphaOf", [&] { return Tweens::AlphaOf(tint, &tint.color, 0.f, 1.f); },
         [&] { return tint.color; },
         {0.2f, 0.4f, 0.6f, 1.f}, {0.2f, 0.4f, 0.6f, 0.f}},
        {"FloatOf", [&] { return Tweens::FloatOf(tint, &tint.amount, 0.75f, 1.f); },
         [&] { return Vec4(tint.amount); },
         Vec4(0.f), Vec4(0.75f)},
        {"ColorOfShared", [&] { return Tweens::ColorOfShared(shared, &shared->color, {0.f, 0.f, 0.f, 0.5f}, 1.f); },
         [&] { return shared->color; },
         {1.f, 1.f, 1.f, 1.f}, {0.f, 0.f, 0.f, 0.5f}},
        {"Float", [&] { return Tweens::Float(nullptr, 0.f, 4.f, 1.f, [&](float v) { lastValue = v; }); },
         [&] { return Vec4(lastValue); },
         Vec4(0.f), Vec4(4.f)},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Values are put back by hand instead of resetting the world, since the table's closures
        // hold references to these objects. Each tween ends within its own 60 frames, so nothing
        // from the previous case writes over them.
        t.localPosition = Vec3{0.f};
        t.localScale = Vec3{1.f};
        rect.localPosition = Vec3{0.f};
        tint.color = {0.2f, 0.4f, 0.6f, 1.f};
        tint.amount = 0.f;
        shared->color = Colors::White;
        lastValue = 0.f;
        c.make().SetEase(Ease::Linear);
        // Read before any frame runs: making a tween must leave the value alone.
        const Vec4 start = c.read();
        Frames(30);
        const Vec4 half = c.read();
        Frames(30);
        const Vec4 end = c.read();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(start[i], c.start[i], 1e-5f) << i;
            EXPECT_NEAR(half[i], (c.start[i] + c.end[i]) / 2.f, 1e-4f) << i;
            EXPECT_NEAR(end[i], c.end[i], 1e-5f) << i;
        }
    }
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

// Three tweens write different axes of one position. If one of them wrote back the whole vector it
// saw at its start, it would undo the others. The parent's y of 1 also has no part in the result:
// the y target is local, and the z tween, though in world space, leaves y alone.
TEST_F(TweenTest, AxisTweensOnOneTransformRunSideBySide) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().localPosition = {0.f, 1.f, 0.f};
    Transform& t = GameObject::Create("child", &parent->transform())->transform();
    Tweens::LocalMoveX(t, 2.f, 0.5f);
    Tweens::LocalMoveY(t, -3.f, 0.25f);
    Tweens::MoveZ(t, -6.5f, 0.5f);
    Frames(30);
    EXPECT_EQ(t.localPosition, Vec3(2.f, -3.f, -6.5f));
}

// Euler angles read back wrap at 360, so the total turn is summed from per-frame changes. The
// fastest case turns 1500 / 60 = 25 degrees a frame, well below the 180 at which the short way
// would become ambiguous.
TEST_F(TweenTest, RotationTurnsTheShortWayTheFullAngleOrAddsAboutLocalAxes) {
    const struct {
        RotateMode mode;
        // wantTurned is the signed total, not the end angle. Fast from 10 to 200 would be +190,
        // more than half a turn, so it goes 190 - 360 = -170. FastBeyond360 from 10 to 370 makes
        // the whole turn although both ends look alike.
        float startZ, targetZ, wantTurned;
    } cases[] = {
        {RotateMode::Fast, 0.f, 350.f, -10.f},
        {RotateMode::Fast, 10.f, 180.f + 20.f, 190.f - 360.f},
        {RotateMode::FastBeyond360, 0.f, 350.f, 350.f},
        {RotateMode::FastBeyond360, 10.f, 370.f, 360.f},
        {RotateMode::LocalAxisAdd, 0.f, 1500.f, 1500.f},
        {RotateMode::LocalAxisAdd, 30.f, 1500.f, 1500.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.targetZ));
        World::Reset();
        Transform& t = GameObject::Create("holder")->transform();
        t.SetLocalEulerAngles({0.f, 0.f, c.startZ});
        const Quat start = t.localRotation;
        Tweens::LocalRotate(t, {0.f, 0.f, c.targetZ}, 1.f, c.mode).SetEase(Ease::Linear);
        float turned = 0.f;
        float previous = t.localEulerAngles().z;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            const float z = t.localEulerAngles().z;
            turned += AngleStep(previous, z);
            previous = z;
        }
        EXPECT_NEAR(turned, c.wantTurned, 1e-2f);
        // LocalAxisAdd treats the angles as an addition to the start pose; the other modes treat
        // them as the pose to reach.
        const Quat want = c.mode == RotateMode::LocalAxisAdd ? start * EulerToQuat({0.f, 0.f, c.targetZ})
                                                             : EulerToQuat({0.f, 0.f, c.targetZ});
        EXPECT_TRUE(SameRotation(t.localRotation, want));
    }
}

// The turn is multiplied on the right of the start rotation, which makes it act about the object's
// own axes. 1500 is four full turns plus 60, so the final pose equals a turn of 60 about z.
TEST_F(TweenTest, LocalAxisAddTurnsAboutTheObjectsOwnAxes) {
    // The resolve effect: 60° about local x and 1500° about local z, from a turned rest pose.
    Transform& t = GameObject::Create("holder")->transform();
    t.SetLocalEulerAngles({0.f, 90.f, 0.f});
    const Quat start = t.localRotation;
    Tweens::LocalRotate(t, {60.f, 0.f, 1500.f}, 0.5f, RotateMode::LocalAxisAdd);
    Frames(30);
    EXPECT_TRUE(SameRotation(t.localRotation, start * EulerToQuat({60.f, 0.f, 60.f})));
    // Rules out the angles being taken as an absolute target, which would lose the 90 degree start
    // pose.
    EXPECT_FALSE(SameRotation(t.localRotation, EulerToQuat({60.f, 0.f, 60.f})));
}

// The given points don't include the start; the path takes it from the transform when the delay
// ends. Hence the object is moved in frame 5, and the curve runs from (-1, 0, 0) rather than from
// (5, 5, 5).
TEST_F(TweenTest, PathRunsFromWhereTheTransformIsAtTheDelaysEndThroughEveryPoint) {
    Transform& t = GameObject::Create("tray")->transform();
    t.localPosition = {5.f, 5.f, 5.f};
    Tweens::LocalPath(t, {{0.f, 1.f, -2.f}, {1.f, 0.f, 0.f}}, 1.f).SetDelay(0.25f).SetEase(Ease::Linear);
    Frames(5);
    t.localPosition = {-1.f, 0.f, 0.f};  // moved while the path waits: it starts here
    // Brings the clock to frame 15, exactly the end of the delay: the path has begun but covered
    // no distance.
    Frames(10);
    EXPECT_LT(glm::length(t.localPosition - Vec3(-1.f, 0.f, 0.f)), 1e-5f);
    // The curve is symmetric about x = 0, so half the time is half the length: the middle point.
    std::vector<float> steps;
    Vec3 previous = t.localPosition;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // With a linear ease, equal times must cover equal lengths. Feeding time straight into the
        // curve's own parameter would generally make these distances uneven.
        steps.push_back(glm::length(t.localPosition - previous));
        previous = t.localPosition;
        if (i == 29) {
            EXPECT_NEAR(t.localPosition.x, 0.f, 1e-4f);
            EXPECT_NEAR(t.localPosition.y, 1.f, 1e-4f);
            EXPECT_NEAR(t.localPosition.z, -2.f, 1e-4f);
        }
    }
    EXPECT_EQ(t.localPosition, Vec3(1.f, 0.f, 0.f));
    const auto [slowest, fastest] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_LT(*fastest / *slowest, 1.02f) << "constant speed along the curve";
}

// The number of swings is vibrato times duration: 10 * 0.5 = 5, 6 * 1 = 6 and 3 * 2 = 6. They
// alternate, beginning with the punch at full size, and shrink towards the end. Elasticity scales
// the opposite swings only, so the second row's lowest point is 5/6 * 0.5 * 0.5 below the start.
TEST_F(TweenTest, PunchSwingsAboutItsStartAndEndsExactlyThere) {
    const struct {
        int vibrato;
        float elasticity, duration;
        int wantAbove, wantBelow;
        float wantLowest;
    } cases[] = {
        {10, 1.f, 0.5f, 3, 2, -0.8f * 0.5f},  // 5 swings; the first against is 4/5 of the punch
        {6, 0.5f, 1.f, 3, 3, -(5.f / 6.f) * 0.5f * 0.5f},
        {3, 0.f, 2.f, 3, 0, 0.f},  // no elasticity: it never dips below the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vibrato);
        World::Reset();
        Transform& t = GameObject::Create("mark")->transform();
        // A start scale that isn't uniform shows that the punch is added to each axis's own value
        // and that the end restores it.
        t.localScale = {2.f, 1.f, 1.f};
        Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, c.duration, c.vibrato, c.elasticity).SetEase(Ease::Linear);
        int above = 0, below = 0, sign = 0;
        float highest = 0.f, lowest = 0.f;
        for (int i = 0; i < static_cast<int>(std::lround(c.duration * 60.f)); ++i) {
            Frames(1);
            const float offset = t.localScale.y - 1.f;
            highest = std::max(highest, offset);
            lowest = std::min(lowest, offset);
            // The small dead band keeps rounding noise around the start value from counting as a
            // swing.
            const int s = offset > 1e-6f ? 1 : offset < -1e-6f ? -1 : 0;
            // Counts a swing when its sign first appears. Because sign also falls back to 0 at
            // rest, two upward swings with a rest between them count as two, which is how the case
            // without elasticity reaches 3 above and 0 below.
            if (s != 0 && s != sign) (s > 0 ? above : below) += 1;
            sign = s;
        }
        EXPECT_EQ(above, c.wantAbove);
        EXPECT_EQ(below, c.wantBelow);
        EXPECT_NEAR(highest, 0.5f, 1e-4f);
        EXPECT_NEAR(lowest, c.wantLowest, 1e-4f);
        EXPECT_EQ(t.localScale, Vec3(2.f, 1.f, 1.f));
    }
}

// However the target goes, at once or at the end of a frame, its tween ends without completing and
// without another update. The table includes a component's field, a callback tied to an object by
// its owner argument, and a tween still in its delay.
TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutCompletion) {
    const struct {
        const char* name;
        bool immediate;
        std::function<Tween(GameObject&)> make;
    } cases[] = {
        {"LocalMove", true, [](GameObject& g) { return Tweens::LocalMove(g.transform(), Vec3{3.f}, 1.f); }},
        {"Rotate", false,
         [](GameObject& g) {
             return Tweens::LocalRotate(g.transform(), {0.f, 0.f, 1500.f}, 1.f);
         }},
        {"Punch", true, [](GameObject& g) { return Tweens::PunchScale(g.transform(), Vec3{1.f}, 1.f); }},
        {"Path", false,
         [](GameObject& g) {
             return Tweens::LocalPath(g.transform(), {Vec3{1.f}, Vec3{2.f}}, 1.f);
         }},
        {"ColorOf", true,
         [](GameObject& g) {
             Tint* tint = g.AddComponent<Tint>();
             return Tweens::ColorOf(*tint, &tint->color, Colors::Black, 1.f);
         }},
        {"Float", false, [](GameObject& g) { return Tweens::Float(&g, 0.f, 1.f, 1.f, [](float) {}); }},
        {"Waiting", true,
         [](GameObject& g) { return Tweens::LocalMoveX(g.transform(), 1.f, 1.f).SetDelay(5.f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        GameObject* target = GameObject::Create("target");
        int completions = 0, updatesAfter = 0;
        bool gone = false;
        // Updates before the destruction are legitimate, so only those after gone is set are
        // counted.
        Tween tween = c.make(*target).OnUpdate([&] { updatesAfter += gone ? 1 : 0; }).OnComplete([&] {
            ++completions;
        });
        Frames(20);
        if (c.immediate) {
            DestroyImmediate(target);
            gone = true;
        } else {
            Destroy(target);  // at the end of this frame, after the tweens
            // gone is set after this frame because Destroy lets the target live through it, and
            // the tween may still step once.
            Frames(1);
            gone = true;
        }
        // With the first 20 frames this exceeds the 60 a running tween needs, so one that survived
        // would complete and be caught. The waiting tween has a 5 s delay; for it the active
        // checks below do that work.
        Frames(60);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(updatesAfter, 0);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(TweenManager::ActiveCount(), 0u);
    }
}

// OnStart runs before the first write. The target has to be checked again after that callback, or
// the step would go on to write to a destroyed transform and call OnUpdate.
TEST_F(TweenTest, CallbackThatDestroysTheTargetStopsTheTweenBeforeItWrites) {
    GameObject* target = GameObject::Create("target");
    int updates = 0;
    Tweens::LocalMoveX(target->transform(), 1.f, 0.5f)
        .OnStart([&] { DestroyImmediate(target); })
        .OnUpdate([&] { ++updates; });
    Frames(40);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, SharedHolderIsKeptAliveUntilTheTweenEnds) {
    auto material = std::make_shared<SharedTint>();
    std::weak_ptr<SharedTint> watch = material;
    // A value the fade never passes through, so the comparison fails if the callback didn't run or
    // found the colour already gone.
    Color atEnd{-1.f};
    // The callback looks through the weak pointer, so it doesn't keep the colour alive itself. Its
    // lock succeeds only if the tween still holds the pointer while OnComplete runs.
    Tweens::AlphaOfShared(material, &material->color, 0.f, 0.5f).OnComplete([&] {
        if (auto m = watch.lock()) atEnd = m->color;
    });
    material.reset();  // the lid that held it is gone; the fade runs on
    Frames(29);
    EXPECT_FALSE(watch.expired());
    Frames(1);
    EXPECT_EQ(atEnd, Color(1.f, 1.f, 1.f, 0.f));
    EXPECT_TRUE(watch.expired()) << "let go once the tween has ended";
}

// Tweens step in the order they were made, so the trigger sits between one already stepped and
// others still to come. Kills take effect at once within the phase, creations wait for the next
// frame, and every bystander must get exactly one update per frame through both.
TEST_F(TweenTest, CallbacksThatMakeAndKillTweensWhileSteppingLoseNothingAndStepNothingTwice) {
    Transform& t = GameObject::Create("mover")->transform();
    // Made after the trigger, so stepped after it in each frame.
    std::vector<int> bystanderUpdates(50, 0);
    std::vector<Tween> bystanders;
    int victimStarts = 0;
    Tween victim;
    std::vector<std::int64_t> newbornStarts, newbornEnds;
    // Made before the trigger: already stepped in the frame the trigger kills it.
    int earlierUpdates = 0;
    Tween earlier = Tweens::LocalMoveX(t, 1.f, 0.5f).OnUpdate([&] { ++earlierUpdates; });
    Tweens::LocalMoveX(t, 1.f, 0.25f)
        .OnUpdate([&] {
            if (Frame() == 1) {
                victim.Kill();
                earlier.Kill();
            }
        })
        .OnComplete([&] {
            // Runs in frame 15, so all 200 newborns start in 16 and end in 15 + 15 = 30. The entry
            // whose callback is running has to survive the pool growing beneath it.
            for (int i = 0; i < 200; ++i)  // grows the pool while it is being stepped
                Tweens::LocalMoveY(t, 1.f, 0.25f)
                    .OnStart([&] { newbornStarts.push_back(Frame()); })
                    .OnComplete([&] { newbornEnds.push_back(Frame()); });
        });
    // Assigned after the trigger is made but before any frame runs, so the handle is valid when
    // the trigger kills it in frame 1.
    victim = Tweens::LocalMoveZ(t, 1.f, 0.25f).OnStart([&] { ++victimStarts; });
    for (int i = 0; i < 50; ++i)
        bystanders.push_back(Tweens::LocalScale(t, 2.f, 1.f).OnUpdate([&, i] {
            ++bystanderUpdates[static_cast<std::size_t>(i)];
        }));
    Frames(60);
    EXPECT_EQ(victimStarts, 0) << "killed earlier in the same phase, before its turn";
    EXPECT_EQ(newbornStarts, std::vector<std::int64_t>(200, 16));
    EXPECT_EQ(newbornEnds, std::vector<std::int64_t>(200, 30));
    EXPECT_EQ(bystanderUpdates, std::vector<int>(50, 60));
    EXPECT_EQ(earlierUpdates, 1) << "killed after its own step in that phase";
    EXPECT_FALSE(earlier.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

// A handle names one particular tween, not the slot it lived in. Once the old tween has ended,
// calls through its handle must leave the newer tween running with its own callback and ease.
TEST_F(TweenTest, StaleHandleCannotTouchTheTweenThatReusesItsSlot) {
    Transform& t = GameObject::Create("mover")->transform();
    Tween old = Tweens::LocalMoveX(t, 1.f, 0.1f);
    Frames(6);
    EXPECT_TRUE(old.IsComplete());
    int completions = 0;
    Tween fresh = Tweens::LocalMoveY(t, 1.f, 0.1f).OnComplete([&] { ++completions; });
    old.Kill();
    // If this reached the new tween, completions would gain 10 instead of 1, which the count below
    // would reveal.
    old.OnComplete([&] { completions += 10; }).SetEase(Ease::InBack);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Frames(6);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.localPosition.y, 1.f);

    Tween cleared = Tweens::LocalMoveZ(t, 1.f, 1.f);
    // A reset ends running tweens too, and a handle kept across it reports inactive. t refers to a
    // destroyed object from here on and must not be used.
    World::Reset();
    EXPECT_FALSE(cleared.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}
