/*
 * Fires the shot that kills the last needed enemy and follows it frame by frame: the world halts
 * for the bullet's flight, the hit lands on arrival, and time then returns. Tests open a level,
 * fire through FireFinishingShot and step until the "Complete " log line marks arrival, then read
 * health, bone speeds, cameras or time settings. The controls getting the shot back shows as
 * isReloading, which RunToHandBack waits for. Game time stands still during the flight, so
 * durations here are measured in unscaled time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_body.h"
#include "platform/engine/timeline/timeline.h"
#include "tests/support/shooting_range.h"
#include "weapons/bullet_script.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// State read after one step. The scale and the physics step are kept side by side because the slow
// return of time is recognised by both together.
struct FrameTime {
  float timeScale;
  float physicsStep;
  bool handedBack;
};

}  // namespace

class BulletCameraTest : public ShootingRangeTest {
 protected:
  // Fires at the last enemy the level needs, then raises the count so that
  // the kill leaves the level running and the hand-back shows as a reload.
  void FireFinishingShot(const engine::Vec3& point) {
    // With one enemy remaining, a counting hit launches the bullet instead of doing its damage at
    // once, so this must be set before Shoot.
    gm()->currentRemaingEnemies = 1;
    AimAt(point);
    gun()->Shoot();
    // A failed ASSERT leaves only this helper, not the calling test, and the count then stays at
    // 1.
    ASSERT_EQ(BulletsInScene(), 1);
    gm()->currentRemaingEnemies = 2;
  }

  void SetBulletSpeed(float seconds) {
    // The shipped prefab is copied into the lambda before the gun's own is replaced; reading
    // gun()->Bullets inside the lambda would make it call itself. It affects bullets built
    // afterwards, so call this before firing.
    engine::Prefab shipped = gun()->Bullets;
    gun()->Bullets = [shipped, seconds](engine::Runtime& rt) {
      engine::SceneObject* bullet = shipped(rt);
      bullet->GetComponent<BulletScript>()->bulletSpeed = seconds;
      return bullet;
    };
  }

  bool Arrived() { return Logged("Complete "); }

  // Steps until the controls get the shot back, recording every frame after arrival.
  std::vector<FrameTime> RunToHandBack() {
    std::vector<FrameTime> frames;
    // The frame limit stops a run in which the shot is not handed back, so callers check
    // isReloading afterwards. When it is handed back, that frame is the last one recorded.
    while (!input()->isReloading && frames.size() < 1000) {
      StepFrames(1);
      frames.push_back({time().timeScale, time().fixedDeltaTime, input()->isReloading});
    }
    return frames;
  }
};

TEST_F(BulletCameraTest, TheWorldStandsStillWhileTheBulletFliesForItsFlightTime) {
  Open();
  SetBulletSpeed(2.5f);
  // A body left in mid-air shows whether physics is really halted: even one physics step would
  // change its height.
  engine::PhysicsBody* falling = nullptr;
  runtime().Build([&] {
    engine::SceneObject* box = runtime().CreateObject("FallingBox");
    box->transform().SetPosition({20.f, 30.f, 30.f});
    falling = box->AddComponent<engine::PhysicsBody>();
    box->AddComponent<engine::BoxCollider>();
  });
  StepFrames(2);
  const double gameClock = time().time;
  const float height = falling->object().transform().position().y;
  const double shotAt = time().unscaledTime;

  FireFinishingShot(HeadOf("Enemy"));
  while (!Arrived() && time().unscaledTime - shotAt < 10.0) {
    EXPECT_EQ(time().timeScale, 0.f);
    StepFrames(1);
    // The step on which the bullet arrives applies the damage, so the unchanged state is checked
    // only while it is still flying.
    if (!Arrived()) {
      EXPECT_EQ(time().time, gameClock);
      EXPECT_EQ(falling->object().transform().position().y, height);
      EXPECT_EQ(Health("Enemy")->m_Health, 100);
    }
  }
  ASSERT_TRUE(Arrived());
  // Arrival is noticed at the end of a whole frame, so it may read up to one frame late.
  EXPECT_NEAR(time().unscaledTime - shotAt, 2.5, kFrame + 1e-4);
  EXPECT_LE(Health("Enemy")->m_Health, 0);
  EXPECT_TRUE(Logged("HeadShot"));
  EXPECT_EQ(gm()->totalHeadShotsTaken, 1);
  EXPECT_FALSE(mainCamera()->enabled());
  EXPECT_TRUE(rig()->bulletCamera()->enabled());
}

TEST_F(BulletCameraTest, TimeCreepsBackInTwoHundredAndOneStepsBeforeTheControlsGetTheShot) {
  Open();
  FireFinishingShot(HeadOf("Enemy"));
  ASSERT_TRUE(RunUntil([&] { return Arrived(); }, 1000));
  const std::vector<FrameTime> frames = RunToHandBack();
  ASSERT_TRUE(input()->isReloading);

  std::vector<float> ramp;
  // Keeps the frames with the fine physics step, leaving out those where the world still stands at
  // scale 0.
  for (const FrameTime& f : frames)
    if (f.physicsStep == 0.008f && f.timeScale > 0.f) ramp.push_back(f.timeScale);
  // Besides the count, this guarantees that frames has entries before back() is used below.
  ASSERT_EQ(ramp.size(), 201u);
  for (size_t i = 1; i < ramp.size(); ++i) EXPECT_NEAR(ramp[i] - ramp[i - 1], 0.005f, 1e-5f) << i;
  // The 200 increases of 0.005 add up to 1, and the first value is already above 0, so the last
  // one passes 1 before the scale is set to exactly 1.
  EXPECT_GT(ramp.back(), 1.f);
  for (size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_FALSE(frames[i].handedBack) << i;
  EXPECT_EQ(frames.back().timeScale, 1.f);
  EXPECT_EQ(frames.back().physicsStep, 0.02f);
}

TEST_F(BulletCameraTest, AVictimWithoutRagdollGetsTimeBackAtOnce) {
  Open();
  runtime().Build([&] {
    engine::SceneObject* dummy = runtime().CreateObject("Dummy");
    dummy->transform().SetPosition({0.f, 1.7f, 10.f});
    // The tag and the health manager make it count as an enemy, but it has no bones to throw
    // about, so the slow return of time is skipped.
    dummy->SetTag("Enemy");
    dummy->AddComponent<engine::BoxCollider>()->SetSize(engine::Vec3{0.5f});
    dummy->AddComponent<EnemyHealthManager>();
  });
  StepFrames(1);
  FireFinishingShot({0.f, 1.7f, 10.f});
  while (!Arrived() && time().frameCount < 1000) {
    StepFrames(1);
    // Compared after every step: the reload must begin on the arrival frame itself, neither
    // earlier nor later.
    EXPECT_EQ(input()->isReloading, Arrived());
  }
  EXPECT_EQ(time().timeScale, 1.f);
  EXPECT_EQ(time().fixedDeltaTime, 0.02f);
  EXPECT_EQ(Health("Dummy")->m_Health, 0);
  EXPECT_FALSE(Logged("HeadShot"));
}

TEST_F(BulletCameraTest, TheStruckBonesTakeThePushAndAnythingElseCountsAsTheHips) {
  const struct {
    const char* name;
    bool vest;  // strike a collider on a child of the chest, not a bone
    engine::HumanoidBone pushed, spared;
  } cases[] = {{"head", false, engine::HumanoidBone::Head, engine::HumanoidBone::Hips},
               {"vest", true, engine::HumanoidBone::Hips, engine::HumanoidBone::Head}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    engine::Vec3 point = HeadOf("Enemy");
    if (c.vest) {
      engine::SceneObject* chest = Bone("Enemy", engine::HumanoidBone::Spine);
      point = ChestOf("Enemy");
      runtime().Build([&] {
        engine::SceneObject* vest = runtime().CreateObject("Vest", chest);
        vest->SetTag("Enemy");
        vest->transform().SetPosition(point);
        vest->AddComponent<engine::BoxCollider>()->SetSize({0.42f, 0.3f, 0.3f});
      });
      StepFrames(1);
    }
    FireFinishingShot(point);
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }, 1000));
    // On arrival every bone gets 2 m/s along the bullet and the struck part an impulse besides.
    const engine::Vec3 along = glm::normalize(point - engine::Vec3{0.f, 1.7f, 0.f});
    // Only the part of the velocity along the bullet's path counts, so sideways motion does not
    // blur the comparison.
    auto speed = [&](engine::HumanoidBone bone) {
      return glm::dot(Bone("Enemy", bone)->GetComponent<engine::PhysicsBody>()->velocity(), along);
    };
    EXPECT_GT(speed(c.pushed), 3.f);
    EXPECT_NEAR(speed(c.spared), 2.f, 0.3f);
    EXPECT_EQ(Logged("HeadShot"), !c.vest);
  }
}

TEST_F(BulletCameraTest, TheFirstLevelHasItsOwnBulletCameraTimeline) {
  // The scene without managers must come first: they outlive scene loads.
  const struct {
    const char* name;
    int level;
    bool managers;
    bool firstLevelTimeline;
  } cases[] = {{"no data manager", 0, false, false}, {"first level", 0, true, true}, {"second level", 1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.level, c.managers);
    // The first level's timeline needs both level 0 and the managers; level 0 without them falls
    // back to the one for other levels.
    const auto& expected = c.firstLevelTimeline ? rig()->cameraLevel1PlayableAssest : rig()->otherLevelsPlayableAssest;
    FireFinishingShot(HeadOf("Enemy"));
    EXPECT_EQ(rig()->playableDirector->asset(), expected);
    EXPECT_EQ(rig()->playableDirector->state(), engine::PlayState::Playing);
  }
}
