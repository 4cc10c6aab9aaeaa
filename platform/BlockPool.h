#pragma once
// BlockPool: free lists of small blocks for what the scene makes and unmakes all the time: objects
// and their components, their lists of children and components, materials, routine and task
// frames. A block that is given back waits in the list of its size and is handed out to the next
// request of that size, so once a session has held as many of a kind at once as it will hold,
// making more (a tray's cakes, a floating text, a routine) no longer asks the heap, and a frame of
// play allocates nothing.
//
// What takes a block is constructed anew in it as it would be on the heap: a reused block carries
// nothing of its last use but bytes that the constructor overwrites. Sizes are rounded up to 16
// bytes; above kLargest the heap serves the request. A list grows by a slab of blocks at a time,
// slabs are kept for the life of the process (they stay reachable, so leak checkers see no leak),
// and the pool never gives memory back: it holds the session's peak of each size.
//
// The scene runs on one thread and so does the pool: it must only be used from the thread that
// first used it (checked in debug builds). Under AddressSanitizer a waiting block is poisoned, so
// a read through a stale pointer is still caught until the block is reused.
#include <cstddef>
#include <new>

namespace BlockPool {

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kLargest = 2048;

// A block of at least `size` bytes, aligned to 16.
void* Allocate(std::size_t size);
// Gives back a block that Allocate returned for the same `size`.
void Release(void* block, std::size_t size) noexcept;

// Blocks of the size class of `size` waiting to be reused, and slabs made so far (for tests and
// benchmarks).
std::size_t Waiting(std::size_t size);
std::size_t Slabs();

}  // namespace BlockPool

// An allocator on the pool, for the standard containers and std::allocate_shared.
template <class T>
struct PoolAllocator {
    using value_type = T;
    static_assert(alignof(T) <= BlockPool::kGranule, "PoolAllocator: blocks are aligned to 16 bytes only");

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// Class-scope operator new and delete on the pool, for a base class whose every kind is made and
// unmade often. Sized delete (which a virtual destructor passes the most derived size to) returns
// each block to its own list. Kinds aligned above 16 bytes go to the heap.
#define CAKEDOCK_POOLED_NEW                                                                         \
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }              \
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Release(p, size); } \
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); } \
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {           \
        ::operator delete(p, align);                                                                \
    }
