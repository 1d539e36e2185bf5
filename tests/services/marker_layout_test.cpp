/*
 * Feeds hand-made markers to the layout function and checks the spots it returns, with no runtime
 * or scene needed. Markers of one kind that crowd together must merge into a spot that carries
 * their count and targets, while different kinds stay apart and must not cover each other. The
 * screen, radius and gap are the same throughout, so expected positions can be worked out by hand.
 * Heights grow upwards: a marker above its target has the larger y.
 */
#include "platform/marker_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/player_options.h"

using engine::IndicatorMarker;
using engine::MarkerSpot;
using engine::Vec2;

namespace {

constexpr Vec2 kScreen{1280.f, 720.f};
constexpr float kRadius = 20.f, kGap = 6.f;

// A marker on screen whose target's top projects at `top`.
IndicatorMarker OnScreen(int id, Vec2 top, engine::SceneObject* target = nullptr) {
  IndicatorMarker m;
  m.target = target;
  m.indicatorId = id;
  m.placement.screenPosition = m.placement.markerPosition = top;
  return m;
}

// Differs from an on-screen marker only in the flag; the point given is where the marker sits at
// the screen's edge.
IndicatorMarker OffScreen(int id, Vec2 edge) {
  IndicatorMarker m = OnScreen(id, edge);
  m.placement.offScreen = true;
  return m;
}

// Treats markers as squares 40 units wide. Centres 39 apart on both axes overlap; at exactly 40 on
// either axis they only touch, which is allowed.
bool Overlap(const MarkerSpot& a, const MarkerSpot& b) {
  return std::abs(a.centre.x - b.centre.x) < 2.f * kRadius && std::abs(a.centre.y - b.centre.y) < 2.f * kRadius;
}

}  // namespace

TEST(MarkerLayout, MarkersSitAboveTheirTopsAndNeverOverlap) {
  constexpr int kTarget = engine::kTargetIndicator, kBystander = engine::kBystanderIndicator;
  const struct Case {
    const char* what;
    std::vector<IndicatorMarker> markers;
    std::vector<int> counts;  // of the spots laid out, in any order
  } cases[] = {
      {"one alone", {OnScreen(kTarget, {400, 300})}, {1}},
      {"two far apart", {OnScreen(kTarget, {400, 300}), OnScreen(kTarget, {700, 300})}, {1, 1}},
      {"a group of one kind merges", {OnScreen(kTarget, {400, 300}), OnScreen(kTarget, {410, 320}), OnScreen(kTarget, {395, 290})}, {3}},
      {"two kinds side by side stack", {OnScreen(kTarget, {400, 300}), OnScreen(kBystander, {410, 300})}, {1, 1}},
      {"a crowd of both kinds",
       {OnScreen(kTarget, {400, 300}), OnScreen(kBystander, {405, 296}), OnScreen(kTarget, {412, 305}),
        OnScreen(kBystander, {398, 310}), OnScreen(kTarget, {420, 340}), OnScreen(kBystander, {430, 350})},
       {3, 3}},
      {"off screen on one edge", {OffScreen(kTarget, {1240, 300}), OffScreen(kTarget, {1240, 310}), OffScreen(kBystander, {1240, 305})}, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MarkerSpot> spots = engine::LayOutMarkers(c.markers, kScreen, kRadius, kGap);
    std::vector<int> counts;
    for (const MarkerSpot& s : spots) counts.push_back(s.count);
    std::vector<int> expected = c.counts;
    // The order of the spots is not part of the contract, so both lists are sorted before they are
    // compared.
    std::sort(counts.begin(), counts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(counts, expected);
    for (size_t i = 0; i < spots.size(); ++i)
      for (size_t j = i + 1; j < spots.size(); ++j) EXPECT_FALSE(Overlap(spots[i], spots[j])) << i << " and " << j;
    // Every on-screen target's top lies below the lower edge of the marker that stands for it.
    for (const IndicatorMarker& m : c.markers) {
      if (m.placement.offScreen) continue;
      // A spot stands for a marker if it has the same kind, lies within 60 units sideways and
      // keeps the gap above the top. A top at 320 needs a centre at 346 or higher: 20 for the
      // radius and 6 for the gap. The small allowance absorbs float rounding.
      const auto standsFor = [&](const MarkerSpot& s) {
        return !s.offScreen && s.indicatorId == m.indicatorId && std::abs(s.centre.x - m.placement.screenPosition.x) < 3.f * kRadius &&
               s.centre.y - kRadius >= m.placement.screenPosition.y + kGap - 1e-3f;
      };
      EXPECT_TRUE(std::any_of(spots.begin(), spots.end(), standsFor)) << "a marker above " << m.placement.screenPosition.x;
    }
  }
}

TEST(MarkerLayout, AMergedMarkerNamesEveryTargetItStandsFor) {
  // These addresses point at no object and serve only as identities, so the layout must never
  // dereference a target.
  engine::SceneObject* a = reinterpret_cast<engine::SceneObject*>(0x10);
  engine::SceneObject* b = reinterpret_cast<engine::SceneObject*>(0x20);
  const std::vector<MarkerSpot> spots =
      engine::LayOutMarkers({OnScreen(0, {400, 300}, a), OnScreen(0, {405, 330}, b)}, kScreen, kRadius, kGap);
  ASSERT_EQ(spots.size(), 1u);
  EXPECT_EQ(spots[0].targets, (std::vector<engine::SceneObject*>{a, b}));
  EXPECT_FLOAT_EQ(spots[0].centre.y, 330.f + kGap + kRadius) << "above the higher of the two";
  EXPECT_FLOAT_EQ(spots[0].centre.x, 402.5f);
}
