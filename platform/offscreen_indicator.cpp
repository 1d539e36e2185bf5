/*
 * Projects world points into screen pixels and turns the stored targets into marker placements.
 * PlaceIndicator is pure geometry and keeps nothing between calls. Markers drops destroyed
 * targets, checks the HUD, then places the top of each active target through it.
 */
#include "platform/offscreen_indicator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

IndicatorPlacement PlaceIndicator(const ScreenView& view, const Vec3& worldPoint, float edgeMargin) {
  const Vec3 local = glm::inverse(view.cameraRotation) * (worldPoint - view.cameraPosition);
  const Vec2 centre = view.screenSize * 0.5f;
  const float tanHalf = std::tan(glm::radians(view.fieldOfView * 0.5f));
  const float aspect = view.screenSize.y > 0.f ? view.screenSize.x / view.screenSize.y : 1.f;
  // Pixels from the centre per unit of camera-space x and y at depth 1.
  const Vec2 pixelsPerUnit = centre / Vec2(tanHalf * aspect, tanHalf);

  IndicatorPlacement p;
  constexpr float kNear = 1e-6f;
  p.behind = local.z <= kNear;
  // Depth keeps its sign but never gets nearer zero than kNear, so the division below stays finite
  // for a point level with the camera.
  const float depth = std::abs(local.z) > kNear ? local.z : (local.z < 0.f ? -kNear : kNear);
  p.screenPosition = centre + Vec2(local.x, local.y) / depth * pixelsPerUnit;
  p.offScreen = p.behind || p.screenPosition.x < 0.f || p.screenPosition.x > view.screenSize.x ||
                p.screenPosition.y < 0.f || p.screenPosition.y > view.screenSize.y;
  if (!p.offScreen) {
    p.markerPosition = p.screenPosition;
    return p;
  }

  // Direction from the centre towards the target, in pixels.
  Vec2 direction = p.behind ? Vec2(local.x, local.y) * pixelsPerUnit : p.screenPosition - centre;
  // A target on the camera's axis gives no direction to scale, so straight down is used.
  if (glm::length(direction) < 1e-6f) direction = Vec2(0.f, -1.f);
  p.markerAngle = glm::degrees(std::atan2(direction.y, direction.x));
  // A margin wider than half the screen clamps to zero, which keeps the marker on the centre line
  // instead of flipping it to the opposite side.
  const Vec2 half = glm::max(centre - Vec2(edgeMargin), Vec2(0.f));
  auto reach = [](float room, float d) {
    return std::abs(d) > 1e-9f ? room / std::abs(d) : std::numeric_limits<float>::infinity();
  };
  // The edge met first decides. With half (920, 500) and direction (1840, 500) the reaches are 0.5
  // and 1, so the marker lands at centre + (920, 250). A zero component gives infinity and never
  // limits.
  const float scale = std::min(reach(half.x, direction.x), reach(half.y, direction.y));
  p.markerPosition = centre + direction * scale;
  return p;
}

void OffscreenIndicator::AddTarget(SceneObject& target, int indicatorId, float top) {
  DropDestroyed();
  for (Target& t : targets_)
    if (t.object.get() == &target) {
      t.indicatorId = indicatorId;
      t.top = top;
      return;
    }
  targets_.push_back({&target, indicatorId, top});
}

void OffscreenIndicator::RemoveTarget(SceneObject& target) {
  std::erase_if(targets_, [&](const Target& t) { return t.object.get() == &target; });
}

bool OffscreenIndicator::HasTarget(const SceneObject& target) const {
  return std::any_of(targets_.begin(), targets_.end(), [&](const Target& t) { return t.object.get() == &target; });
}

int OffscreenIndicator::targetCount() {
  DropDestroyed();
  return static_cast<int>(targets_.size());
}

void OffscreenIndicator::ShowOnlyWith(SceneObject& hud) {
  hud_ = &hud;
  // This flag separates "no HUD was ever set" from "the HUD was destroyed"; both leave hud_ empty,
  // but only the second hides the markers.
  followsHud_ = true;
}

bool OffscreenIndicator::shown() const { return !followsHud_ || (hud_ && hud_->activeInHierarchy()); }

std::vector<IndicatorMarker> OffscreenIndicator::Markers(const ScreenView& view) {
  // Must come before the loop, which dereferences each target's object without testing it.
  DropDestroyed();
  std::vector<IndicatorMarker> markers;
  if (!shown()) return markers;
  for (const Target& t : targets_) {
    SceneObject* o = t.object.get();
    if (!o->activeInHierarchy()) continue;
    const Vec3 top = o->transform().position() + Vec3{0.f, t.top, 0.f};
    markers.push_back({o, t.indicatorId, PlaceIndicator(view, top, edgeMargin)});
  }
  return markers;
}

void OffscreenIndicator::DropDestroyed() {
  std::erase_if(targets_, [](const Target& t) { return !t.object; });
}

}  // namespace engine
