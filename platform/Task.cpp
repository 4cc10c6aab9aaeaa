#include "platform/Task.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <unordered_map>

#include "platform/Time.h"
#include "platform/World.h"

namespace {
using detail::TaskFrameId;

struct Frame {
    std::coroutine_handle<> handle;
    std::shared_ptr<detail::ScopeState> scope;
    detail::TaskStateBase* ownState = nullptr;
    std::shared_ptr<detail::TaskStateBase> awaited;  // the task this one waits for, if any
    bool suspended = false;
    bool delayed = false;  // has an entry in the delay list
};

struct Delay {
    TaskFrameId frame;
    double due;
    std::int64_t startFrame;
};

// Frames are known by id everywhere; the address of a live frame leads to its id only while the
// frame lives (a coroutine hands its awaiters the address, and a later frame may reuse it).
struct State {
    std::unordered_map<TaskFrameId, Frame> frames;
    std::unordered_map<void*, TaskFrameId> idAt;
    TaskFrameId nextId = 1;
    std::vector<Delay> delays;
    std::deque<TaskFrameId> ready;
    std::shared_ptr<detail::ScopeState> current;
    std::vector<TaskFrameId> doomed;  // frames of a cancelled scope that were running when it was cancelled
};

State& S() {
    static State s;
    return s;
}

bool ScopeCancelled(const Frame& f) { return f.scope && f.scope->cancelled; }

// The live frame at `address`; null once it has ended.
std::pair<TaskFrameId, Frame*> FrameAt(void* address) {
    const auto at = S().idAt.find(address);
    if (at == S().idAt.end()) return {0, nullptr};
    return {at->second, &S().frames.at(at->second)};
}

void Forget(TaskFrameId id, const Frame& frame) {
    S().idAt.erase(frame.handle.address());
    if (frame.delayed) std::erase_if(S().delays, [id](const Delay& d) { return d.frame == id; });
}

// Destroys a waiting frame and, since they can never go on, every frame that awaits it.
void DestroyFrame(TaskFrameId id) {
    auto it = S().frames.find(id);
    if (it == S().frames.end()) return;
    Frame frame = std::move(it->second);
    S().frames.erase(it);
    Forget(id, frame);
    if (frame.awaited) std::erase(frame.awaited->continuations, id);
    decltype(detail::TaskStateBase::continuations) awaiting;
    if (frame.ownState) {
        frame.ownState->cancelled = true;
        awaiting = std::move(frame.ownState->continuations);
        frame.ownState->continuations.clear();
    }
    frame.handle.destroy();
    for (TaskFrameId a : awaiting) DestroyFrame(a);
}

void Resume(TaskFrameId id) {
    auto it = S().frames.find(id);
    if (it == S().frames.end()) return;  // destroyed meanwhile
    Frame& f = it->second;
    if (ScopeCancelled(f)) {
        DestroyFrame(id);
        return;
    }
    f.suspended = false;
    f.delayed = false;
    f.awaited.reset();
    auto previous = S().current;
    S().current = f.scope;
    auto handle = f.handle;
    handle.resume();
    S().current = previous;
}

void DestroyDoomed() {
    auto doomed = std::move(S().doomed);
    S().doomed.clear();
    for (TaskFrameId f : doomed) DestroyFrame(f);
}
}  // namespace

void detail::TaskThrew() {
    std::fprintf(stderr, "an asynchronous task threw an exception; tasks must not throw\n");
    std::terminate();
}

TaskScope::TaskScope() : state(std::make_shared<detail::ScopeState>()) {}

void TaskScope::Cancel() { TaskScheduler::CancelScope(state); }

TaskScope::Use::Use(const TaskScope& scope) : previous(TaskScheduler::CurrentScope()) {
    TaskScheduler::SetCurrentScope(scope.state);
}
TaskScope::Use::~Use() { TaskScheduler::SetCurrentScope(previous); }

void TaskScheduler::Register(std::coroutine_handle<> h, std::shared_ptr<detail::ScopeState> scope,
                             detail::TaskStateBase* ownState) {
    const TaskFrameId id = S().nextId++;
    S().frames[id] = Frame{h, std::move(scope), ownState, nullptr, false, false};
    S().idAt[h.address()] = id;
}

void TaskScheduler::Finished(std::coroutine_handle<> h, detail::TaskStateBase& state) {
    state.done = true;
    for (TaskFrameId c : state.continuations) S().ready.push_back(c);
    state.continuations.clear();
    if (const auto [id, frame] = FrameAt(h.address()); frame) {
        Forget(id, *frame);
        S().frames.erase(id);
    }
    h.destroy();
}

void TaskScheduler::WaitDelay(std::coroutine_handle<> h, int milliseconds) {
    const auto [id, frame] = FrameAt(h.address());
    if (!frame) return;
    frame->suspended = true;
    if (ScopeCancelled(*frame)) {
        S().doomed.push_back(id);
        return;
    }
    frame->delayed = true;
    S().delays.push_back(
        Delay{id, Time::time() + static_cast<double>(std::max(0, milliseconds)) / 1000.0, Time::frameCount()});
}

void TaskScheduler::WaitTask(std::coroutine_handle<> h, const std::shared_ptr<detail::TaskStateBase>& awaited) {
    const auto [id, frame] = FrameAt(h.address());
    if (!frame) return;
    frame->suspended = true;
    if (ScopeCancelled(*frame) || awaited->cancelled) {
        S().doomed.push_back(id);
        return;
    }
    frame->awaited = awaited;
    awaited->continuations.push_back(id);
}

std::shared_ptr<detail::ScopeState> TaskScheduler::CurrentScope() { return S().current; }
void TaskScheduler::SetCurrentScope(std::shared_ptr<detail::ScopeState> scope) { S().current = std::move(scope); }

void TaskScheduler::CancelScope(const std::shared_ptr<detail::ScopeState>& scope) {
    scope->cancelled = true;
    std::vector<TaskFrameId> victims;
    for (auto& [id, frame] : S().frames)
        if (frame.scope == scope) victims.push_back(id);
    for (TaskFrameId id : victims) {
        auto it = S().frames.find(id);
        if (it == S().frames.end()) continue;  // went with a frame it awaited
        if (it->second.suspended)
            DestroyFrame(id);
        else
            S().doomed.push_back(id);  // on the call stack now: destroyed at its next wait
    }
}

void TaskScheduler::ResumeDue() {
    State& s = S();
    DestroyDoomed();
    std::vector<Delay> due;
    std::erase_if(s.delays, [&](const Delay& d) {
        if (Time::frameCount() > d.startFrame && Time::time() >= d.due - kTimeEpsilon) {
            due.push_back(d);
            return true;
        }
        return false;
    });
    for (const Delay& d : due) s.ready.push_back(d.frame);
    // Continuations queued while draining (a task completing wakes its awaiters) run in this pass.
    while (!s.ready.empty()) {
        const TaskFrameId f = s.ready.front();
        s.ready.pop_front();
        Resume(f);
        DestroyDoomed();
    }
}

void TaskScheduler::Clear() {
    State& s = S();
    s.delays.clear();
    s.ready.clear();
    s.doomed.clear();
    while (!s.frames.empty()) DestroyFrame(s.frames.begin()->first);
    s.idAt.clear();
    s.current.reset();
}

std::size_t TaskScheduler::PendingCount() { return S().frames.size(); }
