// The frame counter's smoothed figure, fed real frame times that differ from game time.
#include "FPCCounter2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/WorldFixture.h"

namespace {

class FrameCounterTest : public WorldTest {
protected:
    FPSCounter2* counter = nullptr;
    Text* label = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        label = GameObject::CreateUI("Fps")->AddComponent<Text>();
        // The dash is no figure, so a test can tell whether the counter has written to the label
        // at all.
        label->text = "-";
        counter = GameObject::Create("FrameCounter")->AddComponent<FPSCounter2>();
        counter->fpsText = label;
    }
    // A frame whose game time is slowed tenfold, so only the real time can give the figure.
    static void RealFrames(int n, float realSeconds) {
        for (int i = 0; i < n; ++i) World::Step(realSeconds / 10.f, realSeconds);
    }
};

TEST_F(FrameCounterTest, TheAverageClimbsTowardsTheRealFrameTime) {
    const float t = 1.f / 60.f;
    const struct {
        int frames;
        const char* shown;
    } cases[] = {{1, "600.00"}, {1, "315.79"}, {21, "65.83"}, {200, "60.00"}};
    // The cases continue one run on the same counter, so the rows are checked after 1, 2, 23 and
    // 223 frames.
    int total = 0;
    for (const auto& c : cases) {
        RealFrames(c.frames, t);
        total += c.frames;
        // Every frame moves the average a tenth of the way to the real time, starting from zero.
        // After one frame it is 0.1 * t, shown as 60 / 0.1 = 600.00; after two it is 0.19 * t,
        // shown as 60 / 0.19 = 315.79.
        EXPECT_NEAR(counter->deltaTime, t * (1.f - std::pow(0.9f, static_cast<float>(total))), 1e-6f) << total;
        EXPECT_EQ(label->text, c.shown) << "after " << total << " frames";
    }
}

TEST_F(FrameCounterTest, WithoutALabelTheAverageStillMoves) {
    counter->fpsText = nullptr;
    RealFrames(2, 0.02f);
    EXPECT_NEAR(counter->deltaTime, 0.02f * (1.f - 0.81f), 1e-7f);
}

TEST_F(FrameCounterTest, NoFigureIsShownBeforeAnyRealTimeHasPassed) {
    // With no time passed the average stays 0 and has no finite rate, so the label must keep its
    // dash.
    World::Step(0.f, 0.f);
    EXPECT_FLOAT_EQ(counter->deltaTime, 0.f);
    EXPECT_EQ(label->text, "-");
}

}  // namespace
