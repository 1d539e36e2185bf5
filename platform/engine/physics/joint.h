// Joints: a component on an object with a physics body that ties that body to
// another one (or, with none, to its place in the world) at an anchor point.
// The joint holds the two bodies' relative pose as it was when the joint became
// active, up to its limits, and only acts while both bodies are in the world
// (a joint between two kinematic bodies holds nothing). Bodies tied by a joint
// do not collide with each other. Angles are degrees.
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/handle.h"

namespace engine {

class PhysicsBody;

class Joint : public Component {
 public:
  // The other body; empty ties this body to the world.
  Ref<PhysicsBody> connectedBody;
  // Anchor point and axes in this object's local frame.
  Vec3 anchor{0.f};
  Vec3 axis{1.f, 0.f, 0.f};
  Vec3 secondaryAxis{0.f, 1.f, 0.f};

  void OnActivate() override;
  void OnDeactivate() override;
};

// Turns about `axis` only, between the two angles: this body's rotation
// relative to the connected body, by the right-hand rule about the axis.
class HingeJoint : public Joint {
 public:
  float minAngle = -45.f;
  float maxAngle = 45.f;
};

// A ball joint in a cone: `axis` may swing away from its rest direction inside
// an elliptical cone whose half angles are swingLimit1 (about the normal of
// axis and secondaryAxis) and swingLimit2 (about secondaryAxis), and twist
// about itself by at most twistLimit either way.
class ConeTwistJoint : public Joint {
 public:
  float swingLimit1 = 45.f;
  float swingLimit2 = 45.f;
  float twistLimit = 30.f;
};

}  // namespace engine
