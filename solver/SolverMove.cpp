/*
 * Writes a move as text: its kind, then its number.
 */
#include "solver/SolverMove.h"

std::string ToString(const SolverMove& move) {
    return (move.IsTap() ? "tap " : "draw ") + std::to_string(move.value);
}
