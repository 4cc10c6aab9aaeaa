#include "platform/World.h"

#include <algorithm>
#include <cmath>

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
    std::vector<Behaviour*> behaviours;  // null where one died during a pass
    std::vector<Ref<GameObject>> marked;
    std::function<void()> inputPhase;
    std::function<void()> drawPhase;
    int iterating = 0;
};

WorldState& W() {
    static WorldState w;
    return w;
}

void CompactBehaviours() {
    if (W().iterating == 0) std::erase(W().behaviours, nullptr);
}

void RunStarts() {
    auto& list = W().behaviours;
    ++W().iterating;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b || b->isActiveAndEnabled() == false) continue;
        b->RunStartOnce();
    }
    --W().iterating;
}

void RunUpdates() {
    auto& list = W().behaviours;
    ++W().iterating;
    // Behaviours added during Update get their Start and first Update next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->isActiveAndEnabled() || !b->HasStarted()) continue;
        b->Update();
    }
    --W().iterating;
    CompactBehaviours();
}

void DestroyMarked() {
    // Destroying may mark more (OnDestroy callbacks); loop until nothing is left.
    while (!W().marked.empty()) {
        auto marked = std::move(W().marked);
        W().marked.clear();
        for (auto& ref : marked)
            if (GameObject* go = ref.Get()) DestroyImmediate(go);
    }
}
}  // namespace

void World::Step(float dt, float unscaledDt) {
    Time::delta = dt;
    Time::unscaledDelta = unscaledDt < 0.f ? dt : unscaledDt;
    Time::now += static_cast<double>(dt);
    ++Time::frames;
    if (W().inputPhase) W().inputPhase();
    RunStarts();
    RunUpdates();
    RoutineScheduler::ResumeDue();
    TaskScheduler::ResumeDue();
    InvokeScheduler::RunDue();
    TweenManager::Step(dt);
    DestroyMarked();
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
    W().behaviours.clear();
    W().inputPhase = nullptr;
    W().drawPhase = nullptr;
    Time::now = 0.0;
    Time::delta = 0.f;
    Time::unscaledDelta = 0.f;
    Time::frames = 0;
}

void World::SetInputPhase(std::function<void()> phase) { W().inputPhase = std::move(phase); }
void World::SetDrawPhase(std::function<void()> phase) { W().drawPhase = std::move(phase); }
std::size_t World::ObjectCount() { return W().objects.size(); }

bool World::HasPendingWork() {
    return RoutineScheduler::RunningCount() > 0 || TaskScheduler::PendingCount() > 0 ||
           InvokeScheduler::PendingCount() > 0;
}
const std::vector<Transform*>& World::Roots() { return W().roots; }

void World::Adopt(std::unique_ptr<GameObject> object) {
    object->worldIndex = W().objects.size();
    W().objects.push_back(std::move(object));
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

void World::AddRoot(Transform* t) { W().roots.push_back(t); }
void World::RemoveRoot(Transform* t) { std::erase(W().roots, t); }

void World::RegisterBehaviour(Behaviour* b) { W().behaviours.push_back(b); }

void World::UnregisterBehaviour(Behaviour* b) {
    auto& list = W().behaviours;
    auto it = std::find(list.begin(), list.end(), b);
    if (it != list.end()) *it = nullptr;
    CompactBehaviours();
}

void World::MarkForDestroy(GameObject* object) { W().marked.emplace_back(object); }
