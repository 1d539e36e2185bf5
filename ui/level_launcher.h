// A menu button's action: plays the level chosen on the mission selection
// (DataManager::currentLevelSelected) by opening the gameplay scene.
#pragma once

#include "platform/engine/objects/component.h"

class LevelLauncher : public engine::Component {
 public:
  void Launch();

 protected:
  void OnCreate() override;
};
