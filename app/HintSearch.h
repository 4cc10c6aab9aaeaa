#pragma once
// HintSearch: the solver away from the frame, for the hint. Start hands the search a model of its
// own (a copy nothing else touches) and its budgets; the main thread asks Poll each frame and never
// waits for the verdict. Cancel, and every Start, tells the search in flight to stop and forgets it:
// only the search started last is ever answered, so a verdict about a board that has changed since
// can never come back.
//
// Two ways to search, with the same answers:
// - Threaded (the desktop): the search runs on a thread of its own. The HintSearch owns its
//   threads. A thread told to stop ends within one state of the solver; it is joined in the first
//   Poll after it has ended, and at the latest by the destructor, so no thread outlives its owner.
// - Sliced (the page built without threads, and tests): each Poll works the search for one slice
//   (kSlice) on the main thread and answers once it has ended; the time budget runs over the
//   frames in between as it does on a thread, so the search gets the same seconds, of which it
//   works a slice each frame. A cancelled search is simply dropped.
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
    enum class Mode { Threaded, Sliced };

    // The way of this build: Threaded, and Sliced where there are no threads (the only way there).
    static const Mode kPlatformMode;
    // The sliced search's work in each frame: a 60 Hz frame has 16.7 ms, of which the page's own
    // step and GL calls take about 1.2 ms on the main thread (the GPU draws apart), so 4 ms of
    // search leaves the frame on time even on a phone a few times slower. The solver reads the
    // clock every SolveSearch::kClockPeriod moves, so it overruns a slice by a fraction of a
    // millisecond (about 0.1 ms natively, a move taking a few microseconds).
    static constexpr std::chrono::milliseconds kSlice{4};

    // Without threads a Threaded search is made Sliced. `slice` is the sliced search's work per
    // Poll (a slice of zero works the least a step can, for tests that count polls).
    explicit HintSearch(Mode mode = kPlatformMode, std::chrono::nanoseconds slice = kSlice);
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;
    ~HintSearch();

    // Cancels the search in flight and searches the new way from the next Start.
    void Use(Mode mode, std::chrono::nanoseconds slice = kSlice);
    Mode CurrentMode() const { return way; }

    // Starts a search from `start` within `limits` (its `stop` is the search's own and is replaced).
    void Start(SolverModel start, SolveLimits limits);
    // The search in flight, if any, is told to stop; its verdict is dropped.
    void Cancel();
    // A search started and not answered yet.
    bool Searching() const { return current != nullptr; }
    // The verdict of the search last started, once, when it has ended; none while it runs. A sliced
    // search is worked for one slice here.
    std::optional<SolveResult> Poll();
    // Threads not joined yet, cancelled ones included (none for sliced searches).
    std::size_t Threads() const;
    // While held, a search started waits before it begins (a stop still ends it): tests use it to
    // have a verdict arrive after the board has changed. A held sliced search is not worked.
    void Hold(bool held) { hold->store(held); }

private:
    struct Job;
    void Reap();

    Mode way;
    std::chrono::nanoseconds sliceTime;
    std::shared_ptr<std::atomic<bool>> hold = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<Job> current;
    std::vector<std::unique_ptr<Job>> stopping;
};
