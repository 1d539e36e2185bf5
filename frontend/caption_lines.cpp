#include "frontend/caption_lines.h"

#include <cmath>

namespace frontend {

std::string CaptionLine(const engine::Caption& caption, const engine::ScreenView& view) {
  if (!caption.from) return caption.text;
  const engine::IndicatorPlacement place = engine::PlaceIndicator(view, *caption.from);
  if (!place.offScreen) return caption.text;
  const float angle = std::fmod(place.markerAngle + 360.f, 360.f);  // counter-clockwise from +x, 0..360
  if (place.behind && angle > 225.f && angle < 315.f) return caption.text + " BEHIND";
  if (angle > 90.f && angle < 270.f) return "< " + caption.text;
  if (angle > 45.f && angle <= 90.f) return caption.text + " ABOVE";
  return caption.text + " >";
}

}  // namespace frontend
