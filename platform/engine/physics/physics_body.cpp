/*
 * Keeps a body's settings in its own fields and, while the body has an actor in the physics world,
 * hands changes on to it. Mass, mode, collision and group changes go through BodyChanged; gravity,
 * freeze and drag need only ApplyMotionSettings. Velocities are read from Bullet while there is an
 * actor and from the stored values otherwise. Forces go straight to the rigid body and wake it,
 * and activation and deactivation join and leave the world.
 */
#include "platform/engine/physics/physics_body.h"

#include <algorithm>

#include "platform/engine/physics/collider_geometry.h"
#include "platform/engine/physics/physics_bullet.h"

namespace engine {
namespace {
PhysicsWorldImpl& WorldOf(const Component& c) { return PhysicsWorld::Of(c.runtime()).impl(); }
}  // namespace

void PhysicsBody::SetMass(float kilograms) {
  // Held above zero, since Bullet takes a mass of zero to mean an immovable body; SetMass(0)
  // stores 0.0001.
  mass_ = std::max(kilograms, 1e-4f);
  if (actor_) WorldOf(*this).BodyChanged(*this);
}

void PhysicsBody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (actor_) WorldOf(*this).ApplyMotionSettings(*actor_);
}

void PhysicsBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (actor_) WorldOf(*this).BodyChanged(*this);
}

void PhysicsBody::SetDetectCollisions(bool detect) {
  if (detectCollisions_ == detect) return;
  detectCollisions_ = detect;
  // Back into the world, so that the pair filter judges its pairs afresh.
  if (actor_) WorldOf(*this).BodyChanged(*this);
}

void PhysicsBody::SetCollisionGroup(int group) {
  if (collisionGroup_ == group) return;
  collisionGroup_ = group;
  if (actor_) WorldOf(*this).BodyChanged(*this);
}

void PhysicsBody::SetFreeze(BodyFreeze freeze) {
  freeze_ = freeze;
  if (actor_) WorldOf(*this).ApplyMotionSettings(*actor_);
}

void PhysicsBody::SetDrag(float drag) {
  drag_ = std::clamp(drag, 0.f, 1.f);
  if (actor_) WorldOf(*this).ApplyMotionSettings(*actor_);
}

void PhysicsBody::SetAngularDrag(float drag) {
  angularDrag_ = std::clamp(drag, 0.f, 1.f);
  if (actor_) WorldOf(*this).ApplyMotionSettings(*actor_);
}

Vec3 PhysicsBody::velocity() const { return actor_ ? FromBullet(actor_->rigid()->getLinearVelocity()) : velocity_; }

void PhysicsBody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  if (actor_ && !kinematic_) {
    // The linear factor multiplies axis by axis, so an axis whose factor is 0 gets no velocity.
    actor_->rigid()->setLinearVelocity(ToBullet(v) * actor_->rigid()->getLinearFactor());
    actor_->rigid()->activate(true);
  }
}

Vec3 PhysicsBody::angularVelocity() const {
  // Bullet keeps radians per second, the stored value is in degrees.
  return actor_ ? glm::degrees(FromBullet(actor_->rigid()->getAngularVelocity())) : angularVelocity_;
}

void PhysicsBody::SetAngularVelocity(const Vec3& degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (actor_ && !kinematic_) {
    actor_->rigid()->setAngularVelocity(ToBullet(glm::radians(degreesPerSecond)) *
                                        actor_->rigid()->getAngularFactor());
    actor_->rigid()->activate(true);
  }
}

Vec3 PhysicsBody::worldCenterOfMass() const {
  return actor_ ? FromBullet(actor_->rigid()->getCenterOfMassPosition()) : transform().position();
}

bool PhysicsBody::isSleeping() const { return !actor_ || actor_->rigid()->getActivationState() == ISLAND_SLEEPING; }

void PhysicsBody::WakeUp() {
  if (actor_) actor_->rigid()->activate(true);
}

void PhysicsBody::AddForce(const Vec3& force, ForceMode mode) {
  if (!actor_ || kinematic_) return;
  btRigidBody& rb = *actor_->rigid();
  const btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying first cancels it: 3 metres per second squared on
    // 2 kg becomes 6 newtons.
    case ForceMode::Acceleration: rb.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(f * mass_); break;
  }
  rb.activate(true);
}

void PhysicsBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!actor_ || kinematic_) return;
  btRigidBody& rb = *actor_->rigid();
  const btVector3 f = ToBullet(force);
  // Bullet takes the point as an offset from the centre of mass, in world axes.
  const btVector3 arm = ToBullet(worldPoint) - rb.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: rb.applyForce(f, arm); break;
    case ForceMode::Acceleration: rb.applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: rb.applyImpulse(f * mass_, arm); break;
  }
  rb.activate(true);
}

void PhysicsBody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!actor_ || kinematic_) return;
  btRigidBody& rb = *actor_->rigid();
  btVector3 t = ToBullet(torque);
  // Acceleration and velocity change ignore the inertia: scale by it.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) t = rb.getInvInertiaTensorWorld().inverse() * t;
  // A torque gathers until the next step; a torque impulse changes the angular velocity at once.
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb.applyTorque(t);
  else rb.applyTorqueImpulse(t);
  rb.activate(true);
}

void PhysicsBody::AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                    ForceMode mode) {
  if (!actor_ || kinematic_) return;
  PhysicsWorldImpl& world = WorldOf(*this);
  // Transforms moved by hand must reach the actors first, or the distances below would be measured
  // to old poses.
  world.Sync();
  Vec3 nearest = worldCenterOfMass();
  float nearestDistance = kInfiniteDistance;
  for (const ColliderPart* part : actor_->parts) {
    const Vec3 p = ClosestPointOnShape(part->shape, world.PartPose(*part), centre);
    const float d = glm::length(p - centre);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = p;
    }
  }
  // Without colliders the loop leaves the distance infinite, so it is measured to the centre of
  // mass instead.
  if (actor_->parts.empty()) nearestDistance = glm::length(nearest - centre);
  if (radius > 0.f && nearestDistance > radius) return;
  // With radius 4 and the nearest point 1 away the falloff is 0.75, so a force of 100 pushes with
  // 75.
  const float falloff = radius > 0.f ? 1.f - nearestDistance / radius : 1.f;
  // A point 3 to the side at the centre's height, with a modifier of 4, gives 3 across and 4 up,
  // normalized to 0.6 and 0.8.
  Vec3 direction = nearest - (centre - kUp * upwardsModifier);
  // The two points can coincide, and normalizing a zero vector would give NaN; the push then heads
  // for the centre of mass, or straight up if that coincides too.
  if (glm::length(direction) < 1e-6f) direction = worldCenterOfMass() - centre;
  if (glm::length(direction) < 1e-6f) direction = kUp;
  AddForceAtPosition(glm::normalize(direction) * (force * falloff), nearest, mode);
}

void PhysicsBody::OnActivate() { PhysicsWorld::Of(runtime()).impl().AddBody(*this); }

void PhysicsBody::OnDeactivate() {
  // The lookup may find no world, and then there is nothing to leave.
  if (PhysicsWorld* world = runtime().findSystem<PhysicsWorld>()) world->impl().RemoveBody(*this);
}

}  // namespace engine
