// The free-roaming character: it stays on the ground, reaches the points it
// runs to, falls off a ledge under its own gravity, and without a character
// controller stands still instead of falling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/physics/character_controller.h"
#include "tests/physics/physics_fixture.h"
#include "world/enemy.h"

using engine::Vec3;

namespace {

// The tests set the roamer's public fields directly and step whole frames, so each one fixes only
// the settings it depends on.
class RoamingTest : public PhysicsTest {
 protected:
  // A person-sized roamer standing at `position`.
  Enemy* Roamer(const Vec3& position, bool withController = true) {
    Enemy* enemy = nullptr;
    runtime().Build([&] {
      engine::SceneObject* o = runtime().CreateObject("roamer");
      o->transform().SetPosition(position);
      if (withController) {
        auto* controller = o->AddComponent<engine::CharacterController>();
        controller->SetRadius(0.3f);
        controller->SetHeight(1.8f);
        // A height of 1.8 centred at 0.9 puts the capsule's bottom at the object's origin, so a
        // standing roamer has y = 0 on ground whose top is at 0.
        controller->SetCenter({0.f, 0.9f, 0.f});
      }
      // Its own leg reaches into the ground probe's way.
      Box("leg", position + Vec3(0.f, 0.425f, 0.f), {0.2f, 0.85f, 0.2f}, engine::kDefaultLayer, o);
      enemy = o->AddComponent<Enemy>();
    });
    return enemy;
  }
  // Distance on the ground plane; leaving out the height keeps falls and landings from counting as
  // walking.
  static float Level(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0.f, a.z - b.z)); }
};

// Records each point the roamer picks and how near it came, then asks that every finished run got
// within 0.35 of its point. In 90 s, with at most 12 s per decision, at least seven fit, so asking
// for six leaves room.
TEST_F(RoamingTest, StaysOnTheGroundAndReachesThePointsItRunsTo) {
  Box("ground", {0.f, -0.5f, 0.f}, {60.f, 1.f, 60.f});
  Enemy* enemy = Roamer({0.f, 0.3f, 0.f});
  enemy->PatolDistance = 10.f;
  enemy->AiDelayMin = 9.f;  // long enough to cross the square at the default speed
  enemy->AiDelayMax = 12.f;
  StepSeconds(1.f);  // lands

  struct Decision {
    Vec3 target;
    bool runs;
    float closest;
  };
  std::vector<Decision> decisions;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    StepFrames(1);
    const Vec3 at = enemy->transform().position();
    ASSERT_NEAR(at.y, 0.f, 0.05f) << "on the ground, frame " << frame;
    ASSERT_TRUE(enemy->isGrounded);
    ASSERT_TRUE(enemy->state == Enemy::kRun || enemy->state == Enemy::kIdle);
    // Points are drawn per axis, so the limit is a square of 10 each way and a corner may be
    // farther than 10 from the centre.
    const Vec3 target = enemy->targetPosition;
    ASSERT_LE(std::abs(target.x), 10.f);
    ASSERT_LE(std::abs(target.z), 10.f);
    // A target that has moved marks a new decision. The state is stored with it, because an idle
    // decision also has a point but need not reach it. The huge first distance is replaced at once
    // by the next line.
    if (decisions.empty() || Level(decisions.back().target, target) > 1e-3f)
      decisions.push_back({target, enemy->state == Enemy::kRun, 1e9f});
    decisions.back().closest = std::min(decisions.back().closest, Level(at, target));
  }
  ASSERT_GE(decisions.size(), 6u);
  int runs = 0;
  for (size_t i = 0; i + 1 < decisions.size(); ++i) {  // the last one may still be under way
    if (!decisions[i].runs) continue;
    ++runs;
    EXPECT_LT(decisions[i].closest, 0.35f) << "decision " << i;
  }
  // Guards against an empty pass, in which every decision was idle and no distance was checked.
  EXPECT_GE(runs, 2);
}

// The roamer stands at 100, 100, so points within 5 of the origin cannot have been drawn around
// its own position.
TEST_F(RoamingTest, PicksItsPointsAroundTheWorldOriginAndIdlesInPlaceWhileTurning) {
  Box("ground", {100.f, -0.5f, 100.f}, {60.f, 1.f, 60.f});
  Enemy* enemy = Roamer({100.f, 0.05f, 100.f});
  enemy->PatolDistance = 5.f;
  StepFrames(2);
  const Vec3 target = enemy->targetPosition;
  EXPECT_LE(std::abs(target.x), 5.f);
  EXPECT_LE(std::abs(target.z), 5.f);

  enemy->state = Enemy::kIdle;
  // Holds off the next decision, so the state set here and the target read above stay valid to the
  // end of the test.
  enemy->timethink = 100.f;
  const Vec3 start = enemy->transform().position();
  StepSeconds(3.f);
  const Vec3 at = enemy->transform().position();
  EXPECT_NEAR(Level(at, start), 0.f, 1e-3f) << "idle: no horizontal move";
  const Vec3 toTarget = glm::normalize(Vec3(target.x - at.x, 0.f, target.z - at.z));
  EXPECT_GT(glm::dot(enemy->transform().forward(), toTarget), 0.999f) << "but it turned to face its point";

  enemy->state = Enemy::kRun;
  StepSeconds(3.f);
  // The point is over 130 units away, so in three seconds the roamer comes nearer but cannot
  // arrive and stop.
  EXPECT_LT(Level(enemy->transform().position(), target), Level(at, target) - 5.f) << "running back towards the origin";
}

// With GravityMult 0.5 the fall speed grows by 90 * 0.5 = 45 per second. Speed 2 doubles the
// distance moved but not the speed stored, so the two are checked apart.
TEST_F(RoamingTest, FallsOffALedgeAtNinetyTimesGravityMultScaledAgainBySpeed) {
  Enemy* enemy = Roamer({0.f, 500.f, 0.f});
  enemy->GravityMult = 0.5f;
  enemy->Speed = 2.f;
  enemy->state = Enemy::kIdle;
  enemy->timethink = 100.f;
  // The first frame is left out; speed and height are measured from here.
  StepFrames(1);
  const float y0 = enemy->transform().position().y;
  const float v0 = enemy->fallvelocity;
  const int frames = 60;
  StepFrames(frames);
  const float dt = 1.f / 60.f;
  EXPECT_NEAR(enemy->fallvelocity - v0, -45.f * dt * frames, 1e-2f);
  // Each frame moves by the fall speed of the frame before, times Speed.
  float expectedDrop = 0.f;
  // Summed frame by frame because the steps matter: apart from v0 the drop is 44.25, where the
  // continuous formula would give 45, far outside the tolerance of 0.02.
  for (int i = 0; i < frames; ++i) expectedDrop += (v0 - 45.f * dt * static_cast<float>(i)) * 2.f * dt;
  EXPECT_NEAR(enemy->transform().position().y - y0, expectedDrop, 0.02f);
  EXPECT_FALSE(enemy->isGrounded);
}

// There is no ground below y = 10, so any gravity would show. The position is compared exactly, as
// nothing may move it at all.
TEST_F(RoamingTest, WithoutACharacterControllerItStandsStillAndSaysSo) {
  Enemy* enemy = Roamer({3.f, 10.f, 4.f}, false);
  StepSeconds(2.f);
  EXPECT_EQ(enemy->transform().position(), Vec3(3.f, 10.f, 4.f)) << "neither falling nor walking";
  EXPECT_TRUE(LogContains("Enemy roamer has no character controller: it stands still"));
}

}  // namespace
