// LevelHandlerGamePlay on a level root of a small gameplay scene: the alert at
// the level start, failure when an enemy's path ends, and enemies switched on
// one after another.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_manager.h"
#include "core/level_handler_game_play.h"
#include "platform/path_follower.h"
#include "tests/support/headless_fixture.h"
#include "world/attack_player_script.h"
#include "world/enemy_health_manager.h"

namespace {

// Notes the scaled game time at which its object was first switched on.
class SwitchOnClock : public engine::Component {
 public:
  // Stays at -1 until the object is first switched on.
  double at = -1.0;

 protected:
  void OnCreate() override { at = runtime().time().time; }
};

// With these defaults everything is off, so a test names just the setting it is about.
struct LevelSettings {
  bool useEvent = false;
  bool failOnPathEnd = false;
  bool oneAfterOther = false;
  float delay = 0.f;
};

class LevelHandlerTest : public HeadlessTest {
 protected:
  // Opens a one-level gameplay scene whose root holds the handler and one
  // enemy per entry of `pathMetres`, each walking a straight path that long
  // at 1 m/s (none for 0).
  void Open(const LevelSettings& settings, const std::vector<float>& pathMetres) {
    // The parameters are references and the builder is stored for later, so it captures copies of
    // them.
    runtime().scenes().Register({2, "GamePlay", [=, this](engine::Runtime& rt) {
      engine::SceneObject* root = rt.CreateObject("Level 0");
      // Off while it is being filled, so the handler and enemies become active only after the
      // settings below are in place.
      root->SetActive(false);
      handler = rt.CreateObject("LevelHandler", root)->AddComponent<LevelHandlerGamePlay>();
      handler->useEvent = settings.useEvent;
      handler->addLevelFailEventOnPathComplet = settings.failOnPathEnd;
      handler->enableOneAfterOther = settings.oneAfterOther;
      handler->delay = settings.delay;
      handler->gameStartAction.AddListener([this] { ++startActions; });
      for (size_t i = 0; i < pathMetres.size(); ++i) {
        engine::SceneObject* enemy = rt.CreateObject("Enemy " + std::to_string(i), root);
        enemy->AddComponent<EnemyHealthManager>();
        enemy->AddComponent<AttackPlayerScript>()->shoot = false;
        enemy->AddComponent<SwitchOnClock>();
        if (pathMetres[i] > 0.f) {
          auto* path = rt.CreateObject("Path", root)->AddComponent<engine::WaypointPath>();
          // The paths run along z in lanes one metre apart. At 1 m/s a path's length in metres is
          // also its duration in seconds.
          path->AddPoint({float(i), 0.f, 0.f});
          path->AddPoint({float(i), 0.f, pathMetres[i]});
          auto* follower = enemy->AddComponent<engine::PathFollower>();
          follower->speed = 1.f;
          follower->SetPath(path);
        }
        // Starting switched off leaves it to the handler to bring on the first enemy as well as
        // the later ones.
        if (settings.oneAfterOther) enemy->SetActive(false);
        handler->enemies.emplace_back(enemy);
      }
      gm = rt.CreateObject("GameManager")->AddComponent<GameManager>();
      // A single entry in both lists makes this root level 0.
      gm->gamePlayLevelData.push_back(GamePlayLevelsData{});
      gm->allLevelsData.emplace_back(root);
    }});
    runtime().scenes().LoadScene("GamePlay");
    StepFrames(1);
  }
  template <class T>
  T* On(int enemy) { return handler->enemies[enemy]->GetComponent<T>(); }

  LevelHandlerGamePlay* handler = nullptr;
  GameManager* gm = nullptr;
  int startActions = 0;
};

TEST_F(LevelHandlerTest, TheLevelStartAlertsEveryEnemyOnlyWhenSoSetAndRaisesTheStartActionOnce) {
  for (bool useEvent : {false, true}) {
    SCOPED_TRACE(useEvent);
    // Both passes share the fixture and the log, so the counter and the log are cleared before the
    // level is opened again.
    startActions = 0;
    engine::Log::Clear();
    Open({.useEvent = useEvent}, {0.f, 0.f, 0.f});
    ASSERT_TRUE(gm->gameStarted);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(On<AttackPlayerScript>(i)->alreadyInAction, useEvent);
    EXPECT_EQ(engine::Log::Contains("Here"), useEvent);
    EXPECT_EQ(startActions, 1);
    gm->StartLevel();  // a second start changes nothing
    EXPECT_EQ(startActions, 1);
  }
}

TEST_F(LevelHandlerTest, TheFirstEnemyToFinishItsPathFailsTheLevelWhileTheOthersStillWalk) {
  for (bool failOnPathEnd : {false, true}) {
    SCOPED_TRACE(failOnPathEnd);
    // The second enemy needs 2 seconds. The checks fall at 1.8 seconds, when it is still walking,
    // and at 2.2, when it has arrived and the others have about 3.8 and 5.8 metres to go.
    Open({.failOnPathEnd = failOnPathEnd}, {6.f, 2.f, 8.f});
    StepSeconds(1.8f);
    EXPECT_FALSE(gm->isCompleted);
    StepSeconds(0.4f);
    EXPECT_FALSE(On<engine::PathFollower>(1)->isFollowing());
    EXPECT_TRUE(On<engine::PathFollower>(0)->isMoving());
    EXPECT_EQ(gm->isCompleted, failOnPathEnd);
  }
}

TEST_F(LevelHandlerTest, EnemiesAreSwitchedOnOneAfterAnotherWithinTheRandomGaps) {
  const float frame = 1.f / 60.f;
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    // Reseeds the random gaps, so three different sequences are tried, and has to come before
    // Open() registers the scene.
    Relaunch(seed);
    Open({.oneAfterOther = true, .delay = 2.f}, std::vector<float>(6, 0.f));
    EXPECT_TRUE(handler->enemies[0]->activeSelf());
    EXPECT_FALSE(handler->enemies[1]->activeSelf());
    // Six enemies leave five gaps of at most about 2 seconds, some 10 in all, so 14 seconds bring
    // on the last one.
    StepSeconds(14.f);
    for (int i = 1; i < 6; ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(handler->enemies[i]->activeSelf());
      // Measures from one enemy's switching on to the next one's, so a delay in one gap does not
      // add to those after it.
      const double gap = On<SwitchOnClock>(i)->at - On<SwitchOnClock>(i - 1)->at;
      EXPECT_GE(gap, LevelHandlerGamePlay::kShortestGap);
      // Switching happens on whole frames, so a gap may run slightly past the 2-second delay; two
      // frames, about 0.033 seconds, are allowed for that.
      EXPECT_LE(gap, 2.0 + 2 * frame);
    }
  }
}

}  // namespace
