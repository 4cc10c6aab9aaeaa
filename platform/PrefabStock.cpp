/*
 * Keeps copies of a template parked under an inactive holder and hands them out oldest first.
 * Update tops them up through MakeCopy, while Take only moves `next` forward and leaves the
 * entries for Prune to remove together. Whether a copy still waits is read from its present state
 * and parent each time, so one destroyed or moved elsewhere drops out without telling the stock.
 */
#include "platform/PrefabStock.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/Time.h"

PrefabStock& PrefabStock::Create(std::string name, Prefab prefab, int target, int refillPerFrame) {
    assert(prefab && "PrefabStock::Create: the stock needs a template");
    GameObject* object = GameObject::Create(std::move(name));
    GameObject* holder = GameObject::Create("Ready", &object->transform());
    holder->SetActive(false);
    auto* stock = object->AddComponent<PrefabStock>();
    stock->prefab = std::move(prefab);
    stock->holder = &holder->transform();
    stock->SetTarget(target);
    stock->SetRefillPerFrame(refillPerFrame);
    stock->copies.reserve(static_cast<std::size_t>(stock->target));
    return *stock;
}

Prefab PrefabStock::View() {
    // The closure holds a Ref and its own copy of the template, so it outlives the stock: once the
    // Ref tests false it builds from `fresh`.
    return [stock = Ref<PrefabStock>(this), fresh = prefab](Transform* parent) {
        if (PrefabStock* s = stock.Get()) return s->Take(parent);
        return Instantiate(fresh, parent);
    };
}

GameObject* PrefabStock::Take(Transform* parent) {
    while (next < copies.size()) {
        // `next` moves on even past a copy that fails the test: with next at 2 and copies[2] dead,
        // copies[3] goes out and next ends at 4.
        const Ref<GameObject>& candidate = copies[next++];
        if (!Waiting(candidate)) continue;
        GameObject* copy = candidate.Get();
        lastTakeFrame = Time::frameCount();
        copy->transform().SetParent(parent, false);
        return copy;
    }
    lastTakeFrame = Time::frameCount();
    return Instantiate(prefab, parent);
}

void PrefabStock::Fill() { FillTo(target); }

void PrefabStock::FillTo(int count) {
    Prune();
    const auto wanted = static_cast<std::size_t>(std::clamp(count, 0, target));
    // After Prune every entry left is waiting, so size() is the ready count. A lost holder or a
    // template that makes nothing ends the loop, which could otherwise never reach `wanted`.
    while (holder && copies.size() < wanted)
        if (!MakeCopy()) return;
}

int PrefabStock::Ready() const {
    int ready = 0;
    for (std::size_t i = next; i < copies.size(); ++i)
        if (Waiting(copies[i])) ++ready;
    return ready;
}

void PrefabStock::FillAtFirstUpdate(std::function<int()> need) {
    fillAtFirstUpdate = true;
    firstNeed = std::move(need);
}

void PrefabStock::Update() {
    if (fillAtFirstUpdate) {
        fillAtFirstUpdate = false;
        // Having no callback counts as a negative answer and fills to the target; an answer of 0
        // makes none in this update.
        const int need = firstNeed ? firstNeed() : -1;
        firstNeed = nullptr;
        FillTo(need < 0 ? target : need);
        return;
    }
    Prune();
    // A frame that has taken already is a busy one (a level being built): it makes none.
    if (lastTakeFrame == Time::frameCount()) return;
    for (int made = 0; made < refillPerFrame && holder && copies.size() < static_cast<std::size_t>(target); ++made)
        if (!MakeCopy()) return;
}

bool PrefabStock::Waiting(const Ref<GameObject>& copy) const {
    const GameObject* object = copy.Get();
    return object && !object->IsMarkedForDestroy() && holder && object->transform().parent() == holder.Get();
}

void PrefabStock::Prune() {
    // The taken front goes first, while `next` still matches the positions; erase_if then keeps
    // the order of the rest, so first made stays first taken.
    copies.erase(copies.begin(), copies.begin() + static_cast<std::ptrdiff_t>(std::min(next, copies.size())));
    next = 0;
    std::erase_if(copies, [this](const Ref<GameObject>& copy) { return !Waiting(copy); });
}

bool PrefabStock::MakeCopy() {
    GameObject* copy = Instantiate(prefab, holder.Get());
    assert(copy && "PrefabStock: the template made no object");
    if (!copy) return false;
    // Newest first under the holder, so the next copy to go is its last child: leaving costs no
    // search and no shift of the others.
    copy->transform().SetAsFirstSibling();
    copies.emplace_back(copy);
    return true;
}
