// Vectors, quaternions and the space conventions every API uses: Y up, +Z
// forward, +X right; metres and degrees; Euler angles apply Z, then X, then Y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA, each 0..1.
struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  friend bool operator==(const Color&, const Color&) = default;
  // Tinting: channel by channel.
  friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
};

inline constexpr float kPi = glm::pi<float>();

inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};

// A half line: from `origin` along the unit vector `direction`.
struct Ray {
  Vec3 origin{0.f};
  Vec3 direction = kForward;
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

inline Quat IdentityRotation() { return Quat(1.f, 0.f, 0.f, 0.f); }

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat FromEuler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) that FromEuler turns back into q.
Vec3 ToEuler(const Quat& q);
// Rotation of `degrees` about `axis` (any length but zero).
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Rotation turning direction `from` onto direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
// Angle in degrees between two directions.
float AngleBetween(const Vec3& a, const Vec3& b);
// Spherical interpolation along the shortest path; t is clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Steps `current` towards `target` by at most `maxDegrees`.
Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees);
// Steps `current` towards `target` by at most `maxDistance`.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float InverseLerp(float a, float b, float v);
// Wraps an angle in degrees to (-180, 180].
float WrapAngle(float degrees);
// A critically damped spring from `current` toward `target`, reaching it in
// about `smoothTime` seconds: one step of `deltaTime`. `velocity` carries the
// motion from step to step; a smoothTime of 0 or less lands on the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// The same for angles in degrees, going the short way round; the result is
// near `current` (not wrapped), so repeated steps move without a jump.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine
