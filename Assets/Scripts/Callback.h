#pragma once
// A completion signal: an optional action without arguments, run only when present.
#include <functional>

using Callback = std::function<void()>;

inline void RunIfPresent(const Callback& callback) {
    if (callback) callback();
}
