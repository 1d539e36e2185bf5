// Level2CutScene: a timed cut scene in the middle of play. Each time the
// component is activated it waits `delay` seconds of game time, takes the
// player out of play (gun and aim hidden, play objects hidden, cut-scene
// objects and camera shown, the timeline played) and gives control back
// `timeOfcutscene` seconds after the activation.
//
// The end always comes: the timeline plays on unscaled time and stops at its
// end (so a time-dilation clip, even to 0, holds the game clock only while it
// plays and leaves the time scale at exactly 1), the end stops the timeline,
// and a `timeOfcutscene` at or under `delay` ends the cut scene right after it
// starts. Deactivated during the cut scene, it gives control back at once;
// a level that has already ended plays no cut scene. AlertAll, reached from a
// timeline signal or the scene, alerts the scripted mission enemies.
#pragma once

#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/timeline/timeline.h"
#include "world/mission2_enemy_behaviour.h"

class Level2CutScene : public engine::Component {
 public:
  int delay = 0;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::SceneObject> inputController;
  engine::Ref<engine::TimelinePlayer> directior;
  std::vector<engine::Ref<Mission2EnemyBehaviour>> enemyBehaviour;
  engine::Ref<engine::SceneObject> gamePlay;
  engine::Ref<engine::SceneObject> cutScene;
  engine::Ref<engine::SceneObject> cameraRotation;
  bool changePlayerPosition = false;
  engine::Ref<engine::SceneObject> playerPosition;
  float timeOfcutscene = 0.f;
  std::vector<engine::Ref<engine::SceneObject>> extraStuffToTurnOn;

  // True from the start of the cut scene to its end.
  bool inCutScene() const { return inCutScene_; }

  void StartDelay();
  void OnCompleteCutScene();
  // Alerts every entry of enemyBehaviour, in list order.
  void AlertAll();

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  bool inCutScene_ = false;
};
