// RotateAroundGun: turns a gun model on its stand. While canRotate is set it
// spins about its own vertical axis at 20 degrees per second and adds the
// horizontal drag ("Mouse X") times speed. Each time it is shown again it faces
// the direction it had when first shown.
#pragma once

#include "platform/engine/objects/component.h"

class RotateAroundGun : public engine::Component {
 public:
  static constexpr float kIdleSpin = 20.f;  // degrees per second

  bool canRotate = true;
  float speed = 50.f;
  bool rotationInitilized = false;
  engine::Quat rotaion = engine::IdentityRotation();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;
};
