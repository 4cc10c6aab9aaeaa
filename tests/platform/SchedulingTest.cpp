#include <gtest/gtest.h>

#include <vector>

#include "platform/GameObject.h"
#include "platform/Invoke.h"
#include "platform/Routine.h"
#include "platform/Task.h"
#include "platform/Time.h"
#include "support/WorldFixture.h"

namespace {
Routine Waiter(std::vector<std::int64_t>* frames, float seconds) {
    frames->push_back(Time::frameCount());
    co_await WaitSeconds(seconds);
    frames->push_back(Time::frameCount());
    co_await NextFrame();
    frames->push_back(Time::frameCount());
}

Task<> Delayed(std::vector<std::int64_t>* frames, int ms) {
    frames->push_back(Time::frameCount());
    co_await DelayMs(ms);
    frames->push_back(Time::frameCount());
}

Task<int> Answer(int ms) {
    co_await DelayMs(ms);
    co_return 42;
}

Task<> AwaitAnswer(int* out) { *out = co_await Answer(100); }

struct ProbeLog {
    std::vector<std::int64_t> resumed;
    int value = -1;
};

// One coroutine for each case of the frame-identity tests, so that their frames are the same size
// and a frame just freed is where the allocator puts the next one.
Task<> Probe(ProbeLog* log, int ms, bool awaitAnswer, TaskScope* cancelFirst) {
    if (cancelFirst) {
        cancelFirst->Cancel();
        co_return;
    }
    if (awaitAnswer)
        log->value = co_await Answer(ms);
    else
        co_await DelayMs(ms);
    log->resumed.push_back(Time::frameCount());
}
}  // namespace

using SchedulingTest = WorldTest;

TEST_F(SchedulingTest, RoutineRunsEagerlyAndResumesOnTheFirstFramePastItsWait) {
    GameObject* owner = GameObject::Create("owner");
    std::vector<std::int64_t> frames;
    StartRoutine(*owner, Waiter(&frames, 0.35f));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0}));
    Frames(20);  // 20/60 s < 0.35 s
    EXPECT_EQ(frames.size(), 1u);
    Frames(1);  // 21/60 s = 0.35 s
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 21}));
    Frames(1);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 21, 22}));
}

TEST_F(SchedulingTest, RoutineStopsWithItsOwnerOrItsHandle) {
    GameObject* owner = GameObject::Create("owner");
    std::vector<std::int64_t> a, b;
    StartRoutine(*owner, Waiter(&a, 0.1f));
    RoutineHandle h = StartRoutine(*owner, Waiter(&b, 0.1f));
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    Destroy(owner);
    Frames(30);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(SchedulingTest, TaskDelayResumesInTheTaskPhaseOfTheFirstFramePastIt) {
    std::vector<std::int64_t> frames;
    Task<> t = Delayed(&frames, 500);
    EXPECT_FALSE(t.IsCompleted());
    Frames(29);
    EXPECT_EQ(frames.size(), 1u);
    Frames(1);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 30}));
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(SchedulingTest, AwaitedTaskHandsBackItsValueAndDroppedTasksStillRun) {
    int got = 0;
    { AwaitAnswer(&got); }  // nobody keeps the Task: the scheduler does
    Frames(5);
    EXPECT_EQ(got, 0);
    Frames(1);
    EXPECT_EQ(got, 42);
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

TEST_F(SchedulingTest, CancellingAScopeDestroysItsTasksAndTheirAwaiters) {
    TaskScope level;
    int got = 0;
    std::vector<std::int64_t> frames;
    {
        TaskScope::Use use(level);
        AwaitAnswer(&got);
        Delayed(&frames, 50);
    }
    Task<> outsider = Delayed(&frames, 50);
    level.Cancel();
    Frames(10);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 0, 3}));  // only the outsider resumed
    EXPECT_TRUE(outsider.IsCompleted());
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

// What the scheduler remembers of a frame that has ended (its timer, its place among the frames
// to destroy) must never reach a later frame, wherever that one is allocated.
TEST_F(SchedulingTest, AnEndedFrameLeavesNothingThatReachesALaterOne) {
    enum Case { CancelledDelay, AwaitedResult, ScopeCancelledByItsOwnTask };
    for (Case c : {CancelledDelay, AwaitedResult, ScopeCancelledByItsOwnTask}) {
        World::Reset();
        TaskScope scope;
        ProbeLog early, later;
        {
            TaskScope::Use use(scope);
            if (c == ScopeCancelledByItsOwnTask)
                Probe(&early, 0, false, &scope);  // cancels its own scope while running, then returns
            else
                Probe(&early, 1000, false, nullptr);
        }
        if (c != ScopeCancelledByItsOwnTask) scope.Cancel();
        const int wait = c == ScopeCancelledByItsOwnTask ? 100 : 5000;
        Probe(&later, wait, c == AwaitedResult, nullptr);
        const int due = wait * 60 / 1000;
        Frames(due - 1);
        EXPECT_TRUE(later.resumed.empty()) << "case " << c << " resumed at frame " << later.resumed.front();
        EXPECT_EQ(later.value, -1) << "case " << c;
        Frames(1);
        EXPECT_EQ(later.resumed, (std::vector<std::int64_t>{due})) << "case " << c;
        EXPECT_EQ(later.value, c == AwaitedResult ? 42 : -1) << "case " << c;
        EXPECT_TRUE(early.resumed.empty()) << "case " << c;
        EXPECT_EQ(TaskScheduler::PendingCount(), 0u) << "case " << c;
    }
}

TEST_F(SchedulingTest, InvokeRunsOnceUnlessItsOwnerIsGone) {
    GameObject* keep = GameObject::Create("keep");
    GameObject* gone = GameObject::Create("gone");
    int kept = 0, lost = 0;
    Invoke(*keep, 1.f, [&] { ++kept; });
    Invoke(*gone, 1.f, [&] { ++lost; });
    DestroyImmediate(gone);
    Frames(59);
    EXPECT_EQ(kept, 0);
    Frames(2);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(lost, 0);
    Frames(60);
    EXPECT_EQ(kept, 1);
}

TEST_F(SchedulingTest, WorkAddedFromACallbackRunsInADefinedLaterFrame) {
    GameObject* owner = GameObject::Create("owner");
    std::vector<std::int64_t> frames;
    // A delayed call (frame 1) starts a routine: its first slice runs at once, in frame 1.
    Invoke(*owner, 0.f, [&] { StartRoutine(*owner, Waiter(&frames, 0.f)); });
    Frames(1);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1}));
    Frames(1);  // a zero wait still waits for the next frame
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}
