/*
 * Builds and compares rotations, converts them to and from Euler angles, and eases values towards
 * targets. Degrees are turned into radians only around the trigonometric calls. The stepping
 * functions build on the others: RotateTowards measures with AngleBetween and moves with Slerp,
 * and SmoothDampAngle unwraps its target before calling SmoothDamp.
 */
#include "platform/engine/base/math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kRad = kPi / 180.f;

float Positive(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d < 0.f) d += 360.f;
  // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360 in a float, which must
  // become 0 to stay in range.
  if (d >= 360.f) d -= 360.f;
  return d;
}
}  // namespace

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kRad, glm::normalize(axis)); }

Quat FromEuler(const Vec3& d) {
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vec3 ToEuler(const Quat& qIn) {
  // Inverse of R = Ry * Rx * Rz, read off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Column-major: m[col][row].
  const float sinX = std::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sinX);
  float y, z;
  // Beyond about 89.2 degrees of pitch, the Y and Z turns share nearly the same axis and can't be
  // told apart. The other branch then sets z to 0 and gives the whole turn to y.
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {Positive(x / kRad), Positive(y / kRad), Positive(z / kRad)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return IdentityRotation();
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // When up is parallel to forward the cross product vanishes, so another axis stands in. Looking
  // straight up, f is (0, 1, 0), kForward is used and r becomes (-1, 0, 0).
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  // The columns are where the X, Y and Z axes end up, so their order must be right, up, forward.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = glm::normalize(from), b = glm::normalize(to);
  const float c = glm::dot(a, b);
  if (c > 0.99999f) return IdentityRotation();
  // Opposite directions give no usable cross product, so this makes a half turn about an axis
  // perpendicular to a, trying kUp if a lies along kRight.
  if (c < -0.99999f) {
    Vec3 axis = glm::cross(kRight, a);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(kUp, a);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  const Vec3 axis = glm::cross(a, b);
  // (1 + cos, sin * axis) is the half-angle quaternion up to scale, so normalizing completes it:
  // for 90 degrees, (1, axis) becomes about (0.707, 0.707 * axis).
  return glm::normalize(Quat(1.f + c, axis.x, axis.y, axis.z));
}

float AngleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from pushing
  // acos out of its domain.
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return 2.f * std::acos(d) / kRad;
}

float AngleBetween(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0.f;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) / kRad;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  Quat bb = glm::dot(a, b) < 0.f ? -b : b;
  return glm::normalize(glm::slerp(a, bb, Clamp01(t)));
}

Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees) {
  const float angle = AngleBetween(current, target);
  // Also keeps a zero angle out of the division below.
  if (angle < 1e-4f) return target;
  // With 90 degrees to go and a 30-degree step, t is 1/3.
  return Slerp(current, target, std::min(1.f, maxDegrees / angle));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDistance || len < 1e-9f) return target;
  return current + d / len * maxDistance;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }

float WrapAngle(float degrees) {
  float d = std::fmod(degrees, 360.f);
  // 270 becomes -90, and -180 becomes 180 on the next line.
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Both values are divisors further down. A step of no time keeps the velocity, while landing on
  // the target clears it.
  if (smoothTime <= 0.f || deltaTime <= 0.f) {
    if (smoothTime <= 0.f) {
      velocity = 0.f;
      return target;
    }
    return current;
  }
  // The spring's exact decay, approximated by a rational function that stays
  // stable for any step length.
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // No overshoot past the target.
  if ((target - current > 0.f) == (result > target)) {
    result = target;
    // The result now equals the target, so the velocity becomes zero and the next step starts from
    // rest.
    velocity = (result - target) / deltaTime;
  }
  return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // From 350 to 10 the wrapped difference is 20, so the spring heads for 370 rather than back
  // through 180.
  const float nearTarget = current + WrapAngle(target - current);
  return SmoothDamp(current, nearTarget, velocity, smoothTime, deltaTime);
}

}  // namespace engine
