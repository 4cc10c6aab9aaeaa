#pragma once
// TweenRecord: the engine's state for one tween or one sequence, kept in TweenPool's slots and
// named from outside only by Tween and Sequence handles (slot index and generation). The pool owns
// every record; a record owns its callbacks, its drive and, for a sequence, the list of its
// members, which are records of their own that the sequence steps and recycles. Internal to the
// tween engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/Ease.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/TweenDrive.h"

inline constexpr std::uint32_t kNoTweenIndex = 0xffffffffU;

enum class TweenPhase : unsigned char {
    Free,     // in the free list
    Waiting,  // created, its delay not yet over (a sequence: also not yet played)
    Running,  // its start value has been read
    Ended,    // completed or killed; recycled at the end of the tween phase
};

// Where a sequence member stands in the pass being played.
enum class MemberPass : unsigned char { Before, Running, After };

struct SequenceMember {
    std::uint32_t index = kNoTweenIndex;
    double start = 0.0;  // place on the sequence's timeline, before the member's own delay
};

// The timeline of a sequence: its members in the order they were added.
struct SequenceTimeline {
    std::vector<SequenceMember> members;
    double length = 0.0;     // one pass
    double lastStart = 0.0;  // where Join puts a tween: the start of the last Append or interval
    bool played = false;
    std::int64_t pass = 0;  // the pass being played, counted from 0
};

using TweenDriveVariant =
    std::variant<std::monostate, PositionDrive, ScaleDrive, AnchorDrive, RotateDrive, PunchDrive, PathDrive,
                 ColorDrive, AlphaDrive, FloatFieldDrive, FloatCallbackDrive, SequenceTimeline>;

struct TweenRecord {
    std::uint32_t generation = 0;  // changes each time the slot is handed out
    TweenPhase phase = TweenPhase::Free;
    bool completed = false;  // ran to its end (as opposed to killed)

    // Timing. `born*` is the frame and clock time at creation (a sequence: at Play); the first
    // step comes in a later frame, so elapsed time counts from the creation frame's clock.
    std::int64_t bornFrame = 0;
    double bornTime = 0.0;
    float delay = 0.f;
    float duration = 0.f;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;

    // What keeps the target valid: a Ref checked on every step, or a holder kept alive.
    bool hasTarget = false;
    Ref<const Object> target;
    std::shared_ptr<void> keepAlive;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    TweenDriveVariant drive;

    // As a member of a sequence.
    std::uint32_t sequence = kNoTweenIndex;
    MemberPass memberPass = MemberPass::Before;
    bool reachedEnd = false;  // its OnComplete has run (it keeps playing while the sequence loops)

    bool IsAlive() const { return phase == TweenPhase::Waiting || phase == TweenPhase::Running; }
    bool TargetLost() const { return hasTarget && !target; }
    bool IsSequence() const { return std::holds_alternative<SequenceTimeline>(drive); }
    // The time its passes take after its delay, or -1 for ever.
    double PassesLength() const {
        return loops < 0 ? -1.0 : static_cast<double>(duration) * static_cast<double>(loops);
    }
};
