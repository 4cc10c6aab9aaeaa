#pragma once
// Sequence: a handle to a timeline of tweens that plays as one, a cheap value like Tween:
//
//   Sequence s = Tweens::CreateSequence();
//   s.Append(Tweens::ColorOf(image, &image.color, yellow, 0.25f))
//    .Join(Tweens::PunchScale(mark, {1.15f, 1.15f, 1.15f}, 0.5f))
//    .Append(Tweens::AlphaOf(image, &image.color, 0.f, 0.1f))
//    .SetDelay(initialDelay)
//    .Play();
//
// A tween added to a sequence no longer runs on its own: the sequence drives it, and it ends with the
// sequence. Its own delay, ease, loops (finite) and callbacks still apply, its start value is read
// when its start time on the timeline is reached, and its OnStart and OnComplete run once, the first
// time the sequence reaches them. A member whose target is destroyed drops out quietly; the rest plays
// on. Nothing runs until Play(): then, as with a tween, the first step comes in the next frame and
// time counts from the frame Play() was called in. The delay comes once; each Restart loop first puts
// every member back to its start value; a Yoyo pass of even number plays the timeline backwards.
// Built before Play(), never changed after. Adding a tween to a sequence that has already ended
// kills the tween, as the sequence would have.
#include <cstdint>

#include "platform/Tween.h"
#include "platform/TweenCallback.h"

class Sequence {
  public:
    Sequence() = default;

    // After everything so far.
    Sequence Append(Tween tween) const;
    // At the start of the last Append (or interval), beside it.
    Sequence Join(Tween tween) const;
    Sequence AppendInterval(float seconds) const;

    Sequence SetDelay(float seconds) const;
    // `loops` passes in all (-1: for ever).
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Sequence OnStart(TweenCallback fn) const;
    Sequence OnUpdate(TweenCallback fn) const;
    Sequence OnComplete(TweenCallback fn) const;

    Sequence Play() const;
    // Stops the sequence and its members where they are; no completion runs.
    void Kill() const;
    bool IsActive() const;
    bool IsComplete() const;
    // One pass of the timeline, in seconds, delay not included.
    double Duration() const;

    bool operator==(const Sequence&) const = default;

  private:
    friend Sequence MakeSequenceHandle(std::uint32_t index);
    Sequence(std::uint32_t slot, std::uint32_t gen) : index(slot), generation(gen) {}
    Sequence Add(Tween tween, bool join) const;
    std::uint32_t index = 0xffffffffU;
    std::uint32_t generation = 0;
};
