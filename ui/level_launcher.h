// A menu button's action: plays one level (sets the level to play and opens
// the gameplay scene).
#pragma once

#include "platform/engine/objects/component.h"

class LevelLauncher : public engine::Component {
 public:
  int level = 0;
  void Launch();

 protected:
  void OnCreate() override;
};
