#pragma once
// AllocationCounter: how many times the global operator new has run in this process. The count is
// kept by the replaced operators of CountingNew.cpp, which only the allocation benchmark links, so
// that no other measuring program pays for counting.
#include <cstdint>

namespace AllocationCounter {
// Calls of any form of operator new (and new[]) since the program started.
std::uint64_t Allocations();
// Writes the call stack of each of the next `count` allocations to stderr (symbols need the
// program to be linked with -rdynamic, as the benchmark is), to find out who allocates.
void TraceNext(int count);
// How many of those are still to be written.
int TracesLeft();
}  // namespace AllocationCounter

// The allocations made between its creation and each call of Count().
class AllocationScope {
public:
    AllocationScope() : start(AllocationCounter::Allocations()) {}
    std::uint64_t Count() const { return AllocationCounter::Allocations() - start; }

private:
    std::uint64_t start;
};
