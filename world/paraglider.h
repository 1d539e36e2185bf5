// Sets the paraglider animator's bool "Rise" while the vehicle motor on the
// same object goes faster than 5 m/s.
#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/objects/component.h"
#include "platform/vehicle.h"

class Paraglider : public engine::Component {
 public:
  static constexpr float kRiseSpeed = 5.f;

  engine::Ref<engine::Animator> paraglider;
  engine::Ref<engine::VehicleMotor> carMotor;

 protected:
  void OnCreate() override { carMotor = GetComponent<engine::VehicleMotor>(); }
  void OnFrame() override;
};
