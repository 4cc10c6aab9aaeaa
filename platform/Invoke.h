#pragma once
// Delayed calls: Invoke(owner, seconds, fn) runs fn once, in the delayed-call phase of the first
// later frame at which `seconds` have passed, unless the owner has been destroyed by then.
#include <cstddef>
#include <functional>

#include "platform/Object.h"

void Invoke(const Object& owner, float seconds, std::function<void()> fn);

class InvokeScheduler {
public:
    static void RunDue();
    static void Clear();
    static std::size_t PendingCount();
};
