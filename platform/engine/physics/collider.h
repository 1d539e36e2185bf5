// Colliders: the shapes of the physics world, one component each (box, sphere,
// capsule). A collider is in the world while it is enabled and its object is
// active in the hierarchy. Its shape follows its object's pose and scale; it
// belongs to the nearest physics body on its object or an ancestor (its
// attached body) and moves with it, or, with no body, is a static part of the
// world. Its tag and layer are its object's. A trigger collider is seen by
// queries (as the world's setting says) but pushes nothing.
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"

namespace engine {

class PhysicsBody;
struct ColliderPart;

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's shape at world size (its object's scale applied), about the
// shape's own centre: a box by its half extents, a sphere by its radius, a
// capsule by its radius and the half length of its straight middle part along
// one local axis (0 x, 1 y, 2 z).
struct ColliderShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f};
  float radius = 0.5f;
  float halfHeight = 0.f;
  int axis = 1;
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// Where a shape's centre sits in the world and how it is turned.
struct ShapePose {
  Vec3 position{0.f};
  Quat rotation = IdentityRotation();
};

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min{0.f};
  Vec3 max{0.f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

class Collider : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  // Centre of the shape in the object's local frame.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);

  const std::string& tag() const { return object().tag(); }
  int layer() const { return object().layer(); }
  // The body this collider moves with: the nearest active body on its object or an ancestor.
  PhysicsBody* attachedBody() const;
  // True while the collider is part of the physics world.
  bool inWorld() const { return part_ != nullptr; }

  virtual ColliderShape shape() const = 0;
  ShapePose pose() const;
  Bounds bounds() const;
  // The point of the shape nearest to `point` (the point itself when inside).
  Vec3 ClosestPoint(const Vec3& point) const;

  void OnActivate() override;
  void OnDeactivate() override;

 protected:
  // Tells the world that the shape's size changed.
  void ShapeChanged();

 private:
  friend struct PhysicsWorldImpl;
  ColliderPart* part_ = nullptr;  // set by the world while the collider is in it
  bool trigger_ = false;
  Vec3 center_{0.f};
};

class BoxCollider : public Collider {
 public:
  // Full size in the object's local frame, before scale.
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);
  ColliderShape shape() const override;

 private:
  Vec3 size_{1.f};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // Full height, caps included, before scale.
  float height() const { return height_; }
  void SetHeight(float height);
  // Local axis of the capsule: 0 x, 1 y, 2 z.
  int direction() const { return direction_; }
  void SetDirection(int axis);
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace engine
