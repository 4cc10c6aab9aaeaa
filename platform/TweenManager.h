#pragma once
// The tween engine's frame phase, called by the World.
#include <cstddef>

class TweenManager {
public:
    static void Step(float dt);
    static void Clear();
    static std::size_t ActiveCount();
};
