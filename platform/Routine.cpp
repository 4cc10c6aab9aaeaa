#include "platform/Routine.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "platform/Time.h"
#include "platform/World.h"

namespace {
struct Entry {
    std::uint64_t id;
    std::coroutine_handle<Routine::promise_type> handle;
    Ref<const Object> owner;
    bool running = false;
};

struct State {
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    int busy = 0;  // slices or passes under way: entries must keep their indices
};

State& S() {
    static State s;
    return s;
}

Entry* FindEntry(std::uint64_t id) {
    for (auto& e : S().entries)
        if (e.id == id && e.handle) return &e;
    return nullptr;
}

void Kill(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
}

bool IsDue(const Routine::promise_type& p) {
    return Time::frameCount() > p.waitStartFrame && Time::time() - p.waitStart >= p.waitSeconds - kTimeEpsilon;
}

// Runs the routine up to its next wait; kills it when it ends or was stopped meanwhile.
void RunSlice(std::size_t index) {
    auto handle = S().entries[index].handle;
    S().entries[index].running = true;
    ++S().busy;
    handle.resume();
    --S().busy;
    Entry& e = S().entries[index];  // the vector may have grown during the slice
    e.running = false;
    if (e.handle && e.handle.done()) Kill(e);
}

void Compact() {
    if (S().busy > 0) return;
    std::erase_if(S().entries, [](const Entry& e) { return !e.handle; });
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    std::fprintf(stderr, "a frame routine threw an exception; routines must not throw\n");
    std::terminate();
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.waitSeconds = static_cast<double>(seconds);
    p.waitStart = Time::time();
    p.waitStartFrame = Time::frameCount();
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.waitSeconds = 0.0;
    p.waitStart = Time::time();
    p.waitStartFrame = Time::frameCount();
}

void RoutineHandle::Stop() const {
    Entry* e = FindEntry(id);
    if (!e) return;
    // A routine that stops itself is killed when its slice returns.
    if (e->running) {
        e->owner = nullptr;
        return;
    }
    Kill(*e);
    Compact();
}

bool RoutineHandle::IsRunning() const {
    const Entry* e = FindEntry(id);
    return e && e->owner;
}

RoutineHandle StartRoutine(const Object& owner, Routine routine) { return RoutineScheduler::Start(owner, std::move(routine)); }

RoutineHandle RoutineScheduler::Start(const Object& owner, Routine routine) {
    const std::uint64_t id = S().nextId++;
    auto handle = routine.handle;
    routine.handle = {};
    S().entries.push_back(Entry{id, handle, Ref<const Object>(&owner)});
    RunSlice(S().entries.size() - 1);
    Compact();
    return RoutineHandle(id);
}

void RoutineScheduler::ResumeDue() {
    State& s = S();
    ++s.busy;
    // Routines started during this pass have already run their first slice; they wait for later frames.
    const std::size_t count = s.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = s.entries[i];
        if (!e.handle) continue;
        if (!e.owner) {  // its owner is gone, or it was stopped while running
            Kill(e);
            continue;
        }
        if (IsDue(e.handle.promise())) RunSlice(i);
        Entry& after = s.entries[i];
        if (after.handle && !after.owner) Kill(after);
    }
    --s.busy;
    Compact();
}

void RoutineScheduler::Clear() {
    // Destroying a frame can run destructors that start or stop routines; take the list first.
    auto entries = std::move(S().entries);
    S().entries.clear();
    for (auto& e : entries) Kill(e);
}

std::size_t RoutineScheduler::RunningCount() {
    std::size_t n = 0;
    for (const auto& e : S().entries)
        if (e.handle && e.owner) ++n;
    return n;
}
