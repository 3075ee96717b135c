/*
 * Steps particle systems through runtime frames or directly through Simulate, and checks when they
 * count as alive, how many particles they hold and how those move and look. MakeSystem returns a
 * quiet one-shot system with 0.5 s of emission, 1 s of lifetime, no rate and no speed, so the
 * particles in a test come from the bursts, rate or Emit calls it adds. A playing system is alive
 * while it may still emit or while particles remain, so tests check both parts.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Configured while inactive, as a template would be, so play-on-awake sees the settings.
ParticleSystem* MakeSystem(bool playOnAwake = false) {
    auto* go = GameObject::Create("fx");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    ps->main.looping = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 1.0f;
    ps->main.startSpeed = 0.0f;
    ps->emission.rateOverTime = 0;
    go->SetActive(true);
    return ps;
}

// Rounds to the nearest whole frame. Adding 0.5 stops a quotient such as 5.9999 for 0.1 s from
// being cut to 5 frames instead of 6.
void Frames(float seconds) {
    Runtime::Current().Run(static_cast<int>(seconds / kDt + 0.5f), kDt);
}
}  // namespace

TEST(ParticleSystemTest, AliveFromPlayUntilEmissionEndedAndAllDied) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.bursts = {{0.0f, 5}};
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_TRUE(ps->IsAlive()) << "alive at once, before any particle exists";
    EXPECT_EQ(ps->particleCount(), 0);
    // Play creates nothing by itself; the burst at time 0 fires once frames run.
    Frames(0.1f);
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(0.6f);  // emission over (0.5 s), particles still living (1 s)
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    // This brings the total to 1.2 s, past the 1 s lifetime of particles born at the start.
    Frames(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, EmissionFlagStopsNewParticlesOnly) {
    ParticleSystem* ps = MakeSystem();
    ps->main.looping = true;
    ps->main.startLifetime = 10.0f;
    ps->emission.rateOverTime = 10;
    ps->Play();
    Frames(1.0f);
    // Emission builds up in fractions of 10 / 60 per frame, so rounding may shift the count by
    // one.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    int n = ps->particleCount();
    ps->SetEmissionEnabled(false);
    EXPECT_FALSE(ps->emissionEnabled());
    Frames(1.0f);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_TRUE(ps->IsAlive()) << "a looping system keeps playing without emission";
    ps->SetEmissionEnabled(true);
    Frames(0.5f);
    EXPECT_NEAR(ps->particleCount(), n + 5, 1);
}

TEST(ParticleSystemTest, EmissionEndsWithoutParticlesWhenDisabled) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 100;
    ps->SetEmissionEnabled(false);
    ps->Play();
    EXPECT_TRUE(ps->IsAlive());
    // 33 frames, just past the 0.5 s duration. With no particles to wait for, the system ends as
    // soon as its emission time does.
    Frames(0.55f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, StopLetsParticlesPlayOutAndClearRemovesThem) {
    ParticleSystem* ps = MakeSystem();
    ps->main.looping = true;
    ps->emission.rateOverTime = 20;
    ps->Play();
    Frames(0.5f);
    int n = ps->particleCount();
    EXPECT_GT(n, 0);
    ps->Stop();
    Frames(0.25f);
    // The oldest particle is now about 0.75 s old, still under its 1 s lifetime, so any change in
    // the count would come from Stop itself.
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_TRUE(ps->IsAlive());
}

TEST(ParticleSystemTest, LoopingRepeatsBursts) {
    ParticleSystem* ps = MakeSystem();
    ps->main.looping = true;
    ps->main.startLifetime = 10.0f;
    // Three particles at 0.1 s and again 0.05 s later, in each 0.5 s loop. The last pair fires at
    // 1.1 and 1.15 s, inside the 1.2 s run, and the 10 s lifetime keeps all 18 alive.
    ps->emission.bursts = {{0.1f, 3, 2, 0.05f}};  // two cycles per loop
    ps->Play();
    Frames(1.2f);  // loops starting at 0 and 0.5 and 1.0
    EXPECT_EQ(ps->particleCount(), 3 * 2 * 3);
}

TEST(ParticleSystemTest, InactiveSystemsNeitherPlayNorStayAlive) {
    ParticleSystem* ps = MakeSystem();
    ps->main.looping = true;
    ps->emission.rateOverTime = 50;
    ps->Play();
    Frames(0.2f);
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->IsAlive()) << "disabling stops and clears (pooled effects come back clean)";
    // On an inactive object both calls have no effect, so there is nothing left over when it is
    // enabled again.
    ps->Play();
    ps->Emit(3);
    EXPECT_FALSE(ps->IsAlive());
    ps->main.playOnAwake = true;
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->IsAlive()) << "play on awake plays on each enable";
}

TEST(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    for (auto space : {ParticleSystem::SimulationSpace::Local, ParticleSystem::SimulationSpace::World}) {
        ParticleSystem* ps = MakeSystem();
        ps->SetSimulationSpace(space);
        EXPECT_EQ(ps->simulationSpace(), space);
        // Without a shape the particle starts exactly at the object's position, so the expected x
        // is exact.
        ps->shape.enabled = false;
        ps->main.startLifetime = 5.0f;
        ps->Play();
        ps->Emit(1);
        ps->transform()->SetPosition({10, 0, 0});
        // Particle positions are stored in simulation space. In local space the matrix carries the
        // move to x = 10; in world space the particle stays at 0.
        Vector3 world = ps->simulationToWorld().MultiplyPoint3x4(ps->particles()[0].position);
        EXPECT_NEAR(world.x, space == ParticleSystem::SimulationSpace::Local ? 10.0f : 0.0f, 1e-4f);
        // Switching space keeps live particles where they are.
        ps->SetSimulationSpace(space == ParticleSystem::SimulationSpace::Local
                                   ? ParticleSystem::SimulationSpace::World
                                   : ParticleSystem::SimulationSpace::Local);
        // The stored position must be converted along with the space, so that the new matrix still
        // leads to the same world point.
        Vector3 after = ps->simulationToWorld().MultiplyPoint3x4(ps->particles()[0].position);
        EXPECT_NEAR(after.x, world.x, 1e-4f);
    }
}

TEST(ParticleSystemTest, GravityAndShapesAndLimits) {
    ParticleSystem* ps = MakeSystem();
    ps->SetSimulationSpace(ParticleSystem::SimulationSpace::World);
    ps->main.gravityModifier = 1.0f;
    ps->main.maxParticles = 4;
    ps->shape.type = ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 2.0f;
    ps->Play();
    ps->Emit(10);
    ASSERT_EQ(ps->particleCount(), 4) << "never more than maxParticles";
    for (auto& p : ps->particles())
        EXPECT_LE(p.position.magnitude(), 2.0f + 1e-4f);
    // Steps this system alone, without the runtime. Starting at rest, half a second of gravity
    // gives -4.905.
    ps->Simulate(0.5f);
    for (auto& p : ps->particles())
        EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST(ParticleSystemTest, ScaledTimeDrivesTheSimulation) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.bursts = {{0.0f, 1}};
    ps->Play();
    Frames(0.05f);
    ASSERT_EQ(ps->particleCount(), 1);
    Time::SetTimeScale(0.0f);
    // Frames still pass, but the scaled time step is 0, so the particle does not age.
    Frames(2.0f);
    EXPECT_EQ(ps->particleCount(), 1) << "frozen while the time scale is 0";
    ps->main.useUnscaledTime = true;
    // Unscaled time goes on while the scale is 0, and 2 s outlasts the 1 s lifetime.
    Frames(2.0f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, ColourAndSizeOverLifetime) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startColor = Color::red();
    ps->main.startSize = 2.0f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient::TwoColors(Color::white(), Color(1, 1, 1, 0));
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
    ps->Play();
    ps->Emit(1);
    // Half of the 1 s lifetime. The gradient gives white at alpha 0.5, which multiplies the red
    // start colour, so green stays 0 instead of turning to 1. The curve gives 0.5, and 2 * 0.5 =
    // 1.
    ps->Simulate(0.5f);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(ps->ParticleColor(p).a, 0.5f, 1e-3f);
    EXPECT_NEAR(ps->ParticleColor(p).g, 0.0f, 1e-3f);
    EXPECT_NEAR(ps->ParticleSize(p), 1.0f, 1e-3f);
}
