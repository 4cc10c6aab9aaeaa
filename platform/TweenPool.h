#pragma once
// TweenPool: the slots that hold every tween and sequence record, reused once a record has ended,
// and the order in which the frame's tween phase steps them (creation order, so that of two tweens
// on one value that end and start in the same frame, the earlier writes first).
//
// Slots live in fixed blocks that never move, so a callback that creates tweens while one is being
// stepped does not pull the record out from under it, and a slot is reached in line with a shift and
// a mask. Ended records wait in their slot, and in the order, until the end of the tween phase; the
// order is compacted only in a frame after which something ended or joined a sequence. Internal to
// the tween engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/TweenRecord.h"

namespace TweenPool {
inline constexpr unsigned kBlockBits = 8;
inline constexpr std::uint32_t kBlockSize = 1U << kBlockBits;

struct Block {
    TweenHot hot[kBlockSize];
    TweenWarm warm[kBlockSize];
    TweenRecord records[kBlockSize];
};

struct Slots {
    std::vector<std::unique_ptr<Block>> blocks;
    std::uint32_t size = 0;  // slots handed out at least once
    std::vector<std::uint32_t> freeSlots;
    std::vector<TweenHot*> order;
    std::size_t alive = 0;
    bool stepping = false;
    bool needsCompact = false;  // something ended or joined a sequence since the last compaction
    // The clock at the last tween phase: a clock that went back undoes every steady pass.
    double lastStepTime = -kTweenForever;
    // The lists of recycled sequences and paths, emptied but with their room, for new ones to take
    // so that making those costs no allocation once the game has made as many before.
    std::vector<std::vector<SequenceMember>> spareMemberLists;
    std::vector<std::vector<Vec3>> sparePointLists;
    std::vector<std::vector<float>> spareLengthLists;
};
// Constant-initialised, so that reaching it costs no guard and no tween made during another static's
// initialisation finds it unbuilt.
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_constexpr_vector)
// (The web build's older standard library has no constexpr vector: zero-initialised all the same.)
inline Slots slots{};
#else
inline constinit Slots slots{};
#endif

inline TweenHot& Hot(std::uint32_t index) {
    return slots.blocks[index >> kBlockBits]->hot[index & (kBlockSize - 1)];
}
inline TweenWarm& Warm(std::uint32_t index) {
    return slots.blocks[index >> kBlockBits]->warm[index & (kBlockSize - 1)];
}
inline TweenRecord& At(std::uint32_t index) {
    return slots.blocks[index >> kBlockBits]->records[index & (kBlockSize - 1)];
}

// A fresh record, listed for stepping from the next frame on.
std::uint32_t Create();
// Room for `count` records and their place in the order, so that creating that many allocates nothing.
void Reserve(std::size_t count);
// Empty lists, with the room of recycled ones where there are any.
std::vector<SequenceMember> TakeMemberList();
std::vector<Vec3> TakePointList();
std::vector<float> TakeLengthList();
// True while the slot a handle names still holds its generation (alive or ended).
inline bool Holds(std::uint32_t index, std::uint32_t generation) {
    return index < slots.size && At(index).generation == generation;
}
// Ends a record (and the members of a sequence); no callback runs. Harmless on an ended record.
void End(std::uint32_t index, bool completed);
// Works out again how the tween phase steps the record (the long way, or as a plain tween of its
// kind); called whenever its phase, its ease, its OnUpdate or its membership of a sequence changes.
void Refresh(std::uint32_t index);

// The records to step, in creation order; entries may be ended or owned by a sequence.
inline const std::vector<TweenHot*>& Order() {
    return slots.order;
}
// Drops ended and sequence-owned entries from the order and frees the ended slots, if there are any.
void Compact();
// Marks the order as holding an ended or sequence-owned entry.
inline void RequestCompact() {
    slots.needsCompact = true;
}
void Clear();
inline std::size_t AliveCount() {
    return slots.alive;
}
// True while the tween phase runs; Clear is refused then.
inline bool& Stepping() {
    return slots.stepping;
}
}  // namespace TweenPool

// Handles for a slot's current generation.
Tween MakeTweenHandle(std::uint32_t index);
class Sequence;
Sequence MakeSequenceHandle(std::uint32_t index);
