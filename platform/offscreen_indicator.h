// The off-screen indicator: a component holding the targets that get a marker,
// each with an indicator id (which marker style the window draws), and the
// geometry that places a marker for a camera view.
//
// Screen positions are in pixels of the given screen size, origin at the
// bottom-left corner, x to the right and y up. The camera looks along its +Z
// with a vertical field of view in degrees. A target is on screen when it is in
// front of the camera and projects inside the screen rectangle (edges
// included); its marker then sits on it. Otherwise its marker sits on the
// screen's edge, inset by the margin, on the line from the screen centre
// towards the target (for a target behind the camera: towards the side it is
// on; straight behind: the bottom edge), with an angle in degrees counter-
// clockwise from the screen's +x giving that direction. A target may name the
// height of its top above its origin (a figure's head): its marker is then
// placed for that point, and marker_layout.h lifts it clear above.
#pragma once

#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"

namespace engine {

struct ScreenView {
  Vec3 cameraPosition{0.f};
  Quat cameraRotation = IdentityRotation();
  float fieldOfView = 60.f;  // vertical, degrees
  Vec2 screenSize{1920.f, 1080.f};
};

struct IndicatorPlacement {
  // Where the point projects; for a point behind the camera, the mirrored
  // projection (as any perspective projection gives), so read `behind` first.
  Vec2 screenPosition{0.f};
  bool behind = false;
  bool offScreen = false;
  Vec2 markerPosition{0.f};
  float markerAngle = 0.f;  // 0 while on screen
};

IndicatorPlacement PlaceIndicator(const ScreenView& view, const Vec3& worldPoint, float edgeMargin = 0.f);

struct IndicatorMarker {
  SceneObject* target = nullptr;
  int indicatorId = 0;
  IndicatorPlacement placement;  // of the target's top
};

class OffscreenIndicator : public Component {
 public:
  // Pixels between the screen's edge and an off-screen marker.
  float edgeMargin = 40.f;

  // Adds `target`, or gives it the new id and top when it is already there.
  // `top`: metres above the target's origin where it ends (world up).
  void AddTarget(SceneObject& target, int indicatorId, float top = 0.f);
  // Removing a target that is not there is harmless.
  void RemoveTarget(SceneObject& target);
  bool HasTarget(const SceneObject& target) const;
  // Live targets; destroyed ones are dropped.
  int targetCount();

  // The markers belong to `hud`: they show only while it is active in the
  // hierarchy (and none once it is destroyed), so whatever hides the HUD (a
  // cut scene, the bullet camera, a result panel) hides them too. Until this
  // is called the markers always show.
  void ShowOnlyWith(SceneObject& hud);
  bool shown() const;

  // One marker per target active in the hierarchy, in the order they were
  // added; none while not shown.
  std::vector<IndicatorMarker> Markers(const ScreenView& view);

 private:
  struct Target {
    Ref<SceneObject> object;
    int indicatorId;
    float top;
  };
  void DropDestroyed();

  std::vector<Target> targets_;
  Ref<SceneObject> hud_;
  bool followsHud_ = false;
};

}  // namespace engine
