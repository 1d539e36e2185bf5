// GameManager: runs one level of the gameplay scene, from the scene's creation
// to the level's end: picks the level, activates its root, places the player,
// sets sky and fog, starts the music, starts the level (counters, gun,
// indicators, start event), counts hostile kills and ends the level as won or
// lost. One per gameplay scene; not kept across loads. Every manager it calls
// may be absent; its step is then skipped.
#pragma once

#include <optional>
#include <vector>

#include "core/level_reward.h"
#include "core/singleton_base.h"
#include "core/static_data.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/render/material.h"
#include "platform/first_person.h"
#include "platform/offscreen_indicator.h"

// Marks an enemy that gets an off-screen marker when the level starts.
class OffscreenIndicatorEnemies : public engine::Component {};

class GameManager : public SingletonBase<GameManager> {
 public:
  int currentRemaingEnemies = 0;
  int totalEnemies = 0;
  bool canTakeAllHeadShots = false;
  std::vector<GamePlayLevelsData> gamePlayLevelData;
  std::vector<engine::Ref<engine::SceneObject>> allLevelsData;
  bool isCompleted = false;
  engine::Ref<engine::SceneObject> Player;
  engine::Ref<engine::SceneObject> camera;
  engine::Ref<engine::SceneObject> virtualCameraRig;
  engine::Ref<engine::OffscreenIndicator> indicator;
  bool gameStarted = false;
  engine::Event<> gameStartedEvent;
  std::vector<engine::MaterialPtr> material;
  std::vector<engine::Ref<engine::SceneObject>> allCutSceneText;
  bool nextLevelUnlockFlag = false;
  int maximunLevelNo = 0;
  int levelNoToStartForTesting = 0;
  int totalHeadShotsTaken = 0;
  engine::Ref<engine::SceneObject> playerPositionOnLevel2;

  int GetCurrentSelectedLevelNo() const;
  void AssignPostions();
  void HideBanner();
  void ShowBanner();
  void StartLevel();
  void StartMission();
  void ShowOffscreenIndicators();
  void ResetAllCutSceneText();
  void HideOffscreenIndication() {}
  void OnEliminatenemies();
  void OnPlayerHealthDown();
  engine::Vec3 GetEularAnglesForTheCamera() const;
  engine::GunHandler* Handle() const;
  // Credits the level's reward to the coin balance on the first call of this
  // attempt; every later call returns the same reward and pays nothing.
  const LevelReward& PayLevelReward();
  // The reward this attempt has paid, if it has.
  const std::optional<LevelReward>& paidReward() const { return paidReward_; }

 protected:
  // Replaces the base creation step: one manager per gameplay scene.
  void OnCreate() override;
  void OnStart() override;

 private:
  const GamePlayLevelsData* CurrentLevelData() const;
  // Plays cut scene 0 and starts the level at its end; false when it cannot play.
  bool PlayOpeningCutScene();
  void StartLevelAfterCutScene();
  engine::FirstPersonController* PlayerController() const;
  void FogSetting(int levelDataValue);
  void LevelComplete();
  void LevelFail();
  engine::Routine WaitForTimeScale();

  std::optional<LevelReward> paidReward_;
};
