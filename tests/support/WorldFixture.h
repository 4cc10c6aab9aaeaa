#pragma once
// A clean World for every test: everything made in a test dies with it.
#include <gtest/gtest.h>

#include "platform/World.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    static constexpr float kFrame = 1.f / 60.f;
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Step(kFrame);
    }
};
