/*
 * Moves a capsule by sweeping it through the Bullet world and turning the unused motion along each
 * surface it hits. Move syncs the world first so that the sweeps meet current poses, then works on
 * a local centre. Only after the last slide does it shift the transform and store the velocity and
 * flags that the accessors report.
 */
#include "platform/engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/physics_bullet.h"

namespace engine {
namespace {
// Slides per move: enough for a corner between a floor and a wall.
constexpr int kSlides = 4;

struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
  SweepFilter(const PhysicsWorldImpl& world, const SceneObject& self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), world(world), self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* actor = static_cast<const BodyActor*>(object->getUserPointer());
    // Leaving out the character's own colliders keeps the capsule from being stopped by itself.
    if (!actor || !actor->solid() || PhysicsWorldImpl::IsWithin(*actor, self)) return false;
    return world.LayersCollide(self.layer(), actor->owner().layer());
  }
  const PhysicsWorldImpl& world;
  const SceneObject& self;
};
}  // namespace

CollisionFlags CharacterController::Move(const Vec3& motion) {
  PhysicsWorldImpl& world = PhysicsWorld::Of(runtime()).impl();
  world.Sync();
  const ShapePose start = pose();
  const InPlaceBulletShape shape(this->shape());
  const btQuaternion rotation = ToBullet(start.rotation);
  // A surface tilted by an angle has a unit normal whose y is the cosine of that angle, so 45
  // degrees gives 0.707 and flatter ground gives more.
  const float groundY = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));

  CollisionFlags flags = CollisionFlags::None;
  Vec3 centre = start.position;
  Vec3 remaining = motion;
  for (int slide = 0; slide < kSlides; ++slide) {
    const float length = glm::length(remaining);
    if (length < 1e-6f) break;
    const btTransform from(rotation, ToBullet(centre));
    const btTransform to(rotation, ToBullet(centre + remaining));
    SweepFilter sweep(world, object(), from.getOrigin(), to.getOrigin());
    world.world.convexSweepTest(&shape.get(), from, to, sweep, 0.f);
    if (!sweep.hasHit()) {
      centre += remaining;
      break;
    }
    const Vec3 direction = remaining / length;
    // Stops skinWidth short of the hit: length 1, fraction 0.5 and skin 0.02 travel 0.48. A hit
    // closer than the skin gives 0, not a step backwards.
    const float travel = std::max(0.f, sweep.m_closestHitFraction * length - skinWidth);
    centre += direction * travel;
    Vec3 normal = FromBullet(sweep.m_hitNormalWorld);
    normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : -direction;
    // The normal must oppose the motion, or a floor could be classed as a ceiling below.
    if (glm::dot(normal, direction) > 0.f) normal = -normal;
    if (normal.y >= groundY) flags = flags | CollisionFlags::Below;
    else if (normal.y < -0.5f) flags = flags | CollisionFlags::Above;
    else flags = flags | CollisionFlags::Sides;
    remaining = direction * (length - travel);
    // Removes the part that points into the surface, so the next pass slides along it. Motion
    // still left after the last pass is dropped.
    remaining -= normal * glm::dot(remaining, normal);
  }
  // Applies the offset, not the centre itself, because the capsule's centre may lie away from the
  // object's origin.
  transform().SetPosition(transform().position() + (centre - start.position));
  const float dt = runtime().time().deltaTime();
  velocity_ = dt > 0.f ? (centre - start.position) / dt : Vec3(0.f);
  flags_ = flags;
  return flags;
}

}  // namespace engine
