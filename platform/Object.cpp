#include "platform/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
struct Registry {
    std::vector<std::uint32_t> generations;  // odd = alive
    std::vector<std::uint32_t> freeSlots;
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
    if (!r.freeSlots.empty()) {
        registrySlot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        registrySlot = static_cast<std::uint32_t>(r.generations.size());
        r.generations.push_back(0);
        // Room for every slot to be free at once, so that a frame in which a whole table dies
        // does not grow the list slot by slot.
        if (r.freeSlots.capacity() < r.generations.capacity()) r.freeSlots.reserve(r.generations.capacity());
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
    r.freeSlots.push_back(registrySlot);
    --r.live;
    registrySlot = kRetiredSlot;
}

std::size_t Object::LiveCount() { return TheRegistry().live; }

void FailDeadRef() {
    std::fprintf(stderr, "Ref: dereferenced an object that has been destroyed; test the Ref first\n");
    std::abort();
}
