#pragma once
// A clean World for every test: everything made in a test dies with it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Time.h"
#include "platform/World.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    static constexpr float kFrame = 1.f / 60.f;
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Step(kFrame);
    }
    // Frames of kFrame that make up `seconds`.
    static int FramesIn(double seconds) {
        return seconds > 0. ? static_cast<int>(std::ceil(seconds / static_cast<double>(kFrame) - 1e-6)) : 0;
    }
    // Steps whole frames until the clock reads `seconds` since the World was reset. The clock
    // stands still while the game is paused: then the test fails here instead of hanging.
    static void StepToTime(double seconds) {
        const int cap = FramesIn(seconds - Time::time()) + 1;
        for (int i = 0; Time::time() < seconds - 1e-7; ++i) {
            if (i == cap) {
                ADD_FAILURE() << "the clock stopped at " << Time::time() << " s on its way to " << seconds
                              << " s: the game is paused";
                return;
            }
            World::Step(kFrame);
        }
    }
};
