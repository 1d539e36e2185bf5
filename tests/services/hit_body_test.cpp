/*
 * Checks that a HitBody creates its effect through the hitEffect factory and places it on the
 * target.
 */
#include "platform/action_camera.h"
#include "tests/support/headless_fixture.h"

using HitBodyTest = HeadlessTest;

TEST_F(HitBodyTest, SpawnsItsHitEffectWhereTheBulletLandsAsAChildOfTheTarget) {
  engine::SceneObject* target = runtime().CreateObject("target");
  target->transform().SetPosition({1.f, 2.f, 3.f});
  auto* body = target->AddComponent<engine::HitBody>();
  // Without a factory there is nothing to spawn, and the call returns null.
  EXPECT_EQ(body->SpawnHitEffect({0.f, 0.f, 0.f}, engine::IdentityRotation()), nullptr);

  body->hitEffect = [](engine::Runtime& r) { return r.CreateObject("blood"); };
  const engine::Quat turned = engine::FromEuler({0.f, 45.f, 0.f});
  engine::SceneObject* effect = body->SpawnHitEffect({1.f, 2.5f, 3.f}, turned);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->name(), "blood");
  EXPECT_EQ(effect->parent(), target);
  // The target stands at (1, 2, 3), so reading the bullet's point as a local offset would put the
  // effect at (2, 4.5, 6) and fail here.
  EXPECT_NEAR(glm::distance(effect->transform().position(), engine::Vec3(1.f, 2.5f, 3.f)), 0.f, 1e-5f);
  EXPECT_NEAR(engine::AngleBetween(effect->transform().rotation(), turned), 0.f, 1e-3f);
}
