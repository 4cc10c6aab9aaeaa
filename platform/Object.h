#pragma once
// Object is the base of every scene object and component. Each one holds a slot in a registry
// with a generation that changes when the object dies, so a Ref<T> can tell, without touching
// freed memory, whether what it names still exists.
#include <cstddef>
#include <cstdint>

#include "platform/BlockPool.h"

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components are made and unmade all through play (a tray's cakes, a floating
    // text): their memory comes from the block pool, so that doing so costs no heap allocation.
    CAKEDOCK_POOLED_NEW

    std::uint32_t RegistrySlot() const { return registrySlot; }
    std::uint32_t RegistryGeneration() const { return registryGeneration; }

    // True while an object with this slot and generation lives. Inline: every Ref test and every
    // tween step asks it.
    static bool IsAlive(std::uint32_t slot, std::uint32_t generation) {
        return slot < registrySlots && IsAliveInSlot(slot, generation);
    }
    // The same for a slot that has been handed out (as every live object's has): the registry never
    // shrinks, so such a slot needs no range check.
    static bool IsAliveInSlot(std::uint32_t slot, std::uint32_t generation) {
        return registryGenerations[slot] == generation;
    }
    // Number of live objects (scene objects and components), for leak checks.
    static std::size_t LiveCount();

    // Ends the object's life in the registry now (every Ref to it tests false, it leaves the live
    // count, its slot is free again) while its memory stays until it is deleted, which then leaves
    // the registry alone: the World unmakes what a frame destroyed over the next frames.
    void Retire();
    bool IsRetired() const { return registrySlot == kRetiredSlot; }

protected:
    Object();

private:
    static constexpr std::uint32_t kRetiredSlot = 0xFFFFFFFFu;
    // Where the registry keeps its generations (odd = alive), republished whenever it grows; plain
    // constant-initialised statics, so a check is two loads and no guard, even before any object exists.
    static inline const std::uint32_t* registryGenerations = nullptr;
    static inline std::size_t registrySlots = 0;

    std::uint32_t registrySlot;
    std::uint32_t registryGeneration;
};

// A checked weak reference: tests false once its object is destroyed. Raw pointers never cross a
// wait; a Ref does.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object) {
        if (object) {
            slot = object->RegistrySlot();
            generation = object->RegistryGeneration();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr(other.Get()) {
        if (ptr) {
            slot = ptr->RegistrySlot();
            generation = ptr->RegistryGeneration();
        }
    }

    bool Alive() const { return ptr && Object::IsAlive(slot, generation); }
    explicit operator bool() const { return Alive(); }

    // Null once the object is gone.
    T* Get() const { return Alive() ? ptr : nullptr; }
    T* operator->() const {
        T* p = Get();
        CheckAlive(p);
        return p;
    }
    T& operator*() const {
        T* p = Get();
        CheckAlive(p);
        return *p;
    }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    static void CheckAlive(T* p);
    T* ptr = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

[[noreturn]] void FailDeadRef();

template <class T>
void Ref<T>::CheckAlive(T* p) {
    if (!p) FailDeadRef();
}
