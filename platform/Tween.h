#pragma once
// Tween: a handle to one running tween, a cheap value (slot and generation) that the call site
// chains settings onto:
//
//   Tweens::LocalMoveZ(lid, z0 - 5.f, 0.5f).SetDelay(d).SetEase(Ease::OutCirc).OnComplete(fn);
//
// The tween engine owns the tween; the handle only names it, and goes stale when the tween has
// ended (completed or killed). Settings and callbacks on a stale handle are ignored, Kill on one is
// harmless, IsActive answers false. A default-constructed handle names nothing, and setting anything
// through it is a mistake that asserts.
//
// Timing: a tween is first stepped in the frame after the one it was created in, and its elapsed time
// counts from the creation frame's clock, so a 0.5 s tween made in frame N ends in the first frame at
// least 0.5 s later. After its delay it reads its start value (so a waiting tween runs from wherever
// an earlier tween left the value), runs OnStart once, and from then writes
// start + (end - start) * ease(elapsed / duration), with OnUpdate after every write. At its end it
// writes the end value, then runs OnComplete once. A tween whose target is destroyed ends at its next
// step without completion.
#include <cstdint>

#include "platform/Ease.h"
#include "platform/TweenCallback.h"

enum class LoopType : unsigned char {
    Restart,  // every pass runs from the start value to the end
    Yoyo,     // passes of even number (the 2nd, 4th, ...) run backwards
};

class Tween {
  public:
    Tween() = default;

    // Seconds before the tween starts; only before it has started, and before it joins a sequence.
    Tween SetDelay(float seconds) const;
    Tween SetEase(Ease ease) const;
    // `loops` passes in all (-1: for ever, never completing); the delay comes once, before the
    // first. Only before the tween joins a sequence.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;

    // Any callable of no arguments; closures up to TweenCallback::kInlineSize bytes are kept without
    // a heap allocation.
    Tween OnStart(TweenCallback fn) const;
    Tween OnUpdate(TweenCallback fn) const;
    Tween OnComplete(TweenCallback fn) const;

    // Stops where it is; no completion runs.
    void Kill() const;
    bool IsActive() const;
    // True once it has run to its end, for as long as its slot has not gone to a newer tween.
    bool IsComplete() const;

    bool operator==(const Tween&) const = default;

  private:
    friend class Sequence;
    friend Tween MakeTweenHandle(std::uint32_t index);
    Tween(std::uint32_t slot, std::uint32_t gen) : index(slot), generation(gen) {}
    std::uint32_t index = 0xffffffffU;
    std::uint32_t generation = 0;
};
