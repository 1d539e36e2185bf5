#include "platform/marker_layout.h"

#include <algorithm>

namespace engine {
namespace {

bool Overlap(const MarkerSpot& a, const MarkerSpot& b, float reach) {
  return std::abs(a.centre.x - b.centre.x) < reach && std::abs(a.centre.y - b.centre.y) < reach;
}

// Merges overlapping markers of one kind and side of the screen until none is
// left; the merged marker sits at the members' mean x and above the highest.
void MergeKinds(std::vector<MarkerSpot>& spots, float reach) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < spots.size() && !merged; ++i)
      for (size_t j = i + 1; j < spots.size() && !merged; ++j) {
        MarkerSpot& a = spots[i];
        const MarkerSpot& b = spots[j];
        if (a.indicatorId != b.indicatorId || a.offScreen != b.offScreen || !Overlap(a, b, reach)) continue;
        const float total = static_cast<float>(a.count + b.count);
        a.centre.x = (a.centre.x * static_cast<float>(a.count) + b.centre.x * static_cast<float>(b.count)) / total;
        a.centre.y = a.offScreen ? (a.centre.y * static_cast<float>(a.count) + b.centre.y * static_cast<float>(b.count)) / total
                                 : std::max(a.centre.y, b.centre.y);
        a.count += b.count;
        a.targets.insert(a.targets.end(), b.targets.begin(), b.targets.end());
        spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
}

// Moves each marker that overlaps one laid out before it clear of it: up on
// screen (away from every target's top), towards the centre of the screen off it.
void Stack(std::vector<MarkerSpot>& spots, float reach, const Vec2& screenCentre) {
  std::stable_sort(spots.begin(), spots.end(), [](const MarkerSpot& a, const MarkerSpot& b) {
    return a.offScreen == b.offScreen ? a.centre.y < b.centre.y : !a.offScreen;
  });
  for (size_t i = 1; i < spots.size(); ++i) {
    MarkerSpot& s = spots[i];
    // Each pass clears one marker in the way; a marker can be in the way of at most all the others.
    for (size_t pass = 0; pass < i; ++pass) {
      const auto blocker = std::find_if(spots.begin(), spots.begin() + static_cast<std::ptrdiff_t>(i),
                                        [&](const MarkerSpot& o) { return Overlap(s, o, reach); });
      if (blocker == spots.begin() + static_cast<std::ptrdiff_t>(i)) break;
      if (!s.offScreen) {
        s.centre.y = blocker->centre.y + reach;
      } else {
        const Vec2 inward = screenCentre - s.centre;
        const float length = glm::length(inward);
        s.centre += length > 1e-3f ? inward / length * reach : Vec2{0.f, reach};
      }
    }
  }
}

}  // namespace

std::vector<MarkerSpot> LayOutMarkers(const std::vector<IndicatorMarker>& markers, const Vec2& screenSize, float radius,
                                      float gap) {
  std::vector<MarkerSpot> spots;
  spots.reserve(markers.size());
  for (const IndicatorMarker& m : markers) {
    MarkerSpot s;
    s.indicatorId = m.indicatorId;
    s.offScreen = m.placement.offScreen;
    s.angle = m.placement.markerAngle;
    s.targets = {m.target};
    // On screen: the marker's lower edge a gap above the target's top.
    s.centre = s.offScreen ? m.placement.markerPosition : m.placement.screenPosition + Vec2{0.f, gap + radius};
    spots.push_back(std::move(s));
  }
  const float reach = 2.f * radius + gap;
  MergeKinds(spots, reach);
  Stack(spots, reach, screenSize * 0.5f);
  return spots;
}

}  // namespace engine
