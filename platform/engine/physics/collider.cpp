/*
 * Links collider components to the physics world and turns their local sizes into world-size
 * shapes. Activation adds a collider and deactivation removes it; in between, the setters store a
 * value and notify the world. Shape and pose are worked out from the transform at each call, so
 * bounds and nearest points follow the object without a cache.
 */
#include "platform/engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/collider_geometry.h"
#include "platform/engine/physics/physics_bullet.h"

namespace engine {
void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  // part_ is null outside the world, so then only the flag is stored.
  if (part_) PhysicsWorld::Of(runtime()).impl().ColliderChanged(*this);
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (part_) PhysicsWorld::Of(runtime()).impl().ColliderChanged(*this);
}

PhysicsBody* Collider::attachedBody() const {
  if (part_) return part_->attachedBody;
  // With no part to hold the answer, the search climbs from this object; a disabled body is passed
  // over in favour of one higher up.
  for (const SceneObject* o = &object(); o; o = o->parent())
    for (PhysicsBody* body : o->GetComponents<PhysicsBody>())
      if (body->isActiveAndEnabled()) return body;
  return nullptr;
}

ShapePose Collider::pose() const { return {transform().TransformPoint(center_), transform().rotation()}; }
Bounds Collider::bounds() const { return ShapeBounds(shape(), pose()); }
Vec3 Collider::ClosestPoint(const Vec3& point) const { return ClosestPointOnShape(shape(), pose(), point); }

void Collider::OnActivate() { PhysicsWorld::Of(runtime()).impl().AddCollider(*this); }

void Collider::OnDeactivate() {
  // Looks the world up without requiring it, so deactivation does nothing when there is none.
  if (PhysicsWorld* world = runtime().findSystem<PhysicsWorld>()) world->impl().RemoveCollider(*this);
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ShapeKind::Box;
  // A mirrored object has a negative scale; the absolute value keeps the half extents from turning
  // negative.
  s.halfExtents = size_ * 0.5f * glm::abs(transform().lossyScale());
  return s;
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  const Vec3 scale = glm::abs(transform().lossyScale());
  ColliderShape s;
  s.kind = ShapeKind::Sphere;
  // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1, 2,
  // 3) becomes 1.5.
  s.radius = radius_ * std::max({scale.x, scale.y, scale.z});
  return s;
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::fabs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // The axis is used as a vector index in shape(), so it must stay within 0 to 2.
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  const Vec3 scale = glm::abs(transform().lossyScale());
  // The two axes across the capsule: direction 1 gives u = 2 and v = 0.
  const int u = (direction_ + 1) % 3, v = (direction_ + 2) % 3;
  ColliderShape s;
  s.kind = ShapeKind::Capsule;
  s.axis = direction_;
  s.radius = radius_ * std::max(scale[u], scale[v]);
  // Height includes the caps, so height 2 and radius 0.5 leave 0.5 at scale 1. A capsule shorter
  // than its two caps gets 0 and becomes a sphere.
  s.halfHeight = std::max(height_ * 0.5f * scale[direction_] - s.radius, 0.f);
  return s;
}

}  // namespace engine
