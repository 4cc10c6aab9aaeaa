#pragma once
// The World owns every GameObject and runs the frame, in this order: advance the clock; read
// input; Start for new behaviours; Update on active behaviours; resume routines whose waits have
// elapsed; resume tasks whose delays have elapsed or whose awaited tasks completed; run delayed
// calls that are due; step tweens; destroy what was marked; draw. (What was destroyed is dead at
// once; the memory of what was marked is given back over the next frames.) Work added during a phase by a
// callback (a tween, a routine, a task) is picked up by that phase's later passes or the next
// frame, never lost. Nothing runs on another thread.
//
// While the application is paused (Application::IsPaused) a frame reads input, starts new
// behaviours, updates only those that update while paused, destroys what was marked and draws: the
// clock (Time::time, deltaTime) stands still and no routine, task, delayed call or tween moves.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class GameObject;
class Transform;
class Behaviour;

class World {
public:
    // One frame of `dt` seconds of game time; `unscaledDt` is the real frame time (defaults to dt).
    static void Step(float dt, float unscaledDt = -1.f);
    // Steps `seconds` of game time in frames of `dt` (tests).
    static void Advance(float seconds, float dt = 1.f / 60.f);

    // Destroys every object and pending routine, task, delayed call and tween; time back to 0.
    static void Reset();

    // Backend hooks: the input phase and the draw phase of every frame.
    static void SetInputPhase(std::function<void()> phase);
    static void SetDrawPhase(std::function<void()> phase);
    // The draw phase installed now (empty when none), for a caller that wraps it.
    static const std::function<void()>& DrawPhase();

    static std::size_t ObjectCount();
    // True while a routine, a task or a delayed call is still waiting to run (tweens aside, since a
    // level's endless hint blinks never end).
    static bool HasPendingWork();
    // Root transforms in creation order (children are reached through them).
    static const std::vector<Transform*>& Roots();

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend void Destroy(GameObject*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyTree(GameObject*, bool);
    static void Adopt(std::unique_ptr<GameObject> object);
    static void Release(GameObject* object);
    // Takes a dead object (retired, detached, its behaviours told) out of the World now and keeps
    // it to be deleted in a later frame, a few hundred a frame at most: a table of a thousand
    // objects that goes at once would otherwise fill one frame with its destructors.
    static void Bury(GameObject* object);
    static void AddRoot(Transform* t);
    static void RemoveRoot(Transform* t);
    static void RegisterBehaviour(Behaviour* b);
    static void UnregisterBehaviour(Behaviour* b);
    static void MarkForDestroy(GameObject* object);
    // Records what the frame's passes owe `b` after its enabled state or its start changed.
    static void NoteBehaviour(const Behaviour& b);
    static void RunStarts();
    // While paused only the behaviours that update while paused.
    static void RunUpdates(bool paused);
    static void CompactBehaviours();
};

// Waits measure game time in float seconds; a step sum such as 21 * (1/60) may fall a hair short
// of 0.35, so "at least s seconds" allows this much.
inline constexpr double kTimeEpsilon = 1e-5;
