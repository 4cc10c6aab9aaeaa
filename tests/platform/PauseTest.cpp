// The application's pause stops the game clock, and with it routines, tasks, delayed calls, tweens,
// particles and the behaviours that do not ask to update while paused; all go on where they were.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Invoke.h"
#include "platform/ParticleSystem.h"
#include "platform/Routine.h"
#include "platform/Task.h"
#include "platform/Time.h"
#include "platform/Tweens.h"
#include "support/WorldFixture.h"

namespace {

// The flag lives in the test body and is written through a raw pointer, so it must outlive the
// coroutine.
Routine WaitThenMark(bool* done, float seconds) {
    co_await WaitSeconds(seconds);
    *done = true;
}

Task<> DelayThenMark(bool* done, int ms) {
    co_await DelayMs(ms);
    *done = true;
}

struct Counter : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};

class PauseTest : public WorldTest {
protected:
    // Pause reasons are set through static calls rather than on the fixture, so they are dropped
    // here before the base fixture tears down.
    void TearDown() override {
        Application::Reset();
        WorldTest::TearDown();
    }
};

TEST_F(PauseTest, NothingMovesWhilePausedAndEverythingGoesOnWhereItWas) {
    GameObject* owner = GameObject::Create("owner");
    bool routineDone = false;
    bool taskDone = false;
    bool invokeDone = false;
    StartRoutine(*owner, WaitThenMark(&routineDone, 0.5f));
    // The returned task is discarded, yet its flag is expected to be set later, so the delay must
    // run without anyone awaiting it.
    DelayThenMark(&taskDone, 500);
    Invoke(*owner, 0.5f, [&invokeDone] { invokeDone = true; });
    Tweens::LocalMoveX(owner->transform(), 10.f, 1.f).SetEase(Ease::Linear);
    auto* particles = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    particles->main.startLifetime = 2.f;
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    auto* awake = GameObject::Create("panel")->AddComponent<Counter>();
    awake->SetUpdatesWhilePaused(true);

    Frames(15);  // a quarter of a second
    const double time = Time::time();
    const float x = owner->transform().localPosition.x;
    // -1 stands for no particles, so the assertion below ends the test before a later read of
    // element 0 could index an empty list.
    const float life = particles->Particles().empty() ? -1.f : particles->Particles()[0].remainingLifetime;
    ASSERT_GT(life, 0.f);
    const int updates = counter->updates;
    const int awakeUpdates = awake->updates;

    Application::SetPaused(PauseReason::Background, true);
    // Two seconds of frames is longer than any wait, tween or particle here has left, so whatever
    // still counted would have finished.
    Frames(120);
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FALSE(routineDone);
    EXPECT_FALSE(taskDone);
    EXPECT_FALSE(invokeDone);
    EXPECT_EQ(owner->transform().localPosition.x, x);
    EXPECT_EQ(particles->Particles()[0].remainingLifetime, life);
    EXPECT_EQ(counter->updates, updates);
    // Shows that the 120 frames really ran, so the unchanged values above come from the pause.
    EXPECT_EQ(awake->updates, awakeUpdates + 120);

    Application::SetPaused(PauseReason::Background, false);
    // 15 + 14 = 29 unpaused frames make 0.483 s, just short of the 0.5 s waits; two more make 31
    // frames, 0.517 s, just past them.
    Frames(14);
    EXPECT_FALSE(routineDone) << "the waits went on counting while paused";
    EXPECT_NEAR(owner->transform().localPosition.x, 10.f * (29.f / 60.f), 0.05f);
    Frames(2);
    EXPECT_TRUE(routineDone);
    EXPECT_TRUE(taskDone);
    EXPECT_TRUE(invokeDone);
    EXPECT_EQ(counter->updates, updates + 16);
}

// The application stays paused while at least one reason is set, so clearing Background must not
// lift Player.
TEST_F(PauseTest, TheReasonsAreKeptApart) {
    Application::SetPaused(PauseReason::Player, true);
    Application::SetPaused(PauseReason::Background, true);
    Application::SetPaused(PauseReason::Background, false);
    // Back from the background, the player's own pause holds.
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_TRUE(Application::IsPausedBy(PauseReason::Player));
    Application::SetPaused(PauseReason::Player, false);
    EXPECT_FALSE(Application::IsPaused());
}

}  // namespace
