// Runs a list of actions one after the other. Each frame the current action
// runs if its canCallInUpdate is set; OnActionComplete (an action reports its
// end through it) moves to the next one and runs it at once. After the last
// one it logs "All Task Complete" once and runs nothing more.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/path_follower.h"
#include "world/plugable_action.h"

class StateController : public engine::Component {
 public:
  std::vector<std::shared_ptr<PlugableAction>> action;
  engine::Ref<engine::SceneObject> targetToShoot;
  int totalLengthOfTheActions = 0;
  std::vector<engine::Ref<engine::WaypointPath>> wayPointsReference;
  int currentTask = 0;
  engine::Ref<engine::PathFollower> pathFollower;

  bool IsAlive() const { return true; }
  void SetAttackTargetReference(engine::SceneObject* target) { targetToShoot = target; }
  void DoAction();
  void OnActionComplete();
  bool allTasksComplete() const { return allTasksComplete_; }

 protected:
  void OnCreate() override { totalLengthOfTheActions = static_cast<int>(action.size()); }
  void OnFrame() override { DoAction(); }

 private:
  bool allTasksComplete_ = false;
};
