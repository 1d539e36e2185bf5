/*
 * Moves agents in straight lines over walkable ground made of axis-aligned boxes. SetDestination
 * stores a target, and OnFrame steps towards it until the agent is within stoppingDistance or
 * stands on no area, then clears it. There is no path search: a step that would leave the boxes is
 * pulled back to the one the agent is on.
 */
#include "platform/engine/navigation.h"

#include "platform/engine/runtime.h"

namespace engine {

Bounds NavigationArea::bounds() const {
  const Vec3 scale = glm::abs(transform().lossyScale());
  const Vec3 middle = transform().position() + center * scale;
  // Absolute values keep min at or below max, as the clamp in ClosestPoint needs. Size 4 at scale
  // 0.5 gives a half extent of 1.
  const Vec3 half = glm::abs(size) * scale * 0.5f;
  return {middle - half, middle + half};
}

bool NavigationArea::Contains(const Vec3& point) const {
  const Bounds b = bounds();
  // Borders count as inside, so a point clamped by ClosestPoint is contained.
  return glm::all(glm::greaterThanEqual(point, b.min)) && glm::all(glm::lessThanEqual(point, b.max));
}

Vec3 NavigationArea::ClosestPoint(const Vec3& point) const {
  const Bounds b = bounds();
  return glm::clamp(point, b.min, b.max);
}

NavigationArea* NavigationAgent::AreaAt(const Vec3& point) const {
  for (NavigationArea* area : runtime().FindAll<NavigationArea>())
    if (area->isActiveAndEnabled() && area->Contains(point)) return area;
  return nullptr;
}

bool NavigationAgent::isOnNavigationArea() const { return AreaAt(transform().position()) != nullptr; }

bool NavigationAgent::SetDestination(const Vec3& destination) {
  NavigationArea* area = AreaAt(transform().position());
  // A refused call leaves any earlier destination in force.
  if (!area) return false;
  destination_ = AreaAt(destination) ? destination : area->ClosestPoint(destination);
  return true;
}

float NavigationAgent::remainingDistance() const {
  return destination_ ? glm::length(*destination_ - transform().position()) : 0.f;
}

void NavigationAgent::OnFrame() {
  if (!destination_) return;
  const Vec3 position = transform().position();
  NavigationArea* area = AreaAt(position);
  const Vec3 to = *destination_ - position;
  const float distance = glm::length(to);
  if (!area || distance <= stoppingDistance) {
    destination_.reset();
    return;
  }
  // Capped so the agent cannot overshoot: at distance 5, stopping distance 1, speed 3 and a 0.5 s
  // frame, it moves min(4, 1.5) = 1.5.
  const float step = std::min(distance - stoppingDistance, std::max(speed, 0.f) * runtime().time().deltaTime());
  Vec3 next = position + to / distance * step;
  // A straight line between two areas may cross ground that is not walkable.
  if (!AreaAt(next)) next = area->ClosestPoint(next);
  transform().SetPosition(next);
  const Vec3 flat{to.x, 0.f, to.z};
  // Turns only about the vertical axis; a nearly vertical move has no heading to normalize.
  if (glm::length(flat) > 1e-4f) transform().SetRotation(LookRotation(glm::normalize(flat)));
  if (glm::length(*destination_ - next) <= stoppingDistance + 1e-5f) destination_.reset();
}

}  // namespace engine
