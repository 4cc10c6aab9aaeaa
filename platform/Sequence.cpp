#include "platform/Sequence.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/Time.h"
#include "platform/TweenPool.h"

namespace {
TweenRecord* Live(std::uint32_t index, std::uint32_t generation) {
    assert(index != kNoTweenIndex && "Sequence: this handle names no sequence");
    TweenRecord* r = TweenPool::Find(index, generation);
    return r && r->IsAlive() ? r : nullptr;
}

// A sequence that may still be built: alive and not yet playing.
TweenRecord* Building(std::uint32_t index, std::uint32_t generation) {
    TweenRecord* r = Live(index, generation);
    assert((!r || !std::get<SequenceTimeline>(r->drive).played) && "Sequence: build it before Play()");
    return r;
}
}  // namespace

Sequence MakeSequenceHandle(std::uint32_t index) {
    return Sequence(index, TweenPool::At(index).generation);
}

Sequence Sequence::Add(Tween tween, bool join) const {
    TweenRecord* s = Building(index, generation);
    TweenRecord* t = TweenPool::Find(tween.index, tween.generation);
    if (!t || !t->IsAlive()) return *this;  // a tween that has already ended adds nothing
    if (!s) {
        // The sequence is gone: its members would have gone with it.
        TweenPool::End(*t, false);
        return *this;
    }
    assert(!t->IsSequence() && "Sequence: a sequence cannot be added to a sequence");
    assert(t->sequence == kNoTweenIndex && "Sequence: this tween is already in a sequence");
    assert(t->phase == TweenPhase::Waiting && "Sequence: add a tween before it has started on its own");
    assert(t->loops > 0 && "Sequence: a member needs a finite number of loops");
    auto& timeline = std::get<SequenceTimeline>(s->drive);
    const double start = join ? timeline.lastStart : timeline.length;
    if (!join) timeline.lastStart = start;
    timeline.members.push_back(SequenceMember{tween.index, start});
    timeline.length = std::max(timeline.length, start + static_cast<double>(t->delay) + t->PassesLength());
    t->sequence = index;
    return *this;
}

Sequence Sequence::Append(Tween tween) const {
    return Add(tween, false);
}
Sequence Sequence::Join(Tween tween) const {
    return Add(tween, true);
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenRecord* s = Building(index, generation)) {
        assert(seconds >= 0.f && "Sequence: an interval cannot be negative");
        auto& timeline = std::get<SequenceTimeline>(s->drive);
        timeline.lastStart = timeline.length;
        timeline.length += static_cast<double>(seconds);
    }
    return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
    if (TweenRecord* s = Building(index, generation)) {
        assert(seconds >= 0.f && "Sequence: a delay cannot be negative");
        s->delay = seconds;
    }
    return *this;
}

Sequence Sequence::SetLoops(int loops, LoopType type) const {
    if (TweenRecord* s = Building(index, generation)) {
        assert((loops >= 1 || loops == -1) &&
               "Sequence: loops is a count of passes (at least 1) or -1 for ever");
        s->loops = loops;
        s->loopType = type;
    }
    return *this;
}

Sequence Sequence::OnStart(std::function<void()> fn) const {
    if (TweenRecord* s = Live(index, generation)) s->onStart = std::move(fn);
    return *this;
}

Sequence Sequence::OnUpdate(std::function<void()> fn) const {
    if (TweenRecord* s = Live(index, generation)) s->onUpdate = std::move(fn);
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> fn) const {
    if (TweenRecord* s = Live(index, generation)) s->onComplete = std::move(fn);
    return *this;
}

Sequence Sequence::Play() const {
    if (TweenRecord* s = Live(index, generation)) {
        auto& timeline = std::get<SequenceTimeline>(s->drive);
        if (timeline.played) return *this;
        timeline.played = true;
        s->bornFrame = Time::frameCount();
        s->bornTime = Time::time();
    }
    return *this;
}

void Sequence::Kill() const {
    if (index == kNoTweenIndex) return;
    if (TweenRecord* s = TweenPool::Find(index, generation)) TweenPool::End(*s, false);
}

bool Sequence::IsActive() const {
    if (index == kNoTweenIndex) return false;
    const TweenRecord* s = TweenPool::Find(index, generation);
    return s && s->IsAlive();
}

bool Sequence::IsComplete() const {
    if (index == kNoTweenIndex) return false;
    const TweenRecord* s = TweenPool::Find(index, generation);
    return s && !s->IsAlive() && s->completed;
}

double Sequence::Duration() const {
    const TweenRecord* s = Live(index, generation);
    return s ? std::get<SequenceTimeline>(s->drive).length : 0.0;
}
