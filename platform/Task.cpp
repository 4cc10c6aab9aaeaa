#include "platform/Task.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <unordered_map>

#include "platform/Time.h"
#include "platform/World.h"

namespace {
struct Frame {
    std::coroutine_handle<> handle;
    std::shared_ptr<detail::ScopeState> scope;
    detail::TaskStateBase* ownState = nullptr;
    std::shared_ptr<detail::TaskStateBase> awaited;  // the task this one waits for, if any
    bool suspended = false;
};

struct Delay {
    void* frame;
    double due;
    std::int64_t startFrame;
};

struct State {
    std::unordered_map<void*, Frame> frames;
    std::vector<Delay> delays;
    std::deque<void*> ready;
    std::shared_ptr<detail::ScopeState> current;
    std::vector<void*> doomed;  // frames of a cancelled scope that were running when it was cancelled
};

State& S() {
    static State s;
    return s;
}

bool ScopeCancelled(const Frame& f) { return f.scope && f.scope->cancelled; }

// Destroys a waiting frame and, since they can never go on, every frame that awaits it.
void DestroyFrame(void* address) {
    auto it = S().frames.find(address);
    if (it == S().frames.end()) return;
    Frame frame = std::move(it->second);
    S().frames.erase(it);
    if (frame.awaited) std::erase(frame.awaited->continuations, frame.handle);
    std::vector<std::coroutine_handle<>> awaiting;
    if (frame.ownState) {
        frame.ownState->cancelled = true;
        awaiting = std::move(frame.ownState->continuations);
        frame.ownState->continuations.clear();
    }
    frame.handle.destroy();
    for (auto h : awaiting) DestroyFrame(h.address());
}

void Resume(void* address) {
    auto it = S().frames.find(address);
    if (it == S().frames.end()) return;  // destroyed meanwhile
    Frame& f = it->second;
    if (ScopeCancelled(f)) {
        DestroyFrame(address);
        return;
    }
    f.suspended = false;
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
    for (void* f : doomed) DestroyFrame(f);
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
    S().frames[h.address()] = Frame{h, std::move(scope), ownState, nullptr, false};
}

void TaskScheduler::Finished(std::coroutine_handle<> h, detail::TaskStateBase& state) {
    state.done = true;
    for (auto c : state.continuations) S().ready.push_back(c.address());
    state.continuations.clear();
    S().frames.erase(h.address());
    h.destroy();
}

void TaskScheduler::WaitDelay(std::coroutine_handle<> h, int milliseconds) {
    auto it = S().frames.find(h.address());
    if (it == S().frames.end()) return;
    it->second.suspended = true;
    if (ScopeCancelled(it->second)) {
        S().doomed.push_back(h.address());
        return;
    }
    S().delays.push_back(
        Delay{h.address(), Time::time() + static_cast<double>(std::max(0, milliseconds)) / 1000.0, Time::frameCount()});
}

void TaskScheduler::WaitTask(std::coroutine_handle<> h, const std::shared_ptr<detail::TaskStateBase>& awaited) {
    auto it = S().frames.find(h.address());
    if (it == S().frames.end()) return;
    it->second.suspended = true;
    if (ScopeCancelled(it->second) || awaited->cancelled) {
        S().doomed.push_back(h.address());
        return;
    }
    it->second.awaited = awaited;
    awaited->continuations.push_back(h);
}

std::shared_ptr<detail::ScopeState> TaskScheduler::CurrentScope() { return S().current; }
void TaskScheduler::SetCurrentScope(std::shared_ptr<detail::ScopeState> scope) { S().current = std::move(scope); }

void TaskScheduler::CancelScope(const std::shared_ptr<detail::ScopeState>& scope) {
    scope->cancelled = true;
    std::vector<void*> victims;
    for (auto& [address, frame] : S().frames)
        if (frame.scope == scope) victims.push_back(address);
    for (void* address : victims) {
        auto it = S().frames.find(address);
        if (it == S().frames.end()) continue;
        if (it->second.suspended)
            DestroyFrame(address);
        else
            S().doomed.push_back(address);  // on the call stack now: destroyed at its next wait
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
        void* f = s.ready.front();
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
    s.current.reset();
}

std::size_t TaskScheduler::PendingCount() { return S().frames.size(); }
