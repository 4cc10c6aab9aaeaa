#pragma once
// HintSearch: the solver on a thread of its own, for the hint. Start hands the search a model of its
// own (a copy nothing else touches) and its budgets; the main thread asks Poll each frame and never
// waits for the verdict. Cancel, and every Start, tells the search in flight to stop and forgets it:
// only the search started last is ever answered, so a verdict about a board that has changed since
// can never come back.
//
// Ownership: the HintSearch owns its threads. A thread told to stop ends within one state of the
// solver; it is joined in the first Poll after it has ended, and at the latest by the destructor,
// so no thread outlives its owner.
//
// Where the platform has no threads (the page built without them), the search runs at once inside
// Start with its time cut to a few frames, and Poll answers it next.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "solver/Solver.h"
#include "solver/SolverModel.h"

class HintSearch {
public:
    // Without threads, the most a search may take inside a frame.
    static constexpr std::chrono::milliseconds kInlineTimeCap{40};

    HintSearch();
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;
    ~HintSearch();

    // Starts a search from `start` within `limits` (its `stop` is the search's own and is replaced).
    void Start(SolverModel start, SolveLimits limits);
    // The search in flight, if any, is told to stop; its verdict is dropped.
    void Cancel();
    // A search started and not answered yet.
    bool Searching() const { return current != nullptr; }
    // The verdict of the search last started, once, when it has ended; none while it runs.
    std::optional<SolveResult> Poll();
    // Threads not joined yet, cancelled ones included.
    std::size_t Threads() const;
    // While held, a search started waits before it begins (a stop still ends it): tests use it to
    // have a verdict arrive after the board has changed. Not with the inline search.
    void Hold(bool held) { hold->store(held); }

private:
    struct Job;
    void Reap();

    std::shared_ptr<std::atomic<bool>> hold = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<Job> current;
    std::vector<std::unique_ptr<Job>> stopping;
};
