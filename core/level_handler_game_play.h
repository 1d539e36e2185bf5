// LevelHandlerGamePlay: sits on one level's root object and wires that level's
// enemies to the level start and to failure. When the root is activated (during
// GameManager's creation step) it may alert every enemy at the start, fail the
// level when an enemy reaches the end of its waypoint path, and switch the
// enemies on one after another with random gaps of scaled game time.
#pragma once

#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/event.h"

class LevelHandlerGamePlay : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> enemies;
  bool useEvent = false;
  bool addLevelFailEventOnPathComplet = false;
  bool enableOneAfterOther = false;
  float delay = 0.f;
  int totalEnemies = 0;
  engine::Event<> gameStartAction;

  void DoSomething() {}

  // The shortest random gap between two enemies being switched on.
  static constexpr float kShortestGap = 0.013f;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void GameStarted();
  engine::Routine EnableEnemies();
  // Alerts one enemy as a shot would, through its attacking-enemy reaction.
  static void AlertEnemy(engine::SceneObject& enemy);
  // Fails the level when this enemy's path follower completes its path.
  static void FailOnPathEnd(engine::SceneObject& enemy);
};
