/*
 * Checks the rotation conventions and how local poses combine into world poses through a parent.
 * Results are compared within a tolerance, since the rotations are computed in floating point.
 */
#include <gtest/gtest.h>

#include "tests/support/expect_near.h"
#include "tests/support/headless_fixture.h"

using engine::Vec3;

using TransformTest = HeadlessTest;

TEST_F(TransformTest, EulerAnglesApplyZThenXThenYInALeftHandedFrame) {
  // Turning 90 degrees about Y sends forward (+Z) to the right (+X).
  ExpectNear(engine::FromEuler({0.f, 90.f, 0.f}) * engine::kForward, {1.f, 0.f, 0.f});
  // Pitching down by +X sends forward towards -Y.
  ExpectNear(engine::FromEuler({90.f, 0.f, 0.f}) * engine::kForward, {0.f, -1.f, 0.f});
  // The X angle stays within 90 degrees either way, where the round trip can return the same three
  // angles rather than an equivalent set.
  const Vec3 angles{30.f, 250.f, 10.f};
  ExpectNear(engine::ToEuler(engine::FromEuler(angles)), angles);
  // The rightmost factor acts on a vector first, so this product turns about Z, then X, then Y.
  const engine::Quat zxy = engine::AngleAxis(250.f, engine::kUp) * engine::AngleAxis(30.f, engine::kRight) *
                           engine::AngleAxis(10.f, engine::kForward);
  EXPECT_NEAR(engine::AngleBetween(zxy, engine::FromEuler(angles)), 0.f, 0.05f);
}

TEST_F(TransformTest, WorldPoseComposesThroughParentsAndDetachKeepsIt) {
  auto* parent = runtime().CreateObject("p");
  auto* child = runtime().CreateObject("c", parent);
  parent->transform().SetPosition({0.f, 0.f, 10.f});
  parent->transform().SetEulerAngles({0.f, 90.f, 0.f});
  child->transform().SetLocalPosition({0.f, 0.f, 1.f});
  // The parent's turn sends the child's offset (0, 0, 1) to (1, 0, 0), and adding (0, 0, 10) gives
  // (1, 0, 10).
  ExpectNear(child->transform().position(), {1.f, 0.f, 10.f});
  ExpectNear(child->transform().forward(), {1.f, 0.f, 0.f});

  child->SetParent(nullptr);
  ExpectNear(child->transform().position(), {1.f, 0.f, 10.f});
  ExpectNear(child->transform().forward(), {1.f, 0.f, 0.f});
  EXPECT_EQ(runtime().roots().size(), 2u);
  EXPECT_EQ(parent->FirstChild(), nullptr);

  // With false the local values are kept instead of the world pose, so the child's former world
  // position now counts as an offset from the parent.
  child->SetParent(parent, false);
  ExpectNear(child->transform().localPosition(), {1.f, 0.f, 10.f});
  EXPECT_EQ(parent->FirstChild(), child);
}
