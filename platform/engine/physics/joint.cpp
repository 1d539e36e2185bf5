/*
 * Adds a joint to the physics world on activation and removes it on deactivation if the world
 * exists.
 */
#include "platform/engine/physics/joint.h"

#include "platform/engine/physics/physics_bullet.h"

namespace engine {

void Joint::OnActivate() { PhysicsWorld::Of(runtime()).impl().AddJoint(*this); }

void Joint::OnDeactivate() {
  if (PhysicsWorld* world = runtime().findSystem<PhysicsWorld>()) world->impl().RemoveJoint(*this);
}

}  // namespace engine
