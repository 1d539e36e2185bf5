// The shipped levels' roaming and sequenced characters in the "GamePlay"
// scene, and the debug components, which the scene holds only with the debug
// keys on (the command line's --debug).
#include <gtest/gtest.h>

#include <set>

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/game_manager.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "tests/support/headless_fixture.h"
#include "world/debug_enemy.h"
#include "world/debug_script.h"
#include "world/draw_debug_ray.h"
#include "world/enemy.h"
#include "world/state_controller.h"

namespace {

// Starts a shipped level as the game would and waits until play has begun. Play may be called
// several times in one test, since it relaunches the runtime each time.
class ShippedCharactersTest : public HeadlessTest {
 protected:
  // The current settings are global and outlive the fixture, so they go back to the defaults;
  // otherwise debug keys switched on here would carry over into later tests.
  ~ShippedCharactersTest() override { DeploymentSettings::SetCurrent({}); }

  void Play(int level, bool debugKeys) {
    // The characters alone: no objective panel stops time before they move.
    for (LevelContent& each : content.levels) each.gameplay.canShowObjective = false;
    Relaunch();
    DeploymentSettings settings;
    settings.debugKeys = debugKeys;
    // Set before the scene is loaded, because whether the debug components are placed depends on
    // it.
    DeploymentSettings::SetCurrent(settings);
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, settings);
    // DataManager has an instance only once the persistent managers are built, and the level has
    // to be chosen before the scene that shows it is loaded.
    DataManager::Instance()->currentLevelSelected = level;
    runtime().scenes().LoadScene(scenes::kGamePlayScene);
    // A level may open with a cut scene of a few seconds before it starts.
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance() && GameManager::Instance()->gameStarted; }, 60 * 30));
  }

  // Loaded anew for each test, so the objective flags cleared in Play do not reach another one.
  GameContent content = LoadGameContent(DefaultContentFolder());
};

TEST_F(ShippedCharactersTest, RoamersKeepToTheGroundOfTheirLevelWhileTheyWander) {
  std::set<int> levelsWithRoamers;
  for (int level = 0; level < static_cast<int>(content.levels.size()); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level, false);
    const std::vector<Enemy*> roamers = runtime().FindAll<Enemy>();
    if (roamers.empty()) continue;
    levelsWithRoamers.insert(level);
    std::vector<engine::Vec3> starts;
    for (Enemy* roamer : roamers) starts.push_back(roamer->transform().position());
    StepSeconds(20.f);
    for (size_t i = 0; i < roamers.size(); ++i) {
      SCOPED_TRACE(roamers[i]->object().name());
      EXPECT_NEAR(roamers[i]->transform().position().y, 0.f, 0.05f);
      EXPECT_TRUE(roamers[i]->isGrounded);
      // This is the straight distance from start to finish, not the length of the path walked.
      EXPECT_GT(glm::distance(roamers[i]->transform().position(), starts[i]), 1.f) << "it wandered";
    }
  }
  // Levels without roamers are skipped, so this keeps the test from passing with nothing checked.
  EXPECT_GE(levelsWithRoamers.size(), 2u);
}

TEST_F(ShippedCharactersTest, TheSequencedCharacterWalksItsRoundsAndRests) {
  Play(1, false);
  StateController* porter = runtime().FindFirst<StateController>();
  ASSERT_NE(porter, nullptr);
  ASSERT_TRUE(RunUntil([&] { return porter->allTasksComplete(); }, 60 * 120));
  // The index stays on the last action instead of running one past it.
  EXPECT_EQ(porter->currentTask, porter->totalLengthOfTheActions - 1);
  EXPECT_FALSE(porter->pathFollower->isFollowing());
  EXPECT_TRUE(LogContains("All Task Complete"));
}

TEST_F(ShippedCharactersTest, DebugComponentsArePlacedOnlyWithTheDebugKeys) {
  for (bool debugKeys : {false, true}) {
    SCOPED_TRACE(debugKeys ? "--debug" : "plain");
    Play(1, debugKeys);
    EXPECT_EQ(runtime().FindFirst<DebugScript>() != nullptr, debugKeys);
    EXPECT_EQ(runtime().FindFirst<DebugEnemy>() != nullptr, debugKeys);
    Play(0, debugKeys);
    // Level 0 is checked for one ray per roaming enemy, and for none without the debug keys.
    EXPECT_EQ(runtime().FindAll<DrawDebugRay>().size(), debugKeys ? runtime().FindAll<Enemy>().size() : 0u);
  }
}

}  // namespace
