// FishCamera: a chase camera. It trails its target from behind and above,
// pitched Angle degrees more than the target, easing its yaw and pitch toward
// the target's; when something on lineOfSightMask lies between the anchor
// above the target and the camera, it pulls in to that point.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/physics/physics_layers.h"

class FishCamera : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  float smooth = 0.3f;
  float distance = 5.f;
  float height = 1.f;
  float Angle = 20.f;
  engine::LayerMask lineOfSightMask = engine::kNoLayers;
  float yVelocity = 0.f;
  float xVelocity = 0.f;

 protected:
  void OnFrame() override;
};
