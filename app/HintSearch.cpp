#include "app/HintSearch.h"

#include <algorithm>
#include <chrono>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define CAKEDOCK_HINT_INLINE 1
#else
#define CAKEDOCK_HINT_INLINE 0
#endif

struct HintSearch::Job {
    std::atomic<bool> stop{false};
    // Set by the search once `result` is written; read before `result` is.
    std::atomic<bool> done{false};
    SolveResult result;
    std::thread thread;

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

    void StopAndJoin() {
        stop.store(true);
        if (thread.joinable()) thread.join();
    }
};

HintSearch::HintSearch() = default;

HintSearch::~HintSearch() {
    Cancel();
    for (const std::unique_ptr<Job>& job : stopping) job->StopAndJoin();
}

void HintSearch::Start(SolverModel start, SolveLimits limits) {
    Cancel();
    current = std::make_unique<Job>();
#if CAKEDOCK_HINT_INLINE
    limits.maxTime = std::min<std::chrono::nanoseconds>(limits.maxTime, kInlineTimeCap);
    current->Run(start, limits, nullptr);
#else
    Job* job = current.get();
    // The thread owns its model; the job outlives the thread (it is joined before it is freed).
    job->thread = std::thread([job, model = std::move(start), limits, held = hold] { job->Run(model, limits, held.get()); });
#endif
}

void HintSearch::Cancel() {
    if (current) {
        current->stop.store(true);
        stopping.push_back(std::move(current));
    }
    Reap();
}

std::optional<SolveResult> HintSearch::Poll() {
    Reap();
    if (!current || !current->done.load(std::memory_order_acquire)) return std::nullopt;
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
