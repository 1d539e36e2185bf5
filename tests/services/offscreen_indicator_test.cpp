/*
 * Checks the placement of markers for targets in and out of view, first as plain geometry and then
 * through the component that keeps the targets. PlaceIndicator turns a view and a world point into
 * a screen position, flags and an angle; OffscreenIndicator applies this to its list and returns
 * one marker for each target it shows.
 */
#include "platform/offscreen_indicator.h"
#include "tests/support/headless_fixture.h"

using engine::IndicatorPlacement;
using engine::PlaceIndicator;
using engine::ScreenView;
using engine::Vec2;
using engine::Vec3;

TEST(OffscreenIndicatorPlacement, ClassifiesAndPlacesMarkersOnTheScreenEdge) {
  // 90° vertical field of view over a 200 × 100 screen: at depth 10 the view
  // spans ±20 units across and ±10 up and down.
  ScreenView view;
  view.fieldOfView = 90.f;
  view.screenSize = {200.f, 100.f};
  struct Case {
    const char* what;
    Vec3 point;
    bool offScreen, behind;
    Vec2 marker;
    float angle;
  };
  // Ten units across at depth 10 is half of the 20 in view, so the marker sits 50 pixels right of
  // the centre. Thirty units would land at 250 and is held at 190, the edge less the margin of 10.
  // In the far corner the offset (-500, -500) shrinks until its vertical part is 40, giving (60,
  // 10). A point straight behind has no sideways direction and goes to the bottom.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, false, false, {100, 50}, 0},
      {"ahead right", {10, 5, 10}, false, false, {150, 75}, 0},
      {"on the right edge", {20, 0, 10}, false, false, {200, 50}, 0},
      {"past the right edge", {30, 0, 10}, true, false, {190, 50}, 0},
      {"above", {0, 40, 10}, true, false, {100, 90}, 90},
      {"far left and below", {-100, -100, 10}, true, false, {60, 10}, -135},  // the bottom edge comes first
      {"behind on the left", {-5, 0, -10}, true, true, {10, 50}, 180},
      {"straight behind", {0, 0, -10}, true, true, {100, 10}, -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IndicatorPlacement p = PlaceIndicator(view, c.point, 10.f);
    EXPECT_EQ(p.offScreen, c.offScreen);
    EXPECT_EQ(p.behind, c.behind);
    EXPECT_NEAR(p.markerPosition.x, c.marker.x, 1e-3f);
    EXPECT_NEAR(p.markerPosition.y, c.marker.y, 1e-3f);
    EXPECT_NEAR(p.markerAngle, c.angle, 1e-3f);
  }
}

TEST(OffscreenIndicatorPlacement, FollowsTheCameraPose) {
  ScreenView view;
  view.cameraPosition = {5.f, 0.f, 0.f};
  view.cameraRotation = engine::FromEuler({0.f, 90.f, 0.f});  // facing +X
  // The point lies on the camera's axis, so it lands in the middle of the default screen, at x
  // 960.
  const IndicatorPlacement ahead = PlaceIndicator(view, {50.f, 0.f, 0.f});
  EXPECT_FALSE(ahead.offScreen);
  EXPECT_NEAR(ahead.screenPosition.x, 960.f, 1e-2f);
  // Seen from the camera the point is 15 ahead and 50 to the left: outside the view, yet not
  // behind.
  const IndicatorPlacement oldForward = PlaceIndicator(view, {20.f, 0.f, 50.f});  // now ahead on the left
  EXPECT_TRUE(oldForward.offScreen);
  EXPECT_FALSE(oldForward.behind);
  EXPECT_NEAR(oldForward.markerAngle, 180.f, 1e-3f);
}

using OffscreenIndicatorTest = HeadlessTest;

TEST_F(OffscreenIndicatorTest, TargetsAreAddedOnceRemovedAndDroppedWhenDestroyed) {
  auto* indicator = runtime().CreateObject("indicator")->AddComponent<engine::OffscreenIndicator>();
  engine::SceneObject* a = runtime().CreateObject("a");
  engine::SceneObject* b = runtime().CreateObject("b");
  engine::SceneObject* c = runtime().CreateObject("c");
  a->transform().SetPosition({0.f, 0.f, 10.f});
  b->transform().SetPosition({0.f, 0.f, -10.f});
  indicator->AddTarget(*a, 0);
  indicator->AddTarget(*b, 0);
  indicator->AddTarget(*a, 2);  // a new id, not a second entry
  indicator->AddTarget(*c, 1);
  indicator->RemoveTarget(*c);
  // Removing a target that is no longer listed does nothing.
  indicator->RemoveTarget(*c);
  EXPECT_FALSE(indicator->HasTarget(*c));
  EXPECT_EQ(indicator->targetCount(), 2);

  auto markers = indicator->Markers(ScreenView{});
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].target, a);
  // The second AddTarget changed the id in place, so the target keeps its first position in the
  // list.
  EXPECT_EQ(markers[0].indicatorId, 2);
  EXPECT_FALSE(markers[0].placement.offScreen);
  EXPECT_TRUE(markers[1].placement.offScreen);

  // An inactive target gets no marker but stays listed, which is why the count is still 1 after
  // the other one is destroyed.
  b->SetActive(false);
  EXPECT_EQ(indicator->Markers(ScreenView{}).size(), 1u);
  runtime().DestroyNow(a);
  EXPECT_TRUE(indicator->Markers(ScreenView{}).empty());
  EXPECT_EQ(indicator->targetCount(), 1);
}

TEST_F(OffscreenIndicatorTest, MarkersTiedToAHudShowOnlyWhileItIsActive) {
  auto* indicator = runtime().CreateObject("indicator")->AddComponent<engine::OffscreenIndicator>();
  engine::SceneObject* canvas = runtime().CreateObject("canvas");
  engine::SceneObject* hud = runtime().CreateObject("hud", canvas);
  indicator->AddTarget(*runtime().CreateObject("target"), 0);
  EXPECT_EQ(indicator->Markers(ScreenView{}).size(), 1u) << "untied: always shown";

  indicator->ShowOnlyWith(*hud);
  EXPECT_EQ(indicator->Markers(ScreenView{}).size(), 1u);
  hud->SetActive(false);
  EXPECT_TRUE(indicator->Markers(ScreenView{}).empty());
  hud->SetActive(true);
  // The HUD itself is active here, so the check has to take its parents into account.
  canvas->SetActive(false);
  EXPECT_TRUE(indicator->Markers(ScreenView{}).empty()) << "hidden with the HUD's parent";
  canvas->SetActive(true);
  EXPECT_EQ(indicator->Markers(ScreenView{}).size(), 1u);
  // Losing the HUD must not turn the indicator back into an untied one that always shows.
  runtime().DestroyNow(hud);
  EXPECT_TRUE(indicator->Markers(ScreenView{}).empty()) << "a destroyed HUD shows nothing";
}
