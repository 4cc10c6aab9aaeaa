/*
 * Serves small blocks from one free list per 16-byte size class and passes larger requests to the
 * heap. Allocate pops the head of a list, calling Grow first when it is empty; Release pushes the
 * block back, so the last one returned is the first reused. The size given to Release picks the
 * list, so it must fall in the same class as the size that was asked for.
 */
#include "platform/BlockPool.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define CAKEDOCK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAKEDOCK_POOL_ASAN 1
#endif
#endif
#ifdef CAKEDOCK_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGranule;
// A slab holds at least this many bytes of blocks (and at least kMinBlocks blocks).
constexpr std::size_t kSlabBytes = 16 * 1024;
constexpr std::size_t kMinBlocks = 8;

// The link is written over the block's own first bytes while it waits, so a free block costs no
// extra memory; even the smallest, 16 bytes, has room for it.
struct FreeBlock {
    FreeBlock* next;
};

// A slab's first 16 bytes link it to the one made before, so every slab stays reachable.
struct SlabHeader {
    SlabHeader* previous;
};

struct Pool {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> waiting{};
    SlabHeader* lastSlab = nullptr;
    std::size_t slabs = 0;
#ifndef NDEBUG
    std::thread::id owner{};
#endif
};

// Never destroyed: objects that outlive main() (the World's own statics) still give blocks back.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

// Sizes 1 to 16 give class 0, 17 gives 1 and 2048 gives 127, the last index; size 0 is raised to 1
// so that the subtraction can't wrap.
std::size_t ClassOf(std::size_t size) { return (std::max<std::size_t>(size, 1) - 1) / BlockPool::kGranule; }

void CheckThread([[maybe_unused]] Pool& pool) {
#ifndef NDEBUG
    const std::thread::id self = std::this_thread::get_id();
    // A default id stands for no thread, so the first caller becomes the owner.
    if (pool.owner == std::thread::id{}) pool.owner = self;
    assert(pool.owner == self && "BlockPool: the scene's objects are made and unmade on one thread only");
#endif
}

void Grow(Pool& pool, std::size_t cls) {
    const std::size_t blockSize = (cls + 1) * BlockPool::kGranule;
    // For 48-byte blocks this is 16384 / 48 = 341; for 2048-byte ones both terms give 8.
    const std::size_t count = std::max(kMinBlocks, kSlabBytes / blockSize);
    // The header takes a whole granule though it holds one pointer, so the blocks behind it keep
    // their 16-byte alignment.
    auto* bytes = static_cast<unsigned char*>(::operator new(BlockPool::kGranule + count * blockSize));
    auto* header = reinterpret_cast<SlabHeader*>(bytes);
    header->previous = pool.lastSlab;
    pool.lastSlab = header;
    ++pool.slabs;
    // Linked so that the lowest address goes first.
    unsigned char* first = bytes + BlockPool::kGranule;
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(first + i * blockSize);
        block->next = pool.heads[cls];
        pool.heads[cls] = block;
        POOL_POISON(block, blockSize);
    }
    pool.waiting[cls] += count;
}

}  // namespace

namespace BlockPool {

void* Allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    Pool& pool = ThePool();
    CheckThread(pool);
    const std::size_t cls = ClassOf(size);
    if (!pool.heads[cls]) Grow(pool, cls);
    FreeBlock* block = pool.heads[cls];
    // Must come before the link is read below, since the link lies in the poisoned memory.
    POOL_UNPOISON(block, (cls + 1) * kGranule);
    pool.heads[cls] = block->next;
    --pool.waiting[cls];
    return block;
}

void Release(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kLargest) {
        // Unsized: clang declares the sized global forms only with -fsized-deallocation.
        ::operator delete(p);
        return;
    }
    Pool& pool = ThePool();
    CheckThread(pool);
    const std::size_t cls = ClassOf(size);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = pool.heads[cls];
    pool.heads[cls] = block;
    ++pool.waiting[cls];
    // Comes after the link is written, which goes into the same memory.
    POOL_POISON(block, (cls + 1) * kGranule);
}

std::size_t Waiting(std::size_t size) { return size > kLargest ? 0 : ThePool().waiting[ClassOf(size)]; }

std::size_t Slabs() { return ThePool().slabs; }

}  // namespace BlockPool
