#pragma once
// TweenPool: the slots that hold every tween and sequence record, reused once a record has ended,
// and the order in which the frame's tween phase steps them (creation order, so that of two tweens
// on one value that end and start in the same frame, the earlier writes first). Records never
// move (the storage is a deque), so a callback that creates tweens while one is being stepped does
// not pull the record out from under it; ended records wait in their slot until the end of the
// tween phase. Internal to the tween engine.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/TweenRecord.h"

namespace TweenPool {
// A fresh record, listed for stepping from the next frame on.
std::uint32_t Create();
TweenRecord& At(std::uint32_t index);
// The record a handle names while it still holds that generation (alive or ended), else nullptr.
TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
// Ends a record (and the members of a sequence); no callback runs. Harmless on an ended record.
void End(TweenRecord& record, bool completed);

// The records to step, in creation order; entries may be ended or owned by a sequence.
const std::vector<std::uint32_t>& Order();
// Drops ended and sequence-owned entries from the order and frees the ended slots.
void Compact();
void Clear();
std::size_t AliveCount();
// True while the tween phase runs; Clear is refused then.
bool& Stepping();
}  // namespace TweenPool

// Handles for a slot's current generation.
Tween MakeTweenHandle(std::uint32_t index);
class Sequence;
Sequence MakeSequenceHandle(std::uint32_t index);
