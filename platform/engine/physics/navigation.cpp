/*
 * Keeps agents walking in straight lines over axis-aligned boxes of ground. SetDestination stores
 * a target only when the agent stands in an active area, and OnFrame then moves towards it until
 * it arrives or finds itself off every area. Both gather the active areas anew, so areas switched
 * on or off count from the next call. An empty destination_ means there is no walk.
 */
#include "platform/engine/physics/navigation.h"

#include "platform/engine/objects/runtime.h"

namespace engine {

Bounds NavigationArea::bounds() const {
  const Vec3 scale = glm::abs(transform().lossyScale());
  const Vec3 middle = transform().position() + center * scale;
  // Absolute size and scale keep min at or below max, which Contains and the clamp in ClosestPoint
  // depend on.
  const Vec3 half = glm::abs(size) * scale * 0.5f;
  return {middle - half, middle + half};
}

bool NavigationArea::Contains(const Vec3& point) const {
  const Bounds b = bounds();
  return glm::all(glm::greaterThanEqual(point, b.min)) && glm::all(glm::lessThanEqual(point, b.max));
}

Vec3 NavigationArea::ClosestPoint(const Vec3& point) const {
  const Bounds b = bounds();
  return glm::clamp(point, b.min, b.max);
}

namespace {
// The active areas, gathered once per call: finding them walks every loaded object.
std::vector<NavigationArea*> ActiveAreas(const Runtime& runtime) {
  std::vector<NavigationArea*> areas = runtime.FindAll<NavigationArea>();
  std::erase_if(areas, [](const NavigationArea* area) { return !area->isActiveAndEnabled(); });
  return areas;
}

// The first of `areas` that the point is in, or nullptr.
NavigationArea* AreaAt(const std::vector<NavigationArea*>& areas, const Vec3& point) {
  for (NavigationArea* area : areas)
    if (area->Contains(point)) return area;
  return nullptr;
}
}  // namespace

bool NavigationAgent::isOnNavigationArea() const {
  return AreaAt(ActiveAreas(runtime()), transform().position()) != nullptr;
}

bool NavigationAgent::SetDestination(const Vec3& destination) {
  const std::vector<NavigationArea*> areas = ActiveAreas(runtime());
  NavigationArea* area = AreaAt(areas, transform().position());
  if (!area) return false;
  // A target in any active area is kept, even in a different one from the agent's. Otherwise it is
  // clamped to the agent's box: x = 8 against a box from -5 to 5 becomes 5.
  destination_ = AreaAt(areas, destination) ? destination : area->ClosestPoint(destination);
  return true;
}

float NavigationAgent::remainingDistance() const {
  return destination_ ? glm::length(*destination_ - transform().position()) : 0.f;
}

void NavigationAgent::OnFrame() {
  if (!destination_) return;
  const Vec3 position = transform().position();
  const std::vector<NavigationArea*> areas = ActiveAreas(runtime());
  NavigationArea* area = AreaAt(areas, position);
  const Vec3 to = *destination_ - position;
  const float distance = glm::length(to);
  // Ending here at distance 0 also keeps the division by distance below from running on zero,
  // given a stoppingDistance of 0 or more.
  if (!area || distance <= stoppingDistance) {
    destination_.reset();
    return;
  }
  // The cap prevents overshooting: distance 1, stopping distance 0.2, speed 3.5 and a 0.1 s frame
  // give min(0.8, 0.35) = 0.35. A negative speed stands still.
  const float step = std::min(distance - stoppingDistance, std::max(speed, 0.f) * runtime().time().deltaTime());
  Vec3 next = position + to / distance * step;
  // A straight line between two areas may cross ground that is not walkable.
  if (!AreaAt(areas, next)) next = area->ClosestPoint(next);
  transform().SetPosition(next);
  // Height is left out so that the agent stays upright; a nearly vertical walk has no usable
  // heading and keeps the old rotation.
  const Vec3 flat{to.x, 0.f, to.z};
  if (glm::length(flat) > 1e-4f) transform().SetRotation(LookRotation(glm::normalize(flat)));
  // The small margin absorbs rounding, so a step that just arrives ends the walk in the same
  // frame.
  if (glm::length(*destination_ - next) <= stoppingDistance + 1e-5f) destination_.reset();
}

}  // namespace engine
