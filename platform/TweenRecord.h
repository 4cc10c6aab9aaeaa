#pragma once
// The engine's state for one tween or one sequence, kept in TweenPool's slots and named from outside
// only by Tween and Sequence handles (slot index and generation). Each slot has three parts, each in
// an array of its own, so that the tween phase walks as little memory as it can:
//
//   - TweenHot, one cache line: what stepping a plain running tween reads on every frame (where it
//     stands in its pass, its target's identity, and for a float its address, start and end).
//   - TweenWarm, another: the rest of its timing and state, read when it starts, ends, changes
//     pass, or plays in a sequence.
//   - TweenRecord: the rest (generation, callbacks, the holder kept alive, the drive of the kinds
//     that need more than a lerp, a sequence's timeline), touched when a tween starts, ends, runs a
//     callback or plays in a sequence.
//
// The pool owns every record; a record owns its callbacks, its drive and, for a sequence, the list
// of its members, which are records of their own that the sequence steps and recycles. Internal to
// the tween engine.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/TweenCallback.h"
#include "platform/TweenDrive.h"
#include "platform/World.h"

inline constexpr std::uint32_t kNoTweenIndex = 0xffffffffU;

enum class TweenPhase : unsigned char {
    Free,     // in the free list
    Waiting,  // created, its delay not yet over (a sequence: also not yet played)
    Running,  // its start value has been read
    Ended,    // completed or killed; recycled at the end of the tween phase
};

// How a tween writes its value: a float, a Vec3 or a colour that TweenHot lerps in place, or through
// its drive (the kinds that need the transform's own code, a path or a callback).
enum class TweenValue : unsigned char { Float, Vector, Colour, Drive };

// The curves the tween phase writes out in line (the game's sines, Back's overshoot, the default
// and Linear); the others it asks Evaluate for.
enum class EaseShape : unsigned char { OutQuad, Linear, InSine, OutSine, InOutSine, OutBack, Other };
inline constexpr int kEaseShapes = 7;

// How the tween phase steps a record: 0 for the long way (waiting, with an OnUpdate, in or of a
// sequence, ended), else a plain running tween of a given value, ease shape and target check.
inline constexpr std::uint8_t kLongStep = 0;
inline constexpr std::uint8_t kPlainSteps = 4 * kEaseShapes * 2;
constexpr std::uint8_t PlainStep(TweenValue value, EaseShape ease, bool hasTarget) {
    const int kind = (static_cast<int>(value) * kEaseShapes + static_cast<int>(ease)) * 2 + (hasTarget ? 1 : 0);
    return static_cast<std::uint8_t>(1 + kind);
}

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

using TweenDriveVariant = std::variant<std::monostate, PositionDrive, AnchorDrive, RotateDrive, PunchDrive,
                                       PathDrive, FloatCallbackDrive, SequenceTimeline>;

inline constexpr double kTweenForever = std::numeric_limits<double>::infinity();

// What stepping a plain tween reads: one cache line.
struct alignas(64) TweenHot {
    // Up to this clock time (not included) the tween stays in one pass, past its start tolerance and
    // short of its end, so that a step before it needs none of the tests of a step the long way,
    // whose outcome is known: its time fraction is (now - passOrigin) * passSlope (the clock time at
    // which the pass's fraction is 0, and plus or minus 1 / duration as the pass runs forwards or
    // backwards). Worked out exactly (see Settle in the tween phase) after a step the long way;
    // -infinity until then, or after a change of timing.
    double steadyUntil = -kTweenForever;
    double passOrigin = 0.0;
    double passSlope = 0.0;
    // The value written in place: a float*, Vec3* or Color*, as TweenWarm::value says.
    void* field = nullptr;
    // The target's registry identity, checked on every step when hasTarget is set.
    std::uint32_t targetSlot = 0;
    std::uint32_t targetGeneration = 0;
    float scalarFrom = 0.f;  // the ends of a Float
    float scalarEnd = 0.f;
    std::uint32_t index = 0;  // its own slot
    std::uint8_t step = kLongStep;
    Ease ease = kDefaultEase;
    bool hasTarget = false;

    bool TargetLost() const { return hasTarget && !Object::IsAliveInSlot(targetSlot, targetGeneration); }
};
static_assert(sizeof(TweenHot) == 64, "TweenHot is one cache line; keep it so");

// The rest of a tween's timing and state, read when it starts, ends, changes pass or plays in a
// sequence (and for the ends of a Vector or a Colour): another cache line, in an array of its own.
struct alignas(64) TweenWarm {
    double bornTime = 0.0;  // clock time at creation (a sequence: at Play); elapsed time counts from it
    double delay = 0.0;     // a float seconds value, kept as the clock's double
    Vec4 from{0.f};         // the ends of a Vector (in xyz) or a Colour
    Vec4 end{0.f};
    float duration = 0.f;
    std::int32_t loops = 1;  // -1: for ever
    TweenPhase phase = TweenPhase::Free;
    LoopType loopType = LoopType::Restart;
    TweenValue value = TweenValue::Drive;
    bool member = false;      // driven by a sequence, not by the tween phase
    bool isSequence = false;  // a sequence's own record

    bool IsAlive() const { return phase == TweenPhase::Waiting || phase == TweenPhase::Running; }
    // The time its passes take after its delay, or -1 for ever.
    double PassesLength() const {
        return loops < 0 ? -1.0 : static_cast<double>(duration) * static_cast<double>(loops);
    }
};
static_assert(sizeof(TweenWarm) == 64, "TweenWarm is one cache line; keep it so");

struct TweenRecord {
    std::uint32_t generation = 0;  // changes each time the slot is handed out
    bool completed = false;        // ran to its end (as opposed to killed)
    // The frame of creation (a sequence: of Play); the first step comes in a later frame.
    std::int64_t bornFrame = 0;

    // A holder kept alive for a value that no scene object owns.
    std::shared_ptr<void> keepAlive;

    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;

    TweenDriveVariant drive;

    // As a member of a sequence.
    MemberPass memberPass = MemberPass::Before;
    bool reachedEnd = false;  // its OnComplete has run (it keeps playing while the sequence loops)
};
