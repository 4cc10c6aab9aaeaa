#include "platform/TweenPool.h"

#include <cassert>
#include <deque>

#include "platform/Time.h"

namespace {
struct Pool {
    std::deque<TweenRecord> records;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> order;
    std::size_t alive = 0;
    bool stepping = false;
};

Pool& P() {
    static Pool pool;
    return pool;
}

void Recycle(std::uint32_t index) {
    TweenRecord& r = P().records[index];
    // Let go of what the tween held (closures, kept-alive holders, path tables) now, not at reuse.
    r.phase = TweenPhase::Free;
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.keepAlive.reset();
    r.target = nullptr;
    r.drive = std::monostate{};
    P().freeSlots.push_back(index);
}
}  // namespace

std::uint32_t TweenPool::Create() {
    Pool& p = P();
    std::uint32_t index;
    if (!p.freeSlots.empty()) {
        index = p.freeSlots.back();
        p.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(p.records.size());
        p.records.emplace_back();
        // Room for every slot to be freed in one tween phase without growing the free list then.
        p.freeSlots.reserve(p.records.size());
    }
    TweenRecord& r = p.records[index];
    const std::uint32_t generation = r.generation + 1;
    r = TweenRecord{};
    r.generation = generation;
    r.phase = TweenPhase::Waiting;
    r.bornFrame = Time::frameCount();
    r.bornTime = Time::time();
    p.order.push_back(index);
    ++p.alive;
    return index;
}

TweenRecord& TweenPool::At(std::uint32_t index) {
    assert(index < P().records.size() && "TweenPool: slot out of range");
    return P().records[index];
}

TweenRecord* TweenPool::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= P().records.size()) return nullptr;
    TweenRecord& r = P().records[index];
    return r.generation == generation ? &r : nullptr;
}

void TweenPool::End(TweenRecord& r, bool completed) {
    if (!r.IsAlive()) return;
    r.phase = TweenPhase::Ended;
    r.completed = completed;
    --P().alive;
    if (auto* timeline = std::get_if<SequenceTimeline>(&r.drive)) {
        for (const SequenceMember& m : timeline->members) {
            TweenRecord& member = P().records[m.index];
            // A member that reached its end counts as complete even though its sequence was cut short.
            End(member, completed || member.reachedEnd);
        }
    }
}

const std::vector<std::uint32_t>& TweenPool::Order() {
    return P().order;
}

void TweenPool::Compact() {
    Pool& p = P();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < p.order.size(); ++i) {
        const std::uint32_t index = p.order[i];
        TweenRecord& r = p.records[index];
        // A sequence's members are stepped and recycled by the sequence.
        if (r.sequence != kNoTweenIndex) continue;
        if (r.phase == TweenPhase::Ended) {
            if (auto* timeline = std::get_if<SequenceTimeline>(&r.drive))
                for (const SequenceMember& m : timeline->members) Recycle(m.index);
            Recycle(index);
            continue;
        }
        p.order[kept++] = index;
    }
    p.order.resize(kept);
}

void TweenPool::Clear() {
    assert(!P().stepping && "TweenPool: the tweens cannot be cleared from inside a tween callback");
    // Keep the generations, so that handles from before the clear stay stale.
    for (std::uint32_t i = 0; i < P().records.size(); ++i) {
        TweenRecord& r = P().records[i];
        if (r.phase == TweenPhase::Free) continue;
        if (r.IsAlive()) r.phase = TweenPhase::Ended;
        Recycle(i);
    }
    P().order.clear();
    P().alive = 0;
}

std::size_t TweenPool::AliveCount() {
    return P().alive;
}
bool& TweenPool::Stepping() {
    return P().stepping;
}
