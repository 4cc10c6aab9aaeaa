// The scheduler under churn: thousands of frame routines, asynchronous tasks (some awaiting others),
// delayed calls and tweens are made, stopped, cancelled and have their owners destroyed in a seeded
// random order over frames of uneven length, some of it from inside their own callbacks. Every wait
// is recorded with the clock it began at, and checked when it ends:
//   - it resumes in the first frame at which its own wait has passed, by the rule of its kind;
//   - never once its owner is destroyed, its scope cancelled, or it was stopped or killed;
//   - never twice;
//   - and a wait that nothing stopped is never lost: by the end of the frame it is due in, it has run.
// A task that awaits another resumes in the frame that task completes, with its result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Invoke.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Task.h"
#include "platform/Time.h"
#include "platform/Tweens.h"
#include "platform/World.h"
#include "support/WorldFixture.h"

namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

enum class Kind { Routine, Task, Awaiter, Invoke, Tween };

const char* Name(Kind k) {
    switch (k) {
        case Kind::Routine: return "routine";
        case Kind::Task: return "task";
        case Kind::Awaiter: return "awaiting task";
        case Kind::Invoke: return "delayed call";
        case Kind::Tween: return "tween";
    }
    return "?";
}

// One wait: what it waits for, measured as its kind's scheduler measures it, and what became of it.
struct Wait {
    Kind kind;
    std::int64_t startFrame;
    double startTime;
    double seconds;  // routine: the wait; task and delayed call: the delay; tween: its duration
    double delay;    // tween only
    int owner = -1;  // index into owners; -1: none
    int scope = -1;  // index into scopes; -1: none
    int awaited = -1;      // awaiting task: the task actor it awaits
    std::int64_t stopped = kNever;  // the frame it was stopped, killed or cancelled through itself
    int resumes = 0;
    std::int64_t due = kNever;  // the first frame after its start at which it had passed, once known
};

// A task actor: its waits, one after another, and when it returned.
struct TaskActor {
    int scope;
    std::int64_t completedFrame = -1;
    std::int64_t goneFrame = kNever;  // destroyed before it completed (its scope cancelled)
};

struct Churn;
Churn* churn = nullptr;

struct Churn {
    Random random;
    std::vector<Wait> waits;
    std::vector<TaskActor> tasks;
    std::vector<Task<int>> taskHandles;
    std::vector<GameObject*> ownerObjects;  // null once destroyed
    std::vector<Ref<GameObject>> owners;
    std::vector<std::int64_t> ownerGone;
    std::vector<TaskScope> scopes;
    std::vector<std::int64_t> scopeGone;
    std::vector<RoutineHandle> routines;  // with the wait index of their current wait
    std::vector<int> routineWait;
    std::vector<std::pair<Tween, int>> tweens;
    std::vector<int> open;  // waits neither run nor taken away yet
    std::vector<std::string> violations;
    bool draining = false;  // at the end: callbacks make no new work

    explicit Churn(int seed) : random(seed) {
        NewScope();  // scope 0 is never cancelled: the tasks that belong to no level
        for (int i = 0; i < 8; ++i) NewOwner();
    }

    std::int64_t Frame() const { return Time::frameCount(); }
    int Roll(int n) { return random.Next(0, n); }
    bool Chance(int percent) { return Roll(100) < percent; }

    int NewOwner() {
        GameObject* o = GameObject::Create("owner");
        ownerObjects.push_back(o);
        owners.emplace_back(o);
        ownerGone.push_back(kNever);
        return static_cast<int>(owners.size()) - 1;
    }
    int NewScope() {
        scopes.emplace_back();
        scopeGone.push_back(kNever);
        return static_cast<int>(scopes.size()) - 1;
    }
    int LiveOwner() {
        for (int tries = 0; tries < 8; ++tries) {
            const int o = Roll(static_cast<int>(owners.size()));
            if (owners[static_cast<std::size_t>(o)]) return o;
        }
        return NewOwner();
    }
    int LiveScope() {
        for (int tries = 0; tries < 8; ++tries) {
            const int s = Roll(static_cast<int>(scopes.size()));
            if (!scopes[static_cast<std::size_t>(s)].IsCancelled()) return s;
        }
        return NewScope();
    }

    void Fail(const Wait& w, const std::string& what) {
        if (violations.size() < 20)
            violations.push_back(std::string(Name(w.kind)) + " begun in frame " + std::to_string(w.startFrame) + ": " + what +
                                 " (frame " + std::to_string(Frame()) + ")");
        else
            violations.resize(21, "...");
    }

    // True when the wait has passed at clock `now`, by the rule of its kind.
    static bool Passed(const Wait& w, double now) {
        switch (w.kind) {
            case Kind::Routine: return now - w.startTime >= w.seconds - kTimeEpsilon;
            case Kind::Task:
            case Kind::Invoke: return now >= w.startTime + w.seconds - kTimeEpsilon;
            case Kind::Tween: return (now - w.startTime) - w.delay >= w.seconds - kTimeEpsilon;
            case Kind::Awaiter: return false;  // due when its task completes
        }
        return false;
    }

    // The frame it must resume in, if it is to resume: the first after its start at which it has
    // passed. Frames before this one were looked at when they ended, so an unknown due frame is
    // this one if the wait has passed by now.
    std::int64_t DueFrame(const Wait& w) const {
        if (w.kind == Kind::Awaiter) {
            const TaskActor& t = tasks[static_cast<std::size_t>(w.awaited)];
            return t.completedFrame < 0 ? kNever : std::max(t.completedFrame, w.startFrame);
        }
        if (w.due != kNever) return w.due;
        return Frame() > w.startFrame && Passed(w, Time::time()) ? Frame() : kNever;
    }

    // The first frame in which something took the wait away: its owner, its scope, its handle.
    std::int64_t GoneFrame(const Wait& w) const {
        std::int64_t gone = w.stopped;
        if (w.owner >= 0) gone = std::min(gone, ownerGone[static_cast<std::size_t>(w.owner)]);
        if (w.scope >= 0) gone = std::min(gone, scopeGone[static_cast<std::size_t>(w.scope)]);
        if (w.awaited >= 0) gone = std::min(gone, tasks[static_cast<std::size_t>(w.awaited)].goneFrame);
        return gone;
    }

    int Begin(Kind kind, double seconds, int owner, int scope, double delay = 0.0) {
        waits.push_back(Wait{kind, Frame(), Time::time(), seconds, delay, owner, scope});
        open.push_back(static_cast<int>(waits.size()) - 1);
        return static_cast<int>(waits.size()) - 1;
    }

    // Called first thing when a wait ends.
    void Resumed(int index) {
        Wait& w = waits[static_cast<std::size_t>(index)];
        ++w.resumes;
        if (w.resumes > 1) Fail(w, "resumed twice");
        if (w.owner >= 0 && !owners[static_cast<std::size_t>(w.owner)]) Fail(w, "ran after its owner was destroyed");
        if (w.scope >= 0 && scopes[static_cast<std::size_t>(w.scope)].IsCancelled())
            Fail(w, "ran after its scope was cancelled");
        if (w.stopped != kNever) Fail(w, "ran after it was stopped");
        const std::int64_t due = DueFrame(w);
        if (Frame() != due)
            Fail(w, "ran in the wrong frame, due in " + (due == kNever ? std::string("none yet") : std::to_string(due)));
    }

    // After every frame: each wait that was due by now and that nothing took away has run.
    void EndFrame() {
        std::erase_if(open, [this](int index) {
            Wait& w = waits[static_cast<std::size_t>(index)];
            if (w.kind != Kind::Awaiter && w.due == kNever && Frame() > w.startFrame && Passed(w, Time::time()))
                w.due = Frame();
            if (w.resumes > 0) return true;
            const std::int64_t due = DueFrame(w);
            const std::int64_t gone = GoneFrame(w);
            if (due <= Frame() && gone > due) {
                Fail(w, "never ran, though due in frame " + std::to_string(due));
                return true;
            }
            return gone <= Frame();
        });
    }

    // Cancels a level's scope; the unfinished tasks of it go with it, but for one that is
    // cancelling it from inside and completes.
    void CancelScope(int s, int exceptActor = -1) {
        scopeGone[static_cast<std::size_t>(s)] = std::min(scopeGone[static_cast<std::size_t>(s)], Frame());
        for (std::size_t t = 0; t < tasks.size(); ++t)
            if (tasks[t].scope == s && tasks[t].completedFrame < 0 && static_cast<int>(t) != exceptActor)
                tasks[t].goneFrame = std::min(tasks[t].goneFrame, Frame());
        scopes[static_cast<std::size_t>(s)].Cancel();
    }

    // Something random happens: new work, or old work taken away.
    void Act(bool fromCallback);
    void Spawn();
    // From inside a callback, now and then.
    void MaybeAct() {
        if (!draining && Chance(10)) Act(true);
    }
};

float Seconds(Churn& c) { return static_cast<float>(c.Roll(1200)) / 1000.f; }

Routine RoutineActor(int owner, int waitsLeft) {
    Churn& c = *churn;
    const std::size_t slot = c.routineWait.size() - 1;  // its place among the routines, given before the start
    while (waitsLeft-- > 0) {
        const bool nextFrame = c.Chance(20);
        const float s = nextFrame ? 0.f : Seconds(c);
        const int w = c.Begin(Kind::Routine, static_cast<double>(s), owner, -1);
        c.routineWait[slot] = w;
        if (nextFrame)
            co_await NextFrame();
        else
            co_await WaitSeconds(s);
        c.Resumed(w);
        c.MaybeAct();
        if (c.Chance(3)) {  // it stops itself: no later wait of it may run
            c.routines[slot].Stop();
            c.waits[static_cast<std::size_t>(w)].stopped = c.Frame();
            co_await NextFrame();
            c.Fail(c.waits[static_cast<std::size_t>(w)], "went on after stopping itself");
        }
    }
}

Task<int> TaskActorBody(int actor, int scope, int waitsLeft) {
    Churn& c = *churn;
    while (waitsLeft-- > 0) {
        const int ms = c.Roll(1200);
        const int w = c.Begin(Kind::Task, static_cast<double>(ms) / 1000.0, -1, scope);
        co_await DelayMs(ms);
        c.Resumed(w);
        c.MaybeAct();
        if (scope != 0 && c.Chance(3)) {
            // It cancels its own scope and returns: it completes; the rest of its scope goes.
            c.CancelScope(scope, actor);
            break;
        }
    }
    c.tasks[static_cast<std::size_t>(actor)].completedFrame = c.Frame();
    co_return actor * 7;
}

Task<> AwaiterBody(int scope, int actor, Task<int> awaited) {
    Churn& c = *churn;
    const int w = c.Begin(Kind::Awaiter, 0.0, -1, scope);
    c.waits[static_cast<std::size_t>(w)].awaited = actor;
    const int value = co_await awaited;
    c.Resumed(w);
    if (value != actor * 7) c.Fail(c.waits[static_cast<std::size_t>(w)], "read " + std::to_string(value));
}

void Churn::Spawn() {
    switch (Roll(5)) {
        case 0: {
            const int owner = LiveOwner();
            routineWait.push_back(-1);
            routines.emplace_back();
            const std::size_t slot = routines.size() - 1;
            RoutineHandle h = StartRoutine(*owners[static_cast<std::size_t>(owner)], RoutineActor(owner, 1 + Roll(3)));
            routines[slot] = h;
            break;
        }
        case 1: {
            const int scope = Chance(30) ? 0 : LiveScope();
            tasks.push_back(TaskActor{scope});
            const int actor = static_cast<int>(tasks.size()) - 1;
            TaskScope::Use use(scopes[static_cast<std::size_t>(scope)]);
            taskHandles.push_back(TaskActorBody(actor, scope, 1 + Roll(3)));
            break;
        }
        case 2: {
            if (tasks.empty()) break;
            const int actor = Roll(static_cast<int>(tasks.size()));
            const int scope = Chance(30) ? 0 : LiveScope();
            TaskScope::Use use(scopes[static_cast<std::size_t>(scope)]);
            AwaiterBody(scope, actor, taskHandles[static_cast<std::size_t>(actor)]);
            break;
        }
        case 3: {
            const int owner = LiveOwner();
            const float s = Seconds(*this);
            const int w = Begin(Kind::Invoke, static_cast<double>(s), owner, -1);
            Invoke(*owners[static_cast<std::size_t>(owner)], s, [w] {
                churn->Resumed(w);
                churn->MaybeAct();
            });
            break;
        }
        default: {
            const int owner = LiveOwner();
            const float duration = 0.01f + Seconds(*this);
            const float delay = Chance(50) ? 0.f : Seconds(*this) / 2.f;
            const int w = Begin(Kind::Tween, static_cast<double>(duration), owner, -1, static_cast<double>(delay));
            Tween t = Tweens::Float(owners[static_cast<std::size_t>(owner)].Get(), 0.f, 1.f, duration, [](float) {})
                          .SetDelay(delay)
                          .OnComplete([w] {
                              churn->Resumed(w);
                              churn->MaybeAct();
                          });
            tweens.emplace_back(t, w);
            break;
        }
    }
}

void Churn::Act(bool fromCallback) {
    if (Roll(100) < (fromCallback ? 60 : 70)) {
        Spawn();
        return;
    }
    switch (Roll(5)) {
        case 0: {  // an owner goes, now or at the end of the frame
            const int o = Roll(static_cast<int>(owners.size()));
            GameObject* object = ownerObjects[static_cast<std::size_t>(o)];
            if (!owners[static_cast<std::size_t>(o)]) break;
            ownerGone[static_cast<std::size_t>(o)] = std::min(ownerGone[static_cast<std::size_t>(o)], Frame());
            ownerObjects[static_cast<std::size_t>(o)] = nullptr;
            if (Chance(50))
                DestroyImmediate(object);
            else
                Destroy(object);
            break;
        }
        case 1: {  // a level's scope is cancelled
            if (scopes.size() < 2) break;
            CancelScope(1 + Roll(static_cast<int>(scopes.size()) - 1));
            break;
        }
        case 2: {  // a routine is stopped through its handle
            if (routines.empty()) break;
            const std::size_t r = static_cast<std::size_t>(Roll(static_cast<int>(routines.size())));
            if (!routines[r].IsRunning() || routineWait[r] < 0) break;
            Wait& w = waits[static_cast<std::size_t>(routineWait[r])];
            if (w.resumes == 0) w.stopped = std::min(w.stopped, Frame());
            routines[r].Stop();
            break;
        }
        case 3: {  // a tween is killed
            if (tweens.empty()) break;
            const std::size_t t = static_cast<std::size_t>(Roll(static_cast<int>(tweens.size())));
            Wait& w = waits[static_cast<std::size_t>(tweens[t].second)];
            if (w.resumes == 0) w.stopped = std::min(w.stopped, Frame());
            tweens[t].first.Kill();
            break;
        }
        default:
            NewOwner();
            NewScope();
            break;
    }
}

class SchedulerChurnTest : public WorldTest, public testing::WithParamInterface<int> {};

}  // namespace

TEST_P(SchedulerChurnTest, EveryWaitEndsOnceInItsOwnFrameAndNeverAfterItsOwnerOrScope) {
    Churn c(GetParam());
    churn = &c;
    for (int frame = 0; frame < 900; ++frame) {
        const int actions = c.Roll(8);
        for (int a = 0; a < actions; ++a) c.Act(false);
        // Frames of uneven length: a phone that stalls now and then.
        World::Step(1.f / static_cast<float>(20 + c.Roll(130)));
        c.EndFrame();
    }
    // What is still waiting runs out; then every owner and scope goes, and nothing is left behind.
    c.draining = true;
    for (int frame = 0; frame < 180; ++frame) {
        World::Step(1.f / 60.f);
        c.EndFrame();
    }
    for (std::size_t o = 0; o < c.ownerObjects.size(); ++o)
        if (c.ownerObjects[o]) {
            c.ownerGone[o] = c.Frame();
            DestroyImmediate(c.ownerObjects[o]);
        }
    for (std::size_t s = 0; s < c.scopes.size(); ++s) c.CancelScope(static_cast<int>(s));
    World::Step(1.f / 60.f);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
    EXPECT_EQ(InvokeScheduler::PendingCount(), 0u);
    EXPECT_FALSE(World::HasPendingWork());

    // The churn did what it is for: thousands of waits, most of them run, many taken away.
    std::size_t ran = 0;
    for (const Wait& w : c.waits) ran += w.resumes > 0 ? 1u : 0u;
    EXPECT_GT(c.waits.size(), 3000u);
    EXPECT_GT(ran, 1500u);
    EXPECT_GT(c.waits.size() - ran, 200u);
    std::string shown;
    for (const std::string& v : c.violations) shown += v + "\n";
    EXPECT_TRUE(c.violations.empty()) << shown;
    churn = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SchedulerChurnTest, testing::Values(1, 2, 3, 4, 5, 6, 7, 8));
