#pragma once
// Game time. The World advances it once per frame by the step it is given: real time in the app,
// fixed steps in tests, as fast as possible in --headless.
#include <cstdint>

class Time {
public:
    // Seconds of game time since the World started (or was reset).
    static double time() { return now; }
    static float deltaTime() { return delta; }
    // The real duration of the last frame, whatever the clock does.
    static float unscaledDeltaTime() { return unscaledDelta; }
    static std::int64_t frameCount() { return frames; }

private:
    friend class World;
    static inline double now = 0.0;
    static inline float delta = 0.f;
    static inline float unscaledDelta = 0.f;
    static inline std::int64_t frames = 0;
};
