/*
 * Plays out how enemies react to an alert: shooting at a target, fleeing along an escape path, or
 * running to a point and killing a list of targets. A test edits the level's content first and
 * then calls Open(), because the characters it looks up afterwards come from that content. A
 * player's shot raises the alert, stepped time carries the reaction forward, and the checks read
 * shot counts, health, path followers and the level's outcome. Expected counts follow from the
 * scaled time that has passed since the shot. Tests with several cases open the level again for
 * each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/debug_mode.h"
#include "platform/ads.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/input/input.h"
#include "platform/path_follower.h"
#include "platform/ragdoll.h"
#include "tests/support/shooting_range.h"
#include "world/ai_alert_system.h"
#include "world/attack_player_script.h"
#include "world/mission2_enemy_behaviour.h"

namespace {

// Returns a reference into the level's own list, so edits made through it before Open() shape the
// characters. With duplicate names the first one wins.
CharacterContent& Named(LevelContent& level, const std::string& name) {
  for (CharacterContent& c : level.layout.characters)
    if (c.name == name) return c;
  // An unknown name throws, so a character renamed in the content fails the test here and not
  // later through a null component.
  throw std::logic_error("no character " + name);
}

}  // namespace

class AttackTest : public ShootingRangeTest {
 protected:
  LevelContent& level() { return content.levels[1]; }
  AttackContent& MakeAttacker(const std::string& name, const std::string& target = kPlayerTargetName) {
    CharacterContent& c = Named(level(), name);
    // Starts from a new AttackContent, so nothing set for an earlier case of a loop carries over
    // into the next.
    c.attack = AttackContent{};
    c.attack->target = target;
    return *c.attack;
  }
  // Looked up on every call and not kept, since a loop that opens the level again needs the
  // component of the current character.
  AttackPlayerScript* Attacker(const std::string& name) { return Character(name)->GetComponent<AttackPlayerScript>(); }
  Mission2EnemyBehaviour* Mission2(const std::string& name) {
    return Character(name)->GetComponent<Mission2EnemyBehaviour>();
  }
  engine::PathFollower* Follower(const std::string& name) { return Character(name)->GetComponent<engine::PathFollower>(); }
  // A player shot into the sky: it strikes nothing and alerts every relay.
  void ShootIntoTheAir() {
    AimAt({0.f, 50.f, 30.f});
    gun()->Shoot();
  }
  // Counts over the whole log, so the figure adds up across shots: two attackers give 2 after the
  // first shot and 4 after the second.
  int AlertLines() {
    int lines = 0;
    for (const engine::LogEntry& entry : engine::Log::Entries()) lines += entry.message == "Here in the event call";
    return lines;
  }
  // Completion alone does not tell a loss from a win; a completed level that paid no reward is the
  // lost one.
  bool LevelFailed() { return gm()->isCompleted && !gm()->paidReward(); }
  // The ad card a lost level shows stays on screen until closed; while it shows the player cannot act.
  void CloseAdCard() {
    if (auto* ads = runtime().findSystem<engine::LocalAdService>()) ads->CloseCard();
  }
};

TEST_F(AttackTest, EveryShotReachesEveryRelayOnceWhereverItStandsAndOnlyTheFirstCounts) {
  MakeAttacker("Enemy");
  MakeAttacker("Helper");
  Named(level(), "Helper").position = {300.f, 0.f, 400.f};  // far out of any earshot
  Open();
  ShootIntoTheAir();
  EXPECT_EQ(AlertLines(), 2);
  EXPECT_TRUE(Attacker("Enemy")->alreadyInAction);
  EXPECT_TRUE(Attacker("Helper")->alreadyInAction);
  StepSeconds(0.2f);
  ShootIntoTheAir();
  EXPECT_EQ(AlertLines(), 4);
  StepSeconds(1.f);
  // Still one firing routine each: shots at 0.1 s and 0.75 s.
  EXPECT_EQ(Attacker("Enemy")->shotsFired(), 2);
  // By now 1.2 s have passed since the first shot, so the next round is due only at 1.4 s. A
  // second routine started by the later alert would have added shots at about 0.3 s and 0.95 s.
  EXPECT_EQ(Attacker("Helper")->shotsFired(), 2);
}

TEST_F(AttackTest, AnEnemyActivatedAgainHearsLaterShotsOnce) {
  MakeAttacker("Enemy");
  Named(level(), "Local").mission2 = Mission2Content{{{2.f, 0.f, 12.f}}, {"Helper"}, 2.f, true, true};
  Open();
  // Taken before the characters are switched off and on, so the check compares against whatever
  // else listens to the gun. A subscription that outlived deactivation would raise the count by
  // one per character.
  const size_t listeners = gun()->OnBulletFired.listenerCount();
  for (const char* name : {"Enemy", "Local"}) {
    engine::SceneObject* character = Character(name);
    character->SetActive(false);
    character->SetActive(true);
  }
  EXPECT_EQ(gun()->OnBulletFired.listenerCount(), listeners);
  EXPECT_EQ(Character("Local")->GetComponent<AIAlertSystem>()->bulletFiired.listenerCount(), 1u);
  ShootIntoTheAir();
  // Two characters hear the shot but one line is logged: Local has no attack content, and its
  // reaction shows in its alert flag instead.
  EXPECT_EQ(AlertLines(), 1);
  EXPECT_TRUE(Attacker("Enemy")->alreadyInAction);
  EXPECT_TRUE(Mission2("Local")->alert);
}

// One running clock spans the whole test, so changing any step shifts the shot counts expected
// after it.
TEST_F(AttackTest, AnAttackerFiresEvery065ScaledSecondsWithAFlashAndASound) {
  MakeAttacker("Enemy");
  Open();
  AttackPlayerScript* attacker = Attacker("Enemy");
  ASSERT_TRUE(attacker->target && attacker->target->GetComponent<FPSInputController>());
  ShootIntoTheAir();
  StepSeconds(0.12f);
  EXPECT_EQ(attacker->shotsFired(), 1);
  // The flash shows at the rifle's muzzle, at chest height in front of the enemy.
  const engine::Transform& body = Character("Enemy")->transform();
  const engine::Vec3 flashOffset = attacker->muzzleFlash->transform().position() - body.position();
  EXPECT_NEAR(flashOffset.y, 1.3f, 0.25f);
  EXPECT_GT(glm::dot(flashOffset, body.forward()), 0.6f);
  EXPECT_TRUE(attacker->muzzleFlash->activeSelf());
  EXPECT_TRUE(Character("Enemy")->GetComponent<engine::AudioSource>()->isPlaying());
  EXPECT_TRUE(Character("Enemy")->GetComponent<engine::Animator>()->GetBool(attacker->perimeterName));
  StepSeconds(0.08f);
  // At 0.2 s, a tenth of a second after the shot, the flash must be off again, well before the
  // next shot at 0.75 s.
  EXPECT_FALSE(attacker->muzzleFlash->activeSelf());
  StepSeconds(0.6f + 0.65f * 2);  // scaled 2.1 s in all: shots at 0.1, 0.75, 1.4 and 2.05 s
  EXPECT_EQ(attacker->shotsFired(), 4);
  // Faces the player after half a second.
  engine::Vec3 toPlayer = attacker->target->transform().position() - Character("Enemy")->transform().position();
  EXPECT_GT(glm::dot(glm::normalize(glm::vec3{toPlayer.x, 0.f, toPlayer.z}), Character("Enemy")->transform().forward()),
            0.99f);

  // The bullet camera's slow motion slows the fire with the rest of the game.
  time().timeScale = 0.25f;
  // The clock goes from 2.1 s to 2.75 s, which takes in just the shot due at 2.7 s. Unscaled, the
  // same wait would reach 4.7 s and give eight shots in all.
  StepSeconds(2.6f);  // 0.65 s of scaled time
  EXPECT_EQ(attacker->shotsFired(), 5);
  time().timeScale = 1.f;
  Health("Enemy")->ApplyDamage(100, false);
  StepSeconds(2.f);
  // Had the routine lived on, these two seconds would have brought the shots due at 3.35, 4.0 and
  // 4.65 s.
  EXPECT_EQ(attacker->shotsFired(), 5);
}

TEST_F(AttackTest, AnAttackerStopsFiringAtATargetItHasKilled) {
  MakeAttacker("Enemy", "Local").canDamageTarget = true;
  Open();
  int deaths = 0;
  Health("Local")->ondeath.AddListener([&] { ++deaths; });
  ShootIntoTheAir();
  StepSeconds(3.f);
  EXPECT_EQ(deaths, 1);
  // Three seconds leave room for five shots (0.1, 0.75, 1.4, 2.05 and 2.7 s), so a count of one
  // shows that the first shot killed and the routine then ended.
  EXPECT_EQ(Attacker("Enemy")->shotsFired(), 1);
  EXPECT_FALSE(Character("Enemy")->GetComponent<engine::Animator>()->GetBool(Attacker("Enemy")->perimeterName));
  EXPECT_FALSE(gm()->isCompleted);  // a kill by an attacker reports nothing
}

TEST_F(AttackTest, TheEscapeFollowsItsPathAtItsSpeedAndFailsTheLevelOnce) {
  const struct {
    const char* name;
    bool useSameWayPoint;
    float speed;
    const char* path;
  } cases[] = {{"the escape path at 4 m/s", false, 4.f, "Enemy_Escape"},
               {"the paused patrol at 6 m/s", true, 6.f, "Enemy_Patrol"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterContent& enemy = Named(level(), "Enemy");
    enemy.patrol = {{-2.f, 0.f, 15.f}, {-2.f, 0.f, 30.f}, {-2.f, 0.f, 50.f}};
    // Differs from both expected running speeds, so the speed check cannot pass on a value left
    // from the patrol. The 35 m patrol would also take 35 s at this pace, beyond the 20 s allowed
    // below.
    enemy.pathSpeed = 1.f;
    AttackContent& a = MakeAttacker("Enemy");
    a.canReactAndRun = true;
    a.runAfterReactionTime = 1.f;
    a.useSameWayPoint = c.useSameWayPoint;
    a.escape = {{-10.f, 0.f, 15.f}, {-20.f, 0.f, 15.f}};
    // The case before this one ended in a lost level, so its ad card has to go before the next
    // level can be played.
    CloseAdCard();
    Open();
    engine::PathFollower* follower = Follower("Enemy");
    StepSeconds(0.5f);
    ShootIntoTheAir();
    StepSeconds(0.5f);
    // Half a second into the 1 s reaction time the patrol has stopped and the run has not begun;
    // the next step takes the clock to 1.1 s, just past it.
    EXPECT_FALSE(follower->isMoving());
    StepSeconds(0.6f);
    EXPECT_TRUE(Attacker("Enemy")->canNotRunitAgain);
    EXPECT_TRUE(follower->isMoving());
    EXPECT_FLOAT_EQ(follower->speed, c.speed);
    EXPECT_EQ(follower->path()->object().name(), c.path);
    EXPECT_FALSE(gm()->isCompleted);
    ASSERT_TRUE(RunUntil([&] { return gm()->isCompleted; }, 60 * 20));
    EXPECT_TRUE(LevelFailed());
  }
}

TEST_F(AttackTest, TheEscapeRunsOnceWhenBothThePathEndAndTheTimerTriggerIt) {
  CharacterContent& enemy = Named(level(), "Enemy");
  enemy.patrol = {{-2.f, 0.f, 15.f}, {-2.f, 0.f, 17.f}};
  enemy.pathSpeed = 2.f;
  AttackContent& a = MakeAttacker("Enemy");
  a.canReactAndRun = true;
  a.addOnCompletListner = true;
  a.yoyo = true;  // keeps walking to the patrol's end while it shoots
  a.runAfterReactionTime = 2.5f;
  a.escape = {{-10.f, 0.f, 17.f}, {-30.f, 0.f, 17.f}};
  Open();
  engine::PathFollower* follower = Follower("Enemy");
  ShootIntoTheAir();
  StepSeconds(0.3f);
  EXPECT_TRUE(follower->isMoving());  // yoyo: no stop
  StepSeconds(2.4f);                  // patrol ended at ~1 s; the timer fires at 2.5 s
  ASSERT_EQ(follower->path()->object().name(), "Enemy_Escape");
  StepSeconds(3.f);  // past the escape's first point
  const engine::Vec3 onTheWay = Character("Enemy")->transform().position();
  const int heading = follower->nextPoint();
  ASSERT_EQ(heading, 1);
  Attacker("Enemy")->RunAfterReaction();  // the path end's trigger, late
  StepSeconds(1.f / 60.f);
  // A second start would head for point 0 again, so an unchanged index, together with the small
  // distance moved in one frame, shows that the late call did nothing.
  EXPECT_EQ(follower->nextPoint(), heading);
  EXPECT_LT(glm::distance(Character("Enemy")->transform().position(), onTheWay), 0.2f);
  // A single listener is left, so the two triggers did not stack theirs.
  EXPECT_EQ(follower->pathCompleted.listenerCount(), 1u);
}

TEST_F(AttackTest, AKilledOrThrownEnemyNeverRunsNorFires) {
  const struct {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing.
    void (*stop)(EnemyHealthManager&);
  } cases[] = {
      {"killed by a hit", [](EnemyHealthManager& h) { h.ApplyDamage(100, false); }},
      {"health exactly 0", [](EnemyHealthManager& h) { h.m_Health = 0; }},
      {"thrown by a blast", [](EnemyHealthManager& h) { h.GetComponent<engine::Ragdoll>()->StartRagdoll(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AttackContent& a = MakeAttacker("Enemy");
    a.canReactAndRun = true;
    a.runAfterReactionTime = 1.f;
    a.escape = {{-4.f, 0.f, 15.f}};
    // Without a patrol the follower starts with no path, so a path found at the end could only
    // come from the escape.
    Named(level(), "Enemy").patrol.clear();
    Open();
    ShootIntoTheAir();
    StepSeconds(0.3f);
    const int shots = Attacker("Enemy")->shotsFired();
    // Comes at 0.3 s, before both the shot due at 0.75 s and the run due at 1 s, so each is still
    // pending and has to be dropped.
    c.stop(*Health("Enemy"));
    StepSeconds(6.f);
    EXPECT_EQ(Follower("Enemy")->path(), nullptr);
    EXPECT_FALSE(gm()->isCompleted);
    EXPECT_EQ(Attacker("Enemy")->shotsFired(), shots);
  }
}

class Mission2Test : public AttackTest {
 protected:
  // "Enemy" runs to a point 2 m away and kills Helper, Car and Local in this order.
  Mission2Content& MakeKiller() {
    CharacterContent& c = Named(level(), "Enemy");
    c.mission2 = Mission2Content{{{-2.f, 0.f, 13.f}}, {"Helper", "Car", "Local"}, 2.f, true, true};
    return *c.mission2;
  }
  std::vector<std::pair<std::string, double>> deaths;
  // Call after Open(), when the health components exist. The lambda may keep the name pointer
  // because it points to a string literal.
  void WatchDeaths() {
    for (const char* name : {"Helper", "Car", "Local"})
      Health(name)->ondeath.AddListener([this, name] { deaths.emplace_back(name, time().time); });
  }
};

TEST_F(Mission2Test, KillsItsTargetsInOrderTwoSecondsApartAndSkipsTheDead) {
  const struct {
    const char* name;
    bool carDeadBefore;
    std::vector<std::string> order;
    // A dead target still costs its two frames: with the car skipped, Local dies 2 s and 4 frames
    // after Helper, not 2 s and 2 frames.
    std::vector<int> pickUpFrames;  // beyond the 2 s of aiming: two frames for each target taken up
  } cases[] = {{"all standing", false, {"Helper", "Car", "Local"}, {1, 2, 2}},
               {"the car already dead", true, {"Helper", "Local"}, {1, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    deaths.clear();
    MakeKiller();
    CloseAdCard();
    Open();
    // Sets the field directly and before WatchDeaths(), so the car's death does not enter the
    // recorded list.
    if (c.carDeadBefore) Health("Car")->m_Health = 0;
    WatchDeaths();
    ShootIntoTheAir();
    ASSERT_TRUE(RunUntil([&] { return Mission2("Enemy")->completed; }, 120));
    const double reached = time().time;
    ASSERT_TRUE(RunUntil([&] { return gm()->isCompleted; }, 60 * 10));  // the bystander's death fails the level
    ASSERT_EQ(deaths.size(), c.order.size());
    for (size_t i = 0; i < deaths.size(); ++i) {
      EXPECT_EQ(deaths[i].first, c.order[i]);
      // Measured from the previous death, or from the arrival for the first, so small errors do
      // not add up along the list.
      const double since = deaths[i].second - (i == 0 ? reached : deaths[i - 1].second);
      // The tolerance of one and a half frames is narrower than the two frames a skipped target
      // adds, so the two cases cannot be confused.
      EXPECT_NEAR(since, 2.0 + c.pickUpFrames[i] / 60.0, 1.5 / 60);
    }
    EXPECT_TRUE(LevelFailed());
  }
}

TEST_F(Mission2Test, WithoutDamageItAimsAndNeverKills) {
  MakeKiller().canDamage = false;
  Open();
  ShootIntoTheAir();
  // Longer than the run, which takes under 2 s, plus the 2 s of aiming after which a damaging
  // enemy would have killed Helper.
  StepSeconds(8.f);
  EXPECT_TRUE(Mission2("Enemy")->completed);
  EXPECT_EQ(Health("Helper")->m_Health, 100);
  engine::Vec3 toTarget = Character("Helper")->transform().position() - Character("Enemy")->transform().position();
  // Still turned to Helper: as the first target never dies, the enemy does not move on to the car.
  EXPECT_GT(glm::dot(glm::normalize(glm::vec3{toTarget.x, 0.f, toTarget.z}), Character("Enemy")->transform().forward()),
            0.99f);
  EXPECT_TRUE(Character("Enemy")->GetComponent<engine::Animator>()->GetBool("boolShoting"));
}

TEST_F(Mission2Test, ItsDeathOrABlastThatThrowsItStopsItsRunAndItsKills) {
  const struct {
    const char* name;
    void (*stop)(EnemyHealthManager&);
  } cases[] = {
      {"killed", [](EnemyHealthManager& h) { h.ApplyDamage(100, false); }},
      {"thrown", [](EnemyHealthManager& h) { h.GetComponent<engine::Ragdoll>()->StartRagdoll(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeKiller();
    Open();
    ShootIntoTheAir();
    // Stops the enemy in the middle of its run, so the point is never reached and the killing that
    // follows arrival cannot begin.
    StepSeconds(0.1f);
    c.stop(*Health("Enemy"));
    StepSeconds(5.f);
    EXPECT_FALSE(Follower("Enemy")->isFollowing());
    EXPECT_FALSE(Mission2("Enemy")->completed);
    EXPECT_EQ(Health("Helper")->m_Health, 100);
  }
}

TEST_F(Mission2Test, TheDebugKeysWorkOnlyInADebugRunAndAddNoSecondListener) {
  MakeKiller();
  Open();
  auto& input = runtime().system<engine::Input>();
  input.PressKey(engine::Key::Space);
  // Frames are stepped after the press and again after the release, so the key's two states are
  // both seen by updates.
  StepFrames(2);
  input.ReleaseKey(engine::Key::Space);
  StepFrames(2);
  // Has to be checked before DebugMode is added, since the same key press starts the run
  // afterwards.
  EXPECT_FALSE(Follower("Enemy")->isFollowing());

  runtime().AddSystem(std::make_unique<DebugMode>());
  // Pressed twice because one press could not show a listener being added again.
  for (int press = 0; press < 2; ++press) {
    input.PressKey(engine::Key::Space);
    StepFrames(2);
    input.ReleaseKey(engine::Key::Space);
    StepFrames(2);
  }
  EXPECT_TRUE(Follower("Enemy")->isFollowing());
  // The key starts the run directly, without raising the alert a shot would raise.
  EXPECT_FALSE(Mission2("Enemy")->alert);
  EXPECT_EQ(Follower("Enemy")->pathCompleted.listenerCount(), 1u);
}
