/*
 * Sets off explosions among loose bodies, ragdolls and a wall, first directly through
 * ApplyExplosion and then through a pool that reuses its explosion objects. The direct tests
 * compare who is pushed and how hard. The pool test follows one explosion from being handed out,
 * through its push, sound and particles, to its return, with an object's active state deciding
 * whether it is free.
 */
#include "platform/engine/render/particles.h"
#include "platform/explosion_pool.h"
#include "platform/humanoid_character.h"
#include "platform/ragdoll.h"
#include "tests/physics/physics_fixture.h"

using engine::PhysicsBody;
using engine::Ragdoll;
using engine::SceneObject;
using engine::Vec3;

namespace {
constexpr int kWallLayer = 9;

class ExplosionTest : public PhysicsTest {
 protected:
  PhysicsBody* FloatingBody(const Vec3& at, int colliders) {
    PhysicsBody* body = nullptr;
    runtime().Build([&] {
      SceneObject* o = runtime().CreateObject("loose");
      o->transform().SetPosition(at);
      body = o->AddComponent<PhysicsBody>();
      body->SetUseGravity(false);
      // Further boxes are set back by 0.5 m each and overlap the one before, so for a blast at the
      // origin the nearest box is the first, however many there are.
      for (int i = 0; i < colliders; ++i) Box("part", at + Vec3(0.f, 0.f, 0.5f * i), Vec3(1.f), engine::kDefaultLayer, o);
    });
    return body;
  }
  Ragdoll* Character(const Vec3& at) {
    SceneObject* root = engine::BuildHumanoidCharacter(runtime(), {});
    root->transform().SetPosition(at);
    return root->GetComponent<Ragdoll>();
  }
};

TEST_F(ExplosionTest, ABodyIsPushedOnceHoweverManyOfItsCollidersAreInside) {
  PhysicsBody* single = FloatingBody({-3.f, 0.f, 3.f}, 1);
  PhysicsBody* twin = FloatingBody({3.f, 0.f, 3.f}, 2);
  engine::ApplyExplosion(world(), Vec3(0.f), 10.f, 1.f, 8.f, engine::kAllLayers);
  // Momentum is compared rather than speed, so the result does not depend on the mass of either
  // body.
  const float a = glm::length(single->velocity()) * single->mass();
  const float b = glm::length(twin->velocity()) * twin->mass();
  EXPECT_GT(a, 0.f);
  EXPECT_NEAR(a, b, 0.02f * a);
}

TEST_F(ExplosionTest, RagdollsInTheOpenAreThrownAndOnesBehindAWallAreNot) {
  Ground();
  Ragdoll* open = Character({0.f, 0.f, 3.f});
  // The wall at z = -2 stands between this character and the blast; the open one is on the other
  // side.
  Ragdoll* hidden = Character({0.f, 0.f, -4.f});
  Ragdoll* far = Character({0.f, 0.f, 30.f});
  Box("wall", {0.f, 1.f, -2.f}, {6.f, 3.f, 0.3f}, kWallLayer);
  // Bones only: the characters' own capsules are off the mask.
  engine::ApplyExplosion(world(), {0.f, 0.5f, 0.f}, 10.f, 1.f, 8.f, engine::kDefaultRaycastLayers);
  EXPECT_TRUE(open->isFullRagdoll());
  EXPECT_FALSE(hidden->isFullRagdoll());
  EXPECT_FALSE(far->isFullRagdoll());
  StepFrames(1);
  EXPECT_GT(open->bones().front().body->velocity().z, 1.f) << "thrown away from the blast";
}

TEST_F(ExplosionTest, PoolHandsOutFreeExplosionsPlaysThemAndTakesThemBack) {
  SceneObject* poolObject = runtime().CreateObject("pool");
  auto* pool = poolObject->AddComponent<engine::ExplosionPool>();
  auto clip = std::make_shared<engine::AudioClip>();
  // The clip has half of kAudioSampleRate in samples, short enough to end within the 2 s stepped
  // below.
  clip->samples.assign(engine::kAudioSampleRate / 2, 0.1f);
  pool->clips = {clip};
  PhysicsBody* crate = DynamicBox("crate", {0.f, 0.f, 2.f});
  crate->SetUseGravity(false);

  engine::PooledExplosion* first = pool->GetFreeExplosion();
  ASSERT_NE(first, nullptr);
  engine::PooledExplosion* second = pool->GetFreeExplosion();
  EXPECT_NE(first, second) << "the first one is busy";
  EXPECT_EQ(pool->size(), 2u);
  // Switching the object off is what hands an explosion back to the pool.
  second->object().SetActive(false);

  first->transform().SetPosition(Vec3(0.f));
  pool->Explode(*first, 5.f, 1.f, 8.f);
  // The push acts within Explode, before any frame is stepped, while the particles are looked for
  // after one.
  EXPECT_GT(crate->velocity().z, 0.f);
  EXPECT_EQ(first->GetComponent<engine::AudioSource>()->voiceCount(), 1);
  StepFrames(1);
  EXPECT_GT(first->GetComponent<engine::ParticleSystem>()->particleCount(), 0u);
  // The first explosion is still playing, so the pool gives out the second again instead of
  // growing.
  EXPECT_EQ(pool->GetFreeExplosion(), second);
  // The call above took the second one, so it has to be returned again.
  second->object().SetActive(false);
  StepSeconds(2.f);
  EXPECT_FALSE(first->object().activeSelf()) << "free again once its effects are over";
  // Both are free now, and the pool picks the first of them.
  EXPECT_EQ(pool->GetFreeExplosion(), first);
  EXPECT_EQ(pool->size(), 2u);
}

}  // namespace
