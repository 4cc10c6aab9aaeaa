#pragma once
// Frame routines: C++20 coroutines that wait a number of seconds or one frame.
//
//   Routine LevelVisualizer::Build(...) { ...; co_await WaitSeconds(0.5f); ... }
//   RoutineHandle h = StartRoutine(*this, Build(...));
//
// StartRoutine runs the routine at once up to its first wait. A wait of s seconds resumes in the
// first later frame at which at least s seconds have passed since it began. A routine stops when
// the object that started it is destroyed, or through its handle. Coroutine parameters are taken
// by value or as Refs, never as references, and never through capturing lambdas: the frame
// outlives the caller.
#include <coroutine>
#include <cstdint>

#include "platform/BlockPool.h"
#include "platform/Object.h"

class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // A routine's frame comes and goes with every play: its memory comes from the block pool.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Release(p, size); }

        // What the routine waits for while suspended.
        double waitSeconds = 0.0;
        double waitStart = 0.0;
        std::int64_t waitStartFrame = 0;
    };

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine();

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> handle;
};

// co_await WaitSeconds(s): resume once s seconds of game time have passed (at least one frame).
struct WaitSeconds {
    // A constructor rather than an aggregate, so that WaitSeconds(s) reads the same on compilers
    // without parenthesised aggregate initialisation (clang before 16, emscripten's among them).
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    // Stops the routine; it never resumes again. Harmless on a finished or empty handle.
    void Stop() const;
    bool IsRunning() const;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::uint64_t routineId) : id(routineId) {}
    std::uint64_t id = 0;
};

RoutineHandle StartRoutine(const Object& owner, Routine routine);

class RoutineScheduler {
public:
    static RoutineHandle Start(const Object& owner, Routine routine);
    // The frame's routine phase.
    static void ResumeDue();
    static void Clear();
    static std::size_t RunningCount();
};
