// GameManager: runs one level of the gameplay scene, from the scene's creation
// to the level's end: picks the level, activates its root, places the player,
// sets sky and fog, starts the music, starts the level (counters, gun,
// indicators, start event), counts hostile kills and ends the level as won or
// lost, keeping the rule that lost it (fail_cause.h). One per gameplay scene;
// not kept across loads. Every manager it calls may be absent; its step is
// then skipped.
//
// The play clock: PlayerCanAct says whether the player can act now, and the
// level's fail rules (escape timers, a gunman's kill timer, walks whose end
// fails the level) count time only while it holds, by PlayDeltaTime, so no
// rule runs out while an objective panel, a cut scene, the pause panel, an ad
// or the bullet camera holds the screen. Each rule that ends with its target's
// death reports the time it had left (NoteSecondsToSpare); the least is the
// player's time to spare.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/fail_cause.h"
#include "core/level_reward.h"
#include "core/singleton_base.h"
#include "core/static_data.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/render/material.h"
#include "platform/first_person.h"
#include "platform/offscreen_indicator.h"

class CameraFollowBullet;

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
  // In-play cut scenes showing now; each counts itself in and out.
  int inPlayCutScenesShowing = 0;
  // The last target of a head-shot level, once a body hit has left it standing.
  engine::Ref<engine::SceneObject> bodyHitLastTarget;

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
  // Fails the level by `cause`, naming `character` on the fail panel; a level
  // that has ended already stays as it ended.
  void FailLevel(FailCause cause, const std::string& character = {});
  // The rule that failed the level and the fail panel's line; Other and empty until it fails.
  FailCause failCause() const { return failCause_; }
  const std::string& failLine() const { return failLine_; }
  // The level runs and nothing holds the screen: no objective panel, cut
  // scene, pause panel, ad card or bullet camera, and time is not stopped.
  bool PlayerCanAct() const;
  // True while a gameplay scene's manager says the player cannot act: what
  // holds the walks whose end is a fail rule (PathFollower::holdWhile).
  static bool HoldsRules() {
    GameManager* gm = Instance();
    return gm && !gm->PlayerCanAct();
  }
  // The frame's scaled delta while the player can act, else 0: the clock of the fail rules.
  float PlayDeltaTime() const;
  // A fail rule was disarmed (its character died) with `seconds` of play time left.
  void NoteSecondsToSpare(float seconds);
  // The least time any disarmed rule had left; empty while none was disarmed.
  std::optional<float> secondsToSpare() const { return secondsToSpare_; }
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
  engine::Routine WaitForTimeScale();

  bool ComputePlayerCanAct() const;

  std::optional<LevelReward> paidReward_;
  FailCause failCause_ = FailCause::Other;
  std::string failLine_;
  std::optional<float> secondsToSpare_;
  mutable long long canActFrame_ = -1;
  mutable bool canAct_ = false;
  mutable engine::Ref<CameraFollowBullet> bulletRig_;  // looked up once
  mutable bool bulletRigSought_ = false;
};
