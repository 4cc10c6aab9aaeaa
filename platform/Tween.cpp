/*
 * Turns calls on a tween handle into changes to the pooled tween it names. A setter goes through
 * Live, leaves an ended tween alone and returns the handle so that calls chain. What stepping has
 * cached must follow: delay and loops cancel the steady pass, ease and OnUpdate refresh the slot.
 */
#include "platform/Tween.h"

#include <cassert>
#include <utility>

#include "platform/TweenPool.h"

namespace {
// The tween a handle names, if it is still running or waiting.
TweenWarm* Live(std::uint32_t index, std::uint32_t generation) {
    assert(index != kNoTweenIndex && "Tween: this handle names no tween");
    if (!TweenPool::Holds(index, generation)) return nullptr;
    TweenWarm& w = TweenPool::Warm(index);
    return w.IsAlive() ? &w : nullptr;
}

void AssertTimingCanChange(const TweenWarm& w) {
    assert(!w.member && "Tween: set a tween's delay and loops before adding it to a sequence");
    (void)w;
}
}  // namespace

// Takes the slot's present generation, so call it while the slot holds the tween meant.
Tween MakeTweenHandle(std::uint32_t index) {
    return Tween(index, TweenPool::At(index).generation);
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenWarm* w = Live(index, generation)) {
        AssertTimingCanChange(*w);
        assert(w->phase == TweenPhase::Waiting && "Tween: SetDelay on a tween that has already started");
        assert(seconds >= 0.f && "Tween: a delay cannot be negative");
        w->delay = static_cast<double>(seconds);
        TweenPool::Hot(index).steadyUntil = -kTweenForever;
    }
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    if (Live(index, generation)) {
        TweenPool::Hot(index).ease = ease;
        // The step kind depends on the ease's shape; the steady pass depends on time alone and
        // stays.
        TweenPool::Refresh(index);
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenWarm* w = Live(index, generation)) {
        AssertTimingCanChange(*w);
        assert((loops >= 1 || loops == -1) &&
               "Tween: loops is a count of passes (at least 1) or -1 for ever");
        w->loops = loops;
        w->loopType = type;
        // A tween in its fourth pass that is cut to two loops must end at its next step, not when
        // the old steady pass runs out.
        TweenPool::Hot(index).steadyUntil = -kTweenForever;
    }
    return *this;
}

Tween Tween::OnStart(TweenCallback fn) const {
    // Kept but not run once the tween has started: stepping runs it only on leaving Waiting.
    if (Live(index, generation)) TweenPool::At(index).onStart = std::move(fn);
    return *this;
}

Tween Tween::OnUpdate(TweenCallback fn) const {
    if (Live(index, generation)) {
        TweenPool::At(index).onUpdate = std::move(fn);
        TweenPool::Refresh(index);
    }
    return *this;
}

Tween Tween::OnComplete(TweenCallback fn) const {
    if (Live(index, generation)) TweenPool::At(index).onComplete = std::move(fn);
    return *this;
}

void Tween::Kill() const {
    // Tested before anything else, since Live would assert on an empty handle.
    if (index == kNoTweenIndex) return;
    if (TweenPool::Holds(index, generation)) TweenPool::End(index, false);
}

bool Tween::IsActive() const {
    if (index == kNoTweenIndex) return false;
    return TweenPool::Holds(index, generation) && TweenPool::Warm(index).IsAlive();
}

bool Tween::IsComplete() const {
    if (index == kNoTweenIndex) return false;
    // A killed tween is not alive either; `completed` tells the two endings apart.
    return TweenPool::Holds(index, generation) && !TweenPool::Warm(index).IsAlive() &&
           TweenPool::At(index).completed;
}
