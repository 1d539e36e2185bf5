/*
 * Plays two shipped levels through their cut scenes, one that opens the level and one that
 * interrupts play, and checks what the player sees before, during and after. The tests read the
 * camera, caption, sun, HUD and aim through the fixture's helpers while stepping game time. Each
 * test has to open its level first, since the helpers look up managers and objects of the running
 * game. For the in-play cut scene the objective panel must also be passed, as its delay runs from
 * there.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/light.h"
#include "platform/engine/ui/ui.h"
#include "platform/first_person.h"
#include "platform/path_follower.h"
#include "tests/support/shipped_gameplay.h"
#include "weapons/fps_input_controller.h"
#include "world/enemy_health_manager.h"
#include "world/cut_scene_manager.h"
#include "world/mission2_enemy_behaviour.h"

namespace {

// Both numbers serve as the level to open and as the suffix of its root object, such as Level_2;
// this one also indexes content.levels.
constexpr int kOpeningCutSceneLevel = 2;
constexpr int kInPlayCutSceneLevel = 1;

}  // namespace

class CutSceneLevelsTest : public ShippedGameplayTest {
 protected:
  engine::Camera& CutSceneCamera() { return *CutSceneManager::Instance()->cam; }
  engine::Label& Caption() { return *GameManager::Instance()->allCutSceneText.front()->GetComponent<engine::Label>(); }
  float SunIntensity() { return runtime().FindObject("Sun")->GetComponent<engine::Light>()->intensity; }
  // The crosshair or the scope.
  bool AimShown() {
    // Either one counts, so a hidden aim means that both are off.
    auto* input = runtime().FindFirst<FPSInputController>();
    return input->normal->object().activeSelf() || input->img->object().activeSelf();
  }
  engine::SceneObject& LevelObject(int level, const std::string& name) {
    // Looks below the level's own root, so the same name in another level is not picked up. The
    // object must exist there.
    return runtime().FindObject("Level_" + std::to_string(level))->transform().Find(name)->object();
  }
};

TEST_F(CutSceneLevelsTest, TheOpeningCutScenePlaysFirstAndTheLevelStartsAtItsEnd) {
  Open(kOpeningCutSceneLevel);
  StepFrames(2);
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_FALSE(gm->gameStarted);
  EXPECT_TRUE(CutSceneCamera().enabled());
  EXPECT_FALSE(Ui("GamePlayHUD").activeSelf());
  EXPECT_FALSE(AimShown());

  engine::SceneObject& driver = LevelObject(kOpeningCutSceneLevel, "Driver");
  // Taken before the cut scene has run on, to measure how far its track moves the driver.
  const engine::Vec3 driverStart = driver.transform().position();
  StepSeconds(1.5f);
  EXPECT_EQ(Caption().text, "A rival sniper holds the old tower.");
  const float levelSun = content.levels[kOpeningCutSceneLevel].gameplay.light.sunIntensity;
  EXPECT_LT(SunIntensity(), levelSun);
  EXPECT_GT(glm::distance(driver.transform().position(), driverStart), 0.5f);  // sent by the navigation track

  // The limit is 60 * 12 = 720 steps, twelve seconds at 60 frames a second.
  ASSERT_TRUE(RunUntil([&] { return gm->gameStarted; }, 60 * 12));
  EXPECT_FALSE(CutSceneCamera().enabled());
  EXPECT_EQ(time().timeScale, 1.f);
  // Compared exactly: the dimmed sun must return to the level's value, not just near it.
  EXPECT_EQ(SunIntensity(), levelSun) << "the level's own sun";
  EXPECT_FALSE(Caption().object().activeSelf());
  EXPECT_TRUE(Ui("GamePlayHUD").activeSelf());
  EXPECT_TRUE(AimShown());
  EXPECT_TRUE(driver.GetComponent<engine::PathFollower>()->isFollowing());  // sent off as play starts
}

TEST_F(CutSceneLevelsTest, TheInPlayCutSceneTakesThePlayerOutOfPlayAndGivesControlBack) {
  Open(kInPlayCutSceneLevel);
  GameManager* gm = GameManager::Instance();
  ASSERT_TRUE(gm->gameStarted);
  // The same 2.5 s that bring the cut scene on further down pass here with the panel open, which
  // shows that the panel holds it back.
  StepSeconds(2.5f);
  EXPECT_FALSE(CutSceneCamera().enabled()) << "the cut scene waits for the objective panel";
  PassObjectivePanel();
  EXPECT_FALSE(CutSceneCamera().enabled());
  auto* controller = gm->Player->GetComponent<engine::FirstPersonController>();
  auto* gunman = LevelObject(kInPlayCutSceneLevel, "Guard").GetComponent<Mission2EnemyBehaviour>();
  ASSERT_NE(gunman, nullptr);

  StepSeconds(2.5f);
  EXPECT_TRUE(CutSceneCamera().enabled());
  EXPECT_FALSE(Ui("GamePlayHUD").activeSelf());
  EXPECT_FALSE(controller->gunVisible());
  EXPECT_FALSE(AimShown());
  EXPECT_EQ(Caption().text, "Two gunmen among the shoppers. Keep the worker safe.");
  // Checked during the cut scene, so that the alert found after it can be put down to its end.
  EXPECT_FALSE(gunman->alert);

  ASSERT_TRUE(RunUntil([&] { return Ui("GamePlayHUD").activeSelf(); }, 60 * 8));
  EXPECT_FALSE(CutSceneCamera().enabled());
  EXPECT_TRUE(controller->gunVisible());
  EXPECT_TRUE(AimShown());
  EXPECT_EQ(time().timeScale, 1.f);
  EXPECT_FALSE(Caption().object().activeSelf());
  EXPECT_TRUE(gunman->alert) << "the cut scene's end sends the gunman to his firing point, no shot needed";
}

TEST_F(CutSceneLevelsTest, NoInPlayCutSceneCoversALevelAlreadyWon) {
  Open(kInPlayCutSceneLevel);
  PassObjectivePanel();
  for (EnemyHealthManager* character : runtime().FindAll<EnemyHealthManager>())
    if (character->civilianType == CivilianType::ENEMEY) character->ApplyDamage(character->m_Health, true);
  ASSERT_TRUE(GameManager::Instance()->isCompleted);
  // Longer than the 2.5 s after which the cut scene is already running in the test above, so a
  // start still pending would show.
  StepSeconds(4.f);
  EXPECT_FALSE(CutSceneCamera().enabled());
  EXPECT_TRUE(Ui("LevelCompletePanel").activeSelf());
}
