#include "platform/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

#include "platform/Time.h"
#include "platform/TweenPool.h"
#include "platform/World.h"

namespace {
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

void ReadStart(TweenRecord& r) {
    VisitDrive(r, [](auto& d) { Capture(d); });
    r.phase = TweenPhase::Running;
}

void Write(TweenRecord& r, float p) {
    VisitDrive(r, [p](auto& d) { Apply(d, p); });
}

// Runs one of r's callbacks and tells whether r is still alive afterwards. The closure is moved out
// while it runs (a move, not a copy: no allocation), so that a callback that sets a new one through
// its own handle does not destroy itself mid-call.
bool Run(std::function<void()>& slot, const TweenRecord& r) {
    if (slot) {
        std::function<void()> fn = std::move(slot);
        slot = nullptr;
        fn();
        if (!slot) slot = std::move(fn);
    }
    return r.IsAlive();
}

// The fraction where the last pass ends: the start after an even number of yoyo passes.
float FinalFraction(const TweenRecord& r) {
    return r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0 ? 0.f : 1.f;
}

// The eased fraction `local` seconds after the delay, inside the passes.
float FractionAt(const TweenRecord& r, double local) {
    if (r.duration <= 0.f) return 1.f;  // only an endless zero-length tween gets here: it sits at its end
    const double length = static_cast<double>(r.duration);
    const double pass = std::floor((local + kEps) / length);
    const double within = std::clamp((local - pass * length) / length, 0.0, 1.0);
    const bool backward = r.loopType == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0;
    return Evaluate(r.ease, static_cast<float>(backward ? 1.0 - within : within));
}

void StepTween(TweenRecord& r, double elapsed) {
    if (r.TargetLost()) return TweenPool::End(r, false);
    if (r.phase == TweenPhase::Waiting) {
        if (elapsed < static_cast<double>(r.delay) - kEps) return;
        ReadStart(r);
        if (!Run(r.onStart, r)) return;
        if (r.TargetLost()) return TweenPool::End(r, false);
    }
    const double local = std::max(0.0, elapsed - static_cast<double>(r.delay));
    const double passes = r.PassesLength();
    const bool ends = passes >= 0.0 && local >= passes - kEps;
    Write(r, ends ? FinalFraction(r) : FractionAt(r, local));
    if (!r.IsAlive()) return;  // a value callback killed it
    if (!Run(r.onUpdate, r)) return;
    if (ends) {
        TweenPool::End(r, true);
        Run(r.onComplete, r);
    }
}

// ---- Sequences -------------------------------------------------------------------------------
// A sequence plays its timeline pass by pass; a yoyo pass of even number plays it backwards. Within a
// pass, members are visited in timeline order going forwards and in reverse going backwards, so that
// of two members on one value the one later in the direction of play writes last.

bool Backward(const TweenRecord& s, std::int64_t pass) {
    return s.loopType == LoopType::Yoyo && pass % 2 == 1;
}

// Brings every member to timeline position `pos` of the current pass. False if the sequence ended.
bool GotoInPass(TweenRecord& s, double pos) {
    auto& timeline = std::get<SequenceTimeline>(s.drive);
    const bool backward = Backward(s, timeline.pass);
    const std::size_t count = timeline.members.size();
    for (std::size_t k = 0; k < count; ++k) {
        const SequenceMember& sm = timeline.members[backward ? count - 1 - k : k];
        TweenRecord& m = TweenPool::At(sm.index);
        if (!m.IsAlive()) continue;
        const double from = sm.start + static_cast<double>(m.delay);
        const double to = from + m.PassesLength();
        if (backward ? (m.memberPass == MemberPass::Before || pos >= to - kEps)
                     : (m.memberPass == MemberPass::After || pos < from - kEps))
            continue;
        // A member whose target is gone drops out quietly; the rest play on.
        if (m.TargetLost()) {
            TweenPool::End(m, false);
            continue;
        }
        if (m.phase == TweenPhase::Waiting) {
            ReadStart(m);  // its own start time on the timeline has come
            const bool memberAlive = Run(m.onStart, m);
            if (!s.IsAlive()) return false;
            if (!memberAlive) continue;
            if (m.TargetLost()) {
                TweenPool::End(m, false);
                continue;
            }
        }
        float p;
        if (!backward && pos >= to - kEps) {
            p = FinalFraction(m);
            m.memberPass = MemberPass::After;
        } else if (backward && pos <= from + kEps) {
            p = 0.f;
            m.memberPass = MemberPass::Before;
        } else {
            p = FractionAt(m, pos - from);
            m.memberPass = MemberPass::Running;
        }
        Write(m, p);
        if (!s.IsAlive()) return false;
        if (!m.IsAlive()) continue;
        const bool memberAlive = Run(m.onUpdate, m);
        if (!s.IsAlive()) return false;
        if (memberAlive && m.memberPass == MemberPass::After && !m.reachedEnd) {
            m.reachedEnd = true;
            Run(m.onComplete, m);
            if (!s.IsAlive()) return false;
        }
    }
    return true;
}

// A restart: every member that has moved goes back to its start value, latest first.
bool Rewind(TweenRecord& s) {
    auto& timeline = std::get<SequenceTimeline>(s.drive);
    for (std::size_t k = timeline.members.size(); k-- > 0;) {
        TweenRecord& m = TweenPool::At(timeline.members[k].index);
        if (!m.IsAlive() || m.phase != TweenPhase::Running || m.memberPass == MemberPass::Before) continue;
        if (m.TargetLost()) {
            TweenPool::End(m, false);
            continue;
        }
        m.memberPass = MemberPass::Before;
        Write(m, 0.f);
        if (!s.IsAlive()) return false;
        if (m.IsAlive()) Run(m.onUpdate, m);
        if (!s.IsAlive()) return false;
    }
    return true;
}

void StepSequence(TweenRecord& s, double elapsed) {
    auto& timeline = std::get<SequenceTimeline>(s.drive);
    if (s.phase == TweenPhase::Waiting) {
        if (elapsed < static_cast<double>(s.delay) - kEps) return;
        s.phase = TweenPhase::Running;
        timeline.pass = 0;
        if (!Run(s.onStart, s)) return;
    }
    const double local = std::max(0.0, elapsed - static_cast<double>(s.delay));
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
        if (!GotoInPass(s, passEnd(timeline.pass))) return;
        // Whole there-and-back pairs of passes leave everything as it was (member callbacks ran in
        // the first pass), so a long frame skips them instead of replaying each.
        const std::int64_t next = timeline.pass + 1;
        timeline.pass = next + (targetPass - next) / 2 * 2;
        if (s.loopType == LoopType::Restart && !Rewind(s)) return;
    }
    if (!GotoInPass(s, pos)) return;
    if (!Run(s.onUpdate, s)) return;
    if (ends) {
        TweenPool::End(s, true);
        Run(s.onComplete, s);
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
        const std::vector<std::uint32_t>& order = TweenPool::Order();
        const std::int64_t frame = Time::frameCount();
        const double now = Time::time();
        // Tweens that callbacks create are appended past `count` and, born in this frame, wait for
        // the next one anyway.
        const std::size_t count = order.size();
        for (std::size_t i = 0; i < count; ++i) {
            TweenRecord& r = TweenPool::At(order[i]);
            if (!r.IsAlive() || r.sequence != kNoTweenIndex || r.bornFrame >= frame) continue;
            if (const auto* timeline = std::get_if<SequenceTimeline>(&r.drive)) {
                if (timeline->played) StepSequence(r, now - r.bornTime);
            } else {
                StepTween(r, now - r.bornTime);
            }
        }
    }
    TweenPool::Compact();
}

void TweenManager::Clear() {
    TweenPool::Clear();
}
std::size_t TweenManager::ActiveCount() {
    return TweenPool::AliveCount();
}
