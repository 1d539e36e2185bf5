// The hero rig's look and zoom requests. Look input from the input manager
// turns FPSmain (its own object when not set) about the base orientation:
// yaw about up, pitch about left, each accumulated and held within its limits
// (degrees), so a long push against a limit turns back at once. The slider asks
// the current gun of the shooter controller on the same object to zoom when
// above 0. Listens only while active.
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/scene_object.h"
#include "weapons/fps_engine_input_manager.h"

class FPSEngineCharacterController : public engine::Component {
 public:
  engine::Ref<FPSEngineInputManager> inputManager;
  float minX = -360.f;
  float maxX = 360.f;
  float minY = -60.f;
  float maxY = 60.f;
  float mouseXSensity = 1.f;
  float mouseYSensitivity = 1.f;
  float sensitivityXMult = 1.f;
  float sensitivityYMult = 1.f;
  float rotationX = 0.f;
  float rotationY = 0.f;
  float rotationXtemp = 0.f;
  float rotationYtemp = 0.f;
  engine::Quat originalRotation = engine::IdentityRotation();
  engine::Vec2 mouseDirection{0.f};
  bool zoom = false;
  engine::Ref<engine::SceneObject> FPSmain;
  engine::Ref<engine::SceneObject> normalCrossHair;
  engine::Ref<engine::SceneObject> zoomedCrossHair;

  void OnSliderValueChange(float value);
  // One look step: x turns sideways, y up and down.
  void CameraMovement(engine::Vec2 mouseInput);
  // The angle folded once into -360..360, then clamped to min..max.
  static float ClampAngle(float angle, float min, float max);
  // true: the normal crosshair; false: the zoomed one.
  void UpdateUi(bool normal);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnStart() override;

 private:
  engine::SceneObject& Turned() const { return FPSmain ? *FPSmain : object(); }
};
