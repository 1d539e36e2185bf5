// Vehicles: a motor that drives its object along its forward direction, the
// seat of a character that may ride one, and a camera target that names what a
// camera follows.
//
// VehicleMotor, each frame in scaled time: its speed moves towards
// throttle x maxSpeed by at most acceleration x delta, then the object moves
// forward by speed x delta. VehicleRider is inside a vehicle while it holds one
// that still exists.
#pragma once

#include "platform/engine/objects/component.h"

namespace engine {

class VehicleMotor : public Component {
 public:
  float throttle = 0.f;      // -1 (full reverse) .. 1 (full ahead)
  float maxSpeed = 15.f;     // metres per second
  float acceleration = 5.f;  // metres per second squared

  // Along the object's forward direction; negative in reverse.
  float speed() const { return speed_; }
  Vec3 velocity() const { return transform().forward() * speed_; }

  void OnFrame() override;

 private:
  float speed_ = 0.f;
};

class VehicleRider : public Component {
 public:
  void EnterVehicle(VehicleMotor& vehicle) { vehicle_ = &vehicle; }
  void ExitVehicle() { vehicle_.reset(); }
  bool insideVehicle() const { return static_cast<bool>(vehicle_); }
  VehicleMotor* vehicle() const { return vehicle_.get(); }

 private:
  Ref<VehicleMotor> vehicle_;
};

class CameraTarget : public Component {
 public:
  Ref<SceneObject> target;
};

}  // namespace engine
