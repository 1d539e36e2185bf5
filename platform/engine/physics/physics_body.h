// Physics bodies: a component that makes its object a rigid body of the
// physics world, made of the colliders on its object and on descendants that
// have no nearer body. A dynamic body moves under gravity, forces and contacts,
// and after every physics step its object's world pose is set from it. A
// kinematic body follows its object's transform and pushes dynamic bodies.
// Setting the object's transform by hand moves any body there at the next step
// or query. Values set before the body joins the world apply when it joins.
// Angles are degrees; angular velocity is degrees per second.
#pragma once

#include <cstdint>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"

namespace engine {

struct BodyActor;

enum class ForceMode {
  Force,           // newtons, spread over the next physics step
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Motions a body may not make, in world axes.
enum class BodyFreeze : uint8_t {
  None = 0,
  PositionX = 1,
  PositionY = 2,
  PositionZ = 4,
  RotationX = 8,
  RotationY = 16,
  RotationZ = 32,
  Position = 7,
  Rotation = 56,
  All = 63,
};
constexpr BodyFreeze operator|(BodyFreeze a, BodyFreeze b) {
  return static_cast<BodyFreeze>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool Has(BodyFreeze set, BodyFreeze flag) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

class PhysicsBody : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float kilograms);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  // Off: the body touches nothing (no contacts); queries still see its colliders.
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  // Bodies that share a non-zero group pass through each other (the parts of
  // one jointed figure, say); 0 is no group.
  int collisionGroup() const { return collisionGroup_; }
  void SetCollisionGroup(int group);
  BodyFreeze freeze() const { return freeze_; }
  void SetFreeze(BodyFreeze freeze);
  // Fractions of the linear and angular velocity lost per second, 0..1.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // Linear velocity of the centre of mass, metres per second.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& degreesPerSecond);
  Vec3 worldCenterOfMass() const;
  bool isSleeping() const;
  void WakeUp();

  // Forces do nothing on a kinematic body or one outside the world.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `centre`: `force` at the centre, falling linearly to
  // nothing at `radius` (radius 0: no falloff), measured to the nearest point
  // of the body's colliders and applied there. The direction is taken from a
  // point `upwardsModifier` metres below the centre, which lifts the push.
  void AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.f,
                         ForceMode mode = ForceMode::Force);

  bool inWorld() const { return actor_ != nullptr; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend struct PhysicsWorldImpl;
  BodyActor* actor_ = nullptr;  // set by the world while the body is in it
  float mass_ = 1.f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool detectCollisions_ = true;
  int collisionGroup_ = 0;
  BodyFreeze freeze_ = BodyFreeze::None;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  Vec3 velocity_{0.f};
  Vec3 angularVelocity_{0.f};
};

}  // namespace engine
