// Exact geometry of collider shapes, used by the world's queries and by
// explosion forces: nearest points, ray intersections, bounds and volumes.
// Directions are unit vectors; distances are metres along them.
#pragma once

#include <optional>

#include "platform/engine/physics/collider.h"

namespace engine {

struct ShapeRayHit {
  float distance = 0.f;
  Vec3 normal{0.f};
};

// The point of the shape nearest to `point`; `point` itself when inside.
Vec3 ClosestPointOnShape(const ColliderShape& shape, const ShapePose& pose, const Vec3& point);
// The first point where the ray enters the shape within maxDistance. A ray
// that starts inside the shape does not hit it.
std::optional<ShapeRayHit> IntersectRay(const ColliderShape& shape, const ShapePose& pose, const Vec3& origin,
                                        const Vec3& direction, float maxDistance);
Bounds ShapeBounds(const ColliderShape& shape, const ShapePose& pose);
float ShapeVolume(const ColliderShape& shape);

}  // namespace engine
