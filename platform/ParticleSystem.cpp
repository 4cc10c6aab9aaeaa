/*
 * Moves, ages and emits particles one frame at a time, with Update driving Simulate. Play only
 * arms a burst; the next Simulate releases it through Emit and EmitOne, and later frames feed the
 * stream until emissionTime reaches the duration. Stop and the end of a run clear only the
 * emission flags, so the particles already alive go on being simulated until their lifetime runs
 * out.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
constexpr float kPi = 3.14159265358979f;
int nextSeed = 1;

// Two unit vectors at right angles to `d` (unit) and to each other.
void Basis(Vec3 d, Vec3& u, Vec3& v) {
    // A helper nearly parallel to `d` would give a cross product close to zero, which cannot be
    // normalised well, so X replaces Y once |d.y| reaches 0.9.
    const Vec3 helper = std::abs(d.y) < 0.9f ? Vec3(0.f, 1.f, 0.f) : Vec3(1.f, 0.f, 0.f);
    u = glm::normalize(glm::cross(helper, d));
    v = glm::cross(d, u);
}
}  // namespace

ParticleSystem::ParticleSystem() : rng(nextSeed++) {}

void ParticleSystem::OnEnable() {
    if (main.playOnEnable) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    particles.clear();
    emitting = true;
    burstDue = true;
    emissionTime = 0.f;
    streamCarry = 0.f;
}

void ParticleSystem::Stop() {
    emitting = false;
    burstDue = false;
}

void ParticleSystem::Clear() { particles.clear(); }

// The top 24 bits over 2^24 fit a float exactly, so the result stays in [0, 1): the largest is
// 16777215/16777216.
float ParticleSystem::RandomUnit() { return static_cast<float>(rng.NextUInt() >> 8) / 16777216.f; }

void ParticleSystem::Emit(int count) {
    // At the cap the rest of the count is dropped, not put off to a later frame.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < main.maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Vec3 axis = transform().rotation() * main.direction;
    const float len = glm::length(axis);
    assert(len > 0.f && "ParticleSystem: the emission direction must not be zero");
    axis = len > 0.f ? axis / len : Vec3(0.f, 1.f, 0.f);
    // Uniform over the spherical cap within the spread angle of the axis.
    const float spread = glm::radians(std::clamp(main.spreadAngle, 0.f, 180.f));
    // Drawing the cosine evenly, not the angle, gives equal areas equal chances: with a spread of
    // 90 degrees a draw of 0.5 gives cosTheta 0.5, which is 60 degrees off the axis.
    const float cosTheta = 1.f - RandomUnit() * (1.f - std::cos(spread));
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = 2.f * kPi * RandomUnit();
    Vec3 u, v;
    Basis(axis, u, v);
    const Vec3 dir = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;

    Particle p;
    p.position = transform().position();
    const float speed = main.startSpeed * (1.f + main.speedVariation * (2.f * RandomUnit() - 1.f));
    p.velocity = dir * speed;
    // The floor of 1e-3 keeps Simulate's division by startLifetime away from zero.
    p.startLifetime = std::max(main.startLifetime * (1.f + main.lifetimeVariation * (2.f * RandomUnit() - 1.f)), 1e-3f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize;
    p.size = main.startSize;
    p.startColor = main.startColor.Evaluate(RandomUnit());
    p.color = p.startColor;
    particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Age what lives first, so that what is emitted below starts this frame at age 0.
    for (Particle& p : particles) {
        p.remainingLifetime -= dt;
        p.velocity += main.gravity * dt;
        p.position += p.velocity * dt;
        const float left = std::clamp(p.remainingLifetime / p.startLifetime, 0.f, 1.f);
        p.size = p.startSize * (main.endSizeFactor + (1.f - main.endSizeFactor) * left);
        // Restarted from startColor every step, so the fade follows the life left and does not
        // compound.
        p.color = p.startColor;
        if (main.fadeOut) p.color.a *= left;
    }
    std::erase_if(particles, [](const Particle& p) { return p.remainingLifetime <= 0.f; });

    if (!emitting) return;
    if (burstDue) {
        burstDue = false;
        Emit(main.burstCount);
        return;  // the burst's frame: the stream starts with the next one
    }
    emissionTime += dt;
    if (main.rateOverTime > 0.f) {
        // The fraction is carried over so that low rates still emit: 30 per second at a dt of 0.02
        // adds 0.6, which emits none; the next frame reaches 1.2, emits one and keeps 0.2.
        streamCarry += main.rateOverTime * dt;
        const int n = static_cast<int>(streamCarry);
        streamCarry -= static_cast<float>(n);
        Emit(n);
    }
    if (emissionTime >= main.duration) {
        if (main.looping) {
            emissionTime = 0.f;
            burstDue = main.burstCount > 0;
        } else {
            emitting = false;
        }
    }
}
