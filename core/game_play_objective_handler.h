// GamePlayObjectiveHandler: shows the level's objective before play, one per
// gameplay scene. The centre panel types the mission text out one character
// every 0.06 s of game time, with a click each, and ends in a start button
// that starts the level; the side panel stops game time until its start
// button is pressed. Also fills the HUD's target line. Texts come from the
// current level's LevelsData record of the DataManager's static data.
#pragma once

#include <string>

#include "core/singleton_base.h"
#include "core/static_data.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/ui/ui_widgets.h"

class GamePlayObjectiveHandler : public SingletonBase<GamePlayObjectiveHandler> {
 public:
  engine::Ref<engine::Label> targetDetail;
  engine::Ref<engine::Label> objectiveDeatail;
  engine::Ref<engine::Label> missionName;
  engine::Ref<engine::AudioSource> aud;
  engine::Ref<engine::SceneObject> startButton;
  engine::Ref<engine::SceneObject> parent;
  engine::Ref<engine::SceneObject> leftSidePanel;
  engine::Ref<engine::Label> leftTargetDetail;
  engine::Ref<engine::Label> leftObjectiveDeatail;
  engine::Ref<engine::Label> leftMissionName;
  engine::Ref<engine::Label> targetInGamePlay;

  // Game seconds between two typed characters.
  static constexpr float kSecondsPerCharacter = 0.06f;
  // Game seconds after the side panel shows before time stops.
  static constexpr float kTimeStopDelay = 0.02f;

  void ShowObjective(bool leftSidePanelVal);
  void ShowLeftSideData();
  void StartGame();
  void StartMission();

 protected:
  // Replaces the base creation step: one handler per gameplay scene.
  void OnCreate() override;

 private:
  // The current level's texts, or null without a DataManager or a record.
  const LevelsData* CurrentLevel() const;
  void ShowGamePlayTargetInfo(const LevelsData& data);
  engine::Routine StartText();
  void SetTimeScale();
};
