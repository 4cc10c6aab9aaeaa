#pragma once
// A structure-aware mutator for level files: plain byte flips rarely turn a valid level into another
// valid one, so the deep stages (the solver, the builder, play) would mostly see refusals. This reads
// the input as a level, makes one to four edits of the kinds a level designer (or a hostile file)
// makes — ids, layers, positions, colours, deck lengths, docks, thresholds, seed, grid — and writes
// the level back. Inputs that are not levels are handed to libFuzzer's byte mutator instead.
#include <cstddef>
#include <cstdint>

// The body of LLVMFuzzerCustomMutator for the structured targets.
std::size_t MutateLevelText(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed);
