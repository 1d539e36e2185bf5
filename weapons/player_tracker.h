// PlayerTracker: points a camera target at the player character, or at the
// vehicle the character drives while it sits in one.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/vehicle.h"

class PlayerTracker : public engine::Component {
 public:
  engine::Ref<engine::CameraTarget> camTarget;
  engine::Ref<engine::VehicleRider> playerController;

 protected:
  void OnFrame() override;
};
