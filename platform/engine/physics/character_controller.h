// The character controller: a capsule collider that moves only when told to,
// by Move, sweeping its capsule through the physics world and sliding along
// what it meets instead of passing through it. It meets the colliders whose
// layers collide with its own (the world's layer table), never triggers, and
// never colliders on its own object or below it (a character's own bones). It
// pushes nothing. isGrounded and velocity describe the last Move: grounded
// when that move ended on a surface no steeper than slopeLimit, velocity the
// distance actually travelled over the frame's delta time.
#pragma once

#include <cstdint>

#include "platform/engine/physics/collider.h"

namespace engine {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool Has(CollisionFlags set, CollisionFlags flag) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

class CharacterController : public CapsuleCollider {
 public:
  // Gap kept between the capsule and what it touches, metres.
  float skinWidth = 0.02f;
  // Steepest surface, degrees from level, that counts as ground.
  float slopeLimit = 45.f;

  // Moves by `motion` (world metres), stopping at and sliding along colliders.
  CollisionFlags Move(const Vec3& motion);
  bool isGrounded() const { return Has(flags_, CollisionFlags::Below); }
  Vec3 velocity() const { return velocity_; }
  CollisionFlags collisionFlags() const { return flags_; }

 private:
  Vec3 velocity_{0.f};
  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace engine
