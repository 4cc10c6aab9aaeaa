#pragma once
// The tween engine's frame phase, called by the World after delayed calls: steps every tween and
// playing sequence in creation order, then recycles those that ended. Tweens created while it runs
// (from a callback) are stepped from the next frame on, like any tween made during a frame.
#include <cstddef>

class TweenManager {
  public:
    // Elapsed times are read from the game clock (as routines and delayed calls read them, so all
    // agree on when a duration has passed); dt is the frame's step, which has already advanced it.
    static void Step(float dt);
    // Drops every tween and sequence without callbacks; refused from inside a tween callback.
    static void Clear();
    // Tweens and sequences not yet ended, sequence members included.
    static std::size_t ActiveCount();
    // Makes room for `count` tweens and sequences at once now, so that the frame that starts that
    // many (a level's fly-in) does not grow the engine's storage.
    static void Reserve(std::size_t count);
};
