// NavigationTrackTarget: lets a timeline's navigation track send the
// NavigationAgent on the same object to a clip's destination, when the agent
// stands on a navigation area.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/timeline/timeline.h"

namespace engine {

class NavigationTrackTarget : public Component, public DestinationTarget {
 public:
  bool isOnNavigationMesh() const override;
  void SetDestination(const Vec3& destination) override;
};

}  // namespace engine
