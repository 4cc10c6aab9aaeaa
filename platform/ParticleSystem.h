#pragma once
// ParticleSystem: a burst of particles (and optionally a steady stream) simulated here, so that any
// backend only draws Particles(): each a coloured square of `size` world units at `position`, in
// the world space of the system's tree (screen pixels under a canvas).
//
// Playing: when its object becomes active (OnEnable) a system with `playOnEnable` restarts: the
// particles alive are dropped and a new burst is due. The burst is emitted in the system's next
// Update, with the settings of that moment, so a scene may set the start colour after making or
// activating the system. Play() restarts the same way; Stop() ends the emission and lets the live
// particles run out; Clear() drops them. A disabled or inactive system is not simulated.
//
// Each particle: emitted at the object's position, with a speed `startSpeed` (± speedVariation as a
// fraction) along a random direction within `spreadAngle` degrees of `direction` (turned by the
// object's rotation; 180 = every way), accelerated by `gravity`; it lives `startLifetime` seconds
// (± lifetimeVariation). Its colour is the start colour gradient sampled at a uniform random t, one
// t per particle (so a gradient mixes its colours through the burst), faded to alpha 0 over its
// life when `fadeOut` is set; its size goes from `startSize` to startSize * endSizeFactor.
// Randomness comes from a PCG32 (Random) seeded per system, so a run repeats itself.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Component.h"
#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/Random.h"

struct Particle {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float remainingLifetime = 0.f;
    float startLifetime = 0.f;
    float size = 0.f;
    float startSize = 0.f;
    Color color{1.f};
    Color startColor{1.f};
};

struct ParticleSettings {
    int burstCount = 20;
    // Particles per second while playing, after the burst; 0 = burst only.
    float rateOverTime = 0.f;
    // Length of the emission (the stream stops after it unless looping).
    float duration = 1.f;
    bool looping = false;
    bool playOnEnable = true;
    float startLifetime = 1.f;
    float lifetimeVariation = 0.f;
    float startSpeed = 5.f;
    float speedVariation = 0.f;
    float startSize = 0.2f;
    float endSizeFactor = 1.f;
    Vec3 gravity{0.f};
    // Local emission direction (need not be unit length, must not be zero).
    Vec3 direction{0.f, 1.f, 0.f};
    float spreadAngle = 180.f;
    Gradient startColor;
    bool fadeOut = true;
    int maxParticles = 1000;
};

class ParticleSystem final : public Behaviour {
public:
    ParticleSettings main;

    ParticleSystem();

    void OnEnable() override;
    void Update() override;

    void Play();
    void Stop();
    void Clear();
    // Emitting (or about to burst).
    bool IsEmitting() const { return emitting; }
    // Emitting or with live particles.
    bool IsAlive() const { return emitting || !particles.empty(); }

    // Emits now, at once, up to maxParticles.
    void Emit(int count);
    // Advances by dt: the due burst and stream, then motion and ageing. Update calls it with
    // Time::deltaTime(); tests may call it directly.
    void Simulate(float dt);
    void SetSeed(int seed) { rng = Random(seed); }

    std::span<const Particle> Particles() const { return particles; }

private:
    std::vector<Particle> particles;
    Random rng;
    bool emitting = false;
    bool burstDue = false;
    float emissionTime = 0.f;
    float streamCarry = 0.f;
    float RandomUnit();
    void EmitOne();
};
