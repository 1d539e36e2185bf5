/*
 * Drops, pushes, scales, joins and destroys bodies in the physics world and compares the outcome
 * with hand-worked mechanics. Helpers of the fixture place the colliders and bodies, stepped time
 * lets the world simulate them, and results are read from transforms, velocities, raycasts or
 * logged contacts. Pushes that act at once are read without a step, while falls, hinges and scale
 * changes need frames to pass. Loops over cases clear away their objects at the end of a pass, so
 * that one case cannot touch the next.
 */
#include <cmath>
#include <vector>

#include "tests/physics/physics_fixture.h"

using engine::Component;
using engine::ForceMode;
using engine::PhysicsBody;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Copies each contact its object receives, so a test can look at them after the steps in which
// they happened.
struct ContactLog : Component {
  std::vector<engine::Contact> contacts;
  void OnContact(const engine::Contact& c) override { contacts.push_back(c); }
};

TEST_F(PhysicsTest, ADroppedBoxComesToRestOnTheGround) {
  // The scene is built afresh for each step length, after the Relaunch that ends the pass before,
  // so both falls start alike.
  for (float step : {0.02f, 0.008f}) {
    time().fixedDeltaTime = step;
    Ground();
    PhysicsBody* crate = DynamicBox("crate", {0.f, 3.f, 0.f});
    crate->transform().SetEulerAngles({0.f, 30.f, 0.f});
    StepSeconds(0.3f);
    // Free fall covers about 0.44 m in 0.3 s (half of 9.81 x 0.09); asking for more than 0.3 m
    // leaves room for the step length.
    EXPECT_LT(crate->transform().position().y, 3.f - 0.3f) << "falling under gravity, step " << step;
    StepSeconds(3.f);
    // A box of 1 m lying flat has its centre half a metre above the ground.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "step " << step;
    EXPECT_NEAR(crate->transform().eulerAngles().y, 30.f, 1.f);
    EXPECT_LT(glm::length(crate->velocity()), 0.05f);
    Relaunch();
  }
}

TEST_F(PhysicsTest, ASleepingBodyStaysPutWhenTheBodyAboveItInTheHierarchyFalls) {
  Ground();
  PhysicsBody* holder = DynamicBox("holder", {5.f, 3.f, 0.f});
  // Held kinematic, the holder stays up while the crate below it in the hierarchy settles and
  // falls asleep.
  holder->SetKinematic(true);
  PhysicsBody* crate = DynamicBox("crate", {0.f, 0.5f, 0.f});
  crate->transform().SetParent(&holder->transform());
  StepSeconds(3.f);
  ASSERT_TRUE(crate->isSleeping());
  const Vec3 rest = crate->transform().position();
  holder->SetKinematic(false);
  // The holder has 2.5 m to fall, which takes about 0.7 s, and at x = 5 it lands clear of the
  // crate.
  StepSeconds(1.f);
  EXPECT_LT(holder->transform().position().y, 1.f);
  EXPECT_TRUE(crate->isSleeping());
  // The crate is a child of the falling holder, so its transform would be carried down unless the
  // sleeping body's place in the world is kept.
  ExpectNear(crate->transform().position(), rest, 1e-4f);
}

TEST_F(PhysicsTest, CollidersOnChildObjectsArePartsOfTheBodyAndFallWithIt) {
  Ground();
  SceneObject* cart = nullptr;
  PhysicsBody* body = nullptr;
  engine::Collider *left = nullptr, *right = nullptr;
  runtime().Build([&] {
    cart = runtime().CreateObject("cart");
    cart->transform().SetPosition({0.f, 2.f, 0.f});
    body = cart->AddComponent<PhysicsBody>();
    // Box takes world positions even under a parent, so both feet are level with the cart, 1 m to
    // either side, and the centre of mass lies midway between them.
    left = Box("left", {-1.f, 2.f, 0.f}, Vec3(0.5f), engine::kDefaultLayer, cart);
    right = Box("right", {1.f, 2.f, 0.f}, Vec3(0.5f), engine::kDefaultLayer, cart);
  });
  EXPECT_EQ(left->attachedBody(), body);
  EXPECT_EQ(right->attachedBody(), body);
  // The two child colliders add shapes to the cart's body and no bodies of their own.
  EXPECT_EQ(world().bodyCount(), 1u);
  ExpectNear(body->worldCenterOfMass(), {0.f, 2.f, 0.f}, 1e-4f);
  StepSeconds(3.f);
  // It lands on both feet, which keep their places on it.
  EXPECT_NEAR(left->transform().position().y, 0.25f, 0.02f);
  // A foot is 0.5 m high, so its centre rests at 0.25 m.
  EXPECT_NEAR(right->transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(glm::length(left->transform().position() - right->transform().position()), 2.f, 1e-3f);
  auto hit = world().Raycast({{1.f, 5.f, 0.f}, {0.f, -1.f, 0.f}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, right);
  EXPECT_EQ(hit->body, body);
  // The hit names the foot as its collider, but its object is the one that carries the body.
  EXPECT_EQ(&hit->object(), cart);
}

TEST_F(PhysicsTest, TwoCollidersSharingABodyTakeOneExplosionPush) {
  // The push is an impulse: the body's momentum changes by the falloff force
  // once, whether one collider or two lie in the blast.
  PhysicsBody* body = nullptr;
  runtime().Build([&] {
    SceneObject* o = runtime().CreateObject("pair");
    o->transform().SetPosition({0.f, 0.f, 5.f});
    body = o->AddComponent<PhysicsBody>();
    body->SetMass(4.f);
    body->SetUseGravity(false);
    Box("a", {-0.5f, 0.f, 5.f}, Vec3(1.f), engine::kDefaultLayer, o);
    Box("b", {0.5f, 0.f, 5.f}, Vec3(1.f), engine::kDefaultLayer, o);
  });
  // Nearest point of the body to the centre is 4.5 m away in a radius of 9: half strength.
  body->AddExplosionForce(20.f, {0.f, 0.f, 0.f}, 9.f, 0.f, ForceMode::Impulse);
  // 20 x (1 - 4.5 / 9) = 10, so the 4 kg body leaves at 2.5 m/s. A push for each collider would
  // give more than 10.
  EXPECT_NEAR(glm::length(body->velocity()) * body->mass(), 10.f, 1e-3f);
  ExpectNear(glm::normalize(body->velocity()), {0.f, 0.f, 1.f}, 1e-4f);
}

TEST_F(PhysicsTest, ExplosionForceFallsLinearlyToTheRadiusAndTheModifierLiftsIt) {
  struct Case {
    float distance;
    float radius;
    float upwards;
    float expectedSpeed;
    float expectedRise;  // vertical share of the push
  };
  const Case cases[] = {
      {0.f, 4.f, 0.f, 1.f, 0.f},      // surface at the centre: full
      {2.f, 4.f, 0.f, 0.5f, 0.f},     // half way
      {3.f, 4.f, 0.f, 0.25f, 0.f},    // three quarters
      {4.1f, 4.f, 0.f, 0.f, 0.f},     // beyond the radius
      {10.f, 0.f, 0.f, 1.f, 0.f},     // radius 0: no falloff
      {2.f, 4.f, 2.f, 0.5f, 0.707f},  // taken from 2 m below: 45 degrees up
  };
  for (const Case& c : cases) {
    // The extra half metre is half the box, so its near face, from which the falloff is measured,
    // lies exactly at `distance`.
    PhysicsBody* body = DynamicBox("target", {0.f, 0.f, c.distance + 0.5f});
    body->SetUseGravity(false);
    // With a strength of 1 and VelocityChange, the speed gained is the falloff itself, whatever
    // the mass.
    body->AddExplosionForce(1.f, {0.f, 0.f, 0.f}, c.radius, c.upwards, ForceMode::VelocityChange);
    const Vec3 v = body->velocity();
    // The upwards modifier bends the direction only: the last case keeps the 0.5 of its 2 m
    // distance, not the weaker push of the longer way from below.
    EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-4f) << "distance " << c.distance;
    // Beyond the radius the speed is 0, and the share would be 0 / 0.
    if (c.expectedSpeed > 0.f) {
      EXPECT_NEAR(v.y / glm::length(v), c.expectedRise, 1e-3f);
    }
    runtime().DestroyNow(&body->object());
  }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  time().fixedDeltaTime = 0.02f;
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // 4 units on a 2 kg body, after one step of 0.02 s
  };
  const Case cases[] = {
      {ForceMode::Force, 4.f / 2.f * 0.02f},
      {ForceMode::Acceleration, 4.f * 0.02f},
      {ForceMode::Impulse, 4.f / 2.f},
      {ForceMode::VelocityChange, 4.f},
  };
  for (const Case& c : cases) {
    PhysicsBody* body = DynamicBox("b", {0.f, 0.f, 0.f}, 2.f);
    body->SetUseGravity(false);
    body->AddForce({4.f, 0.f, 0.f}, c.mode);
    // Stepping the world by hand gives exactly one step of 0.02 s. Force then adds 4 / 2 x 0.02 =
    // 0.04 m/s, and Acceleration, which leaves out the mass, 0.08 m/s.
    world().OnPhysicsStep(0.02f);
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    runtime().DestroyNow(&body->object());
  }
}

TEST_F(PhysicsTest, BodySettingsGravityFreezeKinematicAndCollisionDetection) {
  Ground();
  PhysicsBody* floating = DynamicBox("floating", {-4.f, 2.f, 0.f});
  floating->SetUseGravity(false);
  PhysicsBody* ghost = DynamicBox("ghost", {0.f, 2.f, 0.f});
  ghost->SetDetectCollisions(false);
  PhysicsBody* held = DynamicBox("held", {4.f, 2.f, 0.f});
  held->SetKinematic(true);
  PhysicsBody* upright = DynamicBox("upright", {8.f, 2.f, 0.f});
  upright->SetFreeze(engine::BodyFreeze::Rotation);
  // The spin is set after the freeze, and the rotation must still not change.
  upright->SetAngularVelocity({0.f, 0.f, 90.f});
  StepSeconds(1.f);
  EXPECT_NEAR(floating->transform().position().y, 2.f, 1e-4f);
  EXPECT_LT(ghost->transform().position().y, -1.f);  // through the ground
  EXPECT_TRUE(world().Raycast({{0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}}, 20.f, engine::kDefaultRaycastLayers));
  EXPECT_NEAR(held->transform().position().y, 2.f, 1e-4f);
  EXPECT_NEAR(engine::AngleBetween(upright->transform().rotation(), engine::IdentityRotation()), 0.f, 0.01f);

  // A kinematic body follows its transform; turned dynamic it falls.
  held->transform().SetPosition({4.f, 3.f, 0.f});
  StepFrames(1);
  EXPECT_NEAR(held->transform().position().y, 3.f, 1e-4f);
  held->SetKinematic(false);
  // The box has 2.5 m to fall, about 0.7 s, and the rest of the time to settle.
  StepSeconds(2.f);
  EXPECT_NEAR(held->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, AddingABodyOrABoxColliderAtRunTimeMakesThingsFall) {
  Ground();
  // A static collider that gets a body (the helicopter), and a bare object that
  // gets a body and then a box collider (a drone part).
  engine::Collider* hull = Box("hull", {0.f, 5.f, 0.f}, {2.f, 1.f, 2.f});
  SceneObject* part = runtime().CreateObject("part");
  part->transform().SetPosition({5.f, 5.f, 0.f});
  // Without a body neither object may move; a falling hull would already be 1.2 m lower.
  StepSeconds(0.5f);
  EXPECT_NEAR(hull->transform().position().y, 5.f, 1e-5f);

  PhysicsBody* hullBody = hull->object().AddComponent<PhysicsBody>();
  hullBody->SetMass(100.f);
  part->AddComponent<PhysicsBody>();
  // The collider comes after the body here, the reverse of the hull, so both orders of adding are
  // covered on live objects.
  part->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(hull->attachedBody(), hullBody);
  StepSeconds(3.f);
  // The hull is 1 m high and the part has the default box, so both centres rest at half a metre.
  EXPECT_NEAR(hull->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(part->transform().position().y, 0.5f, 0.02f);

  // Without its body the hull is a static collider again where it lies.
  hull->object().GetComponent<PhysicsBody>()->SetEnabled(false);
  EXPECT_EQ(hull->attachedBody(), nullptr);
  // The one body left is the part's.
  EXPECT_EQ(world().bodyCount(), 1u);
  auto hit = world().Raycast({{0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, hull);
  EXPECT_EQ(hit->body, nullptr);
}

TEST_F(PhysicsTest, ABodyRebuiltAfterAScaleChangeCollidesWithItsPartsNewSizes) {
  // A kinematic crate of 1 m with a second box of 1 m on a child 3 m to its side.
  PhysicsBody* crate = DynamicBox("crate", {0.f, 0.f, 10.f});
  crate->SetKinematic(true);
  engine::BoxCollider* side = Box("side", {3.f, 0.f, 10.f}, Vec3(1.f), engine::kDefaultLayer, &crate->object());
  // Shoots a ray along +Z from z = 0, so the distance it returns is the z of the face it meets at
  // that x, or -1 when it meets nothing.
  auto nearSideAt = [&](float x) -> float {
    auto hit = world().Raycast({{x, 0.f, 0.f}, {0.f, 0.f, 1.f}});
    return hit ? hit->distance : -1.f;
  };
  StepFrames(1);
  // Both boxes are centred at z = 10 with half a metre towards the ray, hence 9.5.
  EXPECT_NEAR(nearSideAt(0.f), 9.5f, 1e-3f);
  EXPECT_NEAR(nearSideAt(3.f), 9.5f, 1e-3f);

  // Only the child grows: it gets its new shape, the crate keeps its own.
  side->transform().SetLocalScale(Vec3(2.f));
  StepFrames(1);
  EXPECT_NEAR(nearSideAt(0.f), 9.5f, 1e-3f);
  // The doubled child reaches 1 m towards the ray, hence 9.
  EXPECT_NEAR(nearSideAt(3.f), 9.f, 1e-3f);

  // The whole body grows: both parts double, the child moves out to 6 m.
  side->transform().SetLocalScale(Vec3(1.f));
  crate->transform().SetLocalScale(Vec3(2.f));
  StepFrames(1);
  EXPECT_NEAR(nearSideAt(0.f), 9.f, 1e-3f);
  // The crate now ends at x = 1 and the child begins at x = 5, so the ray at 3 passes through the
  // gap.
  EXPECT_NEAR(nearSideAt(3.f), -1.f, 1e-3f);
  EXPECT_NEAR(nearSideAt(6.f), 9.f, 1e-3f);
}

TEST_F(PhysicsTest, ContactsReachBothSidesOnceWithTheStrikeVelocity) {
  engine::Collider* ground = Ground();
  auto* groundLog = ground->object().AddComponent<ContactLog>();
  PhysicsBody* crate = DynamicBox("crate", {0.f, 1.5f, 0.f});  // falls 1 m
  auto* crateLog = crate->object().AddComponent<ContactLog>();
  StepSeconds(2.f);
  // The crate strikes after about 0.45 s and then lies on the ground for the rest of the 2 s;
  // lying there must add no second contact.
  ASSERT_EQ(crateLog->contacts.size(), 1u);
  ASSERT_EQ(groundLog->contacts.size(), 1u);
  const engine::Contact& hit = crateLog->contacts[0];
  EXPECT_EQ(hit.collider, ground);
  // The ground has a collider but no body, so the crate's side of the contact carries a null body.
  EXPECT_EQ(hit.body, nullptr);
  EXPECT_EQ(hit.thisCollider, crate->object().GetComponent<engine::Collider>());
  EXPECT_GT(hit.normal.y, 0.99f);
  // The velocity is the one before the impact: sqrt(2 x 9.81 x 1) is about 4.43 m/s, downwards.
  // The tolerance covers the fixed steps, which do not end exactly at the surface.
  EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2.f * 9.81f * 1.f), 0.25f);
  EXPECT_EQ(groundLog->contacts[0].body, crate);
  // The ground sees the same strike from its own side, so the sign is reversed.
  EXPECT_NEAR(groundLog->contacts[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
}

TEST_F(PhysicsTest, DestroyingABodyDuringAContactLeavesTheWorldSound) {
  // Destroys its own object from inside the callback, while the world is still reporting contacts.
  struct DestroyOnContact : Component {
    void OnContact(const engine::Contact&) override { runtime().DestroyNow(&object()); }
  };
  Ground();
  // The Ref turns false once its body is destroyed, where a plain pointer would dangle.
  engine::Ref<PhysicsBody> a = DynamicBox("a", {0.f, 1.f, 0.f});
  a->object().AddComponent<DestroyOnContact>();
  engine::Ref<PhysicsBody> b = DynamicBox("b", {0.f, 2.5f, 0.f});
  StepSeconds(2.f);
  EXPECT_FALSE(a);
  ASSERT_TRUE(b);
  // The lower box vanishes when it lands, before the upper one can reach it, so the upper one
  // comes down on the ground itself.
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(world().bodyCount(), 1u);
}

TEST_F(PhysicsTest, AHingeTurnsOnlyBetweenItsLimits) {
  // A door on a fixed post, pushed both ways: it stays inside 0..60 degrees.
  PhysicsBody* post = nullptr;
  PhysicsBody* door = nullptr;
  runtime().Build([&] {
    SceneObject* p = runtime().CreateObject("post");
    post = p->AddComponent<PhysicsBody>();
    // The kinematic post does not give way, so the limits are measured against a fixed side.
    post->SetKinematic(true);
    p->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 2.f, 0.1f});
    SceneObject* d = runtime().CreateObject("door");
    door = d->AddComponent<PhysicsBody>();
    door->SetUseGravity(false);
    // The box runs from x = 0 to 1, which puts the door's origin, where it hinges, on its edge.
    d->AddComponent<engine::BoxCollider>()->SetCenter({0.5f, 0.f, 0.f});
    auto* hinge = d->AddComponent<engine::HingeJoint>();
    hinge->connectedBody = post;
    hinge->axis = engine::kUp;
    hinge->secondaryAxis = engine::kRight;
    hinge->minAngle = 0.f;
    hinge->maxAngle = 60.f;
  });
  // The second spin starts from where the first one left the door and drives it back towards 0.
  for (float spin : {200.f, -200.f}) {
    door->SetAngularVelocity({0.f, spin, 0.f});
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60; ++i) {
      StepFrames(1);
      // Yaw has to be signed here: a door at -2 degrees that was read as 358 would break the upper
      // limit.
      const float yaw = engine::WrapAngle(door->transform().eulerAngles().y);
      lowest = std::min(lowest, yaw);
      highest = std::max(highest, yaw);
    }
    // Three degrees of slack at either end allow for the give of the joint.
    EXPECT_GT(lowest, -3.f) << spin;
    EXPECT_LT(highest, 63.f) << spin;
    if (spin > 0.f) {
      // The door must also get close to its upper limit, or one that never moved would pass.
      EXPECT_GT(highest, 55.f);
    }
    // The hinge holds the door's origin in place while the door turns.
    ExpectNear(door->transform().position(), {0.f, 0.f, 0.f}, 0.02f);
  }
}
}  // namespace

namespace {
TEST_F(PhysicsTest, BodiesSharingACollisionGroupPassThroughEachOther) {
  // Group 7 is shared and 8 is not. The second pass shows that the same overlap does push boxes
  // apart, so the still gap of the first is due to the group.
  for (int otherGroup : {7, 8}) {
    PhysicsBody* a = DynamicBox("a", {0.f, 0.f, 0.f});
    PhysicsBody* b = DynamicBox("b", {0.f, 0.f, 0.5f});  // overlapping by half
    for (PhysicsBody* body : {a, b}) body->SetUseGravity(false);
    a->SetCollisionGroup(7);
    b->SetCollisionGroup(otherGroup);
    StepFrames(10);
    const float gap = b->transform().position().z - a->transform().position().z;
    if (otherGroup == 7) EXPECT_NEAR(gap, 0.5f, 1e-4f) << "one group: no push";
    else EXPECT_GT(gap, 0.6f) << "different groups push apart";
    // Both go before the next pass, whose boxes are created in the same places.
    runtime().DestroyNow(&a->object());
    runtime().DestroyNow(&b->object());
  }
}
}  // namespace
