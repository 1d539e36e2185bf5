/*
 * Checks the physics world's ray, line and sphere queries against answers worked out by hand. The
 * tests place boxes, balls and a capsule through the fixture, query the world and compare the
 * colliders, distances and points that come back. Many queries run with no frame stepped in
 * between, so a collider has to be found, or be gone, as soon as it is created, moved, enabled or
 * deactivated. The later tests reach the same queries through a camera, object lifetime, scene
 * loads and a grid of 900 boxes.
 */
#include <cmath>

#include "platform/engine/render/camera.h"
#include "tests/physics/physics_fixture.h"

using engine::Collider;
using engine::LayerBit;
using engine::Ray;
using engine::TriggerQuery;
using engine::Vec3;

namespace {
// A layer index, not a mask: Box takes it as it is, while a query mask needs LayerBit(kWallLayer).
constexpr int kWallLayer = 8;

TEST_F(PhysicsTest, RayStopsAtTheFirstColliderOnItsMask) {
  Collider* hidden = Box("hidden", {0.f, 0.f, 5.f}, Vec3(1.f), engine::kIgnoreRaycastLayer);
  Collider* wall = Box("wall", {0.f, 0.f, 10.f}, Vec3(1.f), kWallLayer);
  Collider* back = Box("back", {0.f, 0.f, 15.f});
  const Ray ray{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};

  // The default mask leaves out the ignore-ray-cast layer.
  auto hit = world().Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wall);
  // The wall is centred at z = 10 with an edge of 1, so its near face lies at 10 - 0.5 = 9.5 and
  // its normal points back towards the ray's start.
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  ExpectNear(hit->point, {0.f, 0.f, 9.5f}, 1e-4f);
  ExpectNear(hit->normal, {0.f, 0.f, -1.f}, 1e-5f);
  EXPECT_EQ(hit->body, nullptr);
  EXPECT_EQ(&hit->object(), &wall->object());

  struct Case {
    engine::LayerMask mask;
    float maxDistance;
    Collider* expected;
  };
  // Without the wall's layer the ray goes on to the back box; with all layers it stops at the
  // hidden box in front. A reach of 9.4 ends 0.1 short of the wall's face, and an empty mask
  // matches nothing.
  const Case cases[] = {
      {engine::kDefaultRaycastLayers & ~LayerBit(kWallLayer), engine::kInfiniteDistance, back},
      {engine::kAllLayers, engine::kInfiniteDistance, hidden},
      {LayerBit(kWallLayer), engine::kInfiniteDistance, wall},
      {engine::kDefaultRaycastLayers, 9.4f, nullptr},
      {engine::kNoLayers, engine::kInfiniteDistance, nullptr},
  };
  for (const Case& c : cases) {
    auto h = world().Raycast(ray, c.maxDistance, c.mask);
    EXPECT_EQ(h ? h->collider : nullptr, c.expected) << "mask " << c.mask << " distance " << c.maxDistance;
  }
}

TEST_F(PhysicsTest, RayDistancesAreExactForEachShape) {
  struct Case {
    const char* what;
    float expected;
  };
  // Turned by 45 degrees, the unit box points an upright edge at the ray: half its diagonal is
  // sqrt(0.5) = 0.707, so the hit comes at 9.293 instead of 9.5.
  Box("turned box", {0.f, 0.f, 10.f})->object().transform().SetEulerAngles({0.f, 45.f, 0.f});
  Ball("ball", {3.f, 0.f, 10.f}, 1.f);
  auto* capsuleObject = runtime().CreateObject("capsule");
  capsuleObject->transform().SetPosition({6.f, 0.f, 10.f});
  auto* capsule = capsuleObject->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.5f);
  // The height counts the round caps: half of 3 in front of z = 10 gives 8.5. If the caps came on
  // top, the ray would already hit at 8.
  capsule->SetHeight(3.f);
  capsule->SetDirection(2);  // lies along the ray
  // The scale stretches the collider too: a depth of 4 puts the near face at 10 - 2 = 8.
  Box("scaled", {9.f, 0.f, 10.f})->object().transform().SetLocalScale({1.f, 1.f, 4.f});

  const Case cases[] = {
      {"turned box", 10.f - std::sqrt(0.5f)},
      {"ball", 9.f},
      {"capsule", 8.5f},
      {"scaled", 8.f},
  };
  // In the same order as the cases. The shapes stand 3 apart and reach at most 1 sideways, so each
  // ray can meet only its own.
  const float xs[] = {0.f, 3.f, 6.f, 9.f};
  for (int i = 0; i < 4; ++i) {
    auto hit = world().Raycast({{xs[i], 0.f, 0.f}, {0.f, 0.f, 1.f}});
    ASSERT_TRUE(hit) << cases[i].what;
    EXPECT_EQ(hit->collider->object().name(), cases[i].what);
    EXPECT_NEAR(hit->distance, cases[i].expected, 1e-4f) << cases[i].what;
  }
}

// The box around the start is reported neither at distance 0 nor where the ray leaves it at z = 1;
// the first hit is the next collider.
TEST_F(PhysicsTest, RayStartingInsideAColliderPassesOutOfIt) {
  Box("around", {0.f, 0.f, 0.f}, Vec3(2.f));
  Collider* next = Box("next", {0.f, 0.f, 5.f});
  auto hit = world().Raycast({{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, next);
}

TEST_F(PhysicsTest, TriggersFollowTheGlobalSettingUnlessTheQuerySays) {
  Collider* trigger = Box("trigger", {0.f, 0.f, 5.f});
  trigger->SetTrigger(true);
  Collider* solid = Box("solid", {0.f, 0.f, 10.f});
  const Ray ray{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};
  // Casts the same ray each time, so that the trigger at 5 or the solid box at 10 comes back
  // depending only on the query's choice and the global setting.
  auto first = [&](TriggerQuery q) {
    auto h = world().Raycast(ray, engine::kInfiniteDistance, engine::kDefaultRaycastLayers, q);
    return h ? h->collider : nullptr;
  };
  EXPECT_EQ(first(TriggerQuery::UseGlobal), trigger);
  world().SetQueriesHitTriggers(false);
  EXPECT_EQ(first(TriggerQuery::UseGlobal), solid);
  // An explicit choice wins over the global setting both ways: Collide finds the trigger while the
  // setting is off, and Ignore skips it below while the setting is on.
  EXPECT_EQ(first(TriggerQuery::Collide), trigger);
  // Overlaps called without a choice follow the global setting as well.
  EXPECT_EQ(world().OverlapSphere({0.f, 0.f, 5.f}, 0.1f).size(), 0u);
  world().SetQueriesHitTriggers(true);
  EXPECT_EQ(first(TriggerQuery::Ignore), solid);
  EXPECT_EQ(world().OverlapSphere({0.f, 0.f, 5.f}, 0.1f), std::vector<Collider*>{trigger});
}

// The expected lists are compared element by element, so the order counts too: colliders come back
// in the order they were created here.
TEST_F(PhysicsTest, SphereOverlapListsExactlyTheShapesReachingIntoItInJoiningOrder) {
  // Around a sphere of radius 2 at the origin.
  Collider* nearFace = Box("near face", {2.49f, 0.f, 0.f});    // face at 1.99
  Box("far face", {2.51f, 0.f, 0.f});                           // face at 2.01
  // That point is sqrt(0.9² + 0.9²) = 1.27 from the centre, well inside the radius of 2.
  Collider* corner = Box("corner in", {0.f, 1.9f, 1.9f}, Vec3(2.f));  // nearest corner point (0, 0.9, 0.9)
  Box("corner out", {-2.2f, -2.2f, 0.f}, Vec3(1.f));            // nearest (-1.7, -1.7, 0): 2.40 away
  // Its surface is 3 - 1 = 2 away, exactly the radius: touching counts as reaching in. The next
  // ball, at 2.1, does not.
  Collider* ball = Ball("ball touching", {0.f, 0.f, -3.f}, 1.f);
  Ball("ball apart", {0.f, -3.1f, 0.f}, 1.f);
  Collider* onMask = Box("other layer", {-1.f, 0.f, 0.f}, Vec3(0.5f), kWallLayer);
  Collider* disabled = Box("disabled", {0.f, 0.f, 0.f}, Vec3(0.5f));
  disabled->SetEnabled(false);

  // The default mask of an overlap takes in the wall layer, so onMask is listed until the next
  // query masks it out.
  EXPECT_EQ(world().OverlapSphere({0.f, 0.f, 0.f}, 2.f), (std::vector<Collider*>{nearFace, corner, ball, onMask}));
  EXPECT_EQ(world().OverlapSphere({0.f, 0.f, 0.f}, 2.f, engine::kAllLayers & ~LayerBit(kWallLayer)),
            (std::vector<Collider*>{nearFace, corner, ball}));
  disabled->SetEnabled(true);
  // Enabling puts the collider back without a step. The radius of 0.1 keeps the others out; the
  // closest of them has its face 0.75 away.
  EXPECT_EQ(world().OverlapSphere({0.f, 0.f, 0.f}, 0.1f), std::vector<Collider*>{disabled});
}

// The line ends at the target's centre, past its face at z = 9.5. Ending at 9.4 instead it stops
// short, so the cast finds nothing.
TEST_F(PhysicsTest, LineCastIsBlockedByANearerCollider) {
  Collider* target = Box("target", {0.f, 1.f, 10.f});
  const Vec3 from{0.f, 1.f, 0.f}, to{0.f, 1.f, 10.f};
  auto hit = world().Linecast(from, to);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, target);
  EXPECT_FALSE(world().Linecast(from, {0.f, 1.f, 9.4f}));

  Collider* blocker = Box("blocker", {0.f, 1.f, 5.f}, {3.f, 3.f, 0.2f}, kWallLayer);
  hit = world().Linecast(from, to);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, blocker);
  EXPECT_EQ(world().Linecast(from, to, ~LayerBit(kWallLayer))->collider, target);
}

TEST_F(PhysicsTest, ACameraRayThroughAScreenPointHitsWhatIsSeenThere) {
  engine::Camera* camera = nullptr;
  runtime().Build([&] {
    camera = runtime().CreateObject("camera")->AddComponent<engine::Camera>();
    // A yaw of 90 degrees turns the view from +z to +x, which is why the rays below have their
    // forward part in x.
    camera->transform().SetPositionAndRotation({0.f, 1.f, 0.f}, engine::FromEuler({0.f, 90.f, 0.f}));
    camera->fieldOfView = 90.f;
  });
  // Screen points count from the bottom left: y = 100 is the top edge. The field of view is the
  // vertical one, so the top edge has tan 45 = 1 and the width of 200 to 100 doubles that at the
  // sides.
  const engine::Vec2 screen{200.f, 100.f};
  ExpectNear(camera->ScreenToRay({100.f, 50.f}, screen).direction, {1.f, 0.f, 0.f}, 1e-5f);
  // At the top edge of a 90 degree view the ray rises at 45 degrees.
  ExpectNear(camera->ScreenToRay({100.f, 100.f}, screen).direction, glm::normalize(Vec3(1.f, 1.f, 0.f)), 1e-5f);
  // The left edge of a view twice as wide as high: tan = 2, towards +z (the camera's left looks north).
  ExpectNear(camera->ScreenToRay({0.f, 50.f}, screen).direction, glm::normalize(Vec3(1.f, 0.f, 2.f)), 1e-5f);

  // From the camera at (0, 1, 0), a ray rising at 45 degrees has climbed 10 after going 10
  // forward, so it passes through this box's centre.
  Collider* target = Box("target", {10.f, 11.f, 0.f});
  auto hit = world().Raycast(camera->ScreenToRay({100.f, 100.f}, screen));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, target);
}

TEST_F(PhysicsTest, CollidersLeaveTheWorldWhenDeactivatedOrDestroyedAndFollowTheirObjects) {
  Collider* box = Box("box", {0.f, 0.f, 10.f});
  engine::SceneObject& o = box->object();
  const Ray ray{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};
  // The query has to see the new place without a step: 20 - 0.5 = 19.5.
  o.transform().SetPosition({0.f, 0.f, 20.f});
  EXPECT_NEAR(world().Raycast(ray)->distance, 19.5f, 1e-4f);

  o.SetActive(false);
  EXPECT_FALSE(world().Raycast(ray));
  EXPECT_EQ(world().colliderCount(), 0u);
  o.SetActive(true);
  EXPECT_TRUE(world().Raycast(ray));

  // Destroy gets a frame to take effect before the checks, unlike DestroyNow, after which the last
  // test queries at once.
  runtime().Destroy(&o);
  StepFrames(1);
  EXPECT_FALSE(world().Raycast(ray));
  EXPECT_EQ(world().colliderCount(), 0u);
}

TEST_F(PhysicsTest, SceneLoadsDestroyTheOldSceneCollidersAndBodies) {
  runtime().scenes().Register({0, "A", [this](engine::Runtime&) {
                                 Ground();
                                 DynamicBox("crate", {0.f, 2.f, 0.f});
                               }});
  runtime().scenes().Register({1, "B", [](engine::Runtime&) {}});
  runtime().scenes().LoadScene("A");
  StepFrames(10);
  // Only the crate counts as a body; the ground is a collider without one.
  EXPECT_EQ(world().bodyCount(), 1u);
  runtime().scenes().LoadScene("B");
  StepFrames(2);
  EXPECT_EQ(world().colliderCount(), 0u);
  EXPECT_EQ(world().bodyCount(), 0u);
  // Straight down from a height of 5, this ray would strike any ground or crate left over from
  // scene A.
  EXPECT_FALSE(world().Raycast({{0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}}));
  // Loading A again runs its builder afresh, and the count must come back to one body, not add up
  // to two.
  runtime().scenes().LoadScene("A");
  StepFrames(30);
  EXPECT_EQ(world().bodyCount(), 1u);
}
}  // namespace

namespace {
// Enough colliders for the broadphase to rebuild its trees, before and after steps.
TEST_F(PhysicsTest, QueriesStayExactInAWorldOfManyColliders) {
  // Box i stands at column i % 30 and row i / 30, 3 apart each way, so its index can be worked out
  // from a place.
  std::vector<Collider*> boxes;
  runtime().Build([&] {
    for (int i = 0; i < 900; ++i) boxes.push_back(Box("box", {(i % 30) * 3.f, 0.f, (i / 30) * 3.f}));
  });
  // The first round queries before any step, the second after three of them; the answers must be
  // the same.
  for (int round = 0; round < 2; ++round) {
    // z = 9 is row 3, whose first box is 3 * 30 = 90. Its near face is at x = -0.5, which is 4.5
    // from the start at -5.
    auto hit = world().Raycast({{-5.f, 0.f, 9.f}, {1.f, 0.f, 0.f}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxes[90]);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    // (30, 0, 30) is column 10 of row 10. The neighbours' faces are 2.5 away, beyond the radius of
    // 1, so exactly one box may be listed.
    const auto near = world().OverlapSphere({30.f, 0.f, 30.f}, 1.f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near.front(), boxes[10 * 30 + 10]);
    StepFrames(3);
  }
  // With the first box of the row gone, the same ray has to reach the second one at x = 3.
  runtime().DestroyNow(&boxes[90]->object());
  auto hit = world().Raycast({{-5.f, 0.f, 9.f}, {1.f, 0.f, 0.f}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, boxes[91]);
}
}  // namespace
