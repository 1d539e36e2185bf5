// MouseOrbitScript: a camera that glides to frame a target from a fixed yaw and
// pitch (taken from its own rotation when first active), `distance` metres
// away; without a target it holds the pose of `position`. Runs after every
// component's per-frame update, on scaled frame time.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/scene_object.h"
#include "platform/engine/physics/physics_body.h"

class MouseOrbitScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  float distance = 5.f;
  float xSpeed = 2.f;
  engine::Ref<engine::PhysicsBody> rigidbody;
  engine::Ref<engine::SceneObject> position;  // the rest pose
  float x = 0.f;  // yaw, degrees
  float y = 0.f;  // pitch, degrees

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
};
