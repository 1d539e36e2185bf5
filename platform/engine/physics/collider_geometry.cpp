/*
 * Answers nearest-point, ray, bounds and volume questions for boxes, spheres and capsules by
 * direct formulas. Points and rays are first turned into the shape's own frame, where a box is
 * axis-aligned and a capsule lies along one axis, and results are turned back to world space. A
 * capsule is handled throughout as a segment with a radius around it. The ray helpers rely on a
 * unit direction, and a ray that starts inside a shape reports no hit.
 */
#include "platform/engine/physics/collider_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

Vec3 AxisVector(int axis) {
  Vec3 v{0.f};
  v[axis] = 1.f;
  return v;
}

// Nearest point to p on the segment [-h, h] along `axis` through the origin.
Vec3 NearestOnSegment(const Vec3& p, int axis, float h) {
  Vec3 c{0.f};
  c[axis] = std::clamp(p[axis], -h, h);
  return c;
}

// Entry distance of a ray starting outside a sphere, if it enters it.
std::optional<float> RaySphere(const Vec3& o, const Vec3& d, const Vec3& centre, float r) {
  const Vec3 oc = o - centre;
  // With a unit direction the quadratic is t*t + 2bt + c = 0, so its leading factor can be left
  // out.
  const float b = glm::dot(oc, d);
  const float c = glm::dot(oc, oc) - r * r;
  const float disc = b * b - c;
  if (disc < 0.f) return std::nullopt;
  // The smaller root is the entry. It is negative when the sphere lies behind the ray or the start
  // is inside.
  const float t = -b - std::sqrt(disc);
  if (t < 0.f) return std::nullopt;
  return t;
}

// Each axis bounds the ray between two planes; the ray is in the box from the latest entry, tmin,
// to the earliest exit, tmax. With half extents 1, origin (-3, 0, 0) and direction +x, the x
// planes give 2 and 4, so the hit is at distance 2 with normal (-1, 0, 0).
std::optional<ShapeRayHit> RayBox(const Vec3& h, const Vec3& o, const Vec3& d) {
  if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return std::nullopt;
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int entryAxis = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these planes would divide by almost zero. It either misses outright or is
    // not limited by this axis.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return std::nullopt;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      entryAxis = i;
    }
    tmax = std::min(tmax, t2);
  }
  // Entering one axis after leaving another is a miss; a negative entry means the box is behind
  // the start.
  if (tmin > tmax || tmin < 0.f) return std::nullopt;
  Vec3 n{0.f};
  // The face struck belongs to the axis entered last, and its normal points against the ray.
  n[entryAxis] = d[entryAxis] > 0.f ? -1.f : 1.f;
  return ShapeRayHit{tmin, n};
}

std::optional<ShapeRayHit> RayCapsule(const ColliderShape& s, const Vec3& o, const Vec3& d) {
  const int a = s.axis;
  const float hh = s.halfHeight, r = s.radius;
  if (glm::length(o - NearestOnSegment(o, a, hh)) <= r) return std::nullopt;
  float best = std::numeric_limits<float>::infinity();
  // The round side: the ray against the infinite cylinder, kept where it lies along the segment.
  Vec3 op = o, dp = d;
  // Dropping the axis component leaves a ray against a circle. The shortened direction is no
  // longer a unit vector, so qa stays in the quadratic.
  op[a] = 0.f;
  dp[a] = 0.f;
  const float qa = glm::dot(dp, dp);
  // A ray along the axis cannot enter through the round side, only through a cap.
  if (qa > 1e-12f) {
    const float qb = glm::dot(op, dp);
    const float qc = glm::dot(op, op) - r * r;
    const float disc = qb * qb - qa * qc;
    if (disc >= 0.f) {
      const float t = (-qb - std::sqrt(disc)) / qa;
      if (t >= 0.f && std::fabs(o[a] + t * d[a]) <= hh) best = t;
    }
  }
  // The two caps.
  for (float sign : {-1.f, 1.f})
    if (auto t = RaySphere(o, d, AxisVector(a) * (sign * hh), r); t && *t < best) best = *t;
  // The end spheres also reach into the straight part, but a ray from outside enters the capsule
  // before reaching there, so the smallest distance is the true entry.
  if (!std::isfinite(best)) return std::nullopt;
  const Vec3 hit = o + d * best;
  // Measuring from the nearest segment point gives the right normal on both the side and the caps.
  return ShapeRayHit{best, glm::normalize(hit - NearestOnSegment(hit, a, hh))};
}
}  // namespace

Vec3 ClosestPointOnShape(const ColliderShape& s, const ShapePose& pose, const Vec3& point) {
  const Vec3 local = glm::inverse(pose.rotation) * (point - pose.position);
  Vec3 nearest;
  switch (s.kind) {
    case ShapeKind::Box:
      nearest = glm::clamp(local, -s.halfExtents, s.halfExtents);
      break;
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
      // A sphere is treated as a capsule whose segment is a single point.
      const Vec3 core = s.kind == ShapeKind::Sphere ? Vec3(0.f) : NearestOnSegment(local, s.axis, s.halfHeight);
      const Vec3 off = local - core;
      const float len = glm::length(off);
      // The first branch returns inside points unchanged and also avoids dividing by a zero
      // length. Outside, radius 0.5 and length 2 scale the offset by 0.25.
      nearest = len <= s.radius ? local : core + off * (s.radius / len);
      break;
    }
  }
  return pose.position + pose.rotation * nearest;
}

std::optional<ShapeRayHit> IntersectRay(const ColliderShape& s, const ShapePose& pose, const Vec3& origin,
                                        const Vec3& direction, float maxDistance) {
  const Quat inv = glm::inverse(pose.rotation);
  // The origin is shifted and turned, the direction only turned. Rotation keeps lengths, so
  // distances found here hold in the world.
  const Vec3 o = inv * (origin - pose.position);
  const Vec3 d = inv * direction;
  std::optional<ShapeRayHit> hit;
  switch (s.kind) {
    case ShapeKind::Box:
      hit = RayBox(s.halfExtents, o, d);
      break;
    case ShapeKind::Sphere:
      if (glm::dot(o, o) > s.radius * s.radius)
        if (auto t = RaySphere(o, d, Vec3(0.f), s.radius)) hit = ShapeRayHit{*t, glm::normalize(o + d * *t)};
      break;
    case ShapeKind::Capsule:
      hit = RayCapsule(s, o, d);
      break;
  }
  if (!hit || hit->distance > maxDistance) return std::nullopt;
  hit->normal = pose.rotation * hit->normal;
  return hit;
}

Bounds ShapeBounds(const ColliderShape& s, const ShapePose& pose) {
  Vec3 extents;
  switch (s.kind) {
    case ShapeKind::Box: {
      // The matrix columns are the box's axes in the world; their absolute shares add up to the
      // reach along each world axis. A unit-half-extent cube turned 45 degrees about y reaches
      // 0.707 + 0.707 = 1.414 along x.
      const glm::mat3 m = glm::mat3_cast(pose.rotation);
      for (int row = 0; row < 3; ++row)
        extents[row] = std::fabs(m[0][row]) * s.halfExtents.x + std::fabs(m[1][row]) * s.halfExtents.y +
                       std::fabs(m[2][row]) * s.halfExtents.z;
      break;
    }
    case ShapeKind::Sphere:
      extents = Vec3(s.radius);
      break;
    case ShapeKind::Capsule:
      // Reach of the segment's end plus the radius all round: upright with half height 0.5 and
      // radius 0.5 gives 1 in y and 0.5 in x and z.
      extents = glm::abs(pose.rotation * (AxisVector(s.axis) * s.halfHeight)) + Vec3(s.radius);
      break;
  }
  return {pose.position - extents, pose.position + extents};
}

float ShapeVolume(const ColliderShape& s) {
  const float ball = 4.f / 3.f * kPi * s.radius * s.radius * s.radius;
  switch (s.kind) {
    case ShapeKind::Box:
      return 8.f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ShapeKind::Sphere:
      return ball;
    case ShapeKind::Capsule:
      // The two caps make one ball, and the cylinder between them is 2 * halfHeight long.
      return ball + kPi * s.radius * s.radius * 2.f * s.halfHeight;
  }
  return 0.f;
}

}  // namespace engine
