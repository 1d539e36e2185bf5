/*
 * Steps particle systems through a headless runtime and checks emission, lifetimes, bursts, time
 * scale, launch cone, tint, the light of a glow and the reuse of particle buffers. MakeSystem
 * builds a system with simple numbers and lets each test change them before play begins. A frame
 * is a sixtieth of a second, so the expected counts follow from rate times lifetime. Most checks
 * look at the state only after frames have been stepped, since that is when particles are emitted
 * and age.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/light.h"
#include "platform/engine/render/particle_glow.h"
#include "platform/engine/render/particles.h"
#include "tests/support/headless_fixture.h"

using engine::ParticleSystem;

namespace {
class ParticlesTest : public HeadlessTest {
 protected:
  // A system that emits 60 particles a second (one a frame) living 0.5 s.
  ParticleSystem* MakeSystem(const std::function<void(ParticleSystem&)>& configure = {}) {
    ParticleSystem* p = nullptr;
    // The settings are made inside Build so that they are in place before the system would begin
    // to play; a playOnCreation of false would otherwise come too late.
    runtime().Build([&] {
      p = runtime().CreateObject("smoke")->AddComponent<ParticleSystem>();
      p->emissionRate = 60.f;
      p->startLifetime = 0.5f;
      // Runs after the defaults above, so a test can override them. An empty function is skipped.
      if (configure) configure(*p);
    });
    return p;
  }
};
}  // namespace

TEST_F(ParticlesTest, ParticlesDieAfterTheirLifetimeAndStopEndsTheEmission) {
  ParticleSystem* p = MakeSystem();
  EXPECT_TRUE(p->isPlaying()) << "plays on creation";
  StepFrames(6);
  EXPECT_EQ(p->particleCount(), 6u);
  StepFrames(60);
  EXPECT_EQ(p->particleCount(), 30u) << "0.5 s of particles alive at 60 a second";
  for (const engine::Particle& particle : p->particles()) EXPECT_LT(particle.age, 0.5f);

  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  StepFrames(1);
  // In the steady state one particle reaches its lifetime each frame, so the first frame without
  // emission goes from 30 to 29.
  EXPECT_EQ(p->particleCount(), 29u) << "no new particles; the living ones run out";
  StepSeconds(0.5f);
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticlesTest, TheLifetimeMultiplierScalesLifetimesAndClearEmptiesAtOnce) {
  ParticleSystem* p = MakeSystem([](ParticleSystem& s) { s.startLifetimeMultiplier = 0.5f; });
  StepFrames(60);
  // The lifetime is 0.5 × 0.5 = 0.25 s, and 0.25 s at 60 a second keeps 15 alive.
  EXPECT_EQ(p->particleCount(), 15u);
  p->Clear();
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_TRUE(p->isPlaying());
}

TEST_F(ParticlesTest, AOneShotSystemFiresItsBurstOnceAndStopsPlayingWhenItsParticlesAreGone) {
  ParticleSystem* p = MakeSystem([](ParticleSystem& s) {
    s.looping = false;
    s.duration = 0.1f;
    s.emissionRate = 0.f;
    // With the emission rate at 0, the 25 particles of this burst at time 0 are the only ones.
    s.bursts = {{0.f, 25}};
    s.startSpeed = 2.f;
    s.gravityScale = 1.f;
  });
  StepFrames(1);
  ASSERT_EQ(p->particleCount(), 25u);
  // A copy, since the particle in the list changes as the frames go on.
  const engine::Particle first = p->particles().front();
  // Eleven frames are about 0.18 s: past the duration of 0.1 s, so emission is over, but short of
  // the 0.5 s lifetime, so the system still plays.
  StepFrames(10);
  EXPECT_EQ(p->particleCount(), 25u) << "the burst does not repeat";
  EXPECT_LT(p->particles().front().velocity.y, first.velocity.y) << "gravity pulls";
  EXPECT_TRUE(p->isPlaying());
  EXPECT_FALSE(p->isEmitting());
  StepSeconds(0.5f);
  EXPECT_FALSE(p->isPlaying());

  p->Play();
  StepFrames(1);
  EXPECT_EQ(p->particleCount(), 25u) << "playing again starts a new cycle";
}

TEST_F(ParticlesTest, ParticlesFollowScaledTimeAndNeedPlayWithoutPlayOnCreation) {
  ParticleSystem* p = MakeSystem([](ParticleSystem& s) { s.playOnCreation = false; });
  StepFrames(10);
  EXPECT_EQ(p->particleCount(), 0u);
  p->Play();
  StepFrames(10);
  ASSERT_EQ(p->particleCount(), 10u);
  const engine::Vec3 where = p->particles().front().position;
  time().timeScale = 0.f;
  // Half a second of frames, a whole lifetime, would change both the count and the positions if
  // real time counted.
  StepFrames(30);
  EXPECT_EQ(p->particleCount(), 10u);
  EXPECT_EQ(p->particles().front().position, where) << "frozen at time scale 0";
  time().timeScale = 1.f;

  // Deactivating drops the particles and ends play at once, with no frame in between.
  p->object().SetActive(false);
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticlesTest, ParticlesLeaveWithinTheConeAroundTheForwardAndFadeByTheEndTint) {
  ParticleSystem* p = MakeSystem([](ParticleSystem& s) {
    s.emissionRate = 0.f;
    s.coneAngle = 20.f;
    s.startColor = {1.f, 0.5f, 0.f, 1.f};
    s.endTint = {1.f, 1.f, 1.f, 0.f};
    s.transform().SetEulerAngles({0.f, 90.f, 0.f});  // forward is +X
  });
  // Emits at once, without a frame and despite the rate of 0, so the velocities are still those of
  // the launch.
  p->Emit(200);
  for (const engine::Particle& particle : p->particles())
    EXPECT_LE(engine::AngleBetween(particle.velocity, engine::kRight), 20.01f);
  StepSeconds(0.25f);
  for (const engine::Particle& particle : p->particles()) {
    // The end tint multiplies the start colour more and more with age. Alpha goes from 1 towards
    // 0, about 0.5 after 0.25 s of 0.5 s, while green is multiplied by 1 and stays put.
    EXPECT_NEAR(particle.color.a, 1.f - particle.age / particle.lifetime, 1e-4f);
    EXPECT_EQ(particle.color.g, 0.5f);
  }
}

// A glow's light follows its particles: full at a burst of at least its full
// count, fading as they age, dark once they are gone.
TEST_F(ParticlesTest, AGlowFadesWithItsBurstAndIsDarkWithoutParticles) {
  engine::Light* light = nullptr;
  ParticleSystem* p = MakeSystem([&](ParticleSystem& system) {
    system.looping = false;
    system.emissionRate = 0.f;
    system.bursts = {{0.f, 40}};
    system.startLifetime = 1.f;
    light = system.object().AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    auto* glow = system.object().AddComponent<engine::ParticleGlow>();
    glow->peak = 4.f;
    glow->fullCount = 20.f;
  });
  StepFrames(2);
  ASSERT_EQ(p->particleCount(), 40u);
  EXPECT_FLOAT_EQ(light->intensity, 4.f) << "capped at its peak";
  StepSeconds(0.75f);
  EXPECT_GT(light->intensity, 0.5f);
  // About 40 × 0.25 = 10 against a full count of 20 gives half the peak of 4, so roughly 2.
  EXPECT_LT(light->intensity, 2.5f) << "40 particles at about a quarter of their life left: half the full count";
  StepSeconds(0.5f);
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FLOAT_EQ(light->intensity, 0.f);
}

// Buffers go back to the simulation when an effect ends or is destroyed, and
// the next effect to play starts with none of the old particles in it.
TEST_F(ParticlesTest, AnEffectPlayingInAKeptBufferStartsFreshAndEndedOrDestroyedEffectsGiveTheirsBack) {
  // Builds a one-shot effect whose particles stand still where they were born, so their position
  // tells which effect they belong to. The inner lambda may hold count and at by reference because
  // MakeSystem runs it before returning.
  auto burst = [&](int count, const engine::Vec3& at) {
    return MakeSystem([&](ParticleSystem& s) {
      s.looping = false;
      s.duration = 0.1f;
      s.emissionRate = 0.f;
      s.bursts = {{0.f, count}};
      s.startLifetime = 0.2f;
      s.startSpeed = 0.f;
      s.transform().SetPosition(at);
    });
  };
  engine::ParticleSimulation& simulation = runtime().system<engine::ParticleSimulation>();
  // The simulation may already hold spare buffers, so the checks below count from this number.
  const size_t spares = simulation.spareBufferCount();
  ParticleSystem* first = burst(40, {5.f, 0.f, 0.f});
  StepFrames(1);
  ASSERT_EQ(first->particleCount(), 40u);
  StepSeconds(0.5f);
  ASSERT_FALSE(first->isPlaying());
  EXPECT_EQ(simulation.spareBufferCount(), spares + 1) << "an ended effect gives its buffer back";

  ParticleSystem* second = burst(30, {-5.f, 0.f, 0.f});
  EXPECT_EQ(simulation.spareBufferCount(), spares) << "the next effect plays in it";
  StepFrames(1);
  ASSERT_EQ(second->particleCount(), 30u);
  // A particle left over from the first effect would show up at x = 5 or with an age above 0.
  for (const engine::Particle& p : second->particles()) {
    EXPECT_EQ(p.position, engine::Vec3(-5.f, 0.f, 0.f));
    EXPECT_EQ(p.age, 0.f) << "emitted this frame";
  }

  // Only a frame old and well short of its 0.2 s lifetime, so the buffer comes back through the
  // destruction and not because the effect ended. Destroy needs the frame below to take effect.
  runtime().Destroy(&second->object());
  StepFrames(1);
  EXPECT_EQ(simulation.spareBufferCount(), spares + 1) << "a destroyed effect gives its buffer back";
  // Both effects are built before the loop body first runs, so they play side by side. The second
  // is checked after two frames, still within its lifetime.
  for (ParticleSystem* again : {burst(40, {}), burst(40, {})}) {
    StepFrames(1);
    EXPECT_EQ(again->particleCount(), 40u);
  }
}

TEST_F(ParticlesTest, AFreshlyBuiltSceneLeavesSpareBuffersForTheFirstEffectsOfPlay) {
  // The scene asks for the simulation but plays no effect, so the spare buffers cannot be ones
  // that an effect gave back.
  runtime().scenes().Register({0, "Effects", [](engine::Runtime& rt) { rt.system<engine::ParticleSimulation>(); }});
  ASSERT_TRUE(runtime().scenes().LoadScene("Effects"));
  StepFrames(1);
  EXPECT_GE(runtime().system<engine::ParticleSimulation>().spareBufferCount(),
            engine::ParticleSimulation::kPreparedBuffers);
}
