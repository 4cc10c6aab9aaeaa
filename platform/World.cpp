#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Invoke.h"
#include "platform/Routine.h"
#include "platform/Task.h"
#include "platform/Time.h"
#include "platform/TweenManager.h"

namespace {
struct WorldState {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    // The behaviours whose class has a Start or an Update, the only ones the frame's passes call,
    // in registration order; null where one died since the last compaction. The others (renderers,
    // colliders, most views, and so the copies waiting in a stock) are never listed.
    std::vector<Behaviour*> behaviours;
    // Beside each, what the passes owe it (kEnabled, kStarted, kNoUpdate), so that they read a
    // byte a behaviour rather than the behaviour itself.
    std::vector<std::uint8_t> runs;
    std::size_t deadBehaviours = 0;
    // Behaviours enabled and not started yet.
    std::size_t startable = 0;
    std::vector<Ref<GameObject>> marked;
    // The marks being destroyed now: the two lists trade places, so both keep their room.
    std::vector<Ref<GameObject>> destroying;
    // Objects destroyed at the end of a frame, to be deleted, oldest first: entries `buriedFirst`
    // to `buriedEnd`. Adopt gives the list room for every living object to be buried at once, so
    // a burial writes one entry and grows nothing (but where burials outrun the deletions).
    std::vector<std::unique_ptr<GameObject>> buried;
    std::size_t buriedFirst = 0;
    std::size_t buriedEnd = 0;
    std::function<void()> inputPhase;
    std::function<void()> drawPhase;
    int iterating = 0;
};

WorldState& W() {
    static WorldState w;
    return w;
}

constexpr std::uint8_t kEnabled = 1;  // enableCalled: enabled and active in the hierarchy
constexpr std::uint8_t kStarted = 2;
constexpr std::uint8_t kNoUpdate = 4;  // its class does not override Update
constexpr std::uint8_t kStartable = kEnabled;
constexpr std::uint8_t kUpdatable = kEnabled | kStarted;
// The slot of a behaviour the passes never call.
constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);

// Deletes up to `count` of the objects buried in earlier frames, oldest first.
void DeleteBuried(std::size_t count) {
    WorldState& w = W();
    const std::size_t end = std::min(w.buriedEnd, w.buriedFirst + count);
    for (; w.buriedFirst < end; ++w.buriedFirst) w.buried[w.buriedFirst].reset();
    if (w.buriedFirst == w.buriedEnd) {
        w.buriedFirst = 0;
        w.buriedEnd = 0;
    }
}

[[gnu::noinline]] void GrowBuried(WorldState& w) { w.buried.resize(std::max<std::size_t>(64, 2 * w.buried.size())); }

// Objects unmade a frame: a thousand-object table takes four or five frames.
constexpr std::size_t kDeletedPerFrame = 256;

void DestroyMarked() {
    DeleteBuried(kDeletedPerFrame);
    // Destroying may mark more (OnDestroy callbacks); loop until nothing is left.
    WorldState& w = W();
    while (!w.marked.empty()) {
        w.destroying.swap(w.marked);
        for (auto& ref : w.destroying)
            if (GameObject* go = ref.Get()) DestroyTree(go, true);
        w.destroying.clear();
    }
}
}  // namespace

// Closes the gaps the dead left, keeping the order; never during a pass over the list. Once a
// frame, or sooner when the dead outnumber the living, so a frame that destroys many objects pays
// for one pass and not one per behaviour.
void World::CompactBehaviours() {
    WorldState& w = W();
    if (w.iterating != 0 || w.deadBehaviours == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < w.behaviours.size(); ++i) {
        Behaviour* b = w.behaviours[i];
        if (!b) continue;
        w.behaviours[kept] = b;
        w.runs[kept] = w.runs[i];
        b->worldSlot = kept;
        ++kept;
    }
    w.behaviours.resize(kept);
    w.runs.resize(kept);
    w.deadBehaviours = 0;
}

// The passes read the byte beside each behaviour, kept by NoteBehaviour from its enableCalled
// (which equals "enabled and active in the hierarchy" between callbacks, see Behaviour) and its
// started flag: a behaviour that has nothing to run costs one byte, without a walk up its parents.
void World::NoteBehaviour(const Behaviour& b) {
    WorldState& w = W();
    const std::size_t slot = b.worldSlot;
    if (slot >= w.behaviours.size() || w.behaviours[slot] != &b) return;
    const std::uint8_t before = w.runs[slot];
    const std::uint8_t now = static_cast<std::uint8_t>((b.enableCalled ? kEnabled : 0) | (b.started ? kStarted : 0) |
                                                       (b.hasUpdate ? 0 : kNoUpdate));
    w.runs[slot] = now;
    const bool wasStartable = (before & (kEnabled | kStarted)) == kStartable;
    const bool isStartable = (now & (kEnabled | kStarted)) == kStartable;
    if (wasStartable && !isStartable) --w.startable;
    if (!wasStartable && isStartable) ++w.startable;
}

void World::RunStarts() {
    WorldState& w = W();
    if (w.startable == 0) return;
    ++w.iterating;
    const std::size_t count = w.behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        if ((w.runs[i] & (kEnabled | kStarted)) != kStartable) continue;
        Behaviour* b = w.behaviours[i];
        if (!b || b->gameObject().IsMarkedForDestroy()) continue;
        b->RunStartOnce();
    }
    --w.iterating;
}

void World::RunUpdates(bool paused) {
    WorldState& w = W();
    ++w.iterating;
    // Behaviours added during Update get their Start and first Update next frame.
    const std::size_t count = w.behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (w.runs[i] != kUpdatable) continue;
        Behaviour* b = w.behaviours[i];
        if (!b || b->gameObject().IsMarkedForDestroy()) continue;
        if (paused && !b->updatesWhilePaused) continue;
        b->Update();
    }
    --w.iterating;
    CompactBehaviours();
}

void World::Step(float dt, float unscaledDt) {
    // A paused game's clock stands still; the frame still reads input (the pause panel's buttons)
    // and draws. A frame that starts paused stays paused to its end, so the press that resumes
    // reaches nothing under the panel.
    const bool pausedAtStart = Application::IsPaused();
    Time::unscaledDelta = unscaledDt < 0.f ? dt : unscaledDt;
    Time::delta = pausedAtStart ? 0.f : dt;
    Time::now += static_cast<double>(Time::delta);
    ++Time::frames;
    if (W().inputPhase) W().inputPhase();
    if (pausedAtStart || Application::IsPaused()) {
        Time::delta = 0.f;
        RunStarts();
        RunUpdates(true);
        DestroyMarked();
        CompactBehaviours();
        if (W().drawPhase) W().drawPhase();
        return;
    }
    RunStarts();
    RunUpdates(false);
    RoutineScheduler::ResumeDue();
    TaskScheduler::ResumeDue();
    InvokeScheduler::RunDue();
    TweenManager::Step(dt);
    DestroyMarked();
    CompactBehaviours();
    if (W().drawPhase) W().drawPhase();
}

void World::Advance(float seconds, float dt) {
    const int frames = static_cast<int>(std::ceil(static_cast<double>(seconds) / static_cast<double>(dt) - 1e-6));
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::Reset() {
    RoutineScheduler::Clear();
    TaskScheduler::Clear();
    InvokeScheduler::Clear();
    TweenManager::Clear();
    W().marked.clear();
    // Roots in reverse order; each takes its subtree.
    while (!W().roots.empty()) DestroyImmediate(&W().roots.back()->gameObject());
    DeleteBuried(W().buriedEnd);
    W().behaviours.clear();
    W().runs.clear();
    W().deadBehaviours = 0;
    W().startable = 0;
    W().inputPhase = nullptr;
    W().drawPhase = nullptr;
    Time::now = 0.0;
    Time::delta = 0.f;
    Time::unscaledDelta = 0.f;
    Time::frames = 0;
}

void World::SetInputPhase(std::function<void()> phase) { W().inputPhase = std::move(phase); }
void World::SetDrawPhase(std::function<void()> phase) { W().drawPhase = std::move(phase); }
const std::function<void()>& World::DrawPhase() { return W().drawPhase; }
std::size_t World::ObjectCount() { return W().objects.size(); }

bool World::HasPendingWork() {
    return RoutineScheduler::RunningCount() > 0 || TaskScheduler::PendingCount() > 0 ||
           InvokeScheduler::PendingCount() > 0;
}
const std::vector<Transform*>& World::Roots() { return W().roots; }

void World::Adopt(std::unique_ptr<GameObject> object) {
    WorldState& w = W();
    object->worldIndex = w.objects.size();
    w.objects.push_back(std::move(object));
    // Room to bury every object at once, so that the frame in which a whole table dies does not
    // grow the list as it goes.
    if (w.buried.size() < w.objects.capacity()) w.buried.resize(w.objects.capacity());
}

void World::Release(GameObject* object) {
    auto& objects = W().objects;
    const std::size_t index = object->worldIndex;
    std::unique_ptr<GameObject> doomed = std::move(objects[index]);
    if (index + 1 != objects.size()) {
        objects[index] = std::move(objects.back());
        objects[index]->worldIndex = index;
    }
    objects.pop_back();
    doomed.reset();
}

void World::Bury(GameObject* object) {
    WorldState& w = W();
    auto& objects = w.objects;
    const std::size_t index = object->worldIndex;
    // Objects buried before the last ones were all deleted may fill the room Adopt made.
    if (w.buriedEnd == w.buried.size()) GrowBuried(w);
    w.buried[w.buriedEnd++] = std::move(objects[index]);
    if (index + 1 != objects.size()) {
        objects[index] = std::move(objects.back());
        objects[index]->worldIndex = index;
    }
    objects.pop_back();
}

void World::AddRoot(Transform* t) { W().roots.push_back(t); }
void World::RemoveRoot(Transform* t) { std::erase(W().roots, t); }

void World::RegisterBehaviour(Behaviour* b) {
    WorldState& w = W();
    if (!b->hasStart && !b->hasUpdate) {
        b->worldSlot = kUnlisted;
        return;
    }
    b->worldSlot = w.behaviours.size();
    w.behaviours.push_back(b);
    w.runs.push_back(0);
    NoteBehaviour(*b);
}

void World::UnregisterBehaviour(Behaviour* b) {
    WorldState& w = W();
    const std::size_t slot = b->worldSlot;
    if (slot >= w.behaviours.size() || w.behaviours[slot] != b) return;
    if ((w.runs[slot] & (kEnabled | kStarted)) == kStartable) --w.startable;
    w.runs[slot] = 0;
    w.behaviours[slot] = nullptr;
    ++w.deadBehaviours;
    if (w.deadBehaviours * 2 > w.behaviours.size()) CompactBehaviours();
}

void World::MarkForDestroy(GameObject* object) { W().marked.emplace_back(object); }
