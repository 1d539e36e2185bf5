// Debug aid: the Space key starts the character's path follower again.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/path_follower.h"

class DebugEnemy : public engine::Component {
 public:
  engine::Ref<engine::PathFollower> spline;

 protected:
  void OnFrame() override;
};
