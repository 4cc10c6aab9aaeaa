#include "platform/TweenPool.h"

#include <cassert>

#include "platform/Time.h"

namespace {
using TweenPool::slots;

// A new sequence list gets room for the game's longest sequences at once, rather than growing in
// steps the first times it is filled.
constexpr std::size_t kMembersPerList = 8;

template <class T>
std::vector<T> TakeSpare(std::vector<std::vector<T>>& spares) {
    if (spares.empty()) return {};
    std::vector<T> list = std::move(spares.back());
    spares.pop_back();
    return list;
}

// Keeps the room of a recycled record's lists for the next sequence or path.
void KeepLists(TweenDriveVariant& drive) {
    if (auto* timeline = std::get_if<SequenceTimeline>(&drive)) {
        timeline->members.clear();
        slots.spareMemberLists.push_back(std::move(timeline->members));
    } else if (auto* path = std::get_if<PathDrive>(&drive)) {
        std::vector<Vec3> points;
        std::vector<float> lengths;
        path->path.ReleaseStorage(points, lengths);
        slots.sparePointLists.push_back(std::move(points));
        slots.spareLengthLists.push_back(std::move(lengths));
    }
}

void Recycle(std::uint32_t index) {
    TweenHot& h = TweenPool::Hot(index);
    TweenRecord& r = TweenPool::At(index);
    // Let go of what the tween held (closures, kept-alive holders, path tables) now, not at reuse.
    TweenPool::Warm(index).phase = TweenPhase::Free;
    h.step = kLongStep;
    h.hasTarget = false;
    h.field = nullptr;
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.keepAlive.reset();
    KeepLists(r.drive);
    r.drive = std::monostate{};
    slots.freeSlots.push_back(index);
}
}  // namespace

void TweenPool::Reserve(std::size_t count) {
    while (slots.blocks.size() * kBlockSize < count) slots.blocks.push_back(std::make_unique<Block>());
    slots.freeSlots.reserve(slots.blocks.size() * kBlockSize);
    slots.order.reserve(count);
    // Sequences and paths are few next to plain tweens: one in eight of the room, made ready with
    // their lists, and room to keep twice as many lists as they come back.
    const std::size_t lists = count / 8;
    slots.spareMemberLists.reserve(2 * lists);
    slots.sparePointLists.reserve(2 * lists);
    slots.spareLengthLists.reserve(2 * lists);
    while (slots.spareMemberLists.size() < lists) {
        slots.spareMemberLists.emplace_back();
        slots.spareMemberLists.back().reserve(kMembersPerList);
    }
}

std::uint32_t TweenPool::Create() {
    std::uint32_t index;
    if (!slots.freeSlots.empty()) {
        index = slots.freeSlots.back();
        slots.freeSlots.pop_back();
    } else {
        index = slots.size++;
        if ((index >> kBlockBits) >= slots.blocks.size()) {
            slots.blocks.push_back(std::make_unique<Block>());
            // Room for every slot to be freed in one tween phase without growing the free list then.
            slots.freeSlots.reserve(slots.blocks.size() * kBlockSize);
        }
    }
    TweenHot& h = Hot(index);
    TweenWarm& w = Warm(index);
    TweenRecord& r = At(index);
    const std::uint32_t generation = r.generation + 1;
    h = TweenHot{};
    w = TweenWarm{};
    r = TweenRecord{};
    r.generation = generation;
    h.index = index;
    w.phase = TweenPhase::Waiting;
    r.bornFrame = Time::frameCount();
    w.bornTime = Time::time();
    slots.order.push_back(&h);
    ++slots.alive;
    return index;
}

std::vector<SequenceMember> TweenPool::TakeMemberList() {
    std::vector<SequenceMember> list = TakeSpare(slots.spareMemberLists);
    if (list.capacity() < kMembersPerList) list.reserve(kMembersPerList);
    return list;
}
std::vector<Vec3> TweenPool::TakePointList() {
    return TakeSpare(slots.sparePointLists);
}
std::vector<float> TweenPool::TakeLengthList() {
    return TakeSpare(slots.spareLengthLists);
}

void TweenPool::End(std::uint32_t index, bool completed) {
    TweenWarm& w = Warm(index);
    if (!w.IsAlive()) return;
    TweenRecord& r = At(index);
    w.phase = TweenPhase::Ended;
    Hot(index).step = kLongStep;
    r.completed = completed;
    --slots.alive;
    TweenPool::RequestCompact();
    if (w.isSequence) {
        for (const SequenceMember& m : std::get<SequenceTimeline>(r.drive).members) {
            // A member that reached its end counts as complete even though its sequence was cut short.
            End(m.index, completed || At(m.index).reachedEnd);
        }
    }
}

void TweenPool::Refresh(std::uint32_t index) {
    TweenHot& h = Hot(index);
    const TweenWarm& w = Warm(index);
    if (w.phase != TweenPhase::Running || w.member || w.isSequence || At(index).onUpdate) {
        h.step = kLongStep;
        return;
    }
    EaseShape shape = EaseShape::Other;
    switch (h.ease) {
        case Ease::OutQuad: shape = EaseShape::OutQuad; break;
        case Ease::Linear: shape = EaseShape::Linear; break;
        case Ease::InSine: shape = EaseShape::InSine; break;
        case Ease::OutSine: shape = EaseShape::OutSine; break;
        case Ease::InOutSine: shape = EaseShape::InOutSine; break;
        case Ease::OutBack: shape = EaseShape::OutBack; break;
        default: break;
    }
    h.step = PlainStep(w.value, shape, h.hasTarget);
}

void TweenPool::Compact() {
    if (!slots.needsCompact) return;
    slots.needsCompact = false;
    std::vector<TweenHot*>& order = slots.order;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        TweenHot& h = *order[i];
        // A plain running tween stays (its step says so without a look at its other lines).
        if (h.step != kLongStep) {
            order[kept++] = &h;
            continue;
        }
        const std::uint32_t index = h.index;
        const TweenWarm& w = Warm(index);
        // A sequence's members are stepped and recycled by the sequence.
        if (w.member) continue;
        if (w.phase == TweenPhase::Ended) {
            if (w.isSequence)
                for (const SequenceMember& m : std::get<SequenceTimeline>(At(index).drive).members)
                    Recycle(m.index);
            Recycle(index);
            continue;
        }
        order[kept++] = &h;
    }
    order.resize(kept);
}

void TweenPool::Clear() {
    assert(!slots.stepping && "TweenPool: the tweens cannot be cleared from inside a tween callback");
    // Keep the generations, so that handles from before the clear stay stale.
    for (std::uint32_t i = 0; i < slots.size; ++i) {
        TweenWarm& w = Warm(i);
        if (w.phase == TweenPhase::Free) continue;
        if (w.IsAlive()) w.phase = TweenPhase::Ended;
        Recycle(i);
    }
    slots.order.clear();
    slots.alive = 0;
    slots.lastStepTime = -kTweenForever;
    slots.needsCompact = false;
}
