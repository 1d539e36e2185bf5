// RotateAroundGun: spins a gun model on display about its own vertical axis,
// 20 degrees a second, plus `speed` degrees a second per unit of the "Mouse X"
// axis; each time it is shown again it faces the way it faced when first shown.
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"

class RotateAroundGun : public engine::Component {
 public:
  bool canRotate = true;
  float speed = 50.f;
  bool rotationInitilized = false;
  engine::Quat rotaion = engine::IdentityRotation();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;
};
