/*
 * These tests hit, kill and blow up characters on a shooting range and check what follows for the
 * health, the level's counters, the ragdoll and the scene. A test edits the range's content first,
 * then opens it, because the characters and barrels are built from that content. Damage goes
 * through EnemyHealthManager, which raises ondeath, reports to the game manager and hands the body
 * to the ragdoll, the death animation or gravity. The later tests turn to the physics side: knocks
 * on ragdoll parts and the root capsule that makes way for them.
 */
#include <gtest/gtest.h>

#include "platform/engine/animation/animator.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_body.h"
#include "platform/humanoid_character.h"
#include "tests/support/shooting_range.h"
#include "world/barrel_explosion_script.h"

class DeathTest : public ShootingRangeTest {
 protected:
  // Belongs to the fixture, not to the range, so a test that opens the range repeatedly must reset
  // it.
  int deaths = 0;

  // Adds a listener on every call, so call it once per character and opened range; a second call
  // would count each death twice.
  EnemyHealthManager* Watch(const std::string& name) {
    EnemyHealthManager* health = Health(name);
    health->ondeath.AddListener([this] { ++deaths; });
    return health;
  }
  bool FailPanelShown() { return runtime().FindObject("LevelFailPanel") != nullptr; }
};

TEST_F(DeathTest, WhatAHitDoesDependsOnTheKindAndTheHealthLeft) {
  // A hit kills when the health left is exactly 0: 100 - 100 kills, 101 - 100 leaves 1 and lives.
  // A head shot counts only if it kills, whatever the kind. Only an enemy's death lowers the
  // remaining count. A bystander's death leaves it at 2 but still marks the level completed,
  // together with the fail panel.
  const struct {
    const char* name;
    const char* character;
    int remaining;  // kills the level still needs
    int health;     // m_Health before the hit
    int damage;
    bool headShot;
    // Expected.
    int healthAfter;
    bool dies;
    int remainingAfter;
    bool completed, failed;
    int headShots;
  } cases[] = {
      {"other kind ignores damage", "Other", 2, 100, 100, false, 100, false, 2, false, false, 0},
      {"exactly 0 kills", "Enemy", 2, 100, 100, false, 0, true, 1, false, false, 0},
      {"1 left lives", "Enemy", 2, 101, 100, true, 1, false, 2, false, false, 0},
      {"a head-shot kill counts", "Enemy", 2, 100, 100, true, 0, true, 1, false, false, 1},
      {"the dead take nothing", "Enemy", 2, 0, 100, true, 0, false, 2, false, false, 0},
      {"the last enemy completes the level", "Enemy", 1, 100, 100, false, 0, true, 0, true, false, 0},
      {"a bystander's death fails the level", "Local", 2, 100, 100, false, 0, true, 2, true, true, 0},
      {"a helper reports nothing, its head shot still counts", "Helper", 2, 100, 100, true, 0, true, 2, false, false, 1},
      {"a car reports nothing", "Car", 2, 100, 100, false, 0, true, 2, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    deaths = 0;
    EnemyHealthManager* health = Watch(c.character);
    health->m_Health = c.health;
    gm()->currentRemaingEnemies = c.remaining;

    health->ApplyDamage(c.damage, c.headShot);

    EXPECT_EQ(health->m_Health, c.healthAfter);
    EXPECT_EQ(deaths, c.dies ? 1 : 0);
    EXPECT_EQ(gm()->currentRemaingEnemies, c.remainingAfter);
    EXPECT_EQ(gm()->isCompleted, c.completed);
    EXPECT_EQ(gm()->totalHeadShotsTaken, c.headShots);
    // The counters change within the hit itself, while the panel is looked for two frames later.
    StepFrames(2);
    EXPECT_EQ(FailPanelShown(), c.failed);
    // A humanoid falls as a ragdoll, never through the death animation.
    auto* ragdoll = Character(c.character)->GetComponent<engine::Ragdoll>();
    // This follows the death, not the health: in the case that starts at 0 health no death runs,
    // so the body stays upright and animated.
    EXPECT_EQ(ragdoll->isFullRagdoll(), c.dies);
    EXPECT_FALSE(health->m_Anim->GetBool("Death"));
    // The animator is off once the ragdoll has the bones, so the two do not pose the same
    // skeleton.
    EXPECT_EQ(health->m_Anim->enabled(), !c.dies);
  }
}

// Both objects are cars, a kind whose death reports nothing, so the level's state stays out of
// this test.
TEST_F(DeathTest, WithoutARagdollTheAnimationOrGravityShowsTheDeath) {
  Open();
  EnemyHealthManager* animated = nullptr;
  EnemyHealthManager* loose = nullptr;
  runtime().Build([&] {
    engine::SceneObject* puppet = runtime().CreateObject("Puppet");
    puppet->AddComponent<engine::Animator>(engine::HumanoidAnimatorDefinition());
    animated = puppet->AddComponent<EnemyHealthManager>();
    animated->civilianType = CivilianType::CAR;
    engine::SceneObject* crate = runtime().CreateObject("LooseCrate");
    crate->transform().SetPosition({30.f, 5.f, 30.f});
    crate->AddComponent<engine::BoxCollider>();
    // Gravity starts off, so finding it on afterwards can only be the work of the death.
    crate->AddComponent<engine::PhysicsBody>()->SetUseGravity(false);
    loose = crate->AddComponent<EnemyHealthManager>();
    loose->civilianType = CivilianType::CAR;
  });
  // Lets both health managers start before they are hit.
  StepFrames(1);
  animated->ApplyDamage(100, false);
  loose->ApplyDamage(100, false);
  EXPECT_TRUE(animated->m_Anim->GetBool("Death"));
  EXPECT_TRUE(loose->GetComponent<engine::PhysicsBody>()->useGravity());
}

// Death called directly raises the event but neither takes health nor lowers the count. As the
// health is still 100, a later hit of 100 counts as a first kill: the event comes a second time
// and the count goes from 2 to 1.
TEST_F(DeathTest, ADirectDeathKeepsTheHealthAndALaterKillRunsItAgainWithTheReport) {
  Open();
  EnemyHealthManager* enemy = Watch("Enemy");
  enemy->Death(true);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(enemy->m_Health, 100);
  EXPECT_EQ(gm()->currentRemaingEnemies, 2);
  enemy->ApplyDamage(100, false);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(gm()->currentRemaingEnemies, 1);
}

TEST_F(DeathTest, AKilledEnemyLosesItsOffScreenMarker) {
  Open();
  engine::SceneObject* enemy = Character("Enemy");
  ASSERT_TRUE(gm()->indicator->HasTarget(*enemy));
  Health("Enemy")->ApplyDamage(100, false);
  EXPECT_FALSE(gm()->indicator->HasTarget(*enemy));
  StepFrames(1);
  // Asking for the markers again must not bring back the one of a dead enemy whose object still
  // exists.
  gm()->ShowOffscreenIndicators();  // as a level's cut scene may ask later
  EXPECT_FALSE(gm()->indicator->HasTarget(*enemy));
}

// The delay follows the scaled clock: at scale 0.5, 4 s of game time take 8 s of stepping. The
// checks at 7.9 and 8.1 s would catch a delay on real time, which would be over at 4 s.
TEST_F(DeathTest, ACharacterSetToGoIsRemovedFourSecondsOfGameTimeAfterDeath) {
  const struct {
    float timeScale;
    float realSeconds;  // of 4 s of game time
  } cases[] = {{1.f, 4.f}, {0.5f, 8.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    content.levels[1].layout.characters[0].destroyOnKill = true;
    Open();
    time().timeScale = c.timeScale;
    Health("Enemy")->ApplyDamage(100, false);
    StepSeconds(c.realSeconds - 0.1f);
    EXPECT_TRUE(Character("Enemy"));
    StepSeconds(0.2f);
    EXPECT_FALSE(Character("Enemy"));
  }
}

TEST_F(DeathTest, ABarrelHurtsTheCharactersWhoseOwnObjectItReaches) {
  CharacterContent near;
  near.name = "Near";
  // 1.5 units from the barrel, well inside the radius of 3 set below.
  near.position = kBarrelBase + engine::Vec3{1.5f, 0.f, 0.f};
  content.levels[1].layout.characters.push_back(near);
  content.levels[1].layout.barrels[0].radius = 3.f;
  Open();
  engine::SceneObject* barrel = runtime().FindObject("Barrel_0");
  ASSERT_TRUE(barrel);
  barrel->GetComponent<BarrelExplosionScript>()->DoAction();

  // Once for the root's capsule; the bones inside the radius do not count.
  EXPECT_EQ(Health("Near")->m_Health, 90);
  EXPECT_EQ(Health("Enemy")->m_Health, 100);
  EXPECT_FALSE(barrel->activeSelf());
  engine::SceneObject* flames = runtime().FindObject("Fire");
  ASSERT_TRUE(flames);
  // The fire has no parent, so switching the barrel off does not switch the fire off with it.
  EXPECT_EQ(flames->parent(), nullptr);
  EXPECT_NEAR(glm::distance(flames->transform().position(), kBarrelBase), 0.6f, 0.01f);
}

TEST_F(DeathTest, AKnockingBodyHitsRagdollPartsAtMostOncePerInterval) {
  Open();
  engine::HumanoidCharacterSettings settings;
  settings.name = "Dummy";
  // Without a root capsule the ball can touch nothing but the ragdoll's own parts.
  settings.rootCapsule = false;
  engine::SceneObject* dummy = engine::BuildHumanoidCharacter(runtime(), settings);
  dummy->transform().SetPosition({0.f, 0.f, -10.f});
  int hits = 0;
  dummy->GetComponent<engine::Ragdoll>()->onHit.AddListener([&] { ++hits; });
  engine::SceneObject* ball = nullptr;
  runtime().Build([&] {
    ball = runtime().CreateObject("Ball");
    // Parked two units from the dummy, with gravity off so that it stays there between knocks.
    ball->transform().SetPosition({0.f, 1.3f, -12.f});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
    ball->AddComponent<engine::PhysicsBody>()->SetUseGravity(false);
    ball->AddComponent<RigidbodyCollider>();
  });
  StepFrames(2);
  // Puts the ball in the chest for two frames and takes it out again, so each knock is a fresh
  // contact. The chest is looked up each time because an earlier hit may have moved it, and the
  // velocity is cleared so that no push carries over.
  auto knock = [&] {
    ball->transform().SetPosition(ChestOf("Dummy"));
    ball->GetComponent<engine::PhysicsBody>()->SetVelocity(engine::Vec3{0.f});
    StepFrames(2);
    ball->transform().SetPosition({0.f, 1.3f, -12.f});
    StepFrames(1);
  };
  knock();
  EXPECT_EQ(hits, 1);
  StepSeconds(0.5f);
  knock();  // 0.55 s after the accepted one: dropped, and the timer runs on
  EXPECT_EQ(hits, 1);
  // Tells a running timer from a restarted one: if the dropped knock had restarted it, only about
  // 0.5 s would have passed at the third knock, which would be dropped too.
  StepSeconds(0.45f);
  knock();  // 1.05 s after the accepted one
  EXPECT_EQ(hits, 2);
}

TEST_F(DeathTest, TheCharactersOwnCapsuleStepsAsideWhileTheRagdollReactsAndComesBackAfter) {
  Open();
  StepFrames(1);
  EnemyHealthManager* enemy = Health("Enemy");
  auto* ragdoll = enemy->GetComponent<engine::Ragdoll>();
  auto* body = enemy->GetComponent<engine::PhysicsBody>();
  auto* capsule = enemy->GetComponent<engine::Collider>();
  ASSERT_TRUE(ragdoll && body && capsule);
  EXPECT_EQ(body->freeze(), engine::BodyFreeze::Rotation);

  // The root body must give way within this call, with no frame in between; otherwise its capsule
  // would overlap the moving bones and push them.
  ragdoll->StartHitReaction({ragdoll->IndexOf(engine::HumanoidBone::Spine)}, {0.f, 0.f, 20.f}, true);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(body->detectCollisions());
  EXPECT_FALSE(capsule->enabled());

  // The reaction and the blend back to the animation both have to finish; 0.2 s is margin.
  StepSeconds(ragdoll->hitReactionSeconds + ragdoll->blendSeconds + 0.2f);
  EXPECT_FALSE(ragdoll->isActive());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->detectCollisions());
  EXPECT_TRUE(capsule->enabled());
}

// The missing component is reported in the log and the frame still completes.
TEST_F(DeathTest, ARagdollUserWithoutARagdollSaysSo) {
  Open();
  runtime().Build([&] { runtime().CreateObject("Bare")->AddComponent<ThirPersonRagdollUser>(); });
  StepFrames(1);
  EXPECT_TRUE(Logged("cannot find 'RagdollManager' component."));
}
