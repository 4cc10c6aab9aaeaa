#include "platform/Tween.h"

#include <cassert>
#include <utility>

#include "platform/TweenPool.h"

namespace {
TweenRecord* Live(std::uint32_t index, std::uint32_t generation) {
    assert(index != kNoTweenIndex && "Tween: this handle names no tween");
    TweenRecord* r = TweenPool::Find(index, generation);
    return r && r->IsAlive() ? r : nullptr;
}

void AssertTimingCanChange(const TweenRecord& r) {
    assert(r.sequence == kNoTweenIndex &&
           "Tween: set a tween's delay and loops before adding it to a sequence");
    (void)r;
}
}  // namespace

Tween MakeTweenHandle(std::uint32_t index) {
    return Tween(index, TweenPool::At(index).generation);
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenRecord* r = Live(index, generation)) {
        AssertTimingCanChange(*r);
        assert(r->phase == TweenPhase::Waiting && "Tween: SetDelay on a tween that has already started");
        assert(seconds >= 0.f && "Tween: a delay cannot be negative");
        r->delay = seconds;
    }
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenRecord* r = Live(index, generation)) r->ease = ease;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenRecord* r = Live(index, generation)) {
        AssertTimingCanChange(*r);
        assert((loops >= 1 || loops == -1) &&
               "Tween: loops is a count of passes (at least 1) or -1 for ever");
        r->loops = loops;
        r->loopType = type;
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> fn) const {
    if (TweenRecord* r = Live(index, generation)) r->onStart = std::move(fn);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (TweenRecord* r = Live(index, generation)) r->onUpdate = std::move(fn);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
    if (TweenRecord* r = Live(index, generation)) r->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill() const {
    if (index == kNoTweenIndex) return;
    if (TweenRecord* r = TweenPool::Find(index, generation)) TweenPool::End(*r, false);
}

bool Tween::IsActive() const {
    if (index == kNoTweenIndex) return false;
    const TweenRecord* r = TweenPool::Find(index, generation);
    return r && r->IsAlive();
}

bool Tween::IsComplete() const {
    if (index == kNoTweenIndex) return false;
    const TweenRecord* r = TweenPool::Find(index, generation);
    return r && !r->IsAlive() && r->completed;
}
