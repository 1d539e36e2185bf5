/*
 * Words a caption with the direction of its sound, and finds a height for the caption column by
 * lifting it over the texts in its way.
 */
#include "frontend/caption_lines.h"

#include <cmath>
#include <cstddef>

namespace frontend {

std::string CaptionLine(const engine::Caption& caption, const engine::ScreenView& view) {
  if (!caption.from) return caption.text;
  const engine::IndicatorPlacement place = engine::PlaceIndicator(view, *caption.from);
  if (!place.offScreen) return caption.text;
  // Adding 360 first turns -90 into 270, so the ranges below see no negative angle.
  const float angle = std::fmod(place.markerAngle + 360.f, 360.f);  // counter-clockwise from +x, 0..360
  // Tested before the left side, whose range overlaps this one.
  if (place.behind && angle > 225.f && angle < 315.f) return caption.text + " BEHIND";
  if (angle > 90.f && angle < 270.f) return "< " + caption.text;
  if (angle > 45.f && angle <= 90.f) return caption.text + " ABOVE";
  // What remains, up to 45 and from 270 on, counts as right.
  return caption.text + " >";
}

float CaptionsBottom(std::span<const engine::UiElement> drawList, float left, float right, float start, float height) {
  constexpr float kGap = 8.f;
  float bottom = start;
  // Each pass lifts the column above every text it meets; a pass that meets none ends it.
  for (std::size_t pass = 0; pass <= drawList.size(); ++pass) {
    // A lift can move the column into a text already checked, hence another pass.
    bool lifted = false;
    for (const engine::UiElement& e : drawList) {
      if (!e.label.shown || e.label.text.empty()) continue;
      const engine::Rect& area = e.area;
      // Touching edges do not overlap. With height 40, a text from 100 to 140 lifts a bottom of 90
      // to 148.
      if (area.max.x <= left || area.min.x >= right || area.max.y <= bottom || area.min.y >= bottom + height) continue;
      bottom = area.max.y + kGap;
      lifted = true;
    }
    if (!lifted) return bottom + height <= engine::kCanvasHeight ? bottom : start;
  }
  return start;
}

}  // namespace frontend
