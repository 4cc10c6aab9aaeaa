#pragma once
// PrefabStock: copies of a template made ahead of the frame that needs them, so that a frame which
// makes many trees at once (a level's trays and their cakes) only moves ready ones into place.
//
// The stock is a behaviour on an object of its own at the root of the World. Its copies wait under
// that object's inactive child "Ready": none of them draws, takes a tap or starts while it waits.
// Take(parent) moves the copy made first under `parent`, as its last child, keeping the local
// transform the template gave it; an empty stock makes a fresh copy with the template instead.
// Every frame the stock makes up to refillPerFrame copies until `target` wait, so no frame pays for
// more than that, and none in a frame that has taken from it before its update (such a frame is
// busy building); Fill() or FillAtFirstUpdate() make them all at once, for the loading before the
// first level.
//
// A copy from the stock is the copy the template would make at the moment of the take: the same
// tree, names, local transforms and active flags. Its behaviours woke (Awake) when it was made,
// which for a fresh copy too is before the template returns; OnEnable runs inside Take, when the
// copy arrives under an active parent, as it does inside a fresh build; Start comes in the next
// start phase either way. Copies are handed out first made, first taken, so their behaviours start
// and update in the order they were taken in. A template given to a stock must build the same tree
// under any parent: it must not read its parent or the world around it.
//
// The World owns the stock like any object: World::Reset kills it and its copies, after which its
// View() builds fresh copies. A copy that died or was moved off the holder while it waited is
// skipped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class PrefabStock : public Behaviour {
public:
    // A new, empty stock of `prefab` on a new root object named `name`, to hold `target` copies and
    // to make up to `refillPerFrame` of them a frame.
    static PrefabStock& Create(std::string name, Prefab prefab, int target, int refillPerFrame = 1);

    // A template for Instantiate: a copy from this stock while the stock lives, else a fresh one.
    Prefab View();

    // A waiting copy moved under `parent` (nullptr: a root), or a fresh one when none waits.
    GameObject* Take(Transform* parent);
    // Makes copies now until `target` wait.
    void Fill();
    // The same in the stock's first update instead, which comes after every Start of the frame it
    // runs in: for a scene, in its first frame, once the game has loaded what it loads at its start,
    // so that the copies are fresh in memory when the first level takes them. With `firstNeed`,
    // only as many as it then answers (at most `target`; a negative answer: `target`) are made at
    // once, say what the first level takes; the refill makes the rest in the frames after it.
    void FillAtFirstUpdate(std::function<int()> firstNeed = {});

    // Copies waiting now.
    int Ready() const;
    int Target() const { return target; }
    void SetTarget(int count) { target = count < 0 ? 0 : count; }
    int RefillPerFrame() const { return refillPerFrame; }
    void SetRefillPerFrame(int count) { refillPerFrame = count < 0 ? 0 : count; }
    // The inactive object the copies wait under.
    Transform* Holder() const { return holder.Get(); }

    void Update() override;

private:
    bool Waiting(const Ref<GameObject>& copy) const;
    // Forgets the copies taken, dead or moved away.
    void Prune();
    // False when the template made nothing.
    bool MakeCopy();
    // Makes copies now until `count` wait (at most `target`).
    void FillTo(int count);

    Prefab prefab;
    Ref<Transform> holder;
    // From `next` on, the waiting copies, first made first; those before it are taken.
    std::vector<Ref<GameObject>> copies;
    std::size_t next = 0;
    int target = 0;
    int refillPerFrame = 1;
    std::int64_t lastTakeFrame = -1;
    bool fillAtFirstUpdate = false;
    std::function<int()> firstNeed;
};
