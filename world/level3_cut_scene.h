// Level3CutScene: sends a character along its waypoint path when the level
// starts (the game manager's game-started event), listening while active.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/path_follower.h"

class Level3CutScene : public engine::Component {
 public:
  engine::Ref<engine::PathFollower> spline;
  engine::Ref<engine::WaypointPath> pathManger;

  void OnStartGameClicked();

  void OnActivate() override;
  void OnDeactivate() override;
};
