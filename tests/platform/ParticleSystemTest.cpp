#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/WorldFixture.h"

namespace {
class ParticleSystemTest : public WorldTest {
protected:
    ParticleSystem* MakeSystem(int burst = 10, float lifetime = 1.f) {
        GameObject* go = GameObject::Create("Effect particles");
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->main.burstCount = burst;
        ps->main.startLifetime = lifetime;
        return ps;
    }
};

// The resolve effect deactivates its particles, sets the matched colour's gradient and activates
// them again: a fresh burst in the new colour, whatever the old burst was doing.
TEST_F(ParticleSystemTest, ActivationRestartsTheBurstWithTheSettingsOfThatMoment) {
    ParticleSystem* ps = MakeSystem();
    Frames(1);
    ASSERT_EQ(ps->Particles().size(), 10u);
    Frames(30);
    EXPECT_NEAR(ps->Particles()[0].remainingLifetime, 0.5f, 1e-3f);

    GameObject& go = ps->gameObject();
    go.SetActive(false);
    Frames(5);  // not simulated while inactive
    EXPECT_NEAR(ps->Particles()[0].remainingLifetime, 0.5f, 1e-3f);
    const Color red{1.f, 0.f, 0.f, 1.f};
    ps->main.startColor = Gradient::Constant(red);
    go.SetActive(true);
    Frames(1);
    ASSERT_EQ(ps->Particles().size(), 10u);
    for (const Particle& p : ps->Particles()) {
        EXPECT_FLOAT_EQ(p.remainingLifetime, 1.f);
        EXPECT_EQ(p.startColor, red);
    }
    Frames(61);
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, EachParticleSamplesTheGradientAtItsOwnPoint) {
    ParticleSystem* ps = MakeSystem(200);
    const Color blue{0.f, 0.f, 1.f, 1.f};
    const Color yellow{1.f, 1.f, 0.f, 1.f};
    ps->main.startColor = Gradient::Between(blue, yellow);
    Frames(1);
    float lowest = 1.f;
    float highest = 0.f;
    for (const Particle& p : ps->Particles()) {
        // On the line from blue to yellow: red and green move together, blue the other way.
        EXPECT_NEAR(p.startColor.r, p.startColor.g, 1e-5f);
        EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.f, 1e-5f);
        lowest = std::min(lowest, p.startColor.r);
        highest = std::max(highest, p.startColor.r);
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
}

TEST_F(ParticleSystemTest, ParticlesMoveFallFadeAndShrinkOverTheirLife) {
    ParticleSystem* ps = MakeSystem(1, 2.f);
    ps->main.spreadAngle = 0.f;
    ps->main.startSpeed = 2.f;
    ps->main.gravity = {0.f, -4.f, 0.f};
    ps->main.endSizeFactor = 0.f;
    ps->transform().localPosition = {1.f, 1.f, 0.f};
    ps->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});  // local up becomes world -x
    ps->Play();
    ps->Simulate(0.f);  // the burst
    ps->Simulate(1.f);
    ASSERT_EQ(ps->Particles().size(), 1u);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.position.x, 1.f - 2.f, 1e-4f);
    EXPECT_NEAR(p.position.y, 1.f - 4.f, 1e-4f);  // one explicit step: v then position
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p.size, 0.1f, 1e-5f);
}

TEST_F(ParticleSystemTest, StreamsEmitAtTheirRateAndStopLeavesTheLiveOnes) {
    ParticleSystem* ps = MakeSystem(0, 10.f);
    ps->main.rateOverTime = 30.f;
    ps->main.duration = 100.f;
    Frames(1);   // the (empty) burst
    Frames(60);  // one second of stream
    EXPECT_EQ(ps->Particles().size(), 30u);
    ps->Stop();
    Frames(10);
    EXPECT_EQ(ps->Particles().size(), 30u);
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}
}  // namespace
