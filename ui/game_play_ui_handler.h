// GamePlayUIHandler: the gameplay scene's panels: the HUD while a level runs,
// pause, and the level-complete and level-failed panels at its end. One per
// gameplay scene; driven by GameManager, the objective screen and the bullet.
#pragma once

#include "core/singleton_base.h"
#include "platform/engine/ui/ui_widgets.h"

class GamePlayUIHandler : public SingletonBase<GamePlayUIHandler> {
 public:
  engine::Ref<engine::SceneObject> levelComplete;
  engine::Ref<engine::SceneObject> pauseMenu;
  engine::Ref<engine::SceneObject> levelFail;
  engine::Ref<engine::SceneObject> objective;
  engine::Ref<engine::SceneObject> gpPanel;
  engine::Ref<engine::SceneObject> rateUS;
  engine::Ref<engine::Label> coinsText;

  // Which result panel shows now, if either.
  bool levelCompleteShown() const { return levelComplete && levelComplete->activeSelf(); }
  bool levelFailShown() const { return levelFail && levelFail->activeSelf(); }

  void StartGame();
  void PauseGame();
  void ResumeGame();
  void NextLevel();
  void MainMenu();
  void QuitGame();
  void Restart();
  void LevelComplete();
  void ShowLevelCompelteAfterDelay();
  void RateUS();
  void ResumeGamePlayMusic();
  void LevelFail();
  void HideGamePlayUI();

  // Build index of the gameplay scene.
  static constexpr int kGamePlaySceneIndex = 2;

 protected:
  // Replaces the base creation step: the panels belong to one gameplay scene.
  void OnCreate() override;
  void OnStart() override;
  void OnDeactivate() override;
};
