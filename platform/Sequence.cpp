/*
 * Builds and controls sequences of tweens through handles made of an index and a generation; the
 * state itself lives in TweenPool slots. Append, Join and AppendInterval lay out the timeline, and
 * Play then closes it to building and stamps its birth frame and time. Calls check the handle
 * against the pool before touching a slot, and the builder calls return the same handle so that
 * they can be chained.
 */
#include "platform/Sequence.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/Time.h"
#include "platform/TweenPool.h"

namespace {
// The slot of a sequence a handle names, if it is still alive, or kNoTweenIndex.
std::uint32_t Live(std::uint32_t index, std::uint32_t generation) {
    // An empty handle is a caller's mistake and asserts; a handle whose sequence has ended is
    // expected and yields kNoTweenIndex.
    assert(index != kNoTweenIndex && "Sequence: this handle names no sequence");
    return TweenPool::Holds(index, generation) && TweenPool::Warm(index).IsAlive() ? index : kNoTweenIndex;
}

SequenceTimeline& TimelineOf(std::uint32_t index) {
    return std::get<SequenceTimeline>(TweenPool::At(index).drive);
}

// A sequence that may still be built: alive and not yet playing.
std::uint32_t Building(std::uint32_t index, std::uint32_t generation) {
    const std::uint32_t s = Live(index, generation);
    // An ended sequence passes this assert, so callers must still test for kNoTweenIndex before
    // using the timeline.
    assert((s == kNoTweenIndex || !TimelineOf(s).played) && "Sequence: build it before Play()");
    return s;
}
}  // namespace

Sequence MakeSequenceHandle(std::uint32_t index) {
    return Sequence(index, TweenPool::At(index).generation);
}

Sequence Sequence::Add(Tween tween, bool join) const {
    const std::uint32_t s = Building(index, generation);
    if (!TweenPool::Holds(tween.index, tween.generation)) return *this;
    TweenWarm& t = TweenPool::Warm(tween.index);
    if (!t.IsAlive()) return *this;  // a tween that has already ended adds nothing
    // End the tween here, or it would go on to play by itself outside any sequence.
    if (s == kNoTweenIndex) {
        // The sequence is gone: its members would have gone with it.
        TweenPool::End(tween.index, false);
        return *this;
    }
    assert(!t.isSequence && "Sequence: a sequence cannot be added to a sequence");
    assert(!t.member && "Sequence: this tween is already in a sequence");
    assert(t.phase == TweenPhase::Waiting && "Sequence: add a tween before it has started on its own");
    // An endless member (loops of -1) would leave the timeline without a finite length.
    assert(t.loops > 0 && "Sequence: a member needs a finite number of loops");
    SequenceTimeline& timeline = TimelineOf(s);
    // Append starts at the current end, Join at the start of the latest appended step. With no
    // delays, appending 2 s gives start 0 and length 2; joining 3 s starts at 0 and stretches the
    // length to 3; appending 1 s then starts at 3 and ends at 4.
    const double start = join ? timeline.lastStart : timeline.length;
    if (!join) timeline.lastStart = start;
    timeline.members.push_back(SequenceMember{tween.index, start});
    timeline.length = std::max(timeline.length, start + t.delay + t.PassesLength());
    t.member = true;
    TweenPool::Refresh(tween.index);
    // It leaves the tween phase's order at the next compaction.
    TweenPool::RequestCompact();
    return *this;
}

Sequence Sequence::Append(Tween tween) const {
    return Add(tween, false);
}
Sequence Sequence::Join(Tween tween) const {
    return Add(tween, true);
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (const std::uint32_t s = Building(index, generation); s != kNoTweenIndex) {
        assert(seconds >= 0.f && "Sequence: an interval cannot be negative");
        SequenceTimeline& timeline = TimelineOf(s);
        // The interval counts as a step of its own: after 2 s of tweens, an interval of 0.5 puts a
        // following Join at 2 and a following Append at 2.5.
        timeline.lastStart = timeline.length;
        timeline.length += static_cast<double>(seconds);
    }
    return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
    if (const std::uint32_t s = Building(index, generation); s != kNoTweenIndex) {
        assert(seconds >= 0.f && "Sequence: a delay cannot be negative");
        TweenPool::Warm(s).delay = static_cast<double>(seconds);
    }
    return *this;
}

Sequence Sequence::SetLoops(int loops, LoopType type) const {
    if (const std::uint32_t s = Building(index, generation); s != kNoTweenIndex) {
        assert((loops >= 1 || loops == -1) &&
               "Sequence: loops is a count of passes (at least 1) or -1 for ever");
        TweenPool::Warm(s).loops = loops;
        TweenPool::Warm(s).loopType = type;
    }
    return *this;
}

Sequence Sequence::OnStart(TweenCallback fn) const {
    // Callbacks go through Live, not Building, so they can still be set after Play; a second call
    // replaces the first callback.
    if (const std::uint32_t s = Live(index, generation); s != kNoTweenIndex)
        TweenPool::At(s).onStart = std::move(fn);
    return *this;
}

Sequence Sequence::OnUpdate(TweenCallback fn) const {
    if (const std::uint32_t s = Live(index, generation); s != kNoTweenIndex)
        TweenPool::At(s).onUpdate = std::move(fn);
    return *this;
}

Sequence Sequence::OnComplete(TweenCallback fn) const {
    if (const std::uint32_t s = Live(index, generation); s != kNoTweenIndex)
        TweenPool::At(s).onComplete = std::move(fn);
    return *this;
}

Sequence Sequence::Play() const {
    if (const std::uint32_t s = Live(index, generation); s != kNoTweenIndex) {
        SequenceTimeline& timeline = TimelineOf(s);
        // A repeated Play must not move the birth stamps of a sequence already under way.
        if (timeline.played) return *this;
        timeline.played = true;
        TweenPool::At(s).bornFrame = Time::frameCount();
        TweenPool::Warm(s).bornTime = Time::time();
    }
    return *this;
}

void Sequence::Kill() const {
    // Live would assert on an empty handle; here, and in the two queries below, one is allowed.
    if (index == kNoTweenIndex) return;
    if (TweenPool::Holds(index, generation)) TweenPool::End(index, false);
}

bool Sequence::IsActive() const {
    if (index == kNoTweenIndex) return false;
    return TweenPool::Holds(index, generation) && TweenPool::Warm(index).IsAlive();
}

bool Sequence::IsComplete() const {
    if (index == kNoTweenIndex) return false;
    // True only while the pool still holds the ended slot under this generation; after that the
    // answer is false even for a sequence that completed.
    return TweenPool::Holds(index, generation) && !TweenPool::Warm(index).IsAlive() &&
           TweenPool::At(index).completed;
}

double Sequence::Duration() const {
    const std::uint32_t s = Live(index, generation);
    // One pass of the timeline, without the sequence's own delay or loops, which are kept outside
    // it; 0 once the sequence has ended.
    return s != kNoTweenIndex ? TimelineOf(s).length : 0.0;
}
