#include "app/HintSearch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define CAKEDOCK_HINT_INLINE 1
#else
#define CAKEDOCK_HINT_INLINE 0
#endif

namespace {

HintSearch::Mode Possible(HintSearch::Mode mode) {
    return CAKEDOCK_HINT_INLINE ? HintSearch::Mode::Sliced : mode;
}

}  // namespace

const HintSearch::Mode HintSearch::kPlatformMode = CAKEDOCK_HINT_INLINE ? Mode::Sliced : Mode::Threaded;

struct HintSearch::Job {
    std::atomic<bool> stop{false};
    // Set by the search once `result` is written; read before `result` is.
    std::atomic<bool> done{false};
    SolveResult result;
    std::thread thread;
    // A sliced search, worked by Poll; none for a threaded one.
    std::optional<SolveSearch> sliced;

    void Run(const SolverModel& start, SolveLimits limits, const std::atomic<bool>* hold) {
        using namespace std::chrono_literals;
        while (hold != nullptr && hold->load() && !stop.load()) std::this_thread::sleep_for(1ms);
        limits.stop = &stop;
        try {
            result = Solve(start, limits);
        } catch (const std::exception&) {
            // A model the search cannot run says nothing about the board: no hint, and no claim.
            result = SolveResult{};
        }
        done.store(true, std::memory_order_release);
    }

    // One slice of a sliced search; `done` once it has ended.
    void Work(std::chrono::nanoseconds slice) {
        try {
            if (!sliced->Step(slice)) return;
            result = sliced->Result();
        } catch (const std::exception&) {
            result = SolveResult{};
        }
        sliced.reset();
        done.store(true, std::memory_order_release);
    }

    void StopAndJoin() {
        stop.store(true);
        if (thread.joinable()) thread.join();
    }
};

HintSearch::HintSearch(Mode mode, std::chrono::nanoseconds slice) : way(Possible(mode)), sliceTime(slice) {}

HintSearch::~HintSearch() {
    Cancel();
    for (const std::unique_ptr<Job>& job : stopping) job->StopAndJoin();
}

void HintSearch::Use(Mode newMode, std::chrono::nanoseconds newSlice) {
    Cancel();
    way = Possible(newMode);
    sliceTime = newSlice;
}

void HintSearch::Start(SolverModel start, SolveLimits limits) {
    Cancel();
    current = std::make_unique<Job>();
    if (way == Mode::Sliced) {
        // Nothing stops a sliced search but being dropped, and Poll is its only caller.
        limits.stop = nullptr;
        current->sliced.emplace(std::move(start), limits);
        return;
    }
#if !CAKEDOCK_HINT_INLINE
    Job* job = current.get();
    // The thread owns its model; the job outlives the thread (it is joined before it is freed).
    job->thread = std::thread([job, model = std::move(start), limits, held = hold] { job->Run(model, limits, held.get()); });
#endif
}

void HintSearch::Cancel() {
    if (current) {
        current->stop.store(true);
        if (current->thread.joinable()) stopping.push_back(std::move(current));
        current.reset();
    }
    Reap();
}

std::optional<SolveResult> HintSearch::Poll() {
    Reap();
    if (!current) return std::nullopt;
    if (current->sliced && !hold->load()) current->Work(sliceTime);
    if (!current->done.load(std::memory_order_acquire)) return std::nullopt;
    if (current->thread.joinable()) current->thread.join();
    SolveResult result = std::move(current->result);
    current.reset();
    return result;
}

std::size_t HintSearch::Threads() const {
    std::size_t count = 0;
    for (const std::unique_ptr<Job>& job : stopping) if (job->thread.joinable()) ++count;
    if (current && current->thread.joinable()) ++count;
    return count;
}

void HintSearch::Reap() {
    // Only threads that have ended are joined here: the main thread never waits for a search.
    for (const std::unique_ptr<Job>& job : stopping)
        if (job->done.load(std::memory_order_acquire) && job->thread.joinable()) job->thread.join();
    std::erase_if(stopping, [](const std::unique_ptr<Job>& job) { return !job->thread.joinable(); });
}
