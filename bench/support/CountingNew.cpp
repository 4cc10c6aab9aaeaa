// The global operator new and delete, replaced so that the allocation benchmark can count heap
// allocations (see AllocationCounter.h). Every form forwards to malloc / aligned_alloc and free;
// only the count is added. The game runs on one thread, but the benchmark library may not, so
// the count is atomic.
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "support/AllocationCounter.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<int> tracesLeft{0};
thread_local bool tracing = false;

void Trace() {
    if (tracesLeft.load(std::memory_order_relaxed) <= 0 || tracing) return;
    tracesLeft.fetch_sub(1, std::memory_order_relaxed);
    tracing = true;  // backtrace may allocate the first time it runs
    void* frames[24];
    const int depth = backtrace(frames, 24);
    static const char kHeader[] = "---- allocation\n";
    (void)!write(STDERR_FILENO, kHeader, sizeof kHeader - 1);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    tracing = false;
}

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::uint64_t AllocationCounter::Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

int AllocationCounter::TracesLeft() {
    return std::max(0, tracesLeft.load(std::memory_order_relaxed));
}

void AllocationCounter::TraceNext(int count) {
    tracesLeft.store(count, std::memory_order_relaxed);
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
