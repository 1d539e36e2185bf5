// The hero rig's gun list: when first active it shows the gun at
// currentGunIndex, makes it the current gun and hands it the tags that count
// as enemies and as civilians.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/scene_object.h"

class FPSEngineGun;

class FPSEngineShooterController : public engine::Component {
 public:
  std::vector<std::string> enemyHitTags{"Enemy", "Head"};
  std::vector<std::string> civilianHitTags{"Civilians"};
  std::vector<engine::Ref<engine::SceneObject>> Guns;
  engine::Ref<FPSEngineGun> currentGun;
  int currentGunIndex = 0;

  // An index outside the list, or an element without a gun, is logged and leaves no current gun.
  void InitGun();

 protected:
  void OnStart() override { InitGun(); }
};
