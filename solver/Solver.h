#pragma once
// The search over SolverModel: is a level winnable, and by which moves. A depth-first search that
// tries the moves most likely to keep the table shrinking first and visits no state twice within a
// pass. A few cheap passes allow 0, 1, 2, 3 draws in turn, so that the win found uses few draws; a
// last pass without that allowance spends the rest of the state budget and settles the verdict.
// Visited states are kept as 64-bit digests (SolverModel::Hash), not as whole states.
// The caller owns the level; the search builds its own model from it and keeps nothing afterwards.
//
// Every search ends: it stops with Undecided when it has visited limits.maxStates states, when
// limits.maxTime has passed, or when *limits.stop turns true. Memory grows with the states visited
// (one 64-bit digest each) and with the depth of the line being tried (one state per move), never
// with the number of moves open at each step. A search shares nothing with the game, so it may run
// on a thread of its own (hand it a level or a model that nothing changes meanwhile, and set `stop`
// to end it early), or be worked a slice at a time between the frames of a game without threads
// (SolveSearch::Step).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Data.h"
#include "solver/SolverModel.h"
#include "solver/SolverMove.h"

struct SolveLimits {
    // States the search may visit, over all its passes and the start included, before it gives up
    // and reports Undecided; SolveResult::states never exceeds it.
    std::int64_t maxStates = 2'000'000;
    // Time the search may take, on the steady clock from its start to its end (a search worked in
    // slices counts the time between its slices too), before it gives up and reports Undecided. The
    // clock is read every SolveSearch::kClockPeriod moves tried, so the search may go on for that
    // many moves past it.
    std::chrono::nanoseconds maxTime = std::chrono::seconds(60);
    // When set, read before every state the search makes: true ends the search with Undecided.
    const std::atomic<bool>* stop = nullptr;
};

struct SolveResult {
    // Unknown: the search ran out of budget (states, time, or a stop) before it settled.
    enum class Verdict { Winnable, Unwinnable, Unknown };

    Verdict verdict = Verdict::Unknown;
    // The winning moves from the level's start (after its opening draw); empty unless Winnable.
    std::vector<SolverMove> moves;
    // How many of those moves are draws.
    int draws = 0;
    // States visited over all passes, the start included.
    std::int64_t states = 0;
    double milliseconds = 0.0;

    bool Winnable() const { return verdict == Verdict::Winnable; }
};

// "winnable", "unwinnable" or "undecided".
const char* ToString(SolveResult::Verdict verdict);

// One search from `start`, which goes on where it stopped at each Step: a search stepped in slices
// visits the same states in the same order, and so ends with the same verdict, moves and states,
// as one stepped to its end at once (a time limit or a stop aside). Solve is one of these stepped
// to its end.
class SolveSearch {
public:
    // The clock (for the time limit and the slice) is read at the first move the search tries and
    // then at every this many: a read costs little next to the state a move makes, but not nothing.
    static constexpr int kClockPeriod = 32;

    // The time limit runs from here.
    SolveSearch(SolverModel start, SolveLimits limits);

    // Works until `slice` has passed or the search has ended; true once it has ended (and from then
    // on). A step stops only between frames (a frame: a state on the line being tried, with the
    // moves open from it), and makes at least one, however short its slice: a slice of zero makes
    // the smallest step there is. As the clock is read every kClockPeriod moves, a step may run over
    // its slice by that many moves.
    bool Step(std::chrono::nanoseconds slice);
    bool Ended() const { return ended; }
    // The verdict once the search has ended; until then Undecided, with the states visited so far.
    const SolveResult& Result() const { return result; }

private:
    // A move worth trying from a frame's state, with what the search learnt of the state it leads
    // to. The state itself is made again when the search goes down that way, so that a frame costs
    // one state however many moves it offers.
    struct Child {
        SolverMove move;
        int draws = 0;  // draws on the path from the start to the child
        int score = 0;
    };
    struct Frame {
        SolverModel state;
        std::vector<Child> children;
        std::size_t next = 0;
    };

    bool MayGoOn();
    bool Expand(Frame& frame, int drawsSoFar);
    void OpenPass();
    void ClosePass();
    void Finish(SolveResult::Verdict verdict);

    SolverModel start;
    SolveLimits limits;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point deadline;
    SolveResult result;
    bool ended = false;

    // Out of time or stopped: nothing more is tried in any pass.
    bool outOfTime = false;
    // The step in progress has spent its slice; it ends at the next frame.
    bool sliceSpent = false;
    std::chrono::steady_clock::time_point sliceEnd;
    int untilClock = 0;  // states until the clock is read again

    // The pass in progress (none between passes), its allowance of draws and its budget of states.
    int pass = 0;
    bool passOpen = false;
    int allowance = 0;
    std::int64_t passLimit = 0;
    // State digest -> fewest draws with which this pass reached it.
    std::unordered_map<std::uint64_t, int> visited;
    bool cutByAllowance = false;
    bool capped = false;
    bool won = false;
    // The line being tried: each frame's last taken child leads to the next frame.
    std::vector<Frame> stack;
};

// Throws std::invalid_argument for a level the model cannot run (see SolverModel's constructor).
SolveResult Solve(const LevelData& level, bool withTutorial, const SolveLimits& limits = {});
// The same from a state reached in play (a hint): the moves then start from `start`.
SolveResult Solve(const SolverModel& start, const SolveLimits& limits = {});
