#include "platform/TweenManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <type_traits>
#include <utility>

#include "platform/Time.h"
#include "platform/TweenPool.h"
#include "platform/World.h"

namespace {
using TweenPool::At;
using TweenPool::Hot;
using TweenPool::Warm;

constexpr double kEps = kTimeEpsilon;

template <class F>
void VisitDrive(TweenRecord& r, F&& f) {
    std::visit(
        [&](auto& d) {
            using D = std::decay_t<decltype(d)>;
            if constexpr (!std::is_same_v<D, std::monostate> && !std::is_same_v<D, SequenceTimeline>) f(d);
        },
        r.drive);
}

void ReadStart(std::uint32_t index) {
    TweenHot& h = Hot(index);
    TweenWarm& w = Warm(index);
    switch (w.value) {
        case TweenValue::Float:
            h.scalarFrom = *static_cast<const float*>(h.field);
            break;
        case TweenValue::Vector:
            w.from = Vec4{*static_cast<const Vec3*>(h.field), 0.f};
            break;
        case TweenValue::Colour:
            w.from = *static_cast<const Color*>(h.field);
            break;
        case TweenValue::Drive:
            VisitDrive(At(index), [](auto& d) { Capture(d); });
            break;
    }
    w.phase = TweenPhase::Running;
    TweenPool::Refresh(index);
}

// Out of line: only the kinds that need their transform's code, a path or a callback get here.
[[gnu::noinline]] void WriteThroughDrive(std::uint32_t index, float p) {
    VisitDrive(At(index), [p](auto& d) { Apply(d, p); });
}

// Only a Float keeps its ends in TweenHot; a Vector's or a Colour's would not fit in its cache line.
template <TweenValue V>
[[gnu::always_inline]] inline void WriteInPlace(const TweenHot& h, float p) {
    if constexpr (V == TweenValue::Float) {
        *static_cast<float*>(h.field) = TweenLerp(h.scalarFrom, h.scalarEnd, p);
    } else {
        const TweenWarm& w = Warm(h.index);
        if constexpr (V == TweenValue::Vector)
            *static_cast<Vec3*>(h.field) = TweenLerp(Vec3{w.from}, Vec3{w.end}, p);
        else
            *static_cast<Color*>(h.field) = TweenLerp(w.from, w.end, p);
    }
}

void Write(std::uint32_t index, float p) {
    const TweenHot& h = Hot(index);
    switch (Warm(index).value) {
        case TweenValue::Float:
            return WriteInPlace<TweenValue::Float>(h, p);
        case TweenValue::Vector:
            return WriteInPlace<TweenValue::Vector>(h, p);
        case TweenValue::Colour:
            return WriteInPlace<TweenValue::Colour>(h, p);
        case TweenValue::Drive:
            return WriteThroughDrive(index, p);
    }
}

// Runs one of a record's callbacks and tells whether the record is still alive afterwards. The
// closure is moved out while it runs (a move, not a copy: no allocation), so that a callback that sets
// a new one through its own handle does not destroy itself mid-call.
bool Run(std::uint32_t index, TweenCallback& slot) {
    if (slot) {
        TweenCallback fn = std::move(slot);
        slot = nullptr;
        fn();
        if (!slot) slot = std::move(fn);
        // The callback may have set or cleared an OnUpdate, which decides how the record is stepped.
        TweenPool::Refresh(index);
    }
    return Warm(index).IsAlive();
}

// The fraction where the last pass ends: the start after an even number of yoyo passes.
float FinalFraction(const TweenWarm& w) {
    return w.loopType == LoopType::Yoyo && w.loops > 0 && w.loops % 2 == 0 ? 0.f : 1.f;
}

// The eased fraction `local` seconds after the delay, inside the passes.
float FractionAt(std::uint32_t index, double local) {
    const TweenWarm& w = Warm(index);
    if (w.duration <= 0.f) return 1.f;  // only an endless zero-length tween gets here: it sits at its end
    const double length = static_cast<double>(w.duration);
    const double pass = std::floor((local + kEps) / length);
    const double within = std::clamp((local - pass * length) / length, 0.0, 1.0);
    const bool backward = w.loopType == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0;
    return Evaluate(Hot(index).ease, static_cast<float>(backward ? 1.0 - within : within));
}

void StepTween(std::uint32_t index, double elapsed) {
    const TweenHot& h = Hot(index);
    const TweenWarm& w = Warm(index);
    TweenRecord& r = At(index);
    if (h.TargetLost()) return TweenPool::End(index, false);
    if (w.phase == TweenPhase::Waiting) {
        if (elapsed < w.delay - kEps) return;
        ReadStart(index);
        if (!Run(index, r.onStart)) return;
        if (h.TargetLost()) return TweenPool::End(index, false);
    }
    const double local = std::max(0.0, elapsed - w.delay);
    const double passes = w.PassesLength();
    const bool ends = passes >= 0.0 && local >= passes - kEps;
    Write(index, ends ? FinalFraction(w) : FractionAt(index, local));
    if (!w.IsAlive()) return;  // a value callback killed it
    if (!Run(index, r.onUpdate)) return;
    if (ends) {
        TweenPool::End(index, true);
        Run(index, r.onComplete);
    }
}

// ---- Plain tweens ----------------------------------------------------------------------------
// Most of a frame's tweens run on their own with no OnUpdate, and most of their steps fall well inside
// a pass: past the start tolerance, short of the end, in the pass of the step before. After a step the
// long way (StepTween), Settle works out exactly up to which clock time that stays so. Every test in
// StepTween and FractionAt is monotonic in the clock, so its outcome is the same for every clock time
// from this step's up to the first at which one of them changes, which Settle finds by bisecting
// between adjacent doubles. Every decision (start, pass, end, and so every callback) is therefore
// taken at the very same frame as before. A plain step before then only works out the fraction, from
// the pass's origin on the clock with one subtraction and one multiplication instead of three
// subtractions and a division. The two can differ in the last bit of the double; that reaches the
// float fraction in about one step in ten million, by one unit in its last place.

// The doubles next to a positive finite one.
double NextUp(double x) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) + 1);
}
double NextDown(double x) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) - 1);
}

// The first clock time after `falseAt` at which `when`, a test that stays true once it is (and is
// false at falseAt), holds; infinity if it never does. The guess is usually within a unit or two in
// the last place, so the doubles next to it are tried first; else the time is bracketed near the
// guess and bisected down to adjacent doubles.
template <class When>
double FirstTimeWhen(When&& when, double falseAt, double guess) {
    if (guess > falseAt && guess > 0.0 && guess < kTweenForever) {
        if (when(guess)) {
            double hi = guess;
            for (int k = 0; k < 4; ++k) {
                const double below = NextDown(hi);
                if (below <= falseAt || !when(below)) return hi;
                hi = below;
            }
        } else {
            double lo = guess;
            for (int k = 0; k < 4; ++k) {
                const double above = NextUp(lo);
                if (when(above)) return above;
                lo = above;
            }
        }
    }
    double lo = falseAt;
    double hi;
    double step = std::max(std::abs(guess), 1.0) * 0x1p-50;  // a few units in the last place
    if (guess > falseAt && when(guess)) {
        hi = guess;
        for (double below = guess - step; below > lo; step *= 2.0, below = guess - step) {
            if (!when(below)) {
                lo = below;
                break;
            }
            hi = below;
        }
    } else {
        lo = std::max(lo, guess);
        for (;;) {
            hi = lo + step;
            if (!(hi < kTweenForever)) return kTweenForever;
            if (when(hi)) break;
            lo = hi;
            step *= 2.0;
        }
    }
    for (;;) {
        const double mid = lo + (hi - lo) / 2.0;
        if (!(mid > lo && mid < hi)) return hi;
        (when(mid) ? hi : lo) = mid;
    }
}

// Called after a plain tween's step the long way at clock time `now`: sets the steady pass that the
// steps after it can take the short way, or none. Inside it the fraction within the pass lies in
// [0, 1], so that the clamps are known to do nothing too.
void Settle(TweenHot& h, double now) {
    h.steadyUntil = -kTweenForever;
    const TweenWarm& w = Warm(h.index);
    if (h.step == kLongStep || !(w.duration > 0.f)) return;
    const double late = (now - w.bornTime) - w.delay;
    if (!(late >= 0.0)) return;  // inside the start tolerance, where StepTween clamps
    const double passes = w.PassesLength();
    if (passes >= 0.0 && late >= passes - kEps) return;
    const double length = static_cast<double>(w.duration);
    const double pass = std::floor((late + kEps) / length);
    if (!(pass < 0x1p52)) return;  // the next pass would be the same number
    const double passStart = pass * length;
    const double within = (late - passStart) / length;
    if (!(within >= 0.0 && within <= 1.0)) return;  // a hair outside the pass, where the clamp works
    // Leaves the steady pass: ends, reaches the next pass, or would need the clamp at the top.
    // Written as StepTween and FractionAt reckon, so that it holds for the same clock times.
    const double born = w.bornTime;
    const double delay = w.delay;
    const auto leaves = [born, delay, passes, length, pass, passStart](double t) {
        const double local = std::max(0.0, (t - born) - delay);
        if (passes >= 0.0 && local >= passes - kEps) return true;
        // floor(q) >= pass + 1 exactly when q >= pass + 1, a whole number.
        return (local + kEps) / length >= pass + 1.0 || (local - passStart) / length > 1.0;
    };
    const double next = (pass + 1.0) * length;
    const double guess = born + delay + (passes >= 0.0 ? std::min(next, passes) : next) - kEps;
    const bool backward = w.loopType == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0;
    const double origin = born + delay + passStart;
    h.passOrigin = backward ? origin + length : origin;
    h.passSlope = (backward ? -1.0 : 1.0) / length;
    h.steadyUntil = FirstTimeWhen(leaves, now, guess);
}

// A value written through its drive by a plain tween; a value callback may have given the tween an
// OnUpdate meanwhile, which then runs at once, as it would in StepTween.
[[gnu::noinline]] void WritePlainThroughDrive(std::uint32_t index, float p) {
    WriteThroughDrive(index, p);
    if (Hot(index).step == kLongStep && Warm(index).IsAlive()) Run(index, At(index).onUpdate);
}

// A plain tween at the end of its steady pass: settles it afresh, and if it is in a steady pass again,
// tells the caller to step it the short way; else steps it the long way and settles it after.
[[gnu::noinline]] bool Resettle(TweenHot& h, double now) {
    Settle(h, now);
    if (now < h.steadyUntil) return true;
    StepTween(h.index, now - Warm(h.index).bornTime);
    Settle(h, now);
    return false;
}

// Out of line, as every way out of the short step is, to leave the run's loop its registers.
[[gnu::noinline]] void EndForLostTarget(const TweenHot& h) {
    TweenPool::End(h.index, false);
}

// A fraction in [0, 1], or a rounding step outside, eased: OutQuad needs no test of the ends there
// (it gives exactly 0 and 1 at them, and a rounding step outside rounds back onto them), Linear only
// keeps a hair below 0 from being written, the others go through Evaluate.
template <EaseShape E>
[[gnu::always_inline]] inline float EaseInside(const TweenHot& h, float t) {
    if constexpr (E == EaseShape::OutQuad) {
        const float u = 1.f - t;
        return 1.f - u * u;
    } else if constexpr (E == EaseShape::Linear) {
        return t > 0.f ? t : 0.f;
    } else if constexpr (E == EaseShape::Other) {
        return Evaluate(h.ease, t);
    } else {
        // Evaluate's ends, then the very curve EvaluateInside would give.
        if (!(t > 0.f)) return 0.f;
        if (t >= 1.f) return 1.f;
        if constexpr (E == EaseShape::InSine) return EaseCurve::InSine(t);
        if constexpr (E == EaseShape::OutSine) return EaseCurve::OutSine(t);
        if constexpr (E == EaseShape::InOutSine) return EaseCurve::InOutSine(t);
        if constexpr (E == EaseShape::OutBack) return EaseCurve::OutBack(t);
    }
}

// One step of a plain tween. Inside its steady pass this is StepTween, FractionAt and Evaluate with
// the tests whose outcome is known left out. It reads TweenHot only (and TweenWarm for the ends of a
// Vector or a Colour). Nothing of the record is read after the value is written, since for all the
// compiler knows the value's pointer could point into it.
template <TweenValue V, EaseShape E, bool HasTarget>
[[gnu::always_inline]] inline void StepPlain(TweenHot& h, double now) {
    if constexpr (HasTarget) {
        if (!Object::IsAliveInSlot(h.targetSlot, h.targetGeneration)) [[unlikely]]
            return EndForLostTarget(h);
    }
    if (!(now < h.steadyUntil)) [[unlikely]] {
        if (!Resettle(h, now)) return;
    }
    const float p = EaseInside<E>(h, static_cast<float>((now - h.passOrigin) * h.passSlope));
    if constexpr (V == TweenValue::Drive)
        WritePlainThroughDrive(h.index, p);
    else
        WriteInPlace<V>(h, p);
}

// Steps the run of plain tweens of kind K that starts at order[i] (neighbours in the order are often
// of one kind), so that the kind is told apart once per run rather than once per tween; returns where
// the run ends. The order is read afresh at every tween, since a callback run the long way may have
// added to it.
template <std::uint8_t K>
[[gnu::always_inline]] inline std::size_t StepRun(std::size_t i, std::size_t count, double now) {
    constexpr int kind = K - 1;
    constexpr auto value = static_cast<TweenValue>(kind / (2 * kEaseShapes));
    constexpr auto shape = static_cast<EaseShape>(kind / 2 % kEaseShapes);
    constexpr bool hasTarget = kind % 2 == 1;
    static_assert(PlainStep(value, shape, hasTarget) == K && K <= kPlainSteps);
    const std::vector<TweenHot*>& order = TweenPool::slots.order;
    do {
        TweenHot* h = order[i];
        StepPlain<value, shape, hasTarget>(*h, now);
        ++i;
    } while (i < count && order[i]->step == K);
    return i;
}

// ---- Sequences -------------------------------------------------------------------------------
// A sequence plays its timeline pass by pass; a yoyo pass of even number plays it backwards. Within a
// pass, members are visited in timeline order going forwards and in reverse going backwards, so that
// of two members on one value the one later in the direction of play writes last.

bool Backward(const TweenWarm& s, std::int64_t pass) {
    return s.loopType == LoopType::Yoyo && pass % 2 == 1;
}

// Brings every member to timeline position `pos` of the current pass. False if the sequence ended.
bool GotoInPass(std::uint32_t sequence, double pos) {
    const TweenWarm& s = Warm(sequence);
    auto& timeline = std::get<SequenceTimeline>(At(sequence).drive);
    const bool backward = Backward(s, timeline.pass);
    const std::size_t count = timeline.members.size();
    for (std::size_t k = 0; k < count; ++k) {
        const SequenceMember& sm = timeline.members[backward ? count - 1 - k : k];
        const std::uint32_t index = sm.index;
        const TweenHot& mh = Hot(index);
        const TweenWarm& m = Warm(index);
        TweenRecord& mr = At(index);
        if (!m.IsAlive()) continue;
        const double from = sm.start + m.delay;
        const double to = from + m.PassesLength();
        if (backward ? (mr.memberPass == MemberPass::Before || pos >= to - kEps)
                     : (mr.memberPass == MemberPass::After || pos < from - kEps))
            continue;
        // A member whose target is gone drops out quietly; the rest play on.
        if (mh.TargetLost()) {
            TweenPool::End(index, false);
            continue;
        }
        if (m.phase == TweenPhase::Waiting) {
            ReadStart(index);  // its own start time on the timeline has come
            const bool memberAlive = Run(index, mr.onStart);
            if (!s.IsAlive()) return false;
            if (!memberAlive) continue;
            if (mh.TargetLost()) {
                TweenPool::End(index, false);
                continue;
            }
        }
        float p;
        if (!backward && pos >= to - kEps) {
            p = FinalFraction(m);
            mr.memberPass = MemberPass::After;
        } else if (backward && pos <= from + kEps) {
            p = 0.f;
            mr.memberPass = MemberPass::Before;
        } else {
            p = FractionAt(index, pos - from);
            mr.memberPass = MemberPass::Running;
        }
        Write(index, p);
        if (!s.IsAlive()) return false;
        if (!m.IsAlive()) continue;
        const bool memberAlive = Run(index, mr.onUpdate);
        if (!s.IsAlive()) return false;
        if (memberAlive && mr.memberPass == MemberPass::After && !mr.reachedEnd) {
            mr.reachedEnd = true;
            Run(index, mr.onComplete);
            if (!s.IsAlive()) return false;
        }
    }
    return true;
}

// A restart: every member that has moved goes back to its start value, latest first.
bool Rewind(std::uint32_t sequence) {
    const TweenWarm& s = Warm(sequence);
    auto& timeline = std::get<SequenceTimeline>(At(sequence).drive);
    for (std::size_t k = timeline.members.size(); k-- > 0;) {
        const std::uint32_t index = timeline.members[k].index;
        const TweenWarm& m = Warm(index);
        TweenRecord& mr = At(index);
        if (!m.IsAlive() || m.phase != TweenPhase::Running || mr.memberPass == MemberPass::Before) continue;
        if (Hot(index).TargetLost()) {
            TweenPool::End(index, false);
            continue;
        }
        mr.memberPass = MemberPass::Before;
        Write(index, 0.f);
        if (!s.IsAlive()) return false;
        if (m.IsAlive()) Run(index, mr.onUpdate);
        if (!s.IsAlive()) return false;
    }
    return true;
}

void StepSequence(std::uint32_t sequence, double elapsed) {
    TweenWarm& s = Warm(sequence);
    TweenRecord& sr = At(sequence);
    auto& timeline = std::get<SequenceTimeline>(sr.drive);
    if (s.phase == TweenPhase::Waiting) {
        if (elapsed < s.delay - kEps) return;
        s.phase = TweenPhase::Running;
        timeline.pass = 0;
        if (!Run(sequence, sr.onStart)) return;
    }
    const double local = std::max(0.0, elapsed - s.delay);
    const double length = timeline.length;
    auto passEnd = [&](std::int64_t pass) { return Backward(s, pass) ? 0.0 : length; };

    std::int64_t targetPass;
    double pos;
    bool ends = false;
    if (s.loops > 0 && local >= length * s.loops - kEps) {
        ends = true;
        targetPass = s.loops - 1;
        pos = passEnd(targetPass);
    } else if (length <= kEps) {
        // An endless timeline with nothing in it to play: it rests at the end of its first pass.
        targetPass = 0;
        pos = length;
    } else {
        const double pass = std::floor((local + kEps) / length);
        targetPass = static_cast<std::int64_t>(pass);
        const double within = std::clamp(local - pass * length, 0.0, length);
        pos = Backward(s, targetPass) ? length - within : within;
    }

    while (timeline.pass < targetPass) {
        if (!GotoInPass(sequence, passEnd(timeline.pass))) return;
        // Whole there-and-back pairs of passes leave everything as it was (member callbacks ran in
        // the first pass), so a long frame skips them instead of replaying each.
        const std::int64_t next = timeline.pass + 1;
        timeline.pass = next + (targetPass - next) / 2 * 2;
        if (s.loopType == LoopType::Restart && !Rewind(sequence)) return;
    }
    if (!GotoInPass(sequence, pos)) return;
    if (!Run(sequence, sr.onUpdate)) return;
    if (ends) {
        TweenPool::End(sequence, true);
        Run(sequence, sr.onComplete);
    }
}

// Everything the tween phase meets that is not a plain running tween: one waiting for its delay,
// one with an OnUpdate, a sequence, or an entry to pass over (ended, made this frame, in a sequence).
[[gnu::noinline]] void StepOther(TweenHot& h, std::int64_t frame, double now) {
    const std::uint32_t index = h.index;
    const TweenWarm& w = Warm(index);
    if (!w.IsAlive() || w.member) return;
    const TweenRecord& r = At(index);
    if (r.bornFrame >= frame) return;
    if (w.isSequence) {
        if (std::get<SequenceTimeline>(r.drive).played) StepSequence(index, now - w.bornTime);
    } else {
        StepTween(index, now - w.bornTime);
        Settle(h, now);
    }
}

// Steps the order from its start up to `count`. One loop for all: the step of an entry picks its
// case (a jump table), and a plain one steps the run of its kind in line, so that neither a run nor
// a tween costs a call.
void StepOrder(std::size_t count, std::int64_t frame, double now) {
    static_assert(kPlainSteps == 56, "one case below for each plain kind");
    const std::vector<TweenHot*>& order = TweenPool::slots.order;
    for (std::size_t i = 0; i < count;) {
        TweenHot* h = order[i];
        switch (h->step) {
#define CAKEDOCK_PLAIN_RUN(K) \
    case K:                   \
        i = StepRun<K>(i, count, now); \
        break;
            CAKEDOCK_PLAIN_RUN(1)
            CAKEDOCK_PLAIN_RUN(2)
            CAKEDOCK_PLAIN_RUN(3)
            CAKEDOCK_PLAIN_RUN(4)
            CAKEDOCK_PLAIN_RUN(5)
            CAKEDOCK_PLAIN_RUN(6)
            CAKEDOCK_PLAIN_RUN(7)
            CAKEDOCK_PLAIN_RUN(8)
            CAKEDOCK_PLAIN_RUN(9)
            CAKEDOCK_PLAIN_RUN(10)
            CAKEDOCK_PLAIN_RUN(11)
            CAKEDOCK_PLAIN_RUN(12)
            CAKEDOCK_PLAIN_RUN(13)
            CAKEDOCK_PLAIN_RUN(14)
            CAKEDOCK_PLAIN_RUN(15)
            CAKEDOCK_PLAIN_RUN(16)
            CAKEDOCK_PLAIN_RUN(17)
            CAKEDOCK_PLAIN_RUN(18)
            CAKEDOCK_PLAIN_RUN(19)
            CAKEDOCK_PLAIN_RUN(20)
            CAKEDOCK_PLAIN_RUN(21)
            CAKEDOCK_PLAIN_RUN(22)
            CAKEDOCK_PLAIN_RUN(23)
            CAKEDOCK_PLAIN_RUN(24)
            CAKEDOCK_PLAIN_RUN(25)
            CAKEDOCK_PLAIN_RUN(26)
            CAKEDOCK_PLAIN_RUN(27)
            CAKEDOCK_PLAIN_RUN(28)
            CAKEDOCK_PLAIN_RUN(29)
            CAKEDOCK_PLAIN_RUN(30)
            CAKEDOCK_PLAIN_RUN(31)
            CAKEDOCK_PLAIN_RUN(32)
            CAKEDOCK_PLAIN_RUN(33)
            CAKEDOCK_PLAIN_RUN(34)
            CAKEDOCK_PLAIN_RUN(35)
            CAKEDOCK_PLAIN_RUN(36)
            CAKEDOCK_PLAIN_RUN(37)
            CAKEDOCK_PLAIN_RUN(38)
            CAKEDOCK_PLAIN_RUN(39)
            CAKEDOCK_PLAIN_RUN(40)
            CAKEDOCK_PLAIN_RUN(41)
            CAKEDOCK_PLAIN_RUN(42)
            CAKEDOCK_PLAIN_RUN(43)
            CAKEDOCK_PLAIN_RUN(44)
            CAKEDOCK_PLAIN_RUN(45)
            CAKEDOCK_PLAIN_RUN(46)
            CAKEDOCK_PLAIN_RUN(47)
            CAKEDOCK_PLAIN_RUN(48)
            CAKEDOCK_PLAIN_RUN(49)
            CAKEDOCK_PLAIN_RUN(50)
            CAKEDOCK_PLAIN_RUN(51)
            CAKEDOCK_PLAIN_RUN(52)
            CAKEDOCK_PLAIN_RUN(53)
            CAKEDOCK_PLAIN_RUN(54)
            CAKEDOCK_PLAIN_RUN(55)
            CAKEDOCK_PLAIN_RUN(56)
#undef CAKEDOCK_PLAIN_RUN
            default:
                StepOther(*h, frame, now);
                ++i;
                break;
        }
    }
}

struct SteppingScope {
    SteppingScope() { TweenPool::Stepping() = true; }
    ~SteppingScope() { TweenPool::Stepping() = false; }
    SteppingScope(const SteppingScope&) = delete;
    SteppingScope& operator=(const SteppingScope&) = delete;
};
}  // namespace

void TweenManager::Step(float) {
    {
        SteppingScope scope;
        const std::vector<TweenHot*>& order = TweenPool::Order();
        const std::int64_t frame = Time::frameCount();
        const double now = Time::time();
        if (now < TweenPool::slots.lastStepTime)
            for (TweenHot* h : order) h->steadyUntil = -kTweenForever;
        TweenPool::slots.lastStepTime = now;
        // Tweens that callbacks create are appended past `count` and, born in this frame, wait for
        // the next one anyway. A plain tween has been stepped before, so it was born before this frame.
        StepOrder(order.size(), frame, now);
    }
    TweenPool::Compact();
}

void TweenManager::Clear() {
    TweenPool::Clear();
}
std::size_t TweenManager::ActiveCount() {
    return TweenPool::AliveCount();
}

void TweenManager::Reserve(std::size_t count) {
    TweenPool::Reserve(count);
}
