#pragma once
// Delayed calls: Invoke(owner, seconds, fn) runs fn once, in the delayed-call phase of the first
// later frame at which `seconds` have passed, unless the owner has been destroyed by then.
#include <cstddef>
#include "platform/Object.h"
#include "platform/TweenCallback.h"

// The call is kept without the heap (see TweenCallback), so a delayed call costs no allocation.
void Invoke(const Object& owner, float seconds, TweenCallback fn);

class InvokeScheduler {
public:
    static void RunDue();
    static void Clear();
    static std::size_t PendingCount();
};
