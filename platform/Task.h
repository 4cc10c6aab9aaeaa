#pragma once
// Asynchronous tasks: C++20 coroutines that wait whole milliseconds or other tasks.
//
//   Task<> GameManager::DrawCardForDock(int dockIndex) { ...; co_await currDeckView->MoveDeckCardToDock(dock); ... }
//
// A task starts at once and runs up to its first wait. `co_await DelayMs(n)` resumes it in the
// task phase of the first later frame at which n milliseconds have passed; `co_await otherTask`
// resumes it in the task phase once the other task has completed. The scheduler owns every task's
// frame: a task nobody awaits is kept alive until it ends, and dropping a Task object never stops
// it. Tasks started while a TaskScope is in use belong to that scope (and so do the tasks they
// start); cancelling the scope destroys them and whatever awaits them, so nothing of a rebuilt
// level runs on. Parameters are taken by value or as Refs.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/BlockPool.h"

namespace detail {
struct ScopeState {
    bool cancelled = false;
};

// Every task frame the scheduler knows has an id that is never handed out again, so a note left
// about a frame that has since ended (a timer, a place in a queue) can never reach a new frame
// that happens to live at the same address.
using TaskFrameId = std::uint64_t;

struct TaskStateBase {
    bool done = false;
    bool cancelled = false;
    std::vector<TaskFrameId, PoolAllocator<TaskFrameId>> continuations;  // the frames that await this task
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

struct TaskPromiseBase;
}  // namespace detail

class TaskScope {
public:
    TaskScope();
    // Destroys every task of the scope that is waiting, and every task that awaits one of them; a
    // task of the scope that is running right now is destroyed at its next wait.
    void Cancel();
    bool IsCancelled() const { return state->cancelled; }

    // Tasks started while a Use lives belong to its scope.
    class Use {
    public:
        explicit Use(const TaskScope& scope);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        std::shared_ptr<detail::ScopeState> previous;
    };

private:
    friend struct detail::TaskPromiseBase;
    std::shared_ptr<detail::ScopeState> state;
};

class TaskScheduler {
public:
    // The frame's task phase.
    static void ResumeDue();
    static void Clear();
    static std::size_t PendingCount();

    // Used by the task machinery.
    static void Register(std::coroutine_handle<> h, std::shared_ptr<detail::ScopeState> scope,
                         detail::TaskStateBase* ownState);
    static void Finished(std::coroutine_handle<> h, detail::TaskStateBase& state);
    static void WaitDelay(std::coroutine_handle<> h, int milliseconds);
    static void WaitTask(std::coroutine_handle<> h, const std::shared_ptr<detail::TaskStateBase>& awaited);
    static std::shared_ptr<detail::ScopeState> CurrentScope();
    static void SetCurrentScope(std::shared_ptr<detail::ScopeState> scope);
    static void CancelScope(const std::shared_ptr<detail::ScopeState>& scope);
};

namespace detail {
[[noreturn]] void TaskThrew();

// A task's state, shared by its frame and its Task objects; on the block pool like the frame.
template <class T>
std::shared_ptr<TaskState<T>> NewTaskState() {
    return std::allocate_shared<TaskState<T>>(PoolAllocator<TaskState<T>>{});
}

struct TaskPromiseBase {
    std::shared_ptr<ScopeState> scope = TaskScheduler::CurrentScope();

    // Task frames come and go with every play: their memory comes from the block pool.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Release(p, size); }

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() { TaskThrew(); }
};

template <class T>
struct FinalAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { TaskScheduler::Finished(h, *state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

template <class T = void>
class Task {
public:
    struct promise_type : detail::TaskPromiseBase {
        std::shared_ptr<detail::TaskState<T>> state = detail::NewTaskState<T>();
        Task get_return_object() {
            TaskScheduler::Register(std::coroutine_handle<promise_type>::from_promise(*this), scope, state.get());
            return Task(state);
        }
        detail::FinalAwaiter<T> final_suspend() noexcept { return {state}; }
        template <class U>
        void return_value(U&& value) {
            state->value.emplace(std::forward<U>(value));
        }
    };

    Task() = default;
    bool IsCompleted() const { return state && state->done; }
    bool IsCancelled() const { return state && state->cancelled; }
    // The result of a completed task.
    const T& Result() const { return *state->value; }

    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) const { TaskScheduler::WaitTask(h, state); }
    T await_resume() const { return *state->value; }

private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state(std::move(s)) {}
    std::shared_ptr<detail::TaskState<T>> state;
};

template <>
class Task<void> {
public:
    struct promise_type : detail::TaskPromiseBase {
        std::shared_ptr<detail::TaskState<void>> state = detail::NewTaskState<void>();
        Task get_return_object() {
            TaskScheduler::Register(std::coroutine_handle<promise_type>::from_promise(*this), scope, state.get());
            return Task(state);
        }
        detail::FinalAwaiter<void> final_suspend() noexcept { return {state}; }
        void return_void() {}
    };

    Task() = default;
    bool IsCompleted() const { return state && state->done; }
    bool IsCancelled() const { return state && state->cancelled; }

    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) const { TaskScheduler::WaitTask(h, state); }
    void await_resume() const noexcept {}

private:
    explicit Task(std::shared_ptr<detail::TaskState<void>> s) : state(std::move(s)) {}
    std::shared_ptr<detail::TaskState<void>> state;
};

// co_await DelayMs(n) inside a Task: resume once n milliseconds of game time have passed.
struct DelayMs {
    // A constructor for the same reason as WaitSeconds has one.
    explicit DelayMs(int ms) : milliseconds(ms) {}
    int milliseconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { TaskScheduler::WaitDelay(h, milliseconds); }
    void await_resume() const noexcept {}
};
