// The real scenes over the shipped content, played through the UI pointer.
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/game_manager.h"
#include "scenes/game_scenes.h"
#include "tests/support/ui_fixture.h"

namespace {

class MainMenuTest : public UiTest {
 protected:
  MainMenuTest() : content(LoadGameContent(DefaultContentFolder())) {
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    runtime().scenes().LoadScene(scenes::kMainMenuScene);
    StepFrames(1);
  }

  // Presses the button where a player would: at its centre. A path with a
  // slash is looked up below the gameplay canvas, whose panels share names.
  void Press(const std::string& button) {
    engine::SceneObject* object = runtime().FindObject(button);
    if (button.find('/') != std::string::npos) {
      engine::SceneObject* canvas = runtime().FindObject("GamePlayCanvas");
      engine::Transform* found = canvas ? canvas->transform().Find(button) : nullptr;
      object = found ? &found->object() : nullptr;
    }
    ASSERT_NE(object, nullptr) << button;
    ASSERT_TRUE(object->activeInHierarchy()) << button << " is not shown";
    ClickAt(engine::RectTransform::Of(*object).worldRect().center());
    StepFrames(1);
  }

  GameContent content;
};

TEST_F(MainMenuTest, TheMenuRunsAtNormalSpeedWhateverTheLevelLeft) {
  const struct {
    const char* left;
    bool paused;  // else the level is lost
    float timeScale, physicsStep;  // as the level leaves them before that
  } cases[] = {{"a pause", true, 1.f, 0.02f},
               {"a pause after the bullet camera's kill", true, 1.f, 0.008f},
               {"a loss under slow fire", false, 0.15f, 0.02f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    Press("PlayButton");
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance() && GameManager::Instance()->gameStarted; }, 10));
    time().timeScale = c.timeScale;
    time().fixedDeltaTime = c.physicsStep;
    if (c.paused)
      Press("GamePlayHUD/Pause");
    else {
      GameManager::Instance()->OnPlayerHealthDown();
      Press("LevelFailPanel/Stuck/NoThanks");  // the skip offer shows first
    }
    Press(c.paused ? "PausePanel/Menu" : "LevelFailPanel/Failed/Menu");
    ASSERT_EQ(runtime().scenes().activeSceneName(), scenes::kMainMenuScene);
    EXPECT_EQ(time().timeScale, 1.f);
    EXPECT_EQ(time().fixedDeltaTime, 0.02f);
  }
}

}  // namespace
