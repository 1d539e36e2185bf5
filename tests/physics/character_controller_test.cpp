/*
 * Walks a capsule over the ground, against a wall and through obstacles it should ignore. Walk
 * steps a frame and then moves the controller by that frame's share of the velocity, with a steady
 * downward part that presses it to the floor. The tests then read position, velocity, grounding
 * and collision flags, which describe the latest move.
 */
#include "platform/engine/physics/character_controller.h"
#include "tests/physics/physics_fixture.h"

using engine::CharacterController;
using engine::CollisionFlags;
using engine::Vec3;

namespace {
constexpr int kGhostLayer = 10;

class CharacterControllerTest : public PhysicsTest {
 protected:
  // A person-sized capsule standing on the ground at the origin.
  CharacterController* Walker() {
    engine::SceneObject* o = runtime().CreateObject("walker");
    o->transform().SetPosition({0.f, 0.05f, 0.f});
    auto* c = o->AddComponent<CharacterController>();
    c->SetRadius(0.4f);
    c->SetHeight(1.8f);
    // Half the height as centre puts the transform at the capsule's feet, so a standing walker has
    // y near 0.
    c->SetCenter({0.f, 0.9f, 0.f});
    return c;
  }
  // Walks for `seconds` at `velocity` with a fall speed of 5 m/s.
  void Walk(CharacterController* c, const Vec3& velocity, float seconds) {
    // The cast cuts off fractions, so adding 0.5 rounds to the nearest frame: 0.5 s gives 30.
    const int frames = static_cast<int>(seconds * 60.f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      // The frame is stepped first because Move uses its deltaTime.
      StepFrames(1);
      c->Move((velocity + Vec3(0.f, -5.f, 0.f)) * runtime().time().deltaTime());
    }
  }
};

TEST_F(CharacterControllerTest, WalksAlongTheFloorAndStopsAtAWall) {
  Ground();
  Box("wall", {0.f, 1.f, 5.f}, {10.f, 2.f, 1.f});  // its face at z = 4.5
  CharacterController* c = Walker();
  Walk(c, {0.f, 0.f, 2.f}, 1.f);
  EXPECT_TRUE(c->isGrounded());
  EXPECT_NEAR(c->transform().position().z, 2.f, 0.05f);
  EXPECT_NEAR(c->transform().position().y, c->skinWidth, 0.02f) << "on the floor, not in it";
  EXPECT_NEAR(c->velocity().z, 2.f, 0.01f);
  Walk(c, {0.f, 0.f, 2.f}, 3.f);
  // Unhindered it would reach z = 8; the wall's face less the capsule's radius stops it at 4.1.
  EXPECT_NEAR(c->transform().position().z, 4.5f - 0.4f, 0.03f);
  EXPECT_LT(c->transform().position().z, 4.5f - 0.4f);
  EXPECT_NEAR(c->velocity().z, 0.f, 0.01f);
  EXPECT_TRUE(Has(c->collisionFlags(), CollisionFlags::Sides));
  EXPECT_TRUE(c->isGrounded());

  // Pressed into the wall at an angle, it slides along it.
  const float x = c->transform().position().x;
  Walk(c, {1.f, 0.f, 2.f}, 1.f);
  // The wall takes only the z part of the motion, so the full 1 m along x remains.
  EXPECT_NEAR(c->transform().position().x - x, 1.f, 0.05f);
  EXPECT_LT(c->transform().position().z, 4.5f - 0.4f + 0.005f) << "not into the wall";
}

TEST_F(CharacterControllerTest, PassesTriggersItsOwnPartsAndLayersThatDoNotCollide) {
  Ground();
  CharacterController* c = Walker();
  // This box lies inside the capsule from the start and would block it if its own children
  // counted.
  Box("own bone", {0.f, 1.f, 0.f}, Vec3(0.3f), engine::kDefaultLayer, &c->object());
  Box("trigger", {0.f, 1.f, 2.f}, {4.f, 2.f, 0.5f})->SetTrigger(true);
  Box("ghost wall", {0.f, 1.f, 3.f}, {4.f, 2.f, 0.5f}, kGhostLayer);
  world().IgnoreLayerCollision(engine::kDefaultLayer, kGhostLayer);
  Walk(c, {0.f, 0.f, 2.f}, 2.f);
  // Two seconds at 2 m/s lead to z = 4, past both the trigger at 2 and the ghost wall at 3.
  EXPECT_NEAR(c->transform().position().z, 4.f, 0.05f);
  EXPECT_TRUE(c->isGrounded());

  // Without ground it falls.
  c->transform().SetPosition({0.f, 0.05f, 30.f});
  Walk(c, Vec3(0.f), 0.5f);
  EXPECT_FALSE(c->isGrounded());
  EXPECT_LT(c->transform().position().y, -2.f);
}

}  // namespace
