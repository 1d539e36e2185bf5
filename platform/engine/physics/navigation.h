// Navigation: walkable areas and agents that walk on them.
//
// A NavigationArea is a box of walkable ground: `size` about `center` in its
// object's frame, taken axis-aligned in the world (the object's position and
// scale count, its rotation does not). An agent stands on the navigation area
// while its position lies inside some active area. SetDestination sends it
// there in a straight line at `speed` metres per second of scaled time (each
// frame, in OnFrame), turning to face the way it goes; a destination off every
// area is taken at the nearest point of the area the agent stands on, and the
// walk never leaves that area. An agent off every area refuses destinations.
#pragma once

#include <optional>

#include "platform/engine/objects/component.h"
#include "platform/engine/physics/collider.h"

namespace engine {

class NavigationArea : public Component {
 public:
  Vec3 center{0.f};
  Vec3 size{10.f, 1.f, 10.f};

  Bounds bounds() const;
  bool Contains(const Vec3& point) const;
  Vec3 ClosestPoint(const Vec3& point) const;
};

class NavigationAgent : public Component {
 public:
  float speed = 3.5f;
  // Arrived once this close to the destination.
  float stoppingDistance = 0.f;

  bool isOnNavigationArea() const;
  // False (and no walk) when the agent stands on no area.
  bool SetDestination(const Vec3& destination);
  void ResetPath() { destination_.reset(); }
  bool hasPath() const { return destination_.has_value(); }
  // Where the walk ends; the agent's position when it has none.
  Vec3 destination() const { return destination_ ? *destination_ : transform().position(); }
  float remainingDistance() const;

  void OnFrame() override;

 private:
  std::optional<Vec3> destination_;
};

}  // namespace engine
