/*
 * Forwards to the NavigationAgent looked up on the same object at each call; without one, the
 * query answers false and a destination is ignored.
 */
#include "platform/navigation_track_target.h"

#include "platform/engine/physics/navigation.h"

namespace engine {

bool NavigationTrackTarget::isOnNavigationMesh() const {
  const NavigationAgent* agent = GetComponent<NavigationAgent>();
  return agent && agent->isOnNavigationArea();
}

void NavigationTrackTarget::SetDestination(const Vec3& destination) {
  if (NavigationAgent* agent = GetComponent<NavigationAgent>()) agent->SetDestination(destination);
}

}  // namespace engine
