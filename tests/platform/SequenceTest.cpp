/*
 * Checks how a sequence places, loops, hands over, kills and finishes its member tweens, by
 * stepping a simulated world and comparing the result with frame numbers and values worked out by
 * hand. A test builds a sequence from tweens, calls Play, advances with Frames at 60 frames a
 * second or with World::Step by a given number of seconds, then reads the target's transform.
 * Events does the recording: callbacks hung on named members note the frame they fire in. Tests
 * that run a table of cases reset the world for each one, since their expected frames count from
 * zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/GameObject.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "platform/TweenManager.h"
#include "platform/Tweens.h"
#include "support/WorldFixture.h"

namespace {
// Gives the alpha tween a component that owns the colour it writes to; alpha starts at 1, the
// value an even number of yoyo passes must come back to.
struct Tint : Behaviour {
    Color color{1.f, 1.f, 1.f, 1.f};
};

std::int64_t Frame() {
    return Time::frameCount();
}

// Frames in which each named member started and completed.
struct Events {
    std::map<std::string, std::int64_t> started, completed;
    // The callbacks capture this, so the Events object must stay in place for as long as the tween
    // can fire. The frame is noted before alsoOnStart runs, and an empty alsoOnStart is skipped.
    Tween Watch(const std::string& name, Tween t, std::function<void()> alsoOnStart = nullptr) {
        return t
            .OnStart([this, name, alsoOnStart] {
                started[name] = Frame();
                if (alsoOnStart) alsoOnStart();
            })
            .OnComplete([this, name] { completed[name] = Frame(); });
    }
};
}  // namespace

using SequenceTest = WorldTest;

TEST_F(SequenceTest, AppendJoinAndIntervalsPlaceMembersOnTheTimelineFromPlay) {
    const struct {
        int framesBeforePlay;
        float delay;
        // offset is the frame at which timeline position 0 falls: frames before Play plus delay
        // times 60, so 7 + 0.25 * 60 = 22. firstStart differs from it only without a delay,
        // because position 0 is then the moment of Play itself and the next step is the first that
        // can start a member.
        std::int64_t offset, firstStart;
    } cases[] = {
        {0, 0.f, 0, 1},  // first stepped in the frame after Play
        {10, 0.f, 10, 11},
        {0, 0.5f, 30, 30},  // the frame its delay has elapsed in, as for a tween
        {7, 0.25f, 22, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        World::Reset();
        Transform& t = GameObject::Create("tray")->transform();
        Events e;
        // Stays at -1 if C never starts, which the later check can tell from the 0 of a start
        // value read too early.
        float cStart = -1.f;
        Sequence s = Tweens::CreateSequence();
        // Append places a member after the latest end so far, not after the last one appended: C
        // waits for B's end at 0.5 although A ends at 0.25. Join shares the start of the latest
        // appended item, which may be an interval, so D starts at 0.75.
        s.Append(e.Watch("A", Tweens::LocalMoveX(t, 1.f, 0.25f)))  // 0 to 0.25
            .Join(e.Watch("B", Tweens::LocalMoveY(t, 1.f, 0.5f)))  // 0 to 0.5
            .Append(e.Watch("C", Tweens::LocalMoveX(t, 2.f, 0.25f),
                            [&] { cStart = t.localPosition.x; }))    // 0.5 to 0.75
            .AppendInterval(0.1f)                                    // 0.75 to 0.85
            .Join(e.Watch("D", Tweens::LocalScale(t, 2.f, 0.1f)))    // joins the interval
            .Append(e.Watch("E", Tweens::LocalMoveZ(t, 1.f, 0.2f)))  // 0.85 to 1.05
            .SetDelay(c.delay)
            .OnComplete([&] { e.completed["sequence"] = Frame(); });
        // The same 1.05 is expected whatever the case's delay, so the duration leaves the
        // sequence's own delay out.
        EXPECT_NEAR(s.Duration(), 1.05, 1e-6);
        Frames(c.framesBeforePlay);
        EXPECT_EQ(t.localPosition, Vec3(0.f)) << "members wait for their sequence";
        s.Play();
        // Enough for the slowest case: a 0.5 s delay plus 1.05 s ends 93 frames after Play.
        Frames(100);
        const std::int64_t o = c.offset;
        EXPECT_EQ(
            e.started,
            (std::map<std::string, std::int64_t>{
                {"A", c.firstStart}, {"B", c.firstStart}, {"C", o + 30}, {"D", o + 45}, {"E", o + 51}}));
        // Each frame is the member's end time times 60, plus the offset: E ends at 1.05 s, so 63.
        // Comparing whole maps also catches a callback that should not have fired.
        EXPECT_EQ(e.completed, (std::map<std::string, std::int64_t>{{"A", o + 15},
                                                                    {"B", o + 30},
                                                                    {"C", o + 45},
                                                                    {"D", o + 51},
                                                                    {"E", o + 63},
                                                                    {"sequence", o + 63}}));
        EXPECT_EQ(cStart, 1.f) << "a member reads its start value when its own time comes";
        EXPECT_EQ(t.localPosition, Vec3(2.f, 1.f, 1.f));
        EXPECT_FALSE(s.IsActive());
        EXPECT_TRUE(s.IsComplete());
        EXPECT_EQ(TweenManager::ActiveCount(), 0u);
    }
}

TEST_F(SequenceTest, RestartLoopsPutEveryMemberBackAndYoyoPlaysBackwards) {
    const struct {
        int loops;
        LoopType type;
        Vec2 want61, want75, wantEnd;
        std::int64_t wantComplete;
    } cases[] = {
        // Frame 61 is the first of the second pass; frame 75 a quarter into it.
        {2, LoopType::Restart, {1.f / 30.f, 0.f}, {0.5f, 0.f}, {1.f, 1.f}, 120},
        {2, LoopType::Yoyo, {1.f, 29.f / 30.f}, {1.f, 0.5f}, {0.f, 0.f}, 120},
        {3, LoopType::Yoyo, {1.f, 29.f / 30.f}, {1.f, 0.5f}, {1.f, 1.f}, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops * 10 + static_cast<int>(c.type));
        World::Reset();
        Transform& t = GameObject::Create("hand")->transform();
        int xStarts = 0, xCompletions = 0;
        std::int64_t completedAt = -1;
        Tweens::CreateSequence()
            .Append(Tweens::LocalMoveX(t, 1.f, 0.5f)
                        .SetEase(Ease::Linear)
                        .OnStart([&] { ++xStarts; })
                        .OnComplete([&] { ++xCompletions; }))
            .Append(Tweens::LocalMoveY(t, 1.f, 0.5f).SetEase(Ease::Linear))
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { completedAt = Frame(); })
            .Play();
        Frames(61);
        EXPECT_NEAR(t.localPosition.x, c.want61.x, 1e-4f);
        EXPECT_NEAR(t.localPosition.y, c.want61.y, 1e-4f);
        Frames(14);
        EXPECT_NEAR(t.localPosition.x, c.want75.x, 1e-4f);
        EXPECT_NEAR(t.localPosition.y, c.want75.y, 1e-4f);
        Frames(120);
        EXPECT_EQ(Vec2(t.localPosition), c.wantEnd);
        EXPECT_EQ(completedAt, c.wantComplete);
        // Member callbacks fire once for the whole sequence, not once a pass, even when the passes
        // restart or run backwards.
        EXPECT_EQ(xStarts, 1);
        EXPECT_EQ(xCompletions, 1);
    }
}

TEST_F(SequenceTest, MembersOnOneValueHandItOnInTheDirectionOfPlay) {
    // x runs 0 to 1 in the first member (0.41 s) and 1 to 2 in the second (0.59 s); the hand-over
    // falls between frames, where the order of the two matters.
    const auto xAt = [](float pos) { return pos < 0.41f ? pos / 0.41f : 1.f + (pos - 0.41f) / 0.59f; };
    const struct {
        LoopType type;
        float (*position)(float seconds);
    } cases[] = {
        {LoopType::Restart, [](float s) { return s - std::floor(s + 1e-5f); }},
        {LoopType::Yoyo, [](float s) { return s <= 1.f ? s : 2.f - s; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        World::Reset();
        Transform& t = GameObject::Create("mover")->transform();
        Tweens::CreateSequence()
            .Append(Tweens::LocalMoveX(t, 1.f, 0.41f).SetEase(Ease::Linear))
            .Append(Tweens::LocalMoveX(t, 2.f, 0.59f).SetEase(Ease::Linear))
            .SetLoops(2, c.type)
            .Play();
        // Stops at frame 119 because the Restart formula wraps to 0 at 2 s, whereas a finished
        // sequence rests on its end value; frame 120 is checked separately below.
        for (int frame = 1; frame < 120; ++frame) {
            Frames(1);
            ASSERT_NEAR(t.localPosition.x, xAt(c.position(static_cast<float>(frame) / 60.f)), 1e-4f) << frame;
        }
        Frames(1);
        EXPECT_EQ(t.localPosition.x, c.type == LoopType::Yoyo ? 0.f : 2.f);
    }
}

TEST_F(SequenceTest, MemberOwnDelayAndLoopsTakeTheirPlaceOnTheTimeline) {
    GameObject* go = GameObject::Create("highlight");
    Tint& tint = *go->AddComponent<Tint>();
    Events e;
    Sequence s = Tweens::CreateSequence()
                     .Append(Tweens::AlphaOf(tint, &tint.color, 0.3f, 0.1f).SetLoops(4, LoopType::Yoyo))
                     .Append(e.Watch("move", Tweens::LocalMoveX(go->transform(), 1.f, 0.1f).SetDelay(0.05f)));
    // Four passes of 0.1 s, then the second member's 0.05 s delay and 0.1 s run. The move
    // therefore starts at 0.45 s, frame 27, and completes at 0.55 s, frame 33.
    EXPECT_NEAR(s.Duration(), 0.55, 1e-6);
    s.Play();
    Frames(9);  // 0.15 s: half way down the second pass, which runs back up
    EXPECT_LT(tint.color.a, 1.f);
    Frames(24);
    EXPECT_EQ(tint.color.a, 1.f) << "an even number of yoyo passes ends where it began";
    EXPECT_EQ(e.started["move"], 27);
    EXPECT_EQ(e.completed["move"], 33);
}

TEST_F(SequenceTest, KillStopsTheSequenceAndItsMembersWithoutCompletion) {
    Transform& t = GameObject::Create("mark")->transform();
    int completions = 0;
    Tween member = Tweens::LocalMoveX(t, 1.f, 0.5f).OnComplete([&] { ++completions; });
    Sequence s = Tweens::CreateSequence()
                     .Append(member)
                     .Append(Tweens::LocalMoveY(t, 1.f, 0.5f))
                     .OnComplete([&] { ++completions; })
                     .Play();
    Frames(10);
    s.Kill();
    // A copy, taken a third of the way through the first member. The 60 frames that follow would
    // have been enough to finish both members had either still been running.
    const Vec3 stoppedAt = t.localPosition;
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(member.IsActive());
    Frames(60);
    EXPECT_EQ(t.localPosition, stoppedAt);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(s.IsComplete());

    // Never played: killing it still lets go of it and its members.
    Sequence idle = Tweens::CreateSequence().Append(Tweens::LocalMoveX(t, 1.f, 0.5f));
    idle.Kill();
    // The count is read after one more frame, so the test does not require it to drop inside Kill
    // itself.
    Frames(1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(SequenceTest, MemberWhoseTargetDiesIsSkippedAndTheRestPlaysOn) {
    const struct {
        int destroyAtFrame;
        bool immediate;
    } cases[] = {{5, true}, {20, false}};  // before the member starts, and while it runs
    // B holds frames 15 to 30 of the timeline. C must still complete at frame 45 in both cases:
    // the dead member's time is kept as a gap, and the later members do not move up to fill it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destroyAtFrame);
        World::Reset();
        Transform& kept = GameObject::Create("kept")->transform();
        GameObject* doomed = GameObject::Create("doomed");
        Events e;
        Tweens::CreateSequence()
            .Append(e.Watch("A", Tweens::LocalMoveX(kept, 1.f, 0.25f)))
            .Append(e.Watch("B", Tweens::LocalMoveX(doomed->transform(), 1.f, 0.25f)))
            .Append(e.Watch("C", Tweens::LocalMoveY(kept, 1.f, 0.25f)))
            .OnComplete([&] { e.completed["sequence"] = Frame(); })
            .Play();
        // Stops one frame short, so that the named frame is the first one stepped after the
        // destroy call.
        Frames(c.destroyAtFrame - 1);
        if (c.immediate)
            DestroyImmediate(doomed);
        else
            Destroy(doomed);
        Frames(60);
        // Uses count because indexing the map would insert an entry for B with frame 0.
        EXPECT_EQ(e.completed.count("B"), 0u);
        EXPECT_EQ(e.completed["C"], 45);
        EXPECT_EQ(e.completed["sequence"], 45);
        EXPECT_EQ(kept.localPosition, Vec3(1.f, 1.f, 0.f));
        EXPECT_EQ(TweenManager::ActiveCount(), 0u);
    }
}

TEST_F(SequenceTest, MemberCallbackThatKillsItsSequenceEndsItThere) {
    Transform& t = GameObject::Create("mark")->transform();
    Events e;
    // Declared before it is built because the callback captures it by reference; the callback
    // first runs inside Frames, when s already names the finished sequence.
    Sequence s;
    s = Tweens::CreateSequence()
            .Append(Tweens::LocalMoveX(t, 1.f, 0.25f).OnComplete([&] { s.Kill(); }))
            .Join(e.Watch("joined", Tweens::LocalMoveY(t, 1.f, 0.5f)))
            .Append(e.Watch("after", Tweens::LocalMoveZ(t, 1.f, 0.25f)))
            .OnComplete([&] { e.completed["sequence"] = Frame(); })
            .Play();
    Frames(60);
    // The kill comes at frame 15, with the joined member half way through its 0.5 s. It must
    // neither complete nor be moved to its end, and the member due at frame 30 must never start.
    EXPECT_TRUE(e.completed.empty());
    EXPECT_EQ(e.started.count("after"), 0u);
    EXPECT_LT(t.localPosition.y, 1.f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(SequenceTest, LongFrameSkipsWholePassesAndKeepsTheYoyoDirection) {
    Transform& t = GameObject::Create("blink")->transform();
    int completions = 0;
    Tweens::CreateSequence()
        .Append(Tweens::LocalMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++completions; }))
        .SetLoops(-1, LoopType::Yoyo)
        .Play();
    World::Step(0.05f);
    // 4.05 / 0.2 is 20.25, so 20 passes are over and the next, an odd-numbered one, runs forwards
    // at a quarter: x is 0.25. At 4.25 s, 21 passes are over and the next runs backwards, giving 1
    // - 0.25.
    World::Step(4.f);  // 4.05 s: pass 21 (forwards), 0.05 s into it
    EXPECT_NEAR(t.localPosition.x, 0.25f, 1e-4f);
    World::Step(0.2f);  // 4.25 s: pass 22 (backwards), 0.05 s into it
    EXPECT_NEAR(t.localPosition.x, 0.75f, 1e-4f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, MisuseFailsLoudly) {
    Transform& t = GameObject::Create("mark")->transform();
    Sequence played = Tweens::CreateSequence().Play();
    // In a debug build the statement runs in a child process, so the failed call leaves this
    // process's sequence and tweens as they were and s can be used again below. With NDEBUG it
    // simply runs here, and no death is expected.
    EXPECT_DEBUG_DEATH(played.Append(Tweens::LocalMoveX(t, 1.f, 1.f)), "build it before Play");
    Sequence s = Tweens::CreateSequence();
    EXPECT_DEBUG_DEATH(s.Append(Tweens::LocalMoveX(t, 1.f, 1.f).SetLoops(-1)), "finite number of loops");
    Tween member = Tweens::LocalMoveX(t, 1.f, 1.f);
    s.Append(member);
    EXPECT_DEBUG_DEATH(member.SetDelay(1.f), "before adding it to a sequence");
    EXPECT_DEBUG_DEATH(Tween().SetEase(Ease::Linear), "names no tween");
}
