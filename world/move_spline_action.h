// Sends the controller's path follower along the controller's first waypoint
// path (walking to its start first) and reports the end of the walk to the
// controller once. Called again while that walk is under way, it does nothing.
#pragma once

#include "world/plugable_action.h"

class MoveSplineAction : public PlugableAction {
 public:
  void DoAction(StateController& controller) override;
};
