#include "platform/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
struct Registry {
    std::vector<std::uint32_t> generations;  // odd = alive
    // The free slots are its first freeCount entries. It always has room for every slot to be free
    // at once, so a death writes one entry and never grows it: a frame in which a whole table dies
    // retires thousands of objects and components.
    std::vector<std::uint32_t> freeSlots;
    std::size_t freeCount = 0;
    std::size_t live = 0;
};

// Never destroyed: objects that outlive main() (the World's own statics) still find it. Made by
// the first object, so that Retire, which only a made object calls, reads it without a guard.
Registry* registry = nullptr;
Registry& TheRegistry() {
    if (registry == nullptr) registry = new Registry();
    return *registry;
}
}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    if (r.freeCount > 0) {
        registrySlot = r.freeSlots[--r.freeCount];
    } else {
        registrySlot = static_cast<std::uint32_t>(r.generations.size());
        r.generations.push_back(0);
        if (r.freeSlots.size() < r.generations.size()) r.freeSlots.resize(r.generations.capacity());
        registryGenerations = r.generations.data();
        registrySlots = r.generations.size();
    }
    registryGeneration = ++r.generations[registrySlot];  // becomes odd: alive
    ++r.live;
}

Object::~Object() {
    if (IsRetired()) return;
    Retire();
}

void Object::Retire() {
    if (IsRetired()) return;
    Registry& r = *registry;
    ++r.generations[registrySlot];  // even: dead; every Ref to this generation now tests false
    r.freeSlots[r.freeCount++] = registrySlot;
    --r.live;
    registrySlot = kRetiredSlot;
}

std::size_t Object::LiveCount() { return TheRegistry().live; }

void FailDeadRef() {
    std::fprintf(stderr, "Ref: dereferenced an object that has been destroyed; test the Ref first\n");
    std::abort();
}
