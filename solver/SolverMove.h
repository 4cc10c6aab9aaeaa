#pragma once
// One move of a player: a tap on a table tray, or a press of a dock's draw button. Plain value;
// the model (SolverModel) decides whether a move is legal in a given state.
#include <string>

struct SolverMove {
    enum class Kind { Tap, Draw };

    Kind kind = Kind::Tap;
    // The tray id for a tap, the dock index for a draw.
    int value = 0;

    static SolverMove Tap(int trayId) { return {Kind::Tap, trayId}; }
    static SolverMove Draw(int dockIndex) { return {Kind::Draw, dockIndex}; }

    bool IsTap() const { return kind == Kind::Tap; }
    bool IsDraw() const { return kind == Kind::Draw; }
    bool operator==(const SolverMove&) const = default;
};

// "tap 12" or "draw 0": for logs and test failure messages.
std::string ToString(const SolverMove& move);
