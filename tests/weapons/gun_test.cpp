/*
 * Fires the player's gun at everything the range offers and checks what follows: damage, recoil, a
 * launched bullet, log lines, visual effects and the shot's return to the controls; other tests
 * cover zoom and sound pitch. Shooting tests open a level, set the game manager's state, aim and
 * then call Shoot. That order matters, because Shoot decides on the spot between direct damage and
 * a flying bullet from the remaining count and the head-shot rule. Some results are read straight
 * after the call, while the hand-back and the fading effects need stepped frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/audio/audio.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/particles.h"
#include "tests/support/shooting_range.h"
#include "ui/game_play_tip_handler.h"

namespace {

using engine::HumanoidBone;

// What a row aims at.
enum class Aim { Sky, Barrel, Crate, Head, Chest, UntaggedChest, RootCapsule, BoneBehindNoCapsule };

// One row of the hit table: the setup first, then what the shot must lead to. Rows without a
// character skip the health check, so their -1 is not compared.
struct HitCase {
  const char* name;
  const char* character;  // the character aimed at or watched; empty for none
  Aim aim;
  int remaining;          // GameManager.currentRemaingEnemies before the shot
  bool headShotsOnly;     // GameManager.canTakeAllHeadShots
  int health;             // the character's m_Health before the shot; 0 keeps 100
  // Expected.
  int healthAfter;
  bool recoil;
  // A launched bullet carries the damage with it, so such rows expect the health to be unchanged
  // right after Shoot.
  bool bullet;
  bool followUp;
  bool nothingCollided;
  bool here;
  int headShots;
};

}  // namespace

class GunTest : public ShootingRangeTest {
 protected:
  // Counts OnBulletFired, which is raised once for each ray cast, so one Shoot can add several.
  int fired = 0;

  void Open(int level = 1) {
    ShootingRangeTest::Open(level);
    // The listener has to be added again after every Open, since the gun from the previous one is
    // gone. The count itself is not reset here; tests that open twice set it to 0 themselves.
    gun()->OnBulletFired.AddListener([this] { ++fired; });
  }

  engine::Vec3 AimPoint(const HitCase& c) {
    // The last four aims share the chest point. What tells them apart is done by the test
    // beforehand, by retagging the spine or switching off the character's own collider.
    switch (c.aim) {
      case Aim::Sky: return engine::Vec3{0.f, 100.f, 10.f};
      case Aim::Barrel: return BarrelCentre();
      case Aim::Crate: return kCrateCentre;
      case Aim::Head: return HeadOf(c.character);
      case Aim::Chest:
      case Aim::UntaggedChest:
      case Aim::RootCapsule:
      case Aim::BoneBehindNoCapsule: return ChestOf(c.character);
    }
    return {};
  }
};

TEST_F(GunTest, EachKindOfHitDoesWhatItsCaseSays) {
  // A direct hit takes 100: 150 becomes 50. The head-shot count rises for a kill, not for a head
  // hit that the enemy survives. A bullet needs a living last enemy, so the row starting at -5
  // gets none although one remains.
  const HitCase cases[] = {
      // name                      character aim            rem hs   hp  | hp-after recoil bullet follow nothing here hs
      {"nothing struck", "", Aim::Sky, 2, false, 0, -1, true, false, true, true, false, 0},
      {"barrel", "", Aim::Barrel, 2, false, 0, -1, false, false, true, false, false, 0},
      {"plain crate", "", Aim::Crate, 2, false, 0, -1, true, false, true, false, false, 0},
      {"untagged collider on an enemy", "Enemy", Aim::UntaggedChest, 2, false, 0, 100, true, false, true, false, false, 0},
      {"last enemy, head", "Enemy", Aim::Head, 1, false, 0, 100, false, true, false, false, false, 0},
      {"last enemy, body, any hit counts", "Enemy", Aim::Chest, 1, false, 0, 100, false, true, false, false, false, 0},
      {"last enemy at health 1", "Enemy", Aim::Chest, 1, false, 1, 1, false, true, false, false, false, 0},
      {"last enemy, head, head shots only", "Enemy", Aim::Head, 1, true, 0, 100, false, true, false, false, false, 0},
      {"last enemy, body, head shots only", "Enemy", Aim::Chest, 1, true, 0, 100, true, false, true, false, true, 0},
      {"enemy, head, two remaining", "Enemy", Aim::Head, 2, false, 0, 0, true, false, true, false, true, 1},
      {"enemy, body, two remaining", "Enemy", Aim::Chest, 2, false, 0, 0, true, false, true, false, true, 0},
      {"enemy that survives a head shot", "Enemy", Aim::Head, 2, false, 150, 50, true, false, true, false, true, 0},
      {"other kind, head", "Other", Aim::Head, 2, false, 0, 100, true, false, true, false, false, 0},
      {"helper, head", "Helper", Aim::Head, 2, false, 0, 0, true, false, true, false, false, 0},
      {"bystander on its own capsule", "Local", Aim::RootCapsule, 2, false, 0, 0, true, false, true, false, true, 0},
      {"bystander on a bone", "Local", Aim::BoneBehindNoCapsule, 2, false, 0, 100, true, false, true, false, true, 0},
      {"car on its own capsule", "Car", Aim::RootCapsule, 2, false, 0, 0, true, false, true, false, true, 0},
      {"dead enemy, last remaining", "Enemy", Aim::Chest, 1, false, -5, -5, true, false, true, false, true, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    fired = 0;
    EnemyHealthManager* health = *c.character ? Health(c.character) : nullptr;
    if (health && c.health != 0) health->m_Health = c.health;
    // The ray still strikes the enemy's body, but without the tag the hit does no damage.
    if (c.aim == Aim::UntaggedChest) Bone(c.character, HumanoidBone::Spine)->SetTag("Untagged");
    // With the outer capsule off, the ray goes on to the bone behind it. For the bystander that
    // means a hit without damage.
    if (c.aim == Aim::BoneBehindNoCapsule) Character(c.character)->GetComponent<engine::Collider>()->SetEnabled(false);
    gm()->currentRemaingEnemies = c.remaining;
    gm()->canTakeAllHeadShots = c.headShotsOnly;
    AimAt(AimPoint(c));
    // Cleared after aiming, so that the messages checked below come from this shot alone.
    engine::Log::Clear();

    gun()->Shoot();

    if (health) {
      EXPECT_EQ(health->m_Health, c.healthAfter);
    }
    EXPECT_EQ(controller()->kick() > 0.f, c.recoil);
    EXPECT_EQ(BulletsInScene(), c.bullet ? 1 : 0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Logged("Nothing collided"), c.nothingCollided);
    EXPECT_EQ(Logged("Here"), c.here);
    EXPECT_EQ(gm()->totalHeadShotsTaken, c.headShots);
    if (c.aim == Aim::Barrel) {
      EXPECT_FALSE(runtime().FindObject("Barrel_0"));
    }
    GamePlayTipHandler* caution = GamePlayTipHandler::Instance();
    ASSERT_TRUE(caution);
    // The warning appears when only head shots count and the last enemy is hit elsewhere; a head
    // hit under the same rule launches the bullet instead.
    EXPECT_EQ(caution->obj->activeInHierarchy(), c.headShotsOnly && !c.bullet);
    if (c.headShotsOnly && !c.bullet) {
      EXPECT_EQ(caution->topText->text, "ATTENTION");
      EXPECT_EQ(caution->littleDetail->text, "TAKE A HEADSHOT");
    }
    // A shot that ended early (the bullet, the head-shot warning) keeps its
    // loaded rounds; every other one leaves one.
    EXPECT_EQ(gun()->AmmoIn, c.bullet || c.headShotsOnly ? gun()->ClipSize : 1);
    // The follow-up hands the shot back to the controls after half a second of
    // game time: a reload, or on a finished level the zoom parked at 15.
    auto handedBack = [&] { return input()->isReloading || (gm()->isCompleted && gun()->zoomValue == 15.f); };
    // The two waits straddle the half second: at 0.45 the shot must still be out, at 0.55 it must
    // be back.
    StepSeconds(0.45f);
    EXPECT_FALSE(handedBack());
    StepSeconds(0.1f);
    EXPECT_EQ(handedBack(), c.followUp);
  }
}

TEST_F(GunTest, SeveralRaysPerShotEachFollowUpUntilOneLaunchesTheBullet) {
  Open();
  gun()->BulletNum = 3;
  AimAt(kCrateCentre);
  // Other routines may already be running, so the follow-ups are counted as a difference.
  const size_t routinesBefore = runtime().routines().runningCount();
  gun()->Shoot();
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(runtime().routines().runningCount() - routinesBefore, 3u);

  // A barrel in the way of the last enemy's head: the first ray sets it off,
  // the second reaches the enemy and launches the bullet, the third is not cast.
  // Halfway between the eye (0, 1.7, 0) and the enemy's head (-2, 1.7, 15); the
  // barrel's centre is 0.6 above its base.
  content.levels[1].layout.barrels.push_back({{-1.f, 1.1f, 7.5f}, 0.5f});
  // The barrel was added to the level's content, so the level must be opened again for it to stand
  // on the range.
  Open();
  engine::SceneObject* barrel = runtime().FindObject("Barrel_1");
  ASSERT_TRUE(barrel);
  const engine::Vec3 head = HeadOf("Enemy");
  // The barrel was placed from this head position. If the enemy stood elsewhere, the barrel would
  // no longer be in the line of fire, so stop here.
  ASSERT_NEAR(head.x, -2.f, 0.01f);
  ASSERT_NEAR(head.y, 1.7f, 0.01f);
  gun()->BulletNum = 3;
  gm()->currentRemaingEnemies = 1;
  AimAt(head);
  fired = 0;
  gun()->Shoot();
  EXPECT_FALSE(barrel->activeSelf());
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(BulletsInScene(), 1);
  EXPECT_EQ(Health("Enemy")->m_Health, 100);
}

TEST_F(GunTest, ZoomTargetIsAtLeastOneAndIgnoredWhileTheGunIsPutAway) {
  Open();
  // Both requests fall below the lowest zoom target and are raised to 1.
  for (float asked : {0.f, -5.f}) {
    gun()->ZoomDelta(asked);
    EXPECT_EQ(gun()->zoomValue, 1.f) << asked;
  }
  gun()->ZoomDelta(20.f);
  // The request for 30 reaches an inactive gun and is dropped, so the earlier 20 stays.
  gun()->SetActive(false);
  gun()->ZoomDelta(30.f);
  EXPECT_EQ(gun()->zoomValue, 20.f);
}

TEST_F(GunTest, ZoomDrivesTheFieldOfViewOnlyWithZoomPresets) {
  Open();
  const float normal = mainCamera()->fieldOfView;
  gun()->Zoom(true);
  gun()->ZoomDelta(20.f);
  // Without presets the zoom still counts for the look sensitivity, which takes its fixed zoomed
  // value, but the view does not narrow.
  gun()->ZoomFOVLists.clear();
  StepFrames(30);
  EXPECT_EQ(mainCamera()->fieldOfView, normal);
  EXPECT_FLOAT_EQ(controller()->sensitivityXMultiplier, gun()->MouseSensitiveZoom);

  // The presets need only be present: the view settles on the requested 20, which is not one of
  // them.
  gun()->ZoomFOVLists = {40.f, 25.f, 15.f};
  StepFrames(60);
  EXPECT_NEAR(mainCamera()->fieldOfView, 20.f, 0.1f);
  // The look slows with the narrower view: 20 * 0.016 gives 0.32.
  EXPECT_NEAR(controller()->sensitivityXMultiplier, 20.f * 0.016f, 1e-6f);

  gun()->Zoom(false);
  StepFrames(90);
  EXPECT_NEAR(mainCamera()->fieldOfView, normal, 0.1f);
  EXPECT_FLOAT_EQ(controller()->sensitivityXMultiplier, gun()->MouseSensitive);
}

TEST_F(GunTest, ShotSoundPitchFollowsTheTimeScaleDownToAHalf) {
  Open();
  const struct {
    // Scales of 0.15 and 0.3 are both raised to a pitch of 0.5, while 0.8 passes through
    // unchanged.
    float timeScale, pitch;
  } cases[] = {{0.15f, 0.5f}, {0.3f, 0.5f}, {0.8f, 0.8f}, {1.f, 1.f}};
  for (const auto& c : cases) {
    time().timeScale = c.timeScale;
    // The gun takes over the new scale during a frame, so a step is needed before the pitch is
    // read.
    StepFrames(1);
    EXPECT_FLOAT_EQ(gun()->audiosource->pitch, c.pitch) << c.timeScale;
  }
}

// Every shot flashes at the muzzle and leaves a tracer from it to where the
// shot ends; dust rises only where it strikes something other than a character.
TEST_F(GunTest, EveryShotFlashesAndTracesAndDustRisesOnlyOffCharacters) {
  const struct {
    const char* name;
    Aim aim;
    bool dust;
  } cases[] = {{"crate", Aim::Crate, true}, {"enemy's chest", Aim::Chest, false}, {"sky", Aim::Sky, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // With two remaining, the chest hit is settled at once; with one it would launch the bullet.
    gm()->currentRemaingEnemies = 2;
    // Made only to call AimPoint, which reads the character and the aim; the other values are
    // fillers.
    const HitCase aim{c.name, "Enemy", c.aim, 2, false, 0, 0, false, false, false, false, false, 0};
    AimAt(AimPoint(aim));
    gun()->Shoot();
    EXPECT_NE(runtime().FindObject("MuzzleFlash"), nullptr);
    const engine::SceneObject* tracer = runtime().FindObject("Tracer");
    ASSERT_NE(tracer, nullptr);
    const engine::Vec3 muzzle = gun()->MuzzlePoint->transform().position();
    EXPECT_LT(glm::distance(tracer->transform().position(), muzzle), 1e-3f);
    // The muzzle sits away from the eye, so the tracer and the view are not quite parallel; 0.95
    // allows about 18 degrees between them.
    EXPECT_GT(glm::dot(tracer->transform().forward(), mainCamera()->transform().forward()), 0.95f) << "along the shot";
    const engine::SceneObject* dust = runtime().FindObject("ImpactDust");
    EXPECT_EQ(dust != nullptr, c.dust);
    if (c.dust) {
      // The tracer is stretched along its forward axis, so its z scale is its length.
      EXPECT_NEAR(tracer->transform().localScale().z, glm::distance(muzzle, dust->transform().position()), 1e-3f)
          << "the tracer ends where the dust rises";
      EXPECT_LT(std::abs(dust->transform().position().z - (kCrateCentre.z - 0.75f)), 0.05f) << "on the crate's face";
    }
    StepFrames(10);
    EXPECT_EQ(runtime().FindObject("Tracer"), nullptr) << "the tracer lasts a few frames";
  }
}

// The shot's particles fade out over their lives: the last ones seen before
// each effect is gone are nearly clear, so nothing vanishes at once.
TEST_F(GunTest, TheFlashTheDustAndTheBloodFadeOutInsteadOfVanishing) {
  const struct {
    const char* effect;
    Aim aim;
  } cases[] = {{"MuzzleFlash", Aim::Crate}, {"ImpactDust", Aim::Crate}, {"Blood", Aim::Chest}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    Open();
    gm()->currentRemaingEnemies = 2;
    AimAt(AimPoint({c.effect, "Enemy", c.aim, 2, false, 0, 0, false, false, false, false, false, 0}));
    gun()->Shoot();
    // Minus one means not seen yet. If the effect never shows, both checks against it fail instead
    // of passing on an empty run.
    float first = -1.f, last = -1.f;
    for (int frame = 0; frame < 120; ++frame) {
      const engine::SceneObject* object = runtime().FindObject(c.effect);
      const auto* particles = object ? object->GetComponent<engine::ParticleSystem>() : nullptr;
      // Frames without particles are skipped, so last keeps the value from the final frame in
      // which there were some.
      if (particles && particles->particleCount() > 0) {
        float alpha = 0.f;
        // Takes the most opaque particle, so a low value means that all of them are nearly clear.
        for (const engine::Particle& p : particles->particles()) alpha = std::max(alpha, p.color.a);
        if (first < 0.f) first = alpha;
        last = alpha;
      }
      StepFrames(1);
    }
    EXPECT_GT(first, 0.6f) << "the effect shows";
    EXPECT_GE(last, 0.f) << "and was seen";
    EXPECT_LT(last, 0.2f) << "its last particles are nearly clear";
  }
}
